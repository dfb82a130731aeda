// Shared set-up of the NPC tests: a clean table, single play, and an open walled map.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../fixtures/fake_sounds.h"
#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "play/state.h"
#include "story/state.h"
#include "world/state.h"

namespace npc_test {

// Sounds as the tests hear them: a short silent buffer for each id asked for, so that
// PlaySound plays it and the test can see which ids played.
// The centre of the street cell nearest cell (c, c): open ground without an object.
inline void PlaceOnStreet(int c) {
  for (int r = 0; r < 60; ++r) {
    for (int y = c - r; y <= c + r; ++y) {
      for (int x = c - r; x <= c + r; ++x) {
        if (CellBuilding(x, y) == 0 && CellObject(x, y, 0) == -1 && CellObject(x, y, 1) == -1 &&
            Ground(x, y, 0) > 0) {
          PlayerX = static_cast<int16_t>(x * 64 + 32);
          PlayerY = static_cast<int16_t>(y * 64 + 32);
          return;
        }
      }
    }
  }
}

inline void SilenceSounds() {
  for (int i = 0; i < kSoundSlots; ++i) {
    if (SoundBuffer[i] != 0) plat::SoundRelease(SoundBuffer[i]);
    SoundBuffer[i] = 0;
    SoundLoaded[i] = 0;
  }
  SoundOn = 0;
}
using fakesound::FakeSounds;
using fakesound::Played;

// Every NPC field zero and free, the street's globals at their single-play values.
inline void ClearGame() {
  for (auto* f : {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind, &NpcState,
                  &NpcStateTimer, &NpcTarget, &NpcWander, &NpcThinkTimer, &NpcWanderDX,
                  &NpcWanderDY, &NpcMode, &NpcBurn, &NpcInfection, &NpcVoiceTimer, &NpcWeapon,
                  &NpcLegsLook, &NpcTorsoLook, &NpcHeadLook}) {
    f->fill(0);
  }
  for (auto& a : NpcAccessory) a = {0, 0, 0, 0};
  SpawnQuota = SpawnQuotaTable{};
  AmbientTimer = DeliveryTimer = BreachTimer = BreachX = BreachY = 0;
  FloorWobble = AnimTick = BossKind = GhostTimer = 0;
  Hosting = Joined = NetGame = 0;
  OwnSlot = 0;
  ClientPlayerId = {0, 0, 0};
  MapStyle = MapStyleSurface;
  OpenWorld = 0;
  CurrentArea = 0;
  Clock = 0;
  Day = 10;
  Episode = 1;
  ArcadeMode = 0;
  Round = 0;
  PowerUpKind = PowerUpTimer = 0;
  MissionRunning = 0;
  QuietMode = 0;
  Objective = 0;
  CurrentHouse = -1;
  HeldLeaderHouse = -1;
  SiegeCount = 0;
  SiegeBuilding = 0;
  SwatStanding = RebelStanding = 0;
  PlayerX = PlayerY = 4000;
  PlayerAngle = 0;
  PlayerPose = 0;
  PlayerPoseTimer = 0;
  PlayerHealth = 99;
  PlayerRiding = 0;
  PlayerIsGhost = 0;
  GodMode = AdrenalineTimer = EpisodeEndTimer = HealthFlash = RedCrystalTimer = GpsTimer = 0;
  Fatigue = 0;
  HudSlide = 0;
  HouseMenuOpen = 0;
  CityMapOpen = 0;
  FlareTime = 0;
  WorldCounter = 0;
  Score = 0;
  StageKills = 0;
  for (int k = 0; k < kPartySlots; ++k) {
    PartyPresent[k] = 0;
    PartyX[k] = PartyY[k] = 0;
    PartyState[k] = PartyStateTimer[k] = PartyAngle[k] = 0;
    PartyHealth[k] = 99;
    PartyInfection[k] = 0;
  }
  WeaponsOwned.fill(0);
  ResetEffectPool();
  SilenceSounds();
  plat::SeedRnd(1);
}

// Open ground everywhere: no walls, no objects, no buildings, ground code 1.
inline void OpenMap() {
  CellBuilding.Fill(0);
  Ground.Fill(1);
  WallX.Fill(-1);
  WallY.Fill(-1);
  CellObject.Fill(-1);
  Entrance.Fill(0);
  DoorOpen.Fill(0);
  Roof.Fill(-1);
}

// Marks slots active with a harmless kind (a standing civilian far away).
inline void FillSlots(int lo, int hi) {
  for (int i = lo; i <= hi; ++i) {
    NpcActive[i] = -1;
    NpcKind[i] = KindCivilian;
    NpcHealth[i] = 50;
  }
}

// An active NPC of a kind at a point, in a given state, with the rules' neutral values.
inline void PutNpc(int s, int16_t kind, int16_t x, int16_t y, int16_t state = StateIdle,
                   int16_t health = 100) {
  NpcActive[s] = -1;
  NpcKind[s] = kind;
  NpcX[s] = x;
  NpcY[s] = y;
  NpcState[s] = state;
  NpcStateTimer[s] = 0;
  NpcHealth[s] = health;
  NpcTarget[s] = -1;
  NpcThinkTimer[s] = 5;
  NpcWander[s] = state == StateWalk ? 1 : 0;
  NpcWeapon[s] = -1;
  NpcMode[s] = 0;
  NpcBurn[s] = 0;
  NpcInfection[s] = 0;
  NpcVoiceTimer[s] = 1000;  // quiet unless a test wants a voice
  NpcAngle[s] = 0;
}

// Effects of a kind in the pool.
inline int CountEffects(int16_t kind) {
  int n = 0;
  for (int i = 0; i <= EffectUpper; ++i) {
    if (EffectLife[i] > 0 && EffectKind[i] == kind) ++n;
  }
  return n;
}

class NpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearGame();
    OpenMap();
  }
};

}  // namespace npc_test
