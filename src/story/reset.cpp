#include "story/reset.h"

#include "story/state.h"

// Placeholder until this subsystem's tables exist. It will clear ReturnToHouseMenu, SiegeCount and the placed C4 charges.
void ResetStoryMapState() {}
