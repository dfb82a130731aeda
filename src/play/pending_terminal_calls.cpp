// PLACEHOLDER: the adaptive music, as the splash and the terminal call it before the music's
// rules exist. Replace with the real UpdateMusic; nothing here may stay once it lands.
#include "play/play.h"

void UpdateMusic(int16_t) {}
