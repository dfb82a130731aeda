// PLACEHOLDER: party routines the save files call before the party code exists. Replace with
// the real routines; nothing here may stay once they land.
#include "play/party.h"

void CreateSurvivor(int16_t /*roll*/, int16_t /*useSlot*/, int16_t /*slot*/) {}
void EquipWeapon(int16_t /*weapon*/, int16_t /*who*/, int16_t /*mode*/) {}
