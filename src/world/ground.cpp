// The flat passes of the street view: the floor of every visible cell with its corner light
// and the sewer water, the scorch marks, the bodies on the ground, the rain splashes, and over
// everything the fog and the rain streaks. Every Rnd draw stands where the rules take it, so a
// seed gives the same frame.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"
#include "world/street_view.h"

using plat::kTrue;
using plat::N16;
using plat::Near;

namespace {

double R() { return static_cast<double>(plat::Rnd()); }

bool InMap(int x, int y) { return x >= 0 && x <= 255 && y >= 0 && y <= 255; }

// Draws one cell of the list made by VisibleRange. That list holds only cells on the grid, so the
// reads at (cx, cy) need no check of their own.
void FloorCell(int16_t cx, int16_t cy, int16_t layer) {
  const int16_t g = Ground(cx, cy, layer);
  if (CellBuilding(cx, cy) != CurrentArea || g == -1) return;
  // Codes from map files or peers beyond the five floor sheets draw no floor.
  if (g < 0 || g >= 80) return;
  // Corners in strip order: (west, south), (west, north), (east, south), (east, north).
  const int32_t wx[4] = {cx * 64, cx * 64, (cx + 1) * 64, (cx + 1) * 64};
  const int32_t wy[4] = {(cy + 1) * 64, cy * 64, (cy + 1) * 64, cy * 64};
  ScreenPt p[4];
  for (int i = 0; i < 4; ++i) p[i] = ScreenPointOf(wx[i], wy[i]);

  // Each sheet holds 16 pictures in four columns, read one pixel inside their borders. Code 37 is
  // sheet 2, column 1, row 1, so the source starts at (65, 65).
  const Sheet* tex = &FloorSheets[static_cast<size_t>(g / 16)];
  plat::Rect src{(g % 4) * 64 + 1, ((g % 16) / 4) * 64 + 1, 0, 0};
  src.right = src.left + 62;
  src.bottom = src.top + 62;
  // When the frame's flicker draw is 0, code 2 borrows the picture from the column before it for
  // that frame.
  if (MapStyle == MapStyleCompound && TileFlicker == 0 && g == 2) {
    src.left = 64;
    src.right = src.left + 62;
  }
  // Ghost vision replaces every floor picture with a 32 pixel window of one sheet, so the pattern
  // repeats every 8 cells.
  if (GhostTimer > 0) {
    tex = &FloorSheets[4];
    src = plat::Rect{(cx % 8) * 32, (cy % 8) * 32, (cx % 8) * 32 + 32, (cy % 8) * 32 + 32};
  }

  // Brightness per corner, in the order given above. Corners on the outer edge of the grid are
  // black.
  float b[4] = {1, 1, 1, 1};
  if (cx == 0) b[0] = b[1] = 0;
  if (cx == 255) b[2] = b[3] = 0;
  if (cy == 0) b[1] = b[3] = 0;
  if (cy == 255) b[0] = b[2] = 0;
  // Corners touched by walls drop to 0.3. The west wall darkens the south-west corner only if it
  // runs on into the next cell or meets a south wall. The guard keeps cx - 1 on the grid.
  if (cx > 0 && cy > 0) {
    if (WallX(cx - 1, cy, layer) != -1) {
      b[1] = 0.3f;
      if (cy < 255 && WallX(cx - 1, cy + 1, layer) != -1) b[0] = 0.3f;
      if (WallY(cx, cy, layer) != -1) b[0] = b[2] = 0.3f;
    } else {
      if (WallY(cx, cy, layer) != -1) b[2] = 0.3f;
      if (WallY(cx - 1, cy, layer) != -1) b[0] = 0.3f;
    }
  }
  // The factors multiply: at 300 pixels from the player a wall corner has 0.3 * 0.5 = 0.15. At
  // night LightAt decides and the spot lights are not asked.
  for (int i = 0; i < 4; ++i) {
    const int16_t px = plat::S16(wx[i]), py = plat::S16(wy[i]);
    // Beyond 600 pixels the factor turns negative; the colour packing clamps it to black.
    b[i] *= 1 - Dist(px, py, PlayerX, PlayerY) / 600;
    if (IsNight == kTrue) b[i] *= LightAt(px, py, 0, 0);
    else if (SpotLightsOn == kTrue) b[i] *= SpotLightLevel(px, py);
  }

  // Code 0 is water in the sewers. The banks are drawn first, at the still height, and the moving
  // water goes over them.
  if (g == 0 && MapStyle == MapStyleSewers) {
    // A dry neighbour to the west or north shows the bank face hanging into the water.
    plat::Rect bank{64, 0, 128, 15};
    if (cx > 0 && Ground(cx - 1, cy, 0) != 0)
      DrawShadedQuad(QuadVertices, FloorSheets[0], bank, p[0].x, plat::S16(p[0].y + 15), p[0].x, p[0].y, p[1].x,
                     plat::S16(p[1].y + 15), p[1].x, p[1].y, 1, 1, 1, 1, 1, 0);
    bank = plat::Rect{64, 0, 128, 15};
    if (cy > 0 && Ground(cx, cy - 1, 0) != 0)
      DrawShadedQuad(QuadVertices, FloorSheets[0], bank, p[1].x, plat::S16(p[1].y + 15), p[1].x, p[1].y, p[3].x,
                     plat::S16(p[3].y + 15), p[3].x, p[3].y, 1, 1, 1, 1, 1, 0);
    // Now and then the water picture jumps to another window of its column: the shimmer.
    if (R() < 0.1) src.top = Near(R() * 127);
    // The top moves at most to 127, so the 64 pixel window ends by 191.
    src.bottom = src.top + 64;
    // The wave depends on the corner's grid position, not on the cell, so neighbouring cells move
    // a shared corner alike and no gap opens. Corners sink by 0 to 10 pixels.
    const int32_t qx[4] = {cx, cx, cx + 1, cx + 1}, qy[4] = {cy + 1, cy, cy + 1, cy};
    for (int i = 0; i < 4; ++i)
      p[i].y = N16(p[i].y + 5 * std::sin(3.2 * (qx[i] - 1) + 1.1 * (qy[i] - 1) + 0.21 * WaterPhase) + 5);
    // The ripple of light uses the corner heights just moved, so this loop must follow the one
    // above.
    for (int i = 0; i < 4; ++i)
      b[i] *= static_cast<float>(std::sin(p[i].y / 10.0 + p[i].x / 15.0 + 0.21 * WaterPhase));
    DrawTintedQuad(QuadVertices, *tex, src, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 1, b[0],
                   b[1], b[2], b[3], 0);
    return;
  }
  if (MapStyle == MapStyleX && CellObject(cx, cy, 0) == kObjectBlocked) return;
  // Each cell draws its own offsets, up to 6 pixels up in the north-west and down in the
  // south-east, so the floor breaks apart at the seams.
  if (FloorWobble > 0) {
    p[1].y = N16(p[1].y - R() * 6);
    p[2].y = N16(p[2].y + R() * 6);
  }
  DrawTintedQuad(QuadVertices, *tex, src, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 1, b[0], b[1],
                 b[2], b[3], 0);
}

}  // namespace

