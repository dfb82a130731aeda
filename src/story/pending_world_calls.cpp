// PLACEHOLDER: entry points the map generators and the street view (its sites, the found-items
// window) call before the mission and loot code exists. Replace with the real routines; nothing
// here may stay once they land.
#include "story/items.h"
#include "play/placeholder_log.h"
#include "story/missions.h"

void GenerateLoot(int16_t /*kind*/) {}
void DrawFoundItemsPopup() { NotePlaceholderCall("DrawFoundItemsPopup"); }
