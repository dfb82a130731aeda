// PLACEHOLDER: the effect drawer the street view's depth pass calls before the effects' drawing
// exists. Replace with the real DrawEffect.
#include "effects/effects.h"
#include "play/placeholder_log.h"

void DrawEffect(int16_t /*slot*/) { NotePlaceholderCall("DrawEffect"); }
