// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>

// The player's position in world pixels.
inline int16_t PlayerX = 0;
inline int16_t PlayerY = 0;
// -1 while an arcade game runs.
inline int16_t ArcadeMode = 0;
