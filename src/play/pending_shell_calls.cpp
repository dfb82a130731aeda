// Placeholder until the game frame lands: the frame loop calls it already. Delete this file
// when the real RunGameFrame exists.
#include "play/play.h"

void RunGameFrame() {}
