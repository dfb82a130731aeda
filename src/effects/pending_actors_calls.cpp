// PLACEHOLDER: the debris burst the street events call, until its own code lands; replace it
// with the real routine and delete this file.
#include "effects/effects.h"

void SpawnDebrisBurst() {}
