// Hooks between the platform's own parts (not for game code).
#pragma once
#include <cstdint>

namespace plat::detail {

// Shows a finished 640x480 frame (already through the gamma ramp) in the window, scaled to fit.
// Does nothing when no window is open.
void PresentToWindow(const uint32_t* pixels);

}  // namespace plat::detail
