// Game paths of any bytes: the result is refused ("") or a path below the program folder, also
// through the links the folder holds.
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  const std::string dir = fuzz::ScratchFolder("path");
  std::error_code ec;
  fs::create_directories(dir + "/art/Sub", ec);
  fuzz::Put("art/Fx.bmp", "x");
  fuzz::Put("art/Sub/a.Wav", "x");
  fs::create_symlink("/etc", dir + "/art/out", ec);        // leads out: refused
  fs::create_symlink("Sub", dir + "/art/in", ec);          // stays in
  fs::create_symlink("../saves", dir + "/art/up", ec);     // stays in
  fs::create_directory_symlink("/usr/share", dir + "/shared", ec);  // an installation's link
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string p = plat::ResolvePath(fuzz::Text(data, size));
  if (p.empty()) return 0;
  const std::string& root = plat::ProgramDir();
  fuzz::Check(p.compare(0, root.size() + 1, root + "/") == 0 || p == root, "a path outside the folder");
  fuzz::Check(p.find('\0') == std::string::npos, "a path holds a zero byte");
  // What the path names on disk lies below the folder, or below one of the folder's own links.
  char* real = ::realpath(p.c_str(), nullptr);
  if (real) {
    const std::string r = real;
    std::free(real);
    fuzz::Check(r.rfind(root, 0) == 0 || r.rfind("/usr/share", 0) == 0, "a link led out of the folder");
  }
  return 0;
}
