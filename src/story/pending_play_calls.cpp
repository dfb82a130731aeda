// PLACEHOLDER: the story routines the game frame calls before the story code exists; replace
// each with the real routine (and delete this file).
#include "play/placeholder_log.h"
#include "story/missions.h"

void RunHouseMenu() { NotePlaceholderCall("RunHouseMenu"); }
