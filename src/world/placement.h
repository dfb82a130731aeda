// Player placement and the automap.
#pragma once
#include <cstdint>

// Puts the player at world pixel (x, y) with the camera on him, the best weapon in hand and the
// start cell cleared; healthMode 0 gives full health, -1 the kept health, others keep it.
void PlacePlayer(int16_t x, int16_t y, int16_t healthMode);
// Row 0 recreates MapSheet from map.bmp and paints every cell, row r + 1 only map row r; mode -1
// only recreates the picture.
void BuildAutomap(int16_t row, int16_t mode);
