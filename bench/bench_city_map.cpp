// Cost of one city map frame over the world builder's city: 32 leaders with their icons, the
// body and head pages loaded, a mission's house and a job's house outlined; and of a whole game
// frame with the map open over the street.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>

#include "../tools/citymap_scene.h"
#include "actors/actors.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/window.h"
#include "play/play.h"
#include "world/street_view.h"

namespace {

// The picture program's economy with a mission's house and a job's house to outline.
void OwnedHousesMissionAndJob() {
  citymap_scene::OwnTwoHouses();
  MissionRunning = plat::kTrue;
  MissionTitle = "Supply Run";
  Objective = ObjectiveReturn;
  MissionHouse = 5;
  JobActive = plat::kTrue;
  JobTarget = 9;
}

void BM_CityMap(benchmark::State& state) {
  citymap_scene::Folder folder("bench");
  if (!citymap_scene::BuildAndLoad() || !citymap_scene::Enter(0, 128, 128)) {
    state.SkipWithError("no world");
    return;
  }
  OwnedHousesMissionAndJob();
  DrawCityMap();  // loads the pages the figures need
  for (auto _ : state) DrawCityMap();
  MissionRunning = JobActive = 0;
  CityMapOpen = 0;
  OpenWorld = 0;
  unsetenv("DREDMOOR_SEED");
}
BENCHMARK(BM_CityMap)->Unit(benchmark::kMillisecond);

// The densest view of the sector: the street cell with the most building cells within seven.
std::pair<int, int> DensestCell() {
  std::pair<int, int> best{128, 128};
  int most = -1;
  for (int cy = 10; cy < 246; cy += 4)
    for (int cx = 10; cx < 246; cx += 4) {
      if (CellBuilding(cx, cy) != 0) continue;
      int n = 0;
      for (int y = cy - 7; y <= cy + 7; ++y)
        for (int x = cx - 7; x <= cx + 7; ++x) n += CellBuilding(x, y) > 1;
      if (n > most) most = n, best = {cx, cy};
    }
  return best;
}

// A whole drawn game frame with the map open over that view: 30 NPC slots in use and 100 live
// effects, so the street view is drawn under it.
void BM_CityMapFrame(benchmark::State& state) {
  citymap_scene::Folder folder("bench_frame");
  if (!plat::WindowOpen() && !plat::OpenWindow("Dredmoor")) {
    state.SkipWithError("no window");
    return;
  }
  if (!citymap_scene::BuildAndLoad()) {
    state.SkipWithError("no world");
    return;
  }
  CurrentSector = 0;
  if (!LoadMap()) {
    state.SkipWithError("no sector");
    return;
  }
  const auto [cx, cy] = DensestCell();
  if (!citymap_scene::Enter(0, cx, cy)) {
    state.SkipWithError("no sector");
    return;
  }
  GraphicsReady = plat::kTrue;
  ScreenMode = ScreenModeGame;
  ArcadeMode = 0;
  OwnedHousesMissionAndJob();
  PlayerHealth = 99;
  GodMode = plat::kTrue;
  NpcActive.fill(0);
  for (int i = 0; i < 30; ++i)
    SpawnNpc(plat::N16(PlayerX - 400 + plat::Rnd() * 800), plat::N16(PlayerY - 400 + plat::Rnd() * 800),
             i % 3 == 0 ? KindInfected : KindZombie, 0, 0);
  ResetEffectPool();
  const int16_t kinds[] = {EffectFireGlow, EffectSmoke, EffectBloodSplash, EffectCasing};
  // The effects are spawned with the map shut: an open map takes none.
  CityMapOpen = 0;
  auto live = [] {
    int n = 0;
    for (int i = 0; i <= EffectUpper; ++i) n += EffectLife[static_cast<size_t>(i)] > 0;
    return n;
  };
  for (int i = 0; i < 400 && live() < 100; ++i)
    SpawnEffect(plat::N16(PlayerX - 300 + plat::Rnd() * 600), plat::N16(PlayerY - 300 + plat::Rnd() * 600), 20, 0, 0, 0,
                kinds[i % 4], 30000, 0, plat::kTrue);
  CityMapOpen = plat::kTrue;
  SkipDrawing = 0;
  state.counters["effects"] = live();
  for (auto _ : state) {
    plat::D3D().BeginScene();
    RunGameFrame();
    plat::D3D().EndScene();
  }
  if (const char* dir = std::getenv("DREDMOOR_BENCH_SHOTS"))
    plat::SavePng(std::string(dir) + "/city-map-frame.png", plat::BackBuffer().Pixels(), 640, 480);
  MissionRunning = JobActive = 0;
  CityMapOpen = 0;
  OpenWorld = 0;
  GodMode = 0;
  NpcActive.fill(0);
  ResetEffectPool();
  unsetenv("DREDMOOR_SEED");
}
BENCHMARK(BM_CityMapFrame)->Name("BM_CityMap/frame")->Unit(benchmark::kMillisecond);

}  // namespace
