// PLACEHOLDER: the layered human drawer as the appearance editor calls it, before the actor
// drawing exists. Replace with the real DrawHuman; nothing here may stay once it lands.
#include "actors/actors.h"

void DrawHuman(int16_t /*who*/, int16_t /*screenX*/, int16_t /*screenY*/, int16_t /*marker*/) {}
