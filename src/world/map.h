// Preparing the tables for a new map.
#pragma once
#include <cstdint>

// Empties every grid before a map is built or loaded (DoorOpen, the building and the site
// tables are left as they are).
void ClearMap();
// Clears the per-map state of every subsystem; keepParty 0 also ends the arcade round and
// empties the party.
void ResetGameState(int16_t keepParty);
// The world's own share of ResetGameState.
void ResetWorldMapState();
// Brings the building of an area id 2..512 down to rubble (its walls and objects gone, its cells
// handed to the area beyond its far corner); other ids do nothing. Cells outside the grid are
// left out.
void CollapseBuilding(int16_t area);
