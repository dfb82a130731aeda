// A full terminal screen of text: 27 console lines of 40 characters in the terminal look, each
// glyph drawn with its flickering halo (2160 quads into the back buffer); and 27 echoed lines
// of 5000 characters, of which only what fits the frame is drawn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"
#include "shell/shell.h"

namespace {

void DrawLines(benchmark::State& state, int length) {
  // A font sheet with something in every glyph cell, so every texel path is taken.
  TextSheet = plat::CreateSurface(256, 256, true);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if ((x % 16 > 2 && x % 16 < 13) && (y % 16 > 2 && y % 16 < 13) && ((x ^ y) & 2))
        TextSheet->SetPixel(x, y, plat::Rgb(255, 255, 255));
  std::vector<std::string> lines;
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#[]:.";
  for (int l = 0; l < 27; ++l) {
    std::string s;
    for (int c = 0; c < length; ++c) s += chars[(l * 7 + c * 3) % chars.size()];
    lines.push_back(s);
  }
  int16_t mode = ScreenMode;
  ScreenMode = ScreenModeTerminal;
  SkipDrawing = 0;
  for (auto _ : state) {
    for (int l = 0; l < 27; ++l)
      DrawText(20, static_cast<int16_t>(24 + 16 * l), lines[l], 1, 0, 1, 0);
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels());
  }
  ScreenMode = mode;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 27 * length);
  TextSheet.reset();
}

void BM_DrawTerminalText(benchmark::State& state) { DrawLines(state, 40); }
BENCHMARK(BM_DrawTerminalText)->Unit(benchmark::kMillisecond);

void BM_DrawTerminalLongLines(benchmark::State& state) { DrawLines(state, 5000); }
BENCHMARK(BM_DrawTerminalLongLines)->Unit(benchmark::kMillisecond);

}  // namespace
