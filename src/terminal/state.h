// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>

// The account's next mission of the standard list.
inline int16_t ListMissionIndex = 0;
