// The persistent world of an account: three sectors with their landmarks, and the 32 houses of
// the city surface with their leaders.
#pragma once
#include <cstdint>

// Generates and writes the map file of each sector and, after the city surface, the additions
// file. firstOnly 0 builds sectors 0..2 with progress lines on the terminal, -1 only the city
// surface silently, any other value sectors 0..2 silently. False when a file could not be
// written (the failure is on the console); the build still runs to its end.
bool BuildWorld(int16_t firstOnly);
