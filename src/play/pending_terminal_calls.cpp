// Placeholder until the adaptive music lands: the start-up splash calls it already. Delete this
// file when the real UpdateMusic exists.
#include "play/play.h"

void UpdateMusic(int16_t) {}
