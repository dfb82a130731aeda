// The houses of the city surface and their leaders.
#pragma once
#include <cstdint>

// Puts a new random civilian leader into house 0..31 and moves the house into another building
// of cells 25..224. A map without any free building leaves the house without one (0).
void GenerateHouseLeader(int16_t house);
