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
