// One frame of each terminal mini-game in a full state: the rock game with every rock slot in
// use, its bullets and blasts (and the worst case of 32 blasts), the gem game with a deep well,
// flashes and the falling column. Each frame starts from the same state.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

// Each iteration rewrites the globals its mini-game works on before running one frame, so the
// reset is part of the measured time. LoadMiniGameSheets has to run before the loop, as it also
// sets the screen mode and the random seed. SetRocks selects the rock game by clearing
// GemGameSelected; BM_GemGame sets that flag itself and runs on a test clock, which it gives back
// at the end.
size_t U(int i) { return static_cast<size_t>(i); }

// Points the program folder at the built graphics just for the two loads, then restores the
// caller's folder.
void LoadMiniGameSheets() {
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
  plat::SetProgramDir(old);
  ScreenMode = ScreenModeGame;
  MiniGameActive = plat::kTrue;
  SkipDrawing = 0;
  plat::SeedRnd(11);
}

void SetRocks(bool worst) {
  GemGameSelected = 0;
  MiniGameX = 640, MiniGameY = 480, ShipAngle = 45, ShipVX = ShipVY = 0;
  ShipLives = 2, ShipSafeTimer = 0, RockGameScore = 1200;
  for (int j = 0; j < kRockSlots; ++j) {
    RockSize[U(j)] = static_cast<int16_t>(1 + j % 4);
    RockX[U(j)] = static_cast<int16_t>(60 + (j % 8) * 160);
    RockY[U(j)] = static_cast<int16_t>(100 + (j / 8) * 200);
    RockVX[U(j)] = static_cast<int16_t>(j % 7 - 3), RockVY[U(j)] = static_cast<int16_t>(j % 5 - 2);
    const bool blast = worst || j < 10;
    // Blast times run from 2 to 20 in steps of 2. Outside the worst case slots 0 to 9 take one
    // value each and the others get 0.
    BlastTime[U(j)] = blast ? static_cast<int16_t>(2 + 2 * (j % 10)) : int16_t{0};
    BlastX[U(j)] = RockX[U(j)], BlastY[U(j)] = RockY[U(j)];
  }
  for (int k = 0; k < kBulletSlots; ++k) {
    BulletX[U(k)] = static_cast<int16_t>(100 + 130 * k), BulletY[U(k)] = 880;
    BulletVX[U(k)] = 10, BulletVY[U(k)] = -10, BulletLife[U(k)] = 20;
  }
}

void RockFrame(benchmark::State& state, bool worst) {
  LoadMiniGameSheets();
  for (auto _ : state) {
    SetRocks(worst);
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    RunAsteroidsGame();
    plat::D3D().EndScene();
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  MiniGameActive = 0;
}

void BM_RockGame(benchmark::State& state) { RockFrame(state, false); }
void BM_RockGameWorst(benchmark::State& state) { RockFrame(state, true); }

void BM_GemGame(benchmark::State& state) {
  LoadMiniGameSheets();
  GemGameSelected = plat::kTrue;
  plat::UseTestClock(true, 1000);
  for (auto _ : state) {
    GemBoard.fill(0);
    GemFlash.fill(0);
    // A cell's index is its column plus ten times its row: c = 1, r = 4 fills cell 41 with 1 + 9 %
    // 5 = 5. Values step by 1 across and 2 down, modulo 5, so no two touching cells start equal.
    for (int c = 1; c <= 7; ++c)
      for (int r = 4; r <= 23; ++r) GemBoard[U(c + 10 * r)] = static_cast<int16_t>(1 + (c + 2 * r) % 5);
    for (int k = 0; k < 6; ++k) GemFlash[U(1 + k + 10 * (5 + 3 * k))] = static_cast<int16_t>(20 * (k % 5) + 10);
    GemPiece = {0, 1, 2, 3, 4, 1, 2};
    MiniGameX = 4, MiniGameY = 2;
    // Taken afresh each iteration, so the drop time stays 100000 ticks ahead of the clock.
    GemDropTime = plat::Tick() + 100000;
    RunGemGame();
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  plat::UseTestClock(false);
  MiniGameActive = 0;
  GemGameSelected = 0;
}

}  // namespace

BENCHMARK(BM_RockGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RockGameWorst)->Name("BM_RockGame/worst")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GemGame)->Unit(benchmark::kMillisecond);