// Needs the cell list of VisibleRange for this frame. Inside, the layer 1 floor is drawn,
// otherwise layer 0.
void DrawFloorPass(bool inside) {
  const int16_t layer = inside ? 1 : 0;
  for (int i = 0; i < FloorCellCount; ++i) FloorCell(FloorCellX[i], FloorCellY[i], layer);
}

void DrawScorchMarks() {
  for (int i = 0; i < kScorchSlots; ++i) {
    const int16_t life = ScorchLife[i];
    if (life <= 0) continue;
    ScreenPt s = ScreenPointOf(ScorchX[i], ScorchY[i]);
    int16_t sx = plat::S16(s.x - 16), sy = plat::S16(s.y - 16);
    // Marks that only partly reach the 640 by 480 screen are kept and cut to it by ClipSourceRect
    // below.
    if (!(sx > -32 && sx < 640 && sy > -32 && sy < 480)) continue;
    // The mark fades in over its first frames and out over its last.
    int stage = 2;
    if (life == 1 || life == 2 || (life >= 94 && life <= 96)) stage = 0;
    else if ((life >= 3 && life <= 5) || (life >= 91 && life <= 93)) stage = 1;
    // Each variant has three pictures in a row, one per stage, eight to a sheet line. Variant 3 at
    // stage 2 is picture 11, at (96, 40); the top 8 pixels of each line are skipped.
    const int f = ScorchVariant[i] * 3 + stage;
    SrcRect = plat::Rect{plat::Mod(f, 8) * 32, (f / 8) * 32 + 8, 0, 0};
    SrcRect.right = SrcRect.left + 32;
    SrcRect.bottom = SrcRect.top + 24;
    ClipSourceRect(sx, sy);
    BltSprite(sx, sy, MiscSheet, SrcRect, 1);
  }
}

