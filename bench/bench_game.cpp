// Cost of one catch-up game frame (every rule, no drawing) on a round-5 arcade moment.
#include <benchmark/benchmark.h>

#include "game_fixture.h"
#include "play/play.h"

namespace {

void BM_CatchUpFrame(benchmark::State& state) {
  static const game_fixture::Snapshot moment = game_fixture::Build();
  game_fixture::Restore(moment);
  state.counters["npcs"] = game_fixture::NpcsInUse();
  state.counters["effects"] = game_fixture::LiveEffects();
  state.counters["tracers"] = game_fixture::LiveTracers();
  for (auto _ : state) {
    state.PauseTiming();
    game_fixture::Restore(moment);
    SkipDrawing = plat::kTrue;
    state.ResumeTiming();
    RunGameFrame();
    state.PauseTiming();
    SkipDrawing = 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CatchUpFrame)->Unit(benchmark::kMillisecond);

}  // namespace
