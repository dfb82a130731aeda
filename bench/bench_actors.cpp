// Cost of the NPC update: 64 NPCs of the mixed street population in the middle of a fight on a
// generated city sector, 50 frames from one saved state per iteration, reported per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "story/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

constexpr int kFrames = 50;

struct Snapshot {
  NpcField active, x, y, angle, health, kind, state, timer, target, wander, think, wdx, wdy, mode,
      burn, infection, voice, weapon, legs, torso, head;
  std::array<std::array<int16_t, 4>, kNpcSlots> accessory;
  int16_t animTick, playerX, playerY, playerPose, playerPoseTimer, playerHealth, playerAngle;
  MapLayerGrid<uint8_t> doors;
};

NpcField* const kFields[] = {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind,
                             &NpcState, &NpcStateTimer, &NpcTarget, &NpcWander, &NpcThinkTimer,
                             &NpcWanderDX, &NpcWanderDY, &NpcMode, &NpcBurn, &NpcInfection,
                             &NpcVoiceTimer, &NpcWeapon, &NpcLegsLook, &NpcTorsoLook, &NpcHeadLook};

void Save(Snapshot& s) {
  NpcField* out[] = {&s.active, &s.x,    &s.y,      &s.angle, &s.health, &s.kind,  &s.state,
                     &s.timer,  &s.target, &s.wander, &s.think, &s.wdx,    &s.wdy,   &s.mode,
                     &s.burn,   &s.infection, &s.voice, &s.weapon, &s.legs, &s.torso, &s.head};
  for (size_t i = 0; i < std::size(kFields); ++i) *out[i] = *kFields[i];
  s.accessory = NpcAccessory;
  s.animTick = AnimTick;
  s.playerX = PlayerX;
  s.playerY = PlayerY;
  s.playerPose = PlayerPose;
  s.playerPoseTimer = PlayerPoseTimer;
  s.playerHealth = PlayerHealth;
  s.playerAngle = PlayerAngle;
  s.doors = DoorOpen;
}

void Restore(const Snapshot& s) {
  const NpcField* in[] = {&s.active, &s.x,    &s.y,      &s.angle, &s.health, &s.kind,  &s.state,
                          &s.timer,  &s.target, &s.wander, &s.think, &s.wdx,    &s.wdy,   &s.mode,
                          &s.burn,   &s.infection, &s.voice, &s.weapon, &s.legs, &s.torso, &s.head};
  for (size_t i = 0; i < std::size(kFields); ++i) *kFields[i] = *in[i];
  NpcAccessory = s.accessory;
  AnimTick = s.animTick;
  PlayerX = s.playerX;
  PlayerY = s.playerY;
  PlayerPose = s.playerPose;
  PlayerPoseTimer = s.playerPoseTimer;
  PlayerHealth = s.playerHealth;
  PlayerAngle = s.playerAngle;
  DoorOpen = s.doors;
}

// A street in the middle of a fight: every slot taken by the mixed population near the player,
// warmed up until they chase, bite, shoot and lie about.
Snapshot& Fight() {
  static Snapshot* snapshot = [] {
    plat::SetProgramDir(DM_DIST_DIR);
    setenv("DREDMOOR_SEED", "7", 1);
    Hosting = Joined = NetGame = 0;
    MapStyle = MapStyleSurface;
    GenerateMap(0, 0, 0, 0, 0, -1);
    OpenWorld = 0;
    SwatStanding = RebelStanding = -1;
    PlayerHealth = 99;
    GodMode = -1;  // the player stands in the middle of it for the whole run
    plat::SeedRnd(7);
    const int16_t mix[] = {KindZombie, KindZombie, KindZombie, KindZombie, KindInfected,
                           KindZombie2, KindDog, KindCivilian, KindRebel, KindSwat};
    for (int s = 0; s < kNpcSlots; ++s) NpcActive[s] = 0;
    auto fill = [&](int i) {
      int16_t x = plat::N16(PlayerX - 250 + plat::Rnd() * 500);
      int16_t y = plat::N16(PlayerY - 250 + plat::Rnd() * 500);
      SpawnNpc(x, y, mix[i % 10], 0, 0);
    };
    for (int i = 0; i < kNpcSlots; ++i) fill(i);
    for (int f = 0; f < 150; ++f) {
      UpdateNpcs();
      ResetEffectPool();
      for (int i = 0; i < kNpcSlots; ++i) {
        if (NpcActive[i] == 0) fill(i);
      }
    }
    auto* s = new Snapshot;
    Save(*s);
    return s;
  }();
  return *snapshot;
}

void BM_NpcUpdate(benchmark::State& state) {
  Snapshot& fight = Fight();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(fight);
    ResetEffectPool();
    plat::SeedRnd(11);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) UpdateNpcs();
    benchmark::DoNotOptimize(NpcX[0]);
  }
  state.counters["per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NpcUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
