// The credits roll: its rows and the drawing of one row.
#pragma once
#include <cstdint>

struct CreditsRow {
  int16_t row;
  const char* text;
};
// The 23 rows of the roll, in the order they are drawn.
extern const CreditsRow kCreditsRows[23];

// One row of the roll at a scroll position: drawn only while its line lies in -20..500, brightest
// on the middle line and black 200 pixels above and below it.
void DrawCreditsLine(int16_t scroll, int16_t row, const char* text);
