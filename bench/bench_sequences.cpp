// The intro's busiest frame (the canvas with eight trails, picture 2's flash and quarter, the
// presenter's line) and the helicopter of the episode's end (body, passenger, rotor).
#include <benchmark/benchmark.h>

#include <string>

#include "actors/actors.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/intro.h"
#include "world/state.h"

namespace {

// Plays frames 0 to 603 untimed, so the canvas holds what they leave behind, then times frame 604
// alone, over and over. The program folder points at the built graphics just for the loading and
// goes back before any drawing.
void BM_IntroFrame(benchmark::State& state) {
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
  LoadIntroPictures();
  plat::SetProgramDir(old);
  plat::SeedRnd(3);
  SkipDrawing = 0;
  ScreenMode = ScreenModeIntro;
  IntroDrips drips;
  // Eight start columns 30 apart: 20, 50, 80 and so on up to 230.
  for (int i = 0; i < 8; ++i) drips.x[static_cast<size_t>(i)] = static_cast<int16_t>(20 + 30 * i);
  // The trails of the frames before.
  for (int f = 0; f < 604; ++f) DrawIntroFrame(f, drips);
  for (auto _ : state) {
    plat::D3D().BeginScene();
    // Each pass draws from a fresh copy, so whatever the call changes in it cannot reach the next
    // pass.
    IntroDrips d = drips;
    DrawIntroFrame(604, d);
    plat::D3D().EndScene();
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  ScreenMode = ScreenModeTerminal;
}
BENCHMARK(BM_IntroFrame)->Unit(benchmark::kMillisecond);

void BM_DrawChopper(benchmark::State& state) {
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  LoadSheet(ChopperSheet, "\\gfx\\chopper.bmp", false, 256, 256, true);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  SkipDrawing = 0;
  PlayerAngle = 7;
  PlayerPose = 4;
  DrawHuman(0, 212, 206, 0);  // loads the body pages
  // Restored after the untimed DrawHuman, not before, because that call still loads pages from the
  // built graphics.
  plat::SetProgramDir(old);
  for (auto _ : state) {
    plat::D3D().BeginScene();
    // Steps by one per frame and wraps, 359 going to 0, so the timed frames cover changing values.
    ChopperBob = static_cast<int16_t>((ChopperBob + 1) % 360);
    DrawHuman(0, 212, 206, 0);
    DrawChopper(100, 150);
    plat::D3D().EndScene();
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
}
BENCHMARK(BM_DrawChopper)->Unit(benchmark::kMillisecond);

}  // namespace
