// What every fuzz target shares: a scratch program folder in memory, saves without the disk's
// syncs (a fuzzer saves millions of times), and a check that stops the run with a reason.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/internal.h"

namespace fuzz {

// A property the reader must keep; a broken one is a finding, reported as a crash.
inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The program folder of this run, below /dev/shm where it exists: removed at exit.
inline const std::string& ScratchFolder(const char* name) {
  static const std::string dir = [name] {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path d = base / ("dm_fuzz_" + std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(d, ec);
    for (const char* sub : {"saves", "data", "sfx", "missions"}) fs::create_directories(d / sub);
    // The maps' automap picture and the scene sheets: the build's own.
    fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", d / "gfx", ec);
    plat::SetProgramDir(d.string());
    plat::detail::SetSyncHook([](int) { return 0; });
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(plat::ProgramDir(), e);
    });
    return d.string();
  }();
  return dir;
}

// A plain write, below the program folder.
inline void Put(const std::string& rel, std::string_view bytes) {
  std::ofstream(plat::ProgramDir() + "/" + rel, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline std::string Get(const std::string& rel) {
  return plat::ReadFile(plat::ProgramDir() + "/" + rel).value_or("<missing>");
}

}  // namespace fuzz
