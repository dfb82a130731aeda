// Collision of movers with walls, solid objects and doors, over the cell grids.
#pragma once
#include <cstdint>

// Corrects the move of a body of radius 16 from (oldX, oldY) to (newX, newY) in place.
// opensDoors -1: the mover pushes doors open. revertAll -1: no object test, and a wall hit puts
// both coordinates back instead of stopping 16 pixels short. doorsBar -1: open doors block too.
void MoveWithCollision(int16_t oldX, int16_t oldY, int16_t& newX, int16_t& newY, int16_t opensDoors,
                       int16_t revertAll, int16_t doorsBar);
// -1 when a wall edge (either layer) lies between two points of the same or neighbouring cells,
// or either point is off the grid. doorsPass -1 lets the wall of an entrance cell pass.
int16_t WallBetween(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t doorsPass);
// -1 when the world point lies in the solid box of a cell object.
int16_t IsSolidPoint(int16_t x, int16_t y);
// -1 when the world point's cell lies on the 256 by 256 grid.
int16_t IsOnMap(int16_t x, int16_t y);
// A walker pushes the door of entrance cell (tx, ty): mission locks, the key sector's keys.
void TouchDoorTile(int16_t tx, int16_t ty);
// The door of a locked key-sector building: a key opens it for good.
void UnlockDoorWithKey(int16_t tx, int16_t ty);
// The solid box of an object code at cell offset (px, py) 0..63; cellObject is the object of the
// cell in the current layer (the sewers' code 2 is solid only beside a code 3).
bool ObjectBoxHolds(int16_t code, int px, int py, int16_t cellObject);
