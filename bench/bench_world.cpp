// Cost of generating one map of each style and of the key sector.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/files.h"
#include "platform/rt.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/state.h"

namespace {

// A program folder in memory that sees the built graphics: the log's write is part of the
// generation, the disk's flush time is not.
std::string BenchProgramDir() {
  namespace fs = std::filesystem;
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path dir = base / ("dm_bench_world_" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir / "gfx", ec);
  return dir.string();
}

void BM_GenerateMap(benchmark::State& state) {
  const auto style = static_cast<int16_t>(state.range(0));
  plat::SetProgramDir(DM_DIST_DIR);
  uint64_t seed = 1;
  for (auto _ : state) {
    setenv("DREDMOOR_SEED", std::to_string(seed++).c_str(), 1);
    MapStyle = style;
    GenerateMap(0, 0, 0, -1, 0, -1);
    benchmark::DoNotOptimize(BuildingKind.Last());
  }
}
BENCHMARK(BM_GenerateMap)->ArgName("style")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The key sector also loads its scene graphics and writes its log, as on every entry.
void BM_GenerateKeySector(benchmark::State& state) {
  const std::string dir = BenchProgramDir();
  plat::SetProgramDir(dir);
  uint64_t seed = 1;
  for (auto _ : state) {
    plat::SeedRnd(seed++);
    MapStyle = MapStyleSewers;
    ResetGameState(0);
    ClearMap();
    GenerateKeySector();
    benchmark::DoNotOptimize(ExitBuildings[2]);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GenerateKeySector)->Unit(benchmark::kMillisecond);

}  // namespace
