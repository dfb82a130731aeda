// Cost of the say box and the speech balloons over the generated sheets: a full box with a
// portrait and four lines of about 50 characters, a balloon of four lines, and a talk (the box
// and three party balloons), each as one frame draws them.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/say.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

void LoadSaySheets() {
  static const bool loaded = [] {
    plat::SetProgramDir(DM_DIST_DIR);
    LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
    LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
    LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
    return true;
  }();
  (void)loaded;
  ScreenMode = ScreenModeGame;
  MiniGameActive = 0;
  SkipDrawing = 0;
  SayLines = {"The dead gather at the church when the bells ring,", "and nobody rings them any more. Somebody is out",
              "there, moving between the houses after dark, and the", "dogs follow whoever it is. Stay close to me now."};
}

void Box() {
  Speaker = 1;
  SayDuration = 100;
  SayFramesLeft = 50;
  DrawScriptText();
}

void Balloon(int32_t x, int32_t y) {
  Speaker = -2;
  CameraX = CameraY = 0;
  BubbleOriginX = x;
  BubbleOriginY = y;
  DrawSpeechBubble();
}

void BM_SayBox(benchmark::State& state) {
  LoadSaySheets();
  for (auto _ : state) {
    Box();
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
}

void BM_SayBalloon(benchmark::State& state) {
  LoadSaySheets();
  for (auto _ : state) {
    Balloon(320, 300);
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
}

void BM_SayTalk(benchmark::State& state) {
  LoadSaySheets();
  for (auto _ : state) {
    Box();
    Balloon(200, 320);
    Balloon(420, 380);
    Balloon(300, 460);
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
}

}  // namespace

BENCHMARK(BM_SayBox)->Name("BM_SpeechBubbles/box")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SayBalloon)->Name("BM_SpeechBubbles/balloon")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SayTalk)->Name("BM_SpeechBubbles/talk")->Unit(benchmark::kMicrosecond);
