// Per-map state of this subsystem, cleared by ResetGameState before a map is built or loaded.
#pragma once
#include <cstdint>

void ResetActorsMapState();
