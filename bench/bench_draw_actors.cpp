// Cost of the actor drawing: 64 actors on screen by day (zombies walking, biting, dying and
// lying with wounds, civilians, rebels and SWAT walking, aiming and firing bursts), every page
// already loaded, drawn once per iteration; and the same in a catch-up frame, where only the
// drawers' rules run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "actors/draw.h"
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

// The crowd, spread over the screen round the camera's point.
void PlaceCrowd() {
  plat::SeedRnd(5);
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

}  // namespace

BENCHMARK(BM_DrawActors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawActorsSkip)->Name("BM_DrawActors/skip")->Unit(benchmark::kMillisecond);
