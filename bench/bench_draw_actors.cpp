// Cost of the actor drawing: 64 actors on screen by day (zombies walking, biting, dying and
// lying with wounds, civilians, rebels and SWAT walking, aiming and firing bursts), every page
// already loaded, drawn once per iteration; and the same in a catch-up frame, where only the
// drawers' rules run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "actors/draw.h"
#include "effects/state.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

void LoadActorSheets() {
  plat::SetProgramDir(DM_DIST_DIR);
  auto num = [](const char* stem, int n) { return std::string("\\gfx\\") + stem + std::to_string(n) + ".bmp"; };
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  for (int n = 0; n < 4; ++n) LoadSheet(ZombieLegsSheets[n], num("zlegs", n), false, 256, 256, true);
  for (int n = 0; n < 7; ++n) LoadSheet(ZombieTorsoSheets[n], num("ztorso", n), false, 256, 256, true);
  for (int n = 0; n < 2; ++n) LoadSheet(ZombieHeadSheets[n], num("zheads", n), false, 256, 256, true);
  for (int n = 0; n < 5; ++n) LoadSheet(GunSheets[n], num("guns", n), false, 256, 256, true);
  for (int n = 0; n < 3; ++n) LoadSheet(HeadSheets[n], num("heads", n), false, 256, 256, true);
  for (int16_t n = 0; n < kLegsPages; ++n) LoadBodySheet(n, 0);
  for (int16_t n = 0; n < kTorsoPages; ++n) LoadBodySheet(n, 1);
  for (int16_t n = 0; n < kAccessoryPages; ++n) LoadBodySheet(n, 2);
}

// The camera that shows world point (4000, 4000) at the screen's centre, by day.
void CentreCamera() {
  IsNight = 0;
  NetGame = 0;
  OpenWorld = 0;
  ViewAngle = 0;
  UpdateViewMatrix();
  // The camera that shows world point (4000, 4000) at the screen's centre (the projection
  // depends on it linearly: solved with the measured slopes).
  auto at = [](int32_t cx, int32_t cy, double& px, double& py) {
    CameraX = cx, CameraY = cy;
    ProjectToScreen(4000, 4000);
    px = ProjX - CameraX, py = ProjY - CameraY;
  };
  int32_t cx = -320, cy = 4260;
  for (int i = 0; i < 3; ++i) {
    double p0x, p0y, p1x, p1y, p2x, p2y;
    at(cx, cy, p0x, p0y);
    at(cx + 100, cy, p1x, p1y);
    at(cx, cy + 100, p2x, p2y);
    double a = (p1x - p0x) / 100, b = (p2x - p0x) / 100, c = (p1y - p0y) / 100, d = (p2y - p0y) / 100;
    double ex = 320 - p0x, ey = 240 - p0y, det = a * d - b * c;
    cx += static_cast<int32_t>(std::lround((d * ex - b * ey) / det));
    cy += static_cast<int32_t>(std::lround((a * ey - c * ex) / det));
  }
  CameraX = cx, CameraY = cy;
}

