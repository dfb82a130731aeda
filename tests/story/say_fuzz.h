// One run of the say-script fuzzing: any text as a script through 300 frames of the runner, as a
// say text through the wrap at every width, and through the checker. Shared by the fuzz target
// and the randomised test.
#pragma once
#include <cstdlib>
#include <cstdio>
#include <string>

#include "actors/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/say.h"
#include "story/script_check.h"
#include "story/state.h"
#include "world/state.h"

namespace sayfuzz {

inline void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "say script check failed: %s\n", what);
    std::abort();
  }
}

// The game as a script meets it: no mission, nobody around, nothing drawn.
inline void Reset() {
  ArcadeMode = OpenWorld = 0;
  MissionRunning = 0;
  NpcActive.fill(0);
  ScriptRunning = ScriptLock = SayShowing = 0;
  ReturnToHouseMenu = 0;
  HeldLeaderHouse = -1;
  SkipDrawing = plat::kTrue;
  PlayerX = PlayerY = 8000;
}

inline void RunOne(const std::string& text) {
  Reset();
  PendingScript = text;
  StartScript(-1);
  ScriptDelay = 0;
  for (int frame = 0; frame < 300 && ScriptRunning == plat::kTrue; ++frame) {
    RunScriptStep();
    Require(ScriptCounter >= -1 && ScriptCounter <= 64, "the counter stays in the table");
    Require(SayDuration <= 32767 && ScriptDelay <= 32767, "the delay stays in 16 bits");
  }
  for (int16_t speaker : {int16_t{-1}, int16_t{-2}, int16_t{0}, int16_t{99}}) {
    Speaker = speaker;
    std::string shown = text;
    FormatSayText(shown);
    for (const std::string& line : SayLines) {
      int32_t w = 0;
      for (char c : line) w += CharAdvance(c);
      Require(w <= SayWidth(speaker), "a line fits its width");
    }
  }
  for (const ScriptProblem& p : CheckSayScript(text)) Require(p.command >= 1 && !p.reason.empty(), "a problem names its command");
  SkipDrawing = 0;
}

}  // namespace sayfuzz
