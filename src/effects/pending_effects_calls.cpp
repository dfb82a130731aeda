// PLACEHOLDER: the crawlers, severed parts, drifters, delivery truck and seeker, and the chain
// lightning, before their own rules exist. The creatures only move and stop at walls; the
// discharge does nothing. Replace both with the real routines.
#include "effects/effects.h"
#include "effects/state.h"
#include "world/world.h"

void UpdateCreatureEffect(int16_t i, int16_t oldX, int16_t oldY) {
  MoveWithCollision(oldX, oldY, EffectX[i], EffectY[i], 0, 0, 0);
}

void SpawnChainLightning(int16_t /*x*/, int16_t /*y*/, int16_t& /*strong*/) {}
