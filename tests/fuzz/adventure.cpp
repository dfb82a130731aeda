// The text-adventure player over any file, with typed choices: the file's bytes, then after a
// byte 1 the typed lines, one a line.
#include "fuzz.h"
#include "platform/device.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "terminal/vkl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder("adventure");
  ScreenMode = ScreenModeTerminal;
  SoundOn = 0;
  // Printed lines only join the console: an open scene keeps each print from drawing a frame.
  plat::D3D().BeginScene();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Text(data, size);
  const size_t split = input.find('\x01');
  fuzz::Put("data/fuzz.vkl", input.substr(0, split));
  MenuState = 0;
  LoadVklGame("fuzz.vkl");
  if (split == std::string::npos) return 0;
  size_t at = split + 1;
  for (int typed = 0; typed < 64 && at <= input.size() && VklGameRunning != 0; ++typed) {
    size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    InputLine = input.substr(at, end - at);
    VklGameInput();
    fuzz::Check(VklOptionKeys.size() == VklOptionTargets.size(), "the choices and their pages disagree");
    at = end + 1;
  }
  VklGameRunning = 0;
  return 0;
}
