// Cost of writing and of reading (with its checks and the placement) one city sector's map file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

// A program folder in memory with a saves folder and the built graphics.
std::string SavesBenchDir() {
  namespace fs = std::filesystem;
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path dir = base / ("dm_bench_saves_" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(dir / "saves", ec);
  fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir / "gfx", ec);
  return dir.string();
}

void CitySector() {
  plat::SetProgramDir(SavesBenchDir());
  setenv("DREDMOOR_SEED", "5", 1);
  plat::SeedRnd(5);
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, -1, 0, -1);
  AccountSlot = 0;
}

void BM_SaveMap(benchmark::State& state) {
  CitySector();
  for (auto _ : state) benchmark::DoNotOptimize(SaveSectorMap(0));
  std::filesystem::remove_all(SavesBenchDir());
}
BENCHMARK(BM_SaveMap)->Unit(benchmark::kMillisecond);

void BM_LoadMap(benchmark::State& state) {
  CitySector();
  SaveSectorMap(0);
  ResumeX = ResumeY = 8224;
  for (auto _ : state) {
    CurrentSector = 0;
    if (!LoadMap()) state.SkipWithError("the map file did not load");
  }
  std::filesystem::remove_all(SavesBenchDir());
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond);

}  // namespace
