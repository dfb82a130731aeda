// Small helpers shared by the map generators.
#pragma once
#include <cstdint>

#include "platform/rt.h"

namespace worldgen {

// One fresh draw of the program's generator, widened for the generators' arithmetic.
inline double R() { return static_cast<double>(plat::Rnd()); }
inline int16_t Near(double v) { return plat::N16(v); }
inline int16_t Int(double v) { return plat::S16(plat::Floor(v)); }

// Lets the window's events run between the long passes. Only the window is pumped: no frame
// runs and no network message is handled while a map is half built.
void YieldToWindow();

}  // namespace worldgen
