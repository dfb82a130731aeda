#include "shell/reset.h"

#include "shell/state.h"

// Placeholder until this subsystem's tables exist. It will release the loaded body pages (torso, accessory and legs sheets) so the next map loads the ones it needs.
void ResetShellMapState() {}
