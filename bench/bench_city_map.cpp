// Cost of one city map frame over the world builder's city: 32 leaders with their icons, the
// body and head pages loaded, a mission's house and a job's house outlined.
#include <benchmark/benchmark.h>

#include "../tools/citymap_scene.h"
#include "world/street_view.h"

namespace {

void BM_CityMap(benchmark::State& state) {
  citymap_scene::Folder folder("bench");
  if (!citymap_scene::BuildAndLoad() || !citymap_scene::Enter(0, 128, 128)) {
    state.SkipWithError("no world");
    return;
  }
  citymap_scene::OwnTwoHouses();
  MissionRunning = plat::kTrue;
  MissionTitle = "Supply Run";
  Objective = ObjectiveReturn;
  MissionHouse = 5;
  JobActive = plat::kTrue;
  JobTarget = 9;
  DrawCityMap();  // loads the pages the figures need
  for (auto _ : state) DrawCityMap();
  MissionRunning = JobActive = 0;
  CityMapOpen = 0;
  OpenWorld = 0;
  unsetenv("DREDMOOR_SEED");
}
BENCHMARK(BM_CityMap)->Unit(benchmark::kMillisecond);

}  // namespace
