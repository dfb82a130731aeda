// PLACEHOLDER (actor drawing): the special kinds' drawers, the boss's, the kind-8 creature's,
// the bike rider and the ghost's possession, until the creatures, bike and possession land; each
// is replaced by its real routine and deleted here. They draw nothing.
#include "actors/draw.h"

void DrawBodyCreature(int16_t, int16_t, int16_t, int16_t) {}
void DrawBiter(int16_t, int16_t, int16_t, int16_t) {}
void DrawBanshee(int16_t, int16_t, int16_t, int16_t) {}
void DrawBansheeAnchor(int16_t, int16_t, int16_t) {}
void DrawPlayerOnBike() {}
void PossessNearestHuman() {}