void DrawLyingCorpses() {
  for (int slot = 0; slot < kNpcSlots; ++slot) {
    if (NpcActive[slot] != kTrue || NpcKind[slot] == 13) continue;
    // A body counts as lying from timer 20 on; before that it is not drawn in this pass.
    if (NpcState[slot] != 3 || NpcStateTimer[slot] < 20) continue;
    const int cx = plat::IDiv(NpcX[slot], 64), cy = plat::IDiv(NpcY[slot], 64);
    if (cx <= 0 || cx >= 255 || cy <= 0 || cy >= 255) continue;
    if (CellBuilding(cx, cy) != CurrentArea) continue;
    ScreenPt s = ScreenPointOf(NpcX[slot], NpcY[slot]);
    // The margin of 64 pixels keeps bodies whose centre is just off the screen but which still
    // reach into it.
    if (s.x > -64 && s.x < 704 && s.y > -64 && s.y < 544) DrawActor(static_cast<int16_t>(slot));
  }
}

// Even and odd slots take turns: each frame one half gets new places while the other half shows
// its second picture, so a splash lasts two frames.
void DrawRainSplashes() {
  RainPhase = static_cast<int16_t>(RainPhase + 1);
  if (RainPhase == 2) RainPhase = 0;
  for (int k = 0; k < kRainSplashes; ++k) {
    if (k % 2 == RainPhase) {
      const int32_t x = Near(R() * 640), y = Near(R() * 480);
      // Picks a point on the screen and finds the ground under it, so splashes are spread evenly
      // over the view.
      IsoUnproject(Near(x / Zoom + CameraX / Zoom), Near(y / Zoom + CameraY / Zoom));
      const int cx = plat::IDiv(UnprojX, 64), cy = plat::IDiv(UnprojY, 64);
      if (cx > 0 && cx < 256 && cy > 0 && cy < 256) {
        if (Ground(cx, cy, 0) > -1) {
          RainSplashX[k] = plat::S16(UnprojX);
          RainSplashY[k] = plat::S16(UnprojY);
        } else {
          // Without a layer 0 floor the slot is hidden until its next turn. A point off the grid
          // instead leaves the slot's old place as it was.
          RainSplashX[k] = RainSplashY[k] = -1;
        }
      }
    }
    const int16_t x = RainSplashX[k], y = RainSplashY[k];
    // -1 marks a hidden slot, and a coordinate of 0 is not drawn either.
    if (x == -1 || x == 0 || y == 0) continue;
    if (IsNight == kTrue && LightAt(x, y, 0, 0) == 0) continue;
    const ScreenPt s = ScreenPointOf(x, y);
    const int age = RainPhase - (k % 2) + 2;
    const float c = static_cast<float>(k * 0.005 * age / 2 + 0.15);
    // A fresh splash takes picture k / 8 + 4. On its second frame an even slot goes back by 4 and
    // an odd one forward by 4: slot 16 shows 6 then 2, slot 17 shows 6 then 10.
    DrawEffectSprite(s.x, s.y, 3, N16(k / 8.0 + 4 + 4 * ((k % 2) - RainPhase)), c, c, c, 0);
  }
}

