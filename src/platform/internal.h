// Hooks between the platform's own parts (not for game code). The display owns the frame; the
// window and the script harness plug into it, so neither side links against the other's
// internals.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat::detail {

// Shows a finished 640x480 frame (already through the gamma ramp) in the window, scaled to fit.
// Installed by OpenWindow; without a window nothing is shown.
void SetPresenter(std::function<void(const uint32_t* pixels)> presenter);
// Called by Flip after each presented frame with the frame's number (1 for the first).
// Installed by the script harness.
void SetFrameHook(std::function<void(unsigned long long frame)> hook);

// Called by WriteFileAtomic after the temporary file is written and synced, before it replaces
// the target. Returning false stands for a crash at that moment (tests of the atomic save).
void SetBeforeReplaceHook(std::function<bool(const std::string& tempPath)> hook);

}  // namespace plat::detail
