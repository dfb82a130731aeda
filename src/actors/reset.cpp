#include "actors/reset.h"

#include "actors/state.h"

// A new map starts with every NPC slot free; the other fields keep what the last occupant left
// (a spawn rewrites what it needs, and a few fields, such as the target, carry over).
void ResetActorsMapState() { NpcActive.fill(0); }