void DrawFog(bool inside) {
  // The drift covers exactly one cell in 64 steps, so at the wrap each puff stands where its
  // neighbour was and no jump shows.
  FogDrift = static_cast<int16_t>(FogDrift + 1);
  if (FogDrift == 64) FogDrift = 0;
  for (int i = 0; i < FloorCellCount; ++i) {
    const int32_t cx = FloorCellX[i], cy = FloorCellY[i];
    const int32_t wx = MapStyle == MapStyleCompound ? cx * 64 : cx * 64 + FogDrift;
    ScreenPt s = ScreenPointOf(wx, cy * 64);
    // The offset depends on the row alone, so it breaks up the straight lines without disturbing
    // the drift along x.
    s.y = plat::S16(s.y + (cy * 3) % 24);
    if (!(s.x + 76 > 0 && s.x - 76 < 640 && s.y + 76 > 0 && s.y - 76 < 480)) continue;
    const int32_t dx = inside ? cx * 64 + 32 : cx * 64 + FogDrift;
    int32_t d = Near(Dist(plat::S16(dx), plat::S16(cy * 64 + 32), PlayerX, PlayerY));
    // The cap sets full strength: 400 gives 200, halved to 100, which is a colour of 1.0. At 300
    // pixels it is 0.5.
    d = std::min(d, 400);
    // The fog clears within 200 pixels of the player.
    if (d <= 200) continue;
    int32_t v = d - 200;
    if (!inside) {
      // A quarter of the outdoor puffs fade almost to nothing at drift 32 and are back at full
      // strength at the wrap.
      if ((cx + 2 * cy) % 4 == 0) v = Near(v * (1 - std::sin(FogDrift * 0.049)));
    } else if (CellBuilding(cx, cy) != CurrentArea) {
      v = 0;
    }
    v = Near(v / 2.0);
    if (IsNight == kTrue) v = Near(v * LightAt(plat::S16(cx * 64 + FogDrift), plat::S16(cy * 64), 0, 0));
    if (OpenWorld == kTrue && MapStyle == MapStyleSurface) {
      // Only the persistent world's surface fog comes and goes. At timer 100 it has half its
      // strength.
      if (FogTimer < 200) v = Near(FogTimer / 200.0 * v);
      else if (FogTimer > 800) v = Near((1000 - FogTimer) / 200.0 * v);
    }
    const float r = v / 100.0f;
    // In this style green and blue get a fifth of the red, which tints the fog red.
    const float gb = MapStyle == MapStyleX ? v / 500.0f : r;
    plat::Rect puff{193, 65, 255, 127};
    DrawSpriteQuad(QuadVertices, FxSheet, puff, plat::S16(s.x - 128), s.y, s.x, plat::S16(s.y - 64), s.x,
                   plat::S16(s.y + 64), plat::S16(s.x + 128), s.y, r, gb, gb, 1, kTrue);
  }
}

void DrawRainStreaks() {
  // No streak is remembered: all 17 are placed anew each frame.
  for (int i = 0; i < 17; ++i) {
    // A single pixel column of the sheet is stretched into a streak 400 pixels high that leans 100
    // pixels to the right towards its foot.
    const int32_t tx = Near(R() * 8 + 28);
    plat::Rect strip{tx, 0, tx + 1, 64};
    const int32_t x = Near(R() * 640 - 100), y = Near(R() * 500 - 200);
    DrawSpriteQuad(QuadVertices, FxSheet, strip, plat::S16(x + 100), plat::S16(y + 400), plat::S16(x), plat::S16(y),
                   plat::S16(x + 101), plat::S16(y + 400), plat::S16(x + 1), plat::S16(y), 0.25f, 0.25f, 0.25f, 1, kTrue);
  }
}
