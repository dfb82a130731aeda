// PLACEHOLDER: the story routines the game frame calls before the story code exists; replace
// each with the real routine (and delete this file).
#include "play/placeholder_log.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/state.h"

// Draws nothing; Attack closes the menu as its "Cancel" row will, so the world goes on.
void RunHouseMenu() {
  NotePlaceholderCall("RunHouseMenu");
  if (AttackHeld == -1) {
    AttackHeld = 0;
    HouseMenuOpen = 0;
  }
}
