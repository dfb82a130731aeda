// Placeholder until the world's projection lands: the shell's mouse aim calls it already.
// Delete this file when the real routine exists.
#include "world/world.h"

void IsoUnproject(int32_t, int32_t) {}
