// PLACEHOLDER: the sentry gun's turret and the door debris as the effect drawer calls them,
// until the sentry gun's and the debris burst's own routines land; replace both and delete this.
#include "effects/effects.h"

void DrawSentryGun(int16_t /*i*/) {}
void DrawDebrisBurst(int16_t /*sx*/, int16_t /*sy*/, int16_t /*brightness*/) {}
