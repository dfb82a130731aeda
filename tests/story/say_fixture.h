// A quiet game for the say-script tests: no mission, no party topic, an empty street, the
// generated pictures of the build's program folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "actors/state.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/say.h"
#include "story/state.h"
#include "world/map.h"
#include "world/state.h"

namespace saytest {

inline bool HaveContent() { return std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/blah.bmp"); }

inline void QuietGame() {
  plat::SeedRnd(77);
  plat::SetProgramDir(DM_DIST_DIR);
  MapStyle = MapStyleSurface;
  ClearMap();
  NpcActive.fill(0);
  ArcadeMode = OpenWorld = 0;
  Hosting = Joined = NetGame = 0;
  SkipDrawing = 0;
  MissionRunning = 0;
  Objective = ObjectiveTarget = 0;
  MissionHouse = -1;
  HouseName.fill("");
  ScriptRunning = ScriptLock = SayShowing = SayTyped = 0;
  ScriptDelay = ScriptCounter = 0;
  ScriptCommands.fill("");
  PendingScript.clear();
  StageScript.fill("");
  StageQuickStart.fill(0);
  Speaker = SayDuration = SayFramesLeft = 0;
  SayLines.fill("");
  ReturnToHouseMenu = ReturnToHouseMenuTimer = 0;
  HeldLeaderHouse = -1;
  PartyTopic.fill(0);
  EpisodeEndTimer = 0;
  QuietMode = 0;
  BossKind = 0;
  GhostTimer = 0;
  TruckMode = 0;
  FollowEffectKind = 0;
  PendingMapStyle = 0;
  StageKills = 0;
  SkillsLearned.fill(0);
  FoundItemCode.fill(0);
  FoundItemsTimer = 0;
  WorldCounter = 0;
  PlayerX = PlayerY = 8000;
  CameraX = CameraY = 0;
}

// Runs the script's frames until it ends (at most `frames`), and gives how many ran.
inline int RunToEnd(int frames = 2000) {
  int n = 0;
  while (ScriptRunning == plat::kTrue && n < frames) {
    RunScriptStep();
    ++n;
  }
  return n;
}

}  // namespace saytest
