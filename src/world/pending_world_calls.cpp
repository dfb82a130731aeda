// PLACEHOLDER: the strategic city map as the street-view frame draws it, before it exists.
// Replace with the real DrawCityMap.
#include "world/street_view.h"
#include "play/placeholder_log.h"

void DrawCityMap() { NotePlaceholderCall("DrawCityMap"); }
