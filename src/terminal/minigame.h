// What the two terminal mini-games share.
#pragma once
#include <cstdint>

// The red static behind both games: for every 32 x 32 tile (column i, row j) outside the
// columns skipFrom..skipTo, two additive pieces of the effects sheet's noise field, the second
// brighter towards the screen's edges. New random pieces every frame.
void DrawMiniGameNoise(int skipFrom, int skipTo);

// One pass of the gem game's clearing: scores every run of three or more, the level bonus,
// then lets the gems fall into the holes.
void FindGemMatches();
// One gem centred on (x, y).
void DrawGem(int16_t x, int16_t y, int16_t kind);
// The seconds between two falls at a score.
double GemFallInterval(int32_t score);
