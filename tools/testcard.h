// The display test card: every kind of quad the game draws, on one frame, so a look at one
// picture shows whether textures, blends, shading, mirroring, rotation and the gamma ramp work.
#pragma once

namespace testcard {

// Geometry of the card, shared with its test: quads of 128 x 128 pixels in a 4 x 3 grid.
constexpr int kCell = 128;
constexpr int kColumnX[4] = {16, 176, 336, 496};
constexpr int kRowY[3] = {12, 148, 284};
constexpr int kRampY = 424, kRampHeight = 44, kRampX = 64, kRampWidth = 512;
// The display's gamma ramp lifts the blue of black to this level (and keeps red and green).
constexpr int kBlueFloor = 64;

// Draws the card for frame `frame` (the rotating quad turns with it) into the back buffer.
void Draw(unsigned long long frame);
// Opens the window and shows the card until the window is closed or Esc is pressed.
int Run();

}  // namespace testcard
