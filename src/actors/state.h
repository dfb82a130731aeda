// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>

// The frame counter 0..49, advanced once per game frame by the NPC update; many drawers and the
// day clock take their beat from it.
inline int16_t AnimTick = 0;
