// The splinters of a breached door or window: one shared set of 32 pieces, thrown anew by each
// breach and moved by every call of the drawer (catch-up frames included).
#include <cmath>

#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"

// Positions are offsets from the burst point, which DebrisCorners adds later. Heights start
// between 60 and 140; DebrisVY moves a piece along the ground and DebrisVZ moves it up or down.
void SpawnDebrisBurst() {
  auto draw = [](double span, double base) { return plat::N16(plat::Rnd() * span + base); };
  for (int k = 0; k < kDebrisPieces; ++k) {
    DebrisX[k] = draw(70, -35);
    DebrisVX[k] = draw(5, -2);
    DebrisHeight[k] = plat::N16(140 - plat::Rnd() * 80);
    DebrisVY[k] = draw(5, -2);
    DebrisY[k] = draw(20, -10);
    DebrisVZ[k] = draw(5, -2);
    DebrisSpin[k] = draw(360, 0);
    DebrisSpinSpeed[k] = draw(10, -5);
  }
}

void MoveDebrisPiece(int k) {
  DebrisX[k] = plat::S16(DebrisX[k] + DebrisVX[k]);
  DebrisY[k] = plat::S16(DebrisY[k] + DebrisVY[k]);
  DebrisHeight[k] = plat::S16(DebrisHeight[k] + DebrisVZ[k]);
  // Gravity applies after the height has used the old speed, so a speed of 2 lifts the piece by 2,
  // then 1, then 0, before it falls.
  DebrisVZ[k] = plat::S16(DebrisVZ[k] - 1);
  DebrisSpin[k] = plat::S16(DebrisSpin[k] + DebrisSpinSpeed[k]);
  if (DebrisSpin[k] < 0) DebrisSpin[k] = plat::S16(DebrisSpin[k] + 360);
  if (DebrisSpin[k] > 360) DebrisSpin[k] = plat::S16(DebrisSpin[k] - 360);
  // A landed piece keeps its angle. Later calls still take 1 from DebrisVZ, and this line clears
  // it again, so the piece stays at rest.
  if (DebrisHeight[k] <= 0) DebrisHeight[k] = DebrisVZ[k] = DebrisVX[k] = DebrisVY[k] = DebrisSpinSpeed[k] = 0;
}

std::array<DebrisCorner, 4> DebrisCorners(int k, int16_t sx, int16_t sy) {
  const float theta = static_cast<float>(DebrisSpin[k] * 3.14 / 180);
  std::array<DebrisCorner, 4> c{};
  for (int v = 0; v < 4; ++v) {
    // The corner radii 8, 11, 14 and 17 make an uneven splinter; on the ground the vertical radius
    // is 4 less, which flattens it.
    const int rx = 3 * v + 8, ry = DebrisHeight[k] > 0 ? 3 * v + 8 : 3 * v + 4;
    c[v].x = plat::N16(rx * std::cos(v * 1.57 + theta) + (DebrisX[k] + sx));
    c[v].y = plat::N16(ry * std::sin(v * 1.57 + theta) + (DebrisY[k] - DebrisHeight[k] + sy));
  }
  return c;
}

void DrawDebrisBurst(int16_t sx, int16_t sy, int16_t brightness) {
  const float b = brightness / 90.0f;
  for (int k = 0; k < kDebrisPieces; ++k) {
    MoveDebrisPiece(k);
    const auto c = DebrisCorners(k, sx, sy);
    SrcRect = {32, 32, 33, 33};
    // Corners 1 and 2 form one side and 0 and 3 the other; going round in plain order would cross
    // the quad.
    DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, c[1].x, c[1].y, c[2].x, c[2].y, c[0].x, c[0].y, c[3].x,
                   c[3].y, b, b, b, 1.0f, plat::kTrue);
  }
}
