// The isometric projection's inverse, as the mouse aim uses it.
#pragma once
#include <cstdint>

// Inverse of the plain projection at zoom 1: writes world pixels into UnprojX, UnprojY.
void IsoUnproject(int32_t sx, int32_t sy);
