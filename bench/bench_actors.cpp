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

NpcField* const kFields[] = {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind,
                             &NpcState, &NpcStateTimer, &NpcTarget, &NpcWander, &NpcThinkTimer,
                             &NpcWanderDX, &NpcWanderDY, &NpcMode, &NpcBurn, &NpcInfection,
                             &NpcVoiceTimer, &NpcWeapon, &NpcLegsLook, &NpcTorsoLook, &NpcHeadLook};
int16_t* const kValues[] = {&AnimTick, &PlayerX, &PlayerY, &PlayerPose, &PlayerPoseTimer,
                            &PlayerHealth, &PlayerAngle};

// Everything the 50 frames change: the table, the player, the doors.
struct Snapshot {
  std::array<NpcField, std::size(kFields)> fields;
  std::array<std::array<int16_t, 4>, kNpcSlots> accessory;
  std::array<int16_t, std::size(kValues)> values;
  MapLayerGrid<uint8_t> doors;
};

void Save(Snapshot& s) {
  for (size_t i = 0; i < std::size(kFields); ++i) s.fields[i] = *kFields[i];
  for (size_t i = 0; i < std::size(kValues); ++i) s.values[i] = *kValues[i];
  s.accessory = NpcAccessory;
  s.doors = DoorOpen;
}

void Restore(const Snapshot& s) {
  for (size_t i = 0; i < std::size(kFields); ++i) *kFields[i] = s.fields[i];
  for (size_t i = 0; i < std::size(kValues); ++i) *kValues[i] = s.values[i];
  NpcAccessory = s.accessory;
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
  int active = 0, bodies = 0, fighting = 0;
  for (int i = 0; i < kNpcSlots; ++i) {
    if (fight.fields[0][i] == 0) continue;
    ++active;
    int16_t st = fight.fields[6][i];
    if (st == StateDying || st == StateEaten || st == StateThrown) ++bodies;
    if (st == StateCharge || st == StateBite || st == StateShoot || st == StateBurst || st == StateLunge) ++fighting;
  }
  state.counters["active"] = active;
  state.counters["bodies"] = bodies;
  state.counters["attacking"] = fighting;
  state.counters["per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NpcUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
