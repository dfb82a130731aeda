// The cheap drawing paths: the tracer pool, the small particles, flash glows and flame columns.
#include <algorithm>
#include <cmath>

#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/state.h"
#include "world/world.h"

void UpdateTracers() {
  for (int t = 0; t < kTracerSlots; ++t) {
    if (TracerLife[t] <= 0) continue;
    const int16_t life = --TracerLife[t];  // drawn once more at 0
    // At the height of a gun, 48 pixels above the ground.
    ProjectToScreen(TracerX[t], TracerY[t]);
    const int16_t x1 = plat::S16(ProjX - CameraX), y1 = plat::S16(ProjY - CameraY - 48);
    ProjectToScreen(TracerX[t] + TracerDX[t], TracerY[t] + TracerDY[t]);
    const int16_t x2 = plat::S16(ProjX - CameraX), y2 = plat::S16(ProjY - CameraY - 48);
    const float width = static_cast<float>(3 - life);
    const float bright = static_cast<float>(life / 24.0);
    DrawBeam(QuadVertices, x1, y1, x2, y2, width, bright, bright, bright, 1.0f, plat::kTrue, 1.0f, width, 0);
  }
}

void DrawSmallParticle(int16_t i) {
  const int16_t kind = EffectKind[i];
  if (kind != EffectWallSplatter && EffectLife[i] > 10) EffectLife[i] = 10;
  const int16_t life = EffectLife[i];
  // Drops run through a six-frame splash; each spark keeps the look its slot gives it.
  if (kind == EffectWallSplatter) SrcRect = {32 * plat::Mod(i, 8), 96, 32 * plat::Mod(i, 8) + 32, 128};
  else SrcRect = {32 * (5 - life / 2), 64, 32 * (5 - life / 2) + 32, 96};
  ProjectToScreen(EffectX[i], EffectY[i]);
  const int16_t cx = plat::S16(ProjX - CameraX - 16);
  const int16_t cy = plat::S16(ProjY - EffectHeight[i] - CameraY - 16);
  BltSprite(cx, cy, MiscSheet, SrcRect, 1);
  if (kind == EffectSplatDrop && life == 1) AddScorchMark(EffectX[i], EffectY[i]);
  if (kind == EffectFadingDrop)
    DrawEffectSprite(plat::S16(cx + 16), plat::S16(cy + 16), 7, plat::S16((10 - life) * 5), life / 10.0f,
                     life / 15.0f, life / 20.0f, 0);
}

void DrawFlashGlow(int16_t x, int16_t y, int16_t strength, int16_t few) {
  if (strength < 0) return;
  const int squares = few == 0 ? 17 : 5;
  for (int n = 0; n < squares; ++n) {
    // The further a square rises, the larger and redder it is.
    const int16_t d = plat::N16(plat::Rnd() * 96.0);
    const float red = static_cast<float>(std::max(0.0, 1 - d / 96.0));
    const float green = static_cast<float>(std::max(0.0, 1 - d / 48.0));
    const float blue = static_cast<float>(std::max(0.0, 1 - d / 22.0));
    const double theta = plat::Rnd() * 6.28;
    int16_t s = plat::N16(plat::Rnd() * 5.0 + 18 + d / 7.0);
    double r1 = plat::Rnd(), r2 = plat::Rnd();
    const int16_t cx = plat::N16(x - r1 * (d / 15.0 + 4) + r2 * (d / 15.0 + 4) + 16);
    r1 = plat::Rnd();
    r2 = plat::Rnd();
    const int16_t cy = plat::N16((y - d) - r1 * 3 + r2 * 3 + 6);
    if (strength < 15) s = plat::N16(strength / 15.0 * s);
    const double a = s * std::cos(theta), b = s * std::sin(theta);
    int16_t px[4] = {plat::N16(cx + b), plat::N16(cx - a), plat::N16(cx + a), plat::N16(cx - b)};
    int16_t py[4] = {plat::N16(cy + a), plat::N16(cy + b), plat::N16(cy - b), plat::N16(cy - a)};
    // The flame's tail: corners below the centre are pulled further down.
    for (int c = 0; c < 4; ++c)
      if (py[c] > cy) py[c] = plat::N16(py[c] + plat::Rnd() * 24.0);
    SrcRect = {128, 0, 196, 64};
    DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], red,
                   green, blue, 1.0f, plat::kTrue);
  }
}

void DrawFlameColumn(int16_t x, int16_t y, int16_t age) {
  const float scale = age < 20 ? age / 20.0f : 1.0f;
  const int last = age > 190 ? plat::Near((200 - age) / 2.0) : 4;
  for (int k = 0; k <= last; ++k) {
    // Four steps apart in a cycle of 20: the column flickers upward.
    const int phase = plat::Mod(4 * k + age, 20);
    const double r = plat::Rnd();
    const float bright = (20 - phase) / 50.0f;
    DrawEffectSprite(plat::N16(r * 6 + (x - phase + 14) + 2 * k), plat::S16(y + (5 - phase) * 4), 7,
                     plat::N16((2 * phase + 10) * scale), bright, bright, bright, 0);
  }
}
