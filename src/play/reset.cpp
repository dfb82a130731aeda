#include "play/reset.h"

#include "play/state.h"

// Placeholder until this subsystem's tables exist. It will clear the player's per-map timers and power-ups and the movement and attack held-key flags; without keepParty also ends the arcade round and empties the party.
void ResetPlayMapState(int16_t /*keepParty*/) {}
