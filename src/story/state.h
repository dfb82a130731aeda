// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>

// -1 while a story mission runs.
inline int16_t MissionRunning = 0;
// -1 while a delivery or escort job runs.
inline int16_t JobActive = 0;
// Truth value set by the say scripts' "quiet"; cleared when a map is cleared.
inline int16_t QuietMode = 0;

// ---- Read by the shell (declared here by the shell; the house rules set it) ----------------
// -1 while the in-house menu is up.
inline int16_t HouseMenuOpen = 0;
