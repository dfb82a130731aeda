// Laying a 30-stage mission route over the sites of a seeded hosted map.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

#include "net/state.h"
#include "platform/files.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

// The map is generated once, with Hosting set just for that call, and its site states, kinds and
// count are kept aside. Each iteration puts them back and calls PlaceMissionSites, so every route
// is laid over the same starting sites. The stage settings are made once before the loop, and
// StageCount returns to 0 at the end.
void BM_PlaceMissionSites(benchmark::State& state) {
  plat::SetProgramDir(DM_DIST_DIR);
  setenv("DREDMOOR_SEED", "7", 1);
  Hosting = -1;
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, -1, 0, -1);
  Hosting = 0;
  struct Sites {
    std::array<int16_t, kMaxSites> state, kind;
    int16_t count;
  } kept;
  for (int i = 0; i < kMaxSites; ++i) {
    kept.state[static_cast<size_t>(i)] = SiteState[i];
    kept.kind[static_cast<size_t>(i)] = SiteKind[i];
  }
  kept.count = SiteCount;
  StageCount = static_cast<int16_t>(state.range(0));
  StageHeadLook.fill(0);
  StageQuickStart.fill(0);
  StageQuickStart[3] = StageQuickStart[9] = 1;
  PendingScript.clear();
  for (auto _ : state) {
    // This copy runs inside the timed loop, so the reported time is the placement plus a restore
    // of kMaxSites entries.
    for (int i = 0; i < kMaxSites; ++i) {
      SiteState[i] = kept.state[static_cast<size_t>(i)];
      SiteKind[i] = kept.kind[static_cast<size_t>(i)];
    }
    SiteCount = kept.count;
    PlaceMissionSites();
    benchmark::DoNotOptimize(StageSite[static_cast<size_t>(StageCount)]);
  }
  state.counters["sites"] = kept.count + 1;
  state.counters["forced_legs"] = RouteLegsForced();
  StageCount = 0;
}
BENCHMARK(BM_PlaceMissionSites)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
