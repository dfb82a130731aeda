// Player placement and the automap.
#pragma once
#include <cstdint>

// Puts the player at world pixel (x, y); healthMode 0 gives full health, -1 keeps it.
void PlacePlayer(int32_t x, int32_t y, int16_t healthMode);
// (0, 0) rebuilds the whole automap from the map grid.
void BuildAutomap(int16_t row, int16_t mode);
