// Rectangle copies onto the back buffer, the automap dot and the effect-sheet sprites.
#include <cmath>

#include "platform/display.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "shell/shell.h"

void ClipSourceRect(int16_t& x, int16_t& y) {
  if (x < 0) {
    SrcLeft = SrcLeft - x;
    x = 0;
  }
  if (y < 0) {
    SrcTop = SrcTop - y;
    y = 0;
  }
  if (x + (SrcRight - SrcLeft) > plat::kFrameWidth) SrcRight = SrcLeft + (plat::kFrameWidth - x);
  if (y + (SrcBottom - SrcTop) > plat::kFrameHeight) SrcBottom = SrcTop + (plat::kFrameHeight - y);
}

namespace {
bool g_recordBlits = false;
std::vector<BlitRecord> g_blits;
}  // namespace

void RecordBlits(bool on) {
  g_recordBlits = on;
  g_blits.clear();
}

const std::vector<BlitRecord>& RecordedBlits() { return g_blits; }

void BltSprite(int16_t x, int16_t y, SurfaceArg surface, const plat::Rect& rect, int32_t flags) {
  if (SkipDrawing == plat::kTrue) return;
  if (g_recordBlits) g_blits.push_back(BlitRecord{x, y, surface.surface, rect, flags});
  if (!surface.surface) return;
  // An empty or inverted rectangle (a position at or past the right or bottom edge) draws
  // nothing; the blit rejects it.
  plat::BltFast(plat::BackBuffer(), x, y, *surface.surface, rect, (flags & 1) != 0);
}

void MarkAutomapDot(int16_t x, int16_t y) {
  SrcRect = plat::Rect{224, 2, 228, 6};
  if (!MapSheet || !MiscSheet) return;
  // Drawn in catch-up frames too, so used places stay marked; clipped to the picture.
  plat::BltFast(*MapSheet, x - 2, y - 2, *MiscSheet, SrcRect, true);
}

void DrawEffectSprite(int16_t x, int16_t y, int16_t frame, int16_t halfSize, float red,
                      float green, float blue, int16_t asQuad) {
  if (frame == 1) {
    DrawSpinningEffect(x, y, plat::S16(2 * halfSize), red, green, blue);
    return;
  }
  int32_t c = frame % 4, r = frame / 4;
  // One texel inside the cell on each side, so that the neighbours never bleed in.
  plat::Rect texels{64 * c + 1, 64 * r + 1, 64 * c + 63, 64 * r + 63};
  int16_t left = plat::S16(x - halfSize), top = plat::S16(y - halfSize);
  int16_t right = plat::S16(x + halfSize), bottom = plat::S16(y + halfSize);
  if (asQuad == plat::kTrue) {
    DrawSpriteQuad(QuadVertices, FxSheet, texels, left, bottom, left, top, right, bottom, right,
                   top, red, green, blue, 1, plat::kTrue);
  } else {
    DrawSpriteRect(QuadVertices, FxSheet, texels, plat::Rect{left, top, right, bottom}, red, green,
                   blue, 1, plat::kTrue, 1, 0, 0);
  }
}

void DrawSpinningEffect(int16_t x, int16_t y, int16_t size, float red, float green, float blue) {
  SrcRect = plat::Rect{64, 0, 128, 64};
  float a = static_cast<float>(plat::Rnd() * 6.28);
  int16_t cx[4], cy[4];
  auto corner = [&](int vertex) {
    cx[vertex] = plat::N16(x + size * std::cos(static_cast<double>(a)));
    cy[vertex] = plat::N16(y - size * std::sin(static_cast<double>(a)));
  };
  corner(2);
  a = static_cast<float>(a + 1.57);
  corner(3);
  a = static_cast<float>(a + 1.57);
  corner(1);
  a = static_cast<float>(a + 1.57);
  corner(0);
  DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3],
                 cy[3], red, green, blue, 1, plat::kTrue);
}