// The crowd, spread over the screen round the camera's point.
void PlaceCrowd() {
  plat::SeedRnd(5);
  CentreCamera();
  for (int s = 0; s < kNpcSlots; ++s) {
    NpcActive[s] = -1;
    NpcX[s] = static_cast<int16_t>(3800 + (s % 8) * 50 + (s / 8) * 20);
    NpcY[s] = static_cast<int16_t>(3800 + (s / 8) * 50 - (s % 8) * 20);
    NpcAngle[s] = static_cast<int16_t>((s * 47) % 360);
    NpcAccessory[s] = {static_cast<int16_t>(s % 4 + 1), static_cast<int16_t>(s % 3 == 0 ? 5 : 0), 0, 0};
    NpcMode[s] = 0;
    NpcBurn[s] = 0;
    if (s % 2 == 0) {
      static const int16_t kStates[] = {1, 4, 5, 3, 3, 2};
      NpcKind[s] = 0;
      NpcState[s] = kStates[(s / 2) % 6];
      NpcStateTimer[s] = static_cast<int16_t>(NpcState[s] == 3 ? (s % 4 ? 30 : 12) : s % 20);
      NpcMode[s] = static_cast<int16_t>(s % 10 == 0 ? 1 : 0);
      NpcLegsLook[s] = static_cast<int16_t>(s % 6);
      NpcTorsoLook[s] = static_cast<int16_t>(s % 9);
      NpcHeadLook[s] = static_cast<int16_t>(s % 5);
    } else {
      static const int16_t kKinds[] = {2, 3, 4};
      static const int16_t kStates[] = {1, 10, 11, 0};
      static const int16_t kWeapons[] = {0, 4, 5, 9, 13, 3};
      NpcKind[s] = kKinds[(s / 2) % 3];
      NpcState[s] = kStates[(s / 2) % 4];
      NpcStateTimer[s] = static_cast<int16_t>(s % 20);
      NpcWeapon[s] = kWeapons[(s / 2) % 6];
      NpcLegsLook[s] = static_cast<int16_t>(s % 4);
      NpcTorsoLook[s] = static_cast<int16_t>(s % 13);
      NpcHeadLook[s] = static_cast<int16_t>((s / 2) % 5);
    }
  }
  ResetEffectPool();
}

void Draw64(benchmark::State& state, int16_t skip) {
  LoadActorSheets();
  PlaceCrowd();
  SkipDrawing = skip;
  for (auto _ : state) {
    state.PauseTiming();
    PlaceCrowd();
    state.ResumeTiming();
    for (int16_t s = 0; s < kNpcSlots; ++s) DrawActor(s);
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  // How many cells landed on screen (a check that the crowd is in view).
  RecordBlits(true);
  PlaceCrowd();
  for (int16_t s = 0; s < kNpcSlots; ++s) DrawActor(s);
  int onScreen = 0;
  for (const BlitRecord& b : RecordedBlits()) onScreen += b.rect.right > b.rect.left && b.rect.bottom > b.rect.top;
  RecordBlits(false);
  state.counters["cells"] = onScreen;
  SkipDrawing = 0;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNpcSlots);
}

void BM_DrawActors(benchmark::State& state) { Draw64(state, 0); }
void BM_DrawActorsSkip(benchmark::State& state) { Draw64(state, -1); }

// ---- The special kinds and the boss ---------------------------------------------------------

void LoadSpecialSheets() {
  LoadActorSheets();
  LoadSheet(CarlSheet, "\\gfx\\carl.bmp", false, 384, 480, true);
  LoadSheet(CBodySheet, "\\gfx\\cbody.bmp", false, 256, 256, true);
  for (int n = 0; n < 2; ++n) LoadSheet(DogSheets[n], "\\gfx\\dog" + std::to_string(n) + ".bmp", false, 256, 256, true);
  LoadSheet(BansheeSheet, "\\gfx\\banshee.bmp", true, 256, 256, true);
}

void PutActor(int s, int16_t kind, int16_t state, int16_t timer, int16_t health = 100) {
  NpcActive[s] = -1;
  NpcKind[s] = kind;
  NpcX[s] = static_cast<int16_t>(3800 + (s % 8) * 50 + (s / 8) * 20);
  NpcY[s] = static_cast<int16_t>(3800 + (s / 8) * 50 - (s % 8) * 20);
  NpcAngle[s] = static_cast<int16_t>((s * 47) % 360);
  NpcState[s] = state;
  NpcStateTimer[s] = timer;
  NpcHealth[s] = health;
  NpcBurn[s] = 0;
  NpcMode[s] = 0;
  NpcWeapon[s] = -1;
  NpcTorsoLook[s] = 0;
}

