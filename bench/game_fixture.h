// A round-5 arcade moment for the game frame's benchmarks: a seeded street at Round 5 (Laser
// Tracers), RoundTimer 50, the player firing the SMG at a crossing, 48 NPC slots in use (30
// zombies and 5 infected walking, charging, biting or staggering, 13 dying or lying), 200 live
// effects and 10 tracers, Double Damage running and one power-up held. Build() makes it once;
// Restore() puts every table the frame changes back, and reseeds, outside the timing.
#pragma once
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/frame_parts.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/projection.h"
#include "world/state.h"

namespace game_fixture {

// The memory of every table and variable that one game frame writes.
inline std::vector<std::pair<void*, size_t>> Regions() {
  std::vector<std::pair<void*, size_t>> r;
  auto add = [&r](auto& v) { r.emplace_back(static_cast<void*>(&v), sizeof v); };
  for (auto* f : {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind, &NpcState,
                  &NpcStateTimer, &NpcTarget, &NpcWander, &NpcThinkTimer, &NpcWanderDX,
                  &NpcWanderDY, &NpcMode, &NpcBurn, &NpcInfection, &NpcVoiceTimer, &NpcWeapon,
                  &NpcLegsLook, &NpcTorsoLook, &NpcHeadLook})
    add(*f);
  add(NpcAccessory);
  for (auto* f : {&EffectLife, &EffectX, &EffectY, &EffectHeight, &EffectVX, &EffectVY, &EffectP6,
                  &EffectKind, &EffectP9})
    add(*f);
  add(EffectUpper), add(EffectPoolFull), add(EffectCount);
  add(TracerLife), add(TracerX), add(TracerY), add(TracerDX), add(TracerDY);
  add(ScorchLife), add(ScorchX), add(ScorchY), add(ScorchVariant);
  for (auto* v : {&PlayerX, &PlayerY, &PlayerAngle, &PlayerHealth, &PlayerPose, &PlayerPoseTimer,
                  &AttackPose, &AttackTimer, &PlayerWeapon, &RunBoost, &AnimTick, &WorldCounter,
                  &AmbientTimer, &DeliveryTimer, &BreachTimer, &Round, &RoundTimer, &PowerUpKind,
                  &PowerUpTimer, &PendingPowerUp, &CurrentArea, &PlayerArea, &ScreenShake,
                  &HealthFlash, &FloorWobble, &Clock, &ArmorHits, &AdrenalineTimer, &SpeedTimer})
    add(*v);
  add(Ammo), add(WeaponsOwned), add(SpawnQuota), add(DoorOpen), add(TrailX), add(TrailY);
  add(ViewTurn), add(ViewAngle), add(CameraX), add(CameraY), add(Score);
  return r;
}

struct Snapshot {
  std::vector<std::vector<char>> blocks;
};

inline Snapshot Save() {
  Snapshot s;
  for (auto [p, n] : Regions()) {
    std::vector<char> b(n);
    std::memcpy(b.data(), p, n);
    s.blocks.push_back(std::move(b));
  }
  return s;
}

inline void Restore(const Snapshot& s) {
  auto regions = Regions();
  for (size_t i = 0; i < regions.size(); ++i) std::memcpy(regions[i].first, s.blocks[i].data(), regions[i].second);
  ResetFrameLoopFlags();
  plat::SeedRnd(55);
}

// The open street cell nearest the player whose row and column stay open three cells each way.
inline void StandAtACrossing() {
  auto open = [](int x, int y) {
    return x >= 1 && y >= 1 && x <= 254 && y <= 254 && CellBuilding(x, y) == 0 &&
           CellObject(x, y, 0) == -1;
  };
  const int px = PlayerX / 64, py = PlayerY / 64;
  for (int r = 0; r < 60; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        const int x = px + dx, y = py + dy;
        bool cross = true;
        for (int k = -3; k <= 3 && cross; ++k) cross = open(x + k, y) && open(x, y + k);
        if (!cross) continue;
        PlayerX = static_cast<int16_t>(x * 64 + 32);
        PlayerY = static_cast<int16_t>(y * 64 + 32);
        return;
      }
}

inline int NpcsInUse() {
  int n = 0;
  for (int16_t a : NpcActive) n += a != 0;
  return n;
}
inline int LiveEffects() {
  int n = 0;
  for (int i = 0; i <= EffectUpper; ++i) n += EffectLife[static_cast<size_t>(i)] > 0;
  return n;
}
inline int LiveTracers() {
  int n = 0;
  for (int16_t l : TracerLife) n += l > 0;
  return n;
}

inline Snapshot Build() {
  plat::SetProgramDir(DM_DIST_DIR);
  setenv("DREDMOOR_SEED", "5", 1);
  plat::SeedRnd(5);
  Hosting = Joined = NetGame = 0;
  UserName.clear();
  SoundOn = 0;
  ArcadeMode = plat::kTrue;
  OpenWorld = 0;
  GenerateMap(0, 0, -1, 0, -1, 0);
  ArcadeMode = plat::kTrue;
  OpenWorld = 0;
  StandAtACrossing();
  // The camera on the fight, where the street view's camera comes to rest (at its zoom).
  Zoom = 1.5f;
  IsoProject(PlayerX, PlayerY);
  CameraX = ProjX - 320;
  CameraY = ProjY - 240;
  Round = 5;
  RoundTimer = 50;
  PowerUpKind = 2;
  PowerUpTimer = 300;
  PendingPowerUp = 7;
  GodMode = plat::kTrue;  // the player stands through every bite of the run
  PlayerHealth = 99;
  PlayerPose = 0;
  ControlStyle = 0;
  WeaponsOwned[WeaponSmg] = plat::kTrue;
  Ammo[WeaponSmg] = 30000;
  EquipWeapon(WeaponSmg, 0, 0);
  AttackHeld = plat::kTrue;
  ScreenFade = 0;

  // The crowd: 35 fighting, 13 dying or lying.
  NpcActive.fill(0);
  const int16_t fighting[] = {StateWalk, StateCharge, StateBite, StateStagger};
  for (int i = 0; i < 48; ++i) {
    const int16_t kind = i < 30 ? KindZombie : i < 35 ? KindInfected : KindZombie;
    const int16_t x = plat::N16(PlayerX - 300 + plat::Rnd() * 600);
    const int16_t y = plat::N16(PlayerY - 300 + plat::Rnd() * 600);
    const int16_t slot = SpawnNpc(x, y, kind, 0, 0);
    if (slot < 0) continue;
    if (i < 35) {
      NpcState[slot] = fighting[i % 4];
      NpcStateTimer[slot] = static_cast<int16_t>(i % 10);
    } else {
      NpcState[slot] = StateDying;
      NpcHealth[slot] = 0;
      NpcStateTimer[slot] = static_cast<int16_t>(20 + 15 * (i - 35));
    }
  }

  // 200 live effects and 10 tracers round the player.
  ResetEffectPool();
  struct Batch {
    int count;
    std::vector<int16_t> kinds;
  };
  const Batch batches[] = {{85, {EffectBloodSplash, EffectBloodDrop, EffectSplatDrop, EffectFadingDrop, EffectWallSplatter}},
                           {30, {EffectCasing}},
                           {25, {EffectLaser}},
                           {25, {EffectSmoke, EffectPuff}},
                           {12, {EffectFlash}},
                           {8, {EffectFlyingHead, EffectFlyingBody}},
                           {5, {EffectCrawler}},
                           {4, {EffectCritter}},
                           {6, {81, 82, 83, 84, 85, 86}}};
  for (const Batch& b : batches)
    for (int i = 0; i < b.count; ++i) {
      const int16_t kind = b.kinds[static_cast<size_t>(i) % b.kinds.size()];
      const int16_t x = plat::N16(PlayerX - 250 + plat::Rnd() * 500);
      const int16_t y = plat::N16(PlayerY - 250 + plat::Rnd() * 500);
      const int16_t vx = kind == EffectLaser ? 25 : plat::N16(plat::Rnd() * 4 - 2);
      const int16_t vy = kind == EffectLaser ? 0 : plat::N16(plat::Rnd() * 4 - 2);
      // Each with its kind's own start life, as the fight would have spawned it.
      SpawnEffect(x, y, 16, vx, vy, 2, kind, 0, 0, 0);
    }
  // The SMG's last trace: ten steps of 24 pixels along the facing, as the firing cycle lays them.
  const double a = PlayerAngle * 3.14159265 / 180;
  const int16_t sx = plat::N16(24 * std::cos(a)), sy = plat::N16(24 * std::sin(a));
  for (int i = 0; i < 10; ++i)
    AddTracer(static_cast<int16_t>(i / 2 + 4), plat::S16(PlayerX + sx * i), plat::S16(PlayerY + sy * i), sx, sy);
  return Save();
}

}  // namespace game_fixture
