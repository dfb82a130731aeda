#include "effects/reset.h"

#include "effects/state.h"

// Placeholder until this subsystem's tables exist. It will cut the effect pool to one element whose life is 0, and clears FlareTime, FollowEffectKind and TruckMode.
void ResetEffectsMapState() {}
