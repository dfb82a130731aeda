// PLACEHOLDER: the C4 charges going off, as the effect update's countdown calls it, before the
// skills code exists. Nothing happens; replace with the real DetonateC4.
#include "play/play.h"

void DetonateC4(int16_t /*threatOnly*/, int16_t /*house*/) {}
