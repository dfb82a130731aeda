/*
 * Keeps the window responsive during map generation by pumping its events.
 */
#include "platform/window.h"
#include "world/gen_util.h"

namespace worldgen {

void YieldToWindow() { plat::PumpEvents(); }

}  // namespace worldgen
