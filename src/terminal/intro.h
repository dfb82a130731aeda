// The intro's frame rules, kept pure so that each frame can be checked: where the three
// pictures lie and how bright, the flashes, the music levels and the texts, by the intro clock
// t = frame / 4 (0 to 200).
#pragma once
#include <array>
#include <cstdint>

// A quad's corners in the order bottom-left, top-left, bottom-right, top-right, with a
// brightness each.
struct IntroQuad {
  bool drawn = false;
  std::array<int16_t, 4> x{}, y{};
  std::array<float, 4> bright{};
};

// The drip canvas.
IntroQuad IntroCanvas(float t);
// The pictures in their quarters; `flicker` is the frame's random number, used only while the
// picture flickers (IntroPicture1Flickers, IntroPicture2Flickers say when one is drawn).
bool IntroPicture1Flickers(float t);
IntroQuad IntroPicture1(float t, float flicker);
bool IntroPicture2Flickers(float t);
IntroQuad IntroPicture2(float t, float flicker);
// Picture 2's full-screen copy of a frame, drawn before its quarter; not drawn when none.
IntroQuad IntroFlash(int frame);

// The level of each music loop at t (written to both the levels and the targets).
std::array<int16_t, 9> IntroMusicLevels(float t);

// The text of t: up to two centred pieces and their brightness b (the colour given is 1 - b).
struct IntroText {
  int count = 0;
  const char* text[2] = {nullptr, nullptr};
  int16_t x[2] = {0, 0}, y[2] = {0, 0};
  float b = 0;
};
IntroText IntroTextAt(float t);

// The drips: eight, each on the canvas at (x, y).
struct IntroDrips {
  std::array<int16_t, 8> x{}, y{};
};
// Whether drip i runs at t.
bool DripRuns(int i, float t);
// Whether the drip's piece lies wholly on the canvas, so that it is copied.
bool DripCopied(int16_t x, int16_t y);

// Steps 4 to 10 of one intro frame (drips, canvas, music levels, pictures, texts) into the open
// scene; and the pictures and the blank canvas the intro draws on.
void DrawIntroFrame(int frame, IntroDrips& drips);
void LoadIntroPictures();
