#include "net/reset.h"

#include "net/state.h"

// Placeholder until this subsystem's tables exist. It will clear RallyPending.
void ResetNetMapState() {}
