// PLACEHOLDER: the player's weapon choice as the placement calls it, before the loadout code
// exists. Replace with the real PickBestWeapon.
#include "play/play.h"

int16_t PickBestWeapon() { return 0; }
