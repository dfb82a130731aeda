// fx.bmp: the additive effects texture, 4 by 4 cells of 64. Every cell is drawn in neutral
// white and grey: the game tints each use with its own colour. The cells and who reads them are
// listed in atlas.h.
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "noise.h"

namespace gfx {

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

void Grey(Canvas& cv, int x, int y, float v) { cv.Set(x, y, Col{Clamp01(v), Clamp01(v), Clamp01(v)}); }

// Cell 0: a round soft glow whose centre texels are pure white (single texels of it stretch
// into bars and markers; a one-texel column through it becomes a rain streak).
void SoftGlow(Canvas& cv) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
      float v = d < 3.5f ? 1.f : std::pow(Clamp01(1 - (d - 3.5f) / 27.5f), 1.7f);
      Grey(cv, x, y, v);
    }
}

// Cell 1: a spark: a white core, eight rays and a halo. Its middle is solid white over the
// texels that beams and the HUD's flat pieces stretch, around (95, 31)-(96, 32).
void Spark(Canvas& cv) {
  const float cx = 96, cy = 31.5f;
  for (int y = 0; y < 64; ++y)
    for (int x = 64; x < 128; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d = std::hypot(dx, dy);
      float a = std::atan2(dy, dx);
      float ray = std::pow(std::fabs(std::cos(a * 4)), 40.f) * Clamp01(1 - d / 30);
      float ray2 = std::pow(std::fabs(std::cos(a * 4 + kPi / 4)), 60.f) * Clamp01(1 - d / 18) * 0.6f;
      float halo = std::pow(Clamp01(1 - d / 24), 2.f) * 0.7f;
      Grey(cv, x, y, std::max({ray, ray2, halo}));
    }
  for (int y = 27; y < 35; ++y)
    for (int x = 93; x < 99; ++x) Grey(cv, x, y, 1);
}

// Cell 2: a flickering fire glow (also the body of flames, lasers and blobs, and the texels of
// the flash glow, which reaches four columns into cell 3).
void FireGlow(Canvas& cv) {
  for (int y = 0; y < 64; ++y)
    for (int x = 128; x < 192; ++x) {
      float dx = x + 0.5f - 160, dy = y + 0.5f - 32;
      float d = std::hypot(dx, dy) / 30.f;
      float n = Fbm(x * 0.09f, y * 0.09f, 3, 21);
      float v = std::pow(Clamp01(1 - d), 1.4f) * (0.65f + 0.55f * n);
      Grey(cv, x, y, v);
    }
}

// Cell 3: a splash ring with a faint centre (rain splashes, the ring of a burst). Its first
// columns stay dark, as the flash glow's texels run into them.
void SplashRing(Canvas& cv) {
  for (int y = 0; y < 64; ++y)
    for (int x = 192; x < 256; ++x) {
      float d = std::hypot(x + 0.5f - 224, y + 0.5f - 32);
      float ring = std::exp(-std::pow((d - 19) / 4.5f, 2.f));
      float inner = std::pow(Clamp01(1 - d / 16), 2.f) * 0.45f;
      float v = std::max(ring, inner);
      if (d > 27) v *= Clamp01((29 - d) / 2);
      Grey(cv, x, y, v);
    }
}

// Cells 4 and 5: television static, one even grain with no shape in it. The terminal's and the
// splash's noise tiles cut 32 by 32 windows out of it at random offsets all over (0, 64)-(128,
// 126) and lay them side by side at 1:1, so any shape, band or change of level in it would show
// as rings and blocks on the screen. Cell 4 is also the magenta gem's body: tinted and shrunk
// it is a glittering square stone under the gem's own sparkles. The roll of the screen fade
// stretches cell 5's top half into a band of static. The last row, which no noise tile
// reaches, stays key black: the blast streaks below are stretched by whole-screen quads whose
// top edge samples would otherwise take it in.
void Static(Canvas& cv) {
  Rng rng(4040);
  for (int y = 64; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float n = rng.Unit();
      // Column 0 stays key black too: the puff's glows on the city map are stretched with
      // the linear filter to the sheet's right edge, and their last samples wrap onto it.
      if (y == 127 || x == 0)
        cv.Set(x, y, Col{}, 0);
      else
        Grey(cv, x, y, 0.25f + 0.75f * n * n);
    }
}

// Cell 7: a soft puff of smoke (tinted it is a flame, a smoke cloud, a fog bank or the glow of a
// zombie source); it fades to nothing well inside its edges so stretched fog shows no seams.
void Puff(Canvas& cv) {
  for (int y = 64; y < 128; ++y)
    for (int x = 192; x < 256; ++x) {
      float dx = x + 0.5f - 224, dy = y + 0.5f - 96;
      float d = std::hypot(dx, dy) / 29.f;
      float n = Fbm(x * 0.07f, y * 0.07f, 4, 77);
      float v = std::pow(Clamp01(1 - d), 1.2f) * (0.45f + 0.7f * n);
      Grey(cv, x, y, std::min(v, 0.95f));
    }
}

// Cells 8, 9, 12 and 13: a tall streak of light for the flashes that rain over the screen
// after a blast.
void BlastStreaks(Canvas& cv) {
  for (int y = 128; y < 256; ++y)
    for (int x = 0; x < 128; ++x) {
      float dx = (x + 0.5f - 64) / 64.f, dy = (y + 0.5f - 192) / 64.f;
      float core = std::exp(-dx * dx * 60) * Clamp01(1 - std::fabs(dy));
      float halo = std::pow(Clamp01(1 - std::hypot(dx * 1.4f, dy)), 2.f) * 0.6f;
      Grey(cv, x, y, std::max(core, halo));
    }
}

// Cells 10, 11, 14 and 15: an even, nearly white field for the full-screen flash.
// Its top row under the puff stays key black: the puff's bottom samples reach into it.
void FlashField(Canvas& cv) {
  for (int y = 128; y < 256; ++y)
    for (int x = 128; x < 256; ++x) {
      if (y == 128 && x >= 192)
        cv.Set(x, y, Col{}, 0);
      else
        cv.Set(x, y, C(236, 236, 236));
    }
}

}  // namespace

void DrawFxSheet(Canvas& cv) {
  SoftGlow(cv);
  Spark(cv);
  FireGlow(cv);
  SplashRing(cv);
  Static(cv);
  Puff(cv);
  BlastStreaks(cv);
  FlashField(cv);
}

}  // namespace gfx
