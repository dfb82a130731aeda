// PLACEHOLDER: the special kinds' DevourNearby, until its own code lands; replace it with the
// real routine and delete this file.
#include "actors/actors.h"

void DevourNearby(int16_t /*slot*/) {}
