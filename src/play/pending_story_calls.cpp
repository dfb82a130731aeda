// PLACEHOLDER: the weapon routine the party code calls before the game frame exists. Replace with
// the real EquipWeapon; nothing here may stay once it lands.
#include "play/party.h"
#include "play/state.h"

// Only the weapon number, so the party file stores what the member holds.
void EquipWeapon(int16_t weapon, int16_t who, int16_t /*mode*/) {
  if (who >= 1 && who <= kPartySlots) PartyWeapon[static_cast<size_t>(who - 1)] = weapon;
}
