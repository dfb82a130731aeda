// PLACEHOLDER: the description box of the house menu's gear and skill lists until the item
// descriptions land; replace it with the real routine (and delete this file).
#include "play/placeholder_log.h"
#include "story/items.h"

void ShowItemDescription(int16_t /*code*/) { NotePlaceholderCall("ShowItemDescription"); }
