// PLACEHOLDER: the story routines the game frame calls before the story code exists; replace
// each with the real routine (and delete this file).
#include "play/placeholder_log.h"
#include "story/missions.h"

void UpdateSiege() { NotePlaceholderCall("UpdateSiege"); }
void UpdateBuildingObjectives() { NotePlaceholderCall("UpdateBuildingObjectives"); }
void SpawnGuardSquad() { NotePlaceholderCall("SpawnGuardSquad"); }
void RunHouseMenu() { NotePlaceholderCall("RunHouseMenu"); }
