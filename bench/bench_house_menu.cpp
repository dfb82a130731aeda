// Cost of one house-menu frame over the generated font: page 1 of Sell Inventory, eighteen rows
// with their tags, the highlight and the mouse pointer, on a cleared back buffer.
#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/house_menu.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"

namespace {

void BM_HouseMenu(benchmark::State& state) {
  static const bool loaded = [] {
    plat::SetProgramDir(DM_DIST_DIR);
    LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
    return true;
  }();
  (void)loaded;
  ScreenMode = ScreenModeGame;
  MiniGameActive = 0;
  SkipDrawing = 0;
  ControlStyle = 2;
  MouseX = 600, MouseY = 120;
  HeldLeaderHouse = 0;
  HouseName[0] = "Irwin";
  LeaderTaped = 0;
  // Sixteen items of tagged prices on page 1.
  for (size_t i = 0; i < 16; ++i) Inventory[i] = static_cast<int16_t>(i + 1);
  for (auto _ : state) {
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    HouseMenuOpen = plat::kTrue;
    HouseMenuState = 10;
    HouseMenuChoice = 5;
    RunHouseMenu();
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  HouseMenuOpen = 0;
  ControlStyle = 0;
}

}  // namespace

BENCHMARK(BM_HouseMenu)->Unit(benchmark::kMicrosecond);
