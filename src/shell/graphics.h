// Scene graphics of the map styles.
#pragma once
#include <cstdint>

// Loads the scene sheets of a map style (0..4).
void LoadSceneGraphics(int16_t style);
