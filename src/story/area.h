// What area entry, the sieges, the key sector and the door events share about the building the
// player stands in. Ids from map files and peers never index outside the tables through these.
#pragma once
#include <cstdint>

#include "world/state.h"

// An area id that names a building of the tables (2..512).
bool IsBuildingArea(int area);
// The area's rectangle in cells; an empty one at (0, 0) outside 0..512.
const CellRect& AreaRect(int area);
bool OnGrid(int x, int y);
// The centre cell of a rectangle, halves truncated.
int16_t CentreCellX(const CellRect& r);
int16_t CentreCellY(const CellRect& r);
// The building kind of an area, -1 when the area is no building or lies beyond the kind list.
int16_t BuildingKindOfArea(int area);
// Frees all 64 NPC slots.
void ClearNpcSlots();
// The trap door that the rare draw of an ordinary building raises, in the area the player is
// in (a test helper's shortcut past the draw).
void RaiseTrapDoor();
// The verbs of the scripted runs that show and move the player's story state.
void RegisterStoryAreaVerbs();
