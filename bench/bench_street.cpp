// A full street-view frame over the densest view of a seeded map: the city by day with no
// actors or weather, the sewers (whose fog is always on), and the city frame as a catch-up
// frame (the world's state moves, nothing is drawn).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "shell/state.h"
#include "streetview.h"
#include "world/state.h"

namespace {

bool Ready(benchmark::State& state, int16_t style) {
  plat::SetProgramDir(DM_DIST_DIR);
  std::string err;
  if (!streetview::LoadPictures(&err)) {
    state.SkipWithError(err.c_str());
    return false;
  }
  streetview::MakeMap(style, 4242, -1);
  streetview::PlaceAtDensestView();
  Clock = 3011;
  streetview::Settle(40);
  return true;
}

// The clock and the weather held where they were, so every frame draws the same view.
void Hold() {
  Clock = 3011;
  RainTimer = FogTimer = BlackoutTimer = 0;
  Rain = 0;
  if (MapStyle == MapStyleSurface) Fog = 0;
}

void BM_StreetView(benchmark::State& state, int16_t style, bool catchUp) {
  if (!Ready(state, style)) return;
  for (auto _ : state) {
    Hold();
    if (catchUp) {
      streetview::Settle(1);
    } else {
      streetview::DrawOneFrame();
    }
    benchmark::DoNotOptimize(plat::BackBuffer().Pixels()[320 * 240]);
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_StreetView, city, MapStyleSurface, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreetView, sewer, MapStyleSewers, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreetView, catchup, MapStyleSurface, true)->Unit(benchmark::kMillisecond);
