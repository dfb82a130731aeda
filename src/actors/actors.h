// Actors and combat: the services other subsystems call.
#pragma once
#include <cstdint>

// The smooth fade of the combat rules: cos((d - a) / (b - a) * 1.57) for d up to b, 1 at d = a
// falling to 0 at d = b; 0 when b is 0, b equals a or d lies past b.
double Falloff(int16_t a, int16_t b, int16_t d);
