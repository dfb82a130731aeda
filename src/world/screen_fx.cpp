// Screen-wide effects of the street view: the morning's sun rays, the Stimulyte smear, the
// burnt city's live mirror and the flashes of hurt, healing and the ghost vision.
#include <algorithm>
#include <cmath>

#include "actors/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/state.h"
#include "world/street_view.h"

using plat::kTrue;
using plat::Near;

namespace {
double R() { return static_cast<double>(plat::Rnd()); }
}  // namespace

// Borrows the rain splash slots: RainSplashX holds a ray's position and RainSplashY its remaining
// age.
void DrawSunRays() {
  float f = 1;
  // Fades in over clock 2000 to 2010 and out over 2190 to 2200, so 2005 gives half strength. The
  // clamp below makes it 0 outside that span.
  if (Clock < 2010) f = (Clock - 2000) / 10.0f;
  if (Clock > 2190) f = (2200 - Clock) / 10.0f;
  f = std::clamp(f, 0.0f, 1.0f);
  for (int k = 0; k < kRainSplashes; ++k) {
    int32_t x = RainSplashX[k], age = RainSplashY[k] - 1;
    // Ages 25 down to 0 cover half a sine wave, so a ray swells and fades, brightest near 12. It
    // is taken before a new age is drawn, so a ray restarting at age 0 has no brightness in that
    // call.
    const float s = static_cast<float>(std::sin(age * 0.1256) * f);
    if (age < 26) {
      if (age <= 0) {
        // Ages of 26 and more only count down, which spreads the rays out in time.
        age = Near(R() * 75);
        x = Near(R() * 256);
      }
      x -= 1;
      struct Ray {
        int dx1, y1, dx2, y2;
        float r, g, b;
      };
      const Ray rays[3] = {{870, -440, 210, 440, 0.3f, 0.1f, 0},
                           {840, -400, 240, 400, 0.2f, 0.05f, 0},
                           {900, -480, 180, 480, 0.2f, 0.1f, 0.1f}};
      const Ray& ray = rays[k % 3];
      DrawBeam(QuadVertices, plat::S16(x + ray.dx1), plat::S16(ray.y1), plat::S16(x + ray.dx2), plat::S16(ray.y2), 12,
               ray.r * s, ray.g * s, ray.b * s, 1, kTrue, 1, -1, 1);
    }
    RainSplashX[k] = plat::S16(x);
    RainSplashY[k] = plat::S16(age);
  }
}

void DrawStimulyteTint() {
  // Each block is copied from the screen as the blocks before it left it; a catch-up frame has
  // no picture to copy.
  if (SkipDrawing == kTrue || !FloorSheets[3]) return;
  for (int c = 1; c <= 8; ++c)
    for (int r = 1; r <= 2; ++r) {
      const int32_t left = c * 64, right = left + 64;
      const int32_t top = r == 1 ? 112 : 240, bottom = top + 128;
      // Overwrites a 64 by 128 patch of the sheet at (128,128), used as scratch space for each
      // block in turn.
      plat::BltFast(*FloorSheets[3], 128, 128, plat::BackBuffer(), plat::Rect{left, top, right, bottom}, false);
      // The outer blocks stretch to the screen borders: column 1 covers x 0 to 128 and column 8
      // covers 512 to 640.
      plat::Rect t{c == 1 ? 0 : left, r == 1 ? 0 : top, c == 8 ? 640 : right, r == 2 ? 480 : bottom};
      // Reads one texel inside the copied patch, so a slightly smaller picture is spread over the
      // block.
      plat::Rect texels{129, 129, 191, 255};
      DrawShadedQuad(QuadVertices, FloorSheets[3], texels, plat::S16(t.left), plat::S16(t.bottom), plat::S16(t.left),
                     plat::S16(t.top), plat::S16(t.right), plat::S16(t.bottom), plat::S16(t.right), plat::S16(t.top), 1, 1,
                     1, 1, 1, kTrue);
    }
}

void CaptureMirrorTexture() {
  if (!WallSheets[1]) return;
  plat::BltStretch(*WallSheets[1], plat::Rect{0, 32, 64, 96}, plat::BackBuffer(), plat::Rect{220, 180, 420, 300});
}

// HealthFlash holds both colour and time left: below 30 red, 30 to 59 blue, from 60 white. Each
// call draws one step and counts down.
void DrawScreenFlashes() {
  if (PlayerIsGhost == kTrue) HealthFlash = 0;
  if (!(HealthFlash > 0 || GhostFlash == kTrue)) return;
  if (HealthFlash == 28 || HealthFlash == 58) UpdateScreenGamma(0, 0);
  auto flash = [](float r, float g, float b) {
    plat::Rect field{128, 128, 256, 256};
    DrawSpriteQuad(QuadVertices, FxSheet, field, 0, 480, 0, 0, 640, 480, 640, 0, r, g, b, 1, kTrue);
  };
  // The ghost flash lasts a single call and holds back the health countdown for that call.
  if (GhostFlash == kTrue) {
    flash(1, 1, 1);
    GhostFlash = 0;
    return;
  }
  const int16_t h = HealthFlash;
  if (h < 30) {
    flash(h / 30.0f, 0, 0);
    if (h == 29) {
      // The difference of two random draws lies between -35 and 35, with small turns likelier than
      // large ones.
      const double a = R() * 35;
      ViewTurn = plat::N16(a - R() * 35);
    }
  } else if (h < 60) {
    flash(0, 0, (h - 30) / 30.0f);
  } else {
    const float w = (h - 60) / 30.0f;
    flash(w, w, w);
  }
  HealthFlash = static_cast<int16_t>(h - 1);
  // Stopping at each multiple of 30 keeps one colour from running into the next: blue ends at 30
  // instead of going on as red.
  if (HealthFlash % 30 == 0) HealthFlash = 0;
}
