// PLACEHOLDER: the effect update that the game frame calls, until the effects' own update lands;
// replace it with the real UpdateEffects (and delete this file). The stand-in ages every effect.
#include "effects/effects.h"
#include "effects/state.h"
#include "play/placeholder_log.h"

void UpdateEffects() {
  NotePlaceholderCall("UpdateEffects");
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0) --EffectLife[i];
}
