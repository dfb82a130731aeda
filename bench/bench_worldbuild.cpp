// Cost of building a new account's world: three sectors generated, their houses and leaders
// made, and the three map files and the additions file written (silently).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/files.h"
#include "platform/rt.h"
#include "story/worldbuild.h"
#include "terminal/state.h"

namespace {

std::string WorldBenchDir() {
  namespace fs = std::filesystem;
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path dir = base / ("dm_bench_world_" + std::to_string(getpid()));
  std::error_code ec;
  fs::create_directories(dir / "saves", ec);
  fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir / "gfx", ec);
  return dir.string();
}

void BM_BuildWorld(benchmark::State& state) {
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(WorldBenchDir());
  setenv("DREDMOOR_SEED", "5", 1);
  AccountSlot = 0;
  for (auto _ : state) {
    plat::SeedRnd(5);
    benchmark::DoNotOptimize(BuildWorld(1));
  }
  std::filesystem::remove_all(WorldBenchDir());
  plat::SetProgramDir(old);
}
BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMillisecond);

}  // namespace
