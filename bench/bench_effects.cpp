// Cost of one effect frame step with the pool full: 513 live slots of a fixed mix among 64
// active NPCs on a walled street; the pool, the NPCs and the generator are put back before
// every step. And four sentry guns among the 64 NPCs run by the drawer in a catch-up frame.
#include <benchmark/benchmark.h>

#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

struct PoolSnapshot {
  EffectField life, x, y, height, vx, vy, p6, kind, p9;
  int16_t upper, count;
  NpcField active, nx, ny, health, state, timer, angle, burn, npcKind;
};

EffectField* const kPool[] = {&EffectLife, &EffectX, &EffectY, &EffectHeight, &EffectVX,
                              &EffectVY,   &EffectP6, &EffectKind, &EffectP9};
NpcField* const kNpc[] = {&NpcActive, &NpcX, &NpcY, &NpcHealth, &NpcState, &NpcStateTimer, &NpcAngle, &NpcBurn, &NpcKind};

void Save(PoolSnapshot& s) {
  EffectField* p[] = {&s.life, &s.x, &s.y, &s.height, &s.vx, &s.vy, &s.p6, &s.kind, &s.p9};
  for (size_t i = 0; i < std::size(kPool); ++i) *p[i] = *kPool[i];
  NpcField* n[] = {&s.active, &s.nx, &s.ny, &s.health, &s.state, &s.timer, &s.angle, &s.burn, &s.npcKind};
  for (size_t i = 0; i < std::size(kNpc); ++i) *n[i] = *kNpc[i];
  s.upper = EffectUpper;
  s.count = EffectCount;
}

void Restore(const PoolSnapshot& s) {
  const EffectField* p[] = {&s.life, &s.x, &s.y, &s.height, &s.vx, &s.vy, &s.p6, &s.kind, &s.p9};
  for (size_t i = 0; i < std::size(kPool); ++i) *kPool[i] = *p[i];
  const NpcField* n[] = {&s.active, &s.nx, &s.ny, &s.health, &s.state, &s.timer, &s.angle, &s.burn, &s.npcKind};
  for (size_t i = 0; i < std::size(kNpc); ++i) *kNpc[i] = *n[i];
  EffectUpper = s.upper;
  EffectCount = s.count;
}

int16_t Between(int lo, int hi) { return static_cast<int16_t>(lo + static_cast<int>(plat::Rnd() * (hi - lo))); }

PoolSnapshot& FullPool() {
  static PoolSnapshot* snapshot = [] {
    CellBuilding.Fill(0);
    Ground.Fill(1);
    WallX.Fill(-1);
    WallY.Fill(-1);
    CellObject.Fill(-1);
    Entrance.Fill(0);
    for (int c = 40; c <= 60; ++c) {
      WallX(40, c, 0) = WallX(60, c, 0) = 1;
      WallY(c, 40, 0) = WallY(c, 60, 0) = 1;
    }
    Hosting = Joined = NetGame = 0;
    ArcadeMode = OpenWorld = 0;
    SoundOn = 0;
    PlayerX = PlayerY = 3200;
    PlayerHealth = 99;
    plat::SeedRnd(5);
    for (int s = 0; s < kNpcSlots; ++s) {
      NpcActive[s] = -1;
      NpcKind[s] = s % 8 == 0 ? KindCivilian : KindZombie;
      NpcX[s] = Between(2600, 3800);
      NpcY[s] = Between(2600, 3800);
      NpcHealth[s] = 30000;
      NpcState[s] = 1;
    }
    // The mix: blood, drops, moving casings, smoke, flames, fire glows, flares, lasers, thrown
    // bombs, loot and pickups, crawlers, severed heads and body parts (of live NPCs), drifters;
    // and one delivery truck and one seeker.
    const int16_t mix[] = {EffectBloodSplash, EffectBloodDrop, EffectSplatDrop, EffectFadingDrop, EffectCasing,
                           EffectSmoke,       EffectFire,      EffectFireGlow,  EffectFlare,      EffectLaser,
                           EffectPipeBomb,    EffectMolotov,   EffectItemDrop,  EffectLootBag,    84,
                           EffectCrawler,     EffectFlyingHead, EffectFlyingBody, EffectDrifter};
    ResetEffectPool();
    for (int i = 0; i < kEffectSlots - 2; ++i) {
      const int16_t kind = mix[i % std::size(mix)];
      const bool part = kind == EffectFlyingHead || kind == EffectFlyingBody;
      SpawnEffect(Between(2600, 3800), Between(2600, 3800), Between(10, 60), Between(-8, 8), Between(-8, 8),
                  kind == EffectCrawler ? 5 : Between(-3, 6), kind, 600, part ? Between(0, 63) : 0, 0);
    }
    SpawnEffect(3200, 2700, 5, 0, 0, 0, EffectDeliveryTruck, 160, 0, 0);
    SpawnEffect(3000, 3000, 32, 0, 0, 0, EffectSeeker, 200, 0, 0);
    EffectCount = 513;
    auto* s = new PoolSnapshot;
    Save(*s);
    return s;
  }();
  return *snapshot;
}

void BM_EffectUpdate(benchmark::State& state) {
  PoolSnapshot& full = FullPool();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(full);
    plat::SeedRnd(9);
    state.ResumeTiming();
    UpdateEffects();
    benchmark::DoNotOptimize(EffectX[0]);
  }
}
BENCHMARK(BM_EffectUpdate)->Unit(benchmark::kMicrosecond);

// Four guns at the corners of a square among the 64 NPCs of the walled street, each one's sweep
// at another octant; all fire whenever a target stands in view.
PoolSnapshot& FourGuns() {
  static PoolSnapshot* snapshot = [] {
    FullPool();
    ResetEffectPool();
    const int16_t at[4][2] = {{2900, 2900}, {3500, 2900}, {2900, 3500}, {3500, 3500}};
    for (int g = 0; g < 4; ++g) {
      SpawnEffect(at[g][0], at[g][1], 0, 0, 0, 0, EffectSentryGun, static_cast<int16_t>(600 + 20 * g), 0, 0);
    }
    CurrentArea = 0;
    auto* s = new PoolSnapshot;
    Save(*s);
    return s;
  }();
  return *snapshot;
}

void BM_SentryGuns(benchmark::State& state) {
  PoolSnapshot& guns = FourGuns();
  for (auto _ : state) {
    state.PauseTiming();
    Restore(guns);
    plat::SeedRnd(9);
    SkipDrawing = -1;
    state.ResumeTiming();
    for (int16_t g = 0; g < 4; ++g) DrawEffect(g);
    benchmark::DoNotOptimize(EffectLife[0]);
  }
  SkipDrawing = 0;
  int firing = 0;
  for (int16_t g = 0; g < 4; ++g) firing += EffectLife[g] == guns.life[g] + 4;
  state.counters["firing"] = firing;
}
BENCHMARK(BM_SentryGuns)->Unit(benchmark::kMicrosecond);

}  // namespace
