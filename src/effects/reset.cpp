/*
 * Resets the effect pool and zeroes the flare, follower and truck state.
 */
#include "effects/reset.h"

#include "effects/effects.h"
#include "effects/state.h"

void ResetEffectsMapState() {
  ResetEffectPool();
  FlareTime = 0;
  FollowEffectKind = 0;
  TruckMode = 0;
}
