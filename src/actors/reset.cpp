#include "actors/reset.h"

#include "actors/state.h"

// Placeholder until this subsystem's tables exist. It will free all 64 NPC slots (NpcActive); the other NPC fields keep their values.
void ResetActorsMapState() {}