// 64 special actors mid-fight: big and sewer dogs charging and biting, kind-8 creatures walking
// and thrown, body creatures inside a vision, two biters at 500, screaming banshees, anchors.
void PlaceSpecialCrowd() {
  plat::SeedRnd(5);
  CentreCamera();
  PlayerX = 4000, PlayerY = 4000, PlayerAngle = 0;
  GhostTimer = 40;
  AnimTick = 7;
  for (int s = 0; s < kNpcSlots; ++s) {
    switch (s % 8) {
      case 0: PutActor(s, KindDog, StateCharge, static_cast<int16_t>(s % 20)); break;
      case 1: PutActor(s, KindDog, StateWalk, static_cast<int16_t>(s % 20)), NpcTorsoLook[s] = 1; break;
      case 2: PutActor(s, KindCarl, s % 3 ? StateWalk : StateThrown, static_cast<int16_t>(s % 20)); break;
      case 3: PutActor(s, KindBody, StateCharge, static_cast<int16_t>(s % 10)); break;
      case 4: PutActor(s, KindBody, StateWalk, static_cast<int16_t>(s % 10)); break;
      case 5: PutActor(s, KindBanshee, StateBite, static_cast<int16_t>(3 + s % 30)); break;
      case 6: PutActor(s, KindBansheeAnchor, StateIdle, 0); break;
      default: PutActor(s, KindDog, StateBite, static_cast<int16_t>(s % 14)); break;
    }
  }
  PutActor(7, KindBiter, StateWalk, 3, 500);
  PutActor(39, KindBiter, StateWalk, 9, 500);
  ResetEffectPool();
}

void DrawSpecial(benchmark::State& state, int16_t skip) {
  LoadSpecialSheets();
  SkipDrawing = skip;
  for (auto _ : state) {
    state.PauseTiming();
    PlaceSpecialCrowd();
    state.ResumeTiming();
    for (int16_t s = 0; s < kNpcSlots; ++s) DrawActor(s);
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  SkipDrawing = 0;
  GhostTimer = 0;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNpcSlots);
}

void BM_DrawActorsSpecial(benchmark::State& state) { DrawSpecial(state, 0); }
void BM_DrawActorsSpecialSkip(benchmark::State& state) { DrawSpecial(state, -1); }

// One boss of variant state.range(0) mid-fight in slot 9, drawn once per iteration: charging
// (variant 5 firing its burst), 4 with its ring on the surface, 6 inside its vision with the
// aura over 63 other actors, 7 in a frame of its volley, 3 grown.
void PlaceBoss(int16_t v, uint64_t seed) {
  plat::SeedRnd(seed);
  CentreCamera();
  MapStyle = 0;
  PlayerX = 4060, PlayerY = 4000;
  for (int s = 0; s < kNpcSlots; ++s) NpcActive[s] = 0;
  if (v == 6)
    for (int s = 0; s < kNpcSlots; ++s) PutActor(s, KindZombie, StateWalk, static_cast<int16_t>(s % 20));
  BossKind = v;
  PutActor(9, KindBoss, v == 5 ? StateBurst : StateCharge, v == 5 ? 8 : 6, v == 3 ? 2000 : 2500);
  NpcX[9] = 4000, NpcY[9] = 4000;
  NpcBurn[9] = 20;
  GhostTimer = v == 1 || v == 6 ? 40 : 0;
  AnimTick = v == 7 ? 0 : 9;
  ResetEffectPool();
}

void BM_DrawBoss(benchmark::State& state) {
  LoadActorSheets();
  LoadSpecialSheets();
  const int16_t v = static_cast<int16_t>(state.range(0));
  BossSheetsLoaded = 0;
  // Variant 7: a seed whose draws give the volley (its line of 26 fire bursts).
  uint64_t seed = 1;
  for (; v == 7 && seed < 500; ++seed) {
    PlaceBoss(v, seed);
    DrawActor(9);
    int bursts = 0;
    for (size_t i = 0; i < EffectLife.size(); ++i) bursts += EffectLife[i] > 0 && EffectKind[i] == 52;
    if (bursts > 20) break;
  }
  for (auto _ : state) {
    state.PauseTiming();
    PlaceBoss(v, seed);
    state.ResumeTiming();
    DrawActor(9);
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  BossKind = 0;
  BossSheetsLoaded = 0;
  GhostTimer = 0;
}

}  // namespace

BENCHMARK(BM_DrawActors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawActorsSkip)->Name("BM_DrawActors/skip")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawActorsSpecial)->Name("BM_DrawActors/special")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawActorsSpecialSkip)->Name("BM_DrawActors/special-skip")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBoss)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
