// PLACEHOLDER: player placement and the automap as the generators call them, before their own
// code exists. Only the part that touches the map is done here: the position and the cleared
// start cell. Replace both with the real routines.
#include "play/state.h"
#include "world/placement.h"
#include "world/state.h"

void PlacePlayer(int32_t x, int32_t y, int16_t /*healthMode*/) {
  PlayerX = static_cast<int16_t>(x);
  PlayerY = static_cast<int16_t>(y);
  int cx = x / 64, cy = y / 64;
  if (cx >= 1 && cx <= 254 && cy >= 1 && cy <= 254) {
    CellObject(cx, cy, 0) = -1;
    CellObject(cx, cy, 1) = -1;
  }
}

void BuildAutomap(int16_t /*row*/, int16_t /*mode*/) {}
