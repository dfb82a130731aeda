// Any text as a say script: 300 frames of the runner, the say text's wrap at every width and the
// checker; the tables stay in bounds, every line fits, the checker names its commands.
#include "../story/say_fuzz.h"
#include "fuzz.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The verbs that change the scene or call a boss load their pictures from the build.
  static const bool ready = [] {
    plat::SetProgramDir(DM_DIST_DIR);
    return true;
  }();
  (void)ready;
  sayfuzz::RunOne(fuzz::Text(data, size));
  return 0;
}
