// PLACEHOLDER: the actor drawers the street view calls before the actors' drawing exists.
// Replace with the real DrawActor and DrawPlayerWithLight; nothing here may stay once they land.
#include "actors/actors.h"
#include "play/placeholder_log.h"

void DrawActor(int16_t /*slot*/) { NotePlaceholderCall("DrawActor"); }
void DrawPlayerWithLight() { NotePlaceholderCall("DrawPlayerWithLight"); }
