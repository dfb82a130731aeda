// PLACEHOLDER: the crawlers, severed parts, drifters, delivery truck and seeker, before their
// own rules exist. The creatures only move and stop at walls. Replace with the real routine.
#include "effects/effects.h"
#include "effects/state.h"
#include "world/world.h"

void UpdateCreatureEffect(int16_t i, int16_t oldX, int16_t oldY) {
  MoveWithCollision(oldX, oldY, EffectX[i], EffectY[i], 0, 0, 0);
}
