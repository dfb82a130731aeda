// A clean player for the game frame's tests: every variable the rules read put to a known state,
// the placeholder log on, and a seeded generator.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/state.h"
#include "effects/effects.h"
#include "effects/reset.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/frame_parts.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/map.h"
#include "world/state.h"

namespace playtest {

inline void CleanPlayer() {
  plat::SeedRnd(1234);
  // An open street: no walls, objects or buildings.
  MapStyle = MapStyleSurface;
  ClearMap();
  ResetEffectPool();
  NpcActive.fill(0);
  NpcKind.fill(0);
  ArcadeMode = 0;
  OpenWorld = 0;
  Hosting = Joined = NetGame = 0;
  ControlStyle = 0;
  ForwardHeld = BackwardHeld = TurnLeftHeld = TurnRightHeld = 0;
  AttackHeld = MenuHeld = QuickSpecialHeld = 0;
  AboutFaceTimer = 0;
  HudSlide = 0;
  CityMapOpen = 0;
  HouseMenuOpen = 0;
  ScriptRunning = 0;
  ReturnToHouseMenu = 0;
  InterrogationActive = 0;
  SiegeCount = 0;
  MolotovCheat = NoClip = FastRunning = GodMode = 0;
  PlayerX = PlayerY = 4128;
  PlayerAngle = 0;
  PlayerPose = PlayerPoseTimer = 0;
  PlayerRiding = 0;
  PlayerVelX = PlayerVelY = 0;
  PlayerHealth = 99;
  PlayerIsGhost = 0;
  RunBoost = 0;
  AttackPose = AttackTimer = 0;
  PendingShots = 0;
  Hunger = Fatigue = 3000;
  SpeedTimer = AdrenalineTimer = CigaretteTimer = PerceptolTimer = StimulyteTimer = 0;
  LaserSightTimer = RedCrystalTimer = MirrorTimer = GpsTimer = 0;
  PowerUpKind = PowerUpTimer = PendingPowerUp = 0;
  Round = RoundTimer = 0;
  WeaponsOwned.fill(0);
  Ammo.fill(0);
  SkillsLearned.fill(0);
  Inventory.fill(-1);
  PartyPresent.fill(0);
  EquipWeapon(WeaponNone, 0, -1);
  CurrentArea = PlayerArea = 0;
  WorldCounter = 0;
  AmbientCounter = 0;
  AnimTick = 0;
  ScreenFade = DeathFadeTimer = 0;
  SectorFade = 0;
  EpisodeEndTimer = 0;
  SoundOn = 0;
  MapStyle = 0;
  PendingMapStyle = 0;
  for (auto& s : StatePending) s.fill(0);
  ResetFrameLoopFlags();
  SkipDrawing = plat::kTrue;
}

inline int LiveEffects(int16_t kind) {
  int n = 0;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[static_cast<size_t>(i)] > 0 && EffectKind[static_cast<size_t>(i)] == kind) ++n;
  return n;
}

// Gives the player a weapon with rounds and puts it into his hands.
inline void Arm(int16_t w, int16_t rounds) {
  WeaponsOwned[static_cast<size_t>(w)] = plat::kTrue;
  Ammo[static_cast<size_t>(w)] = rounds;
  EquipWeapon(w, 0, -1);
}

}  // namespace playtest
