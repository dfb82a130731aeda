// Shared set-up of the generator tests: a fixed seed for every clock reseed, neutral neighbour
// state, and a scratch program folder for log.dat.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/state.h"

namespace worldtest {

inline void UseSeed(uint64_t seed) {
  setenv("DREDMOOR_SEED", std::to_string(seed).c_str(), 1);
  plat::SeedRnd(seed);
}

// Removed again when the test program ends (the graphics link is removed, not followed).
struct ScratchFolder {
  std::string path;
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

inline std::string ScratchDir() {
  static ScratchFolder folder{[] {
    auto p = std::filesystem::temp_directory_path() / ("dm_world_test_" + std::to_string(getpid()));
    // A folder left by an earlier process of the same number may hold links to a build that is gone.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    // The scene graphics the generators load come from the built program folder.
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "gfx", p / "gfx", ec);
    // The street view's frame plays sounds of the built program folder too.
    std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "sfx", p / "sfx", ec);
    return p.string();
  }()};
  return folder.path;
}

// A map of the given style as the world builder makes a sector (openWorld), or as a list
// mission does (openWorld 0).
inline void Generate(int16_t style, uint64_t seed, int16_t openWorld = -1, bool hosting = false) {
  plat::SetProgramDir(ScratchDir());
  UseSeed(seed);
  Hosting = hosting ? -1 : 0;
  NetGame = 0;
  MapStyle = style;
  GenerateMap(0, 0, 0, openWorld, 0, -1);
  Hosting = 0;
}

inline void GenerateKey(uint64_t seed) {
  plat::SetProgramDir(ScratchDir());
  UseSeed(seed);
  MapStyle = MapStyleSewers;
  ResetGameState(0);
  ClearMap();
  GenerateKeySector();
}

}  // namespace worldtest
