// One cell of the street view: the object standing on it, the walls of its south and east
// edges with their doorways and doors, and the glowing rim of its roof.
#include <cmath>

#include "actors/state.h"
#include "effects/effects.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"
#include "world/street_view.h"

using plat::kTrue;
using plat::Near;

namespace {

int16_t Up(int16_t y, int32_t by) { return plat::S16(static_cast<int64_t>(y) - by); }

// Wall and roof sheets: a code whose sheet lies beyond the last (or before the first) takes
// the first, so no code read from a map file or a peer reaches outside the sheets.
const Sheet& WallSheetOf(int32_t code) {
  int32_t n = code / 8;
  if (n < 0 || n >= static_cast<int32_t>(WallSheets.size())) n = 0;
  return WallSheets[static_cast<size_t>(n)];
}

// The door picture of an entrance: by the kind of the building it opens; a building number
// beyond the kind list, or a kind outside the eight door pictures, takes the house door.
int16_t DoorKindOf(int16_t entrance) {
  if (entrance < 0 || entrance > BuildingKind.Last()) return 0;
  int16_t k = BuildingKind[BuildingNumber(entrance)];
  return (k < 0 || k > 7) ? int16_t{0} : k;
}

// Brightness of a wall end: the light at night, the spots by day while they are on.
float WallLight(int32_t x, int32_t y) {
  const int16_t px = plat::S16(x), py = plat::S16(y);
  if (IsNight == kTrue) return LightAt(px, py, 0, 0);
  if (SpotLightsOn == kTrue) return SpotLightLevel(px, py);
  return 1.0f;
}

// A quad with one brightness per end of a wall: a and b are the two foot points, raised by g
// (the bottom) and h (the top).
void WallQuad(const Sheet& sheet, plat::Rect& src, ScreenPt a, ScreenPt b, int32_t g, int32_t h, float ba, float bb) {
  DrawTintedQuad(QuadVertices, sheet, src, a.x, Up(a.y, g), a.x, Up(a.y, h), b.x, Up(b.y, g), b.x, Up(b.y, h), 1, ba,
                 ba, bb, bb, 0);
}

// The far edge of a swinging door; 16-bit nearest as the rules take it.
double DoorAngle(uint8_t open) { return std::sin(open / 10.0) * 90.0; }

// The object's sprite (step 6 of the cell).
void DrawObject(int16_t x, int16_t y, int16_t o, int16_t sx, int16_t sy) {
  // Codes beyond the sheets (from map files or peers) have no sprite.
  if (o < 0 || o >= 88) return;
  int32_t sheet = o / 8;
  plat::Rect src{(o % 4) * 64, ((o / 4) % 2) * 128, 0, 0};
  src.right = src.left + 64;
  src.bottom = src.top + 128;
  if (MapStyle == MapStyleCompound && TileFlicker == 0 && o == 3) {
    DrawEffectSprite(sx, Up(sy, 36), 0, 64, 0.2f, 0.2f, 0.2f, 0);
    src.left = 128;
    src.right = 192;
  }
  if (o == 9 && (MapStyle == MapStyleCompound || MapStyle == MapStyleX)) {
    DrawFlameColumn(plat::S16(sx - 24), plat::S16(sy + 36), plat::S16(AnimTick + 50));
    return;
  }
  int32_t bx = sx - 32, by = sy - 56;
  switch (o) {
    case 10: case 14: case 21: case 25:
      src.left -= 64;
      src.right += 64;
      bx -= 64;
      break;
    case 30: case 32: case 34: case 48: case 50: case 58: case 70:
      src.right += 64;
      bx -= 32;
      break;
    case 37: case 40: case 42: case 44: case 52: case 54: case 62: case 66:
      src.right += 64;
      bx -= 44;
      break;
    case 56: case 60: case 64:
      src.right += 64;
      bx -= 18;
      break;
    default:
      break;
  }
  if (o == 2) DrawEffectSprite(sx, Up(sy, 36), 0, 64, 0.2f, 0.2f, 0.2f, 0);
  if (o >= 72) {
    const int32_t cell = (o - 72) / 4;
    sheet = 9;
    src = plat::Rect{(cell % 2) * 128, (cell / 2) * 128, 0, 0};
    src.right = src.left + 128;
    src.bottom = src.top + 128;
    bx -= 32;
  }
  int16_t px = plat::S16(bx), py = plat::S16(by);
  auto blit = [&] {
    SrcRect = src;
    ClipSourceRect(px, py);
    BltSprite(px, py, ScenePlain[static_cast<size_t>(sheet)], SrcRect, 1);
  };
  if (IsNight != kTrue) {
    blit();
    return;
  }
  const float b = LightAt(plat::S16(64 * x + 32), plat::S16(64 * y + 32), 0, kTrue);
  if (b > 0.4f) {
    blit();
  } else if (b > 0) {
    // Half-lit objects glow out of the dark from their texture copy.
    const float c = 2.5f * b;
    plat::Rect dst{px, py, px + (src.right - src.left), py + (src.bottom - src.top)};
    DrawSpriteRect(QuadVertices, SceneTexture[static_cast<size_t>(sheet)], src, dst, c, c, c, 1, kTrue, 1, 0, 0);
  }
}

// The wall of one edge with its doorway and door. ySide: the south edge (else the east edge).
void DrawEdge(int16_t x, int16_t y, bool ySide, int16_t area, int16_t layer) {
  const int16_t w = ySide ? WallY(x, y, layer) : WallX(x, y, layer);
  const int16_t entrance = Entrance(x, y);
  const int16_t across = ySide ? CellBuilding(x, y + 1) : CellBuilding(x + 1, y);
  if (!(entrance != 0 || (across == area && w > 0))) return;
  const int32_t X = 64 * x, Y = 64 * y;
  const int16_t tint = ySide ? EdgeBuildingY(x, y) : EdgeBuildingX(x, y);
  // The two foot points: the y-edge runs from its west end to its east end, the x-edge from
  // its south end to its north end.
  const int32_t ax = ySide ? X : X + 64, ay = Y + 64;
  const int32_t bx = X + 64, by = ySide ? Y + 64 : Y;
  if (across == area && w > 0) {
    int32_t h = ySide ? WallHeightY(x, y) : WallHeightX(x, y);
    if (layer == 1) h = 100 - 6 * (ySide ? WallFadeY[y] : WallFadeX[x]);
    if (MapStyle == MapStyleM) h = 192;
    const int32_t g = entrance != 0 ? 100 : 0;
    const Sheet* sheet = &WallSheetOf(w);
    plat::Rect src{(w % 4) * 64 + 1, ((w % 8) / 4) * 128, (w % 4) * 64 + 63, ((w % 8) / 4) * 128 + 127};
    if (GhostTimer > 0) {
      sheet = &WallSheets[5];
      src = plat::Rect{(x % 8) * 32, 0, (x % 8) * 32 + 32, 128};
    }
    float ba = WallLight(ax, ay), bb = WallLight(bx, by);
    if (!ySide) {
      ba *= 0.65f;
      bb *= 0.65f;
    }
    const ScreenPt a = ScreenPointOf(ax, ay), b = ScreenPointOf(bx, by);
    CurrentArea = tint;
    WallQuad(*sheet, src, a, b, g, h, ba, bb);
    if (g != 0) {
      WallQuad(*sheet, src, a, b, 0, h, ba, bb);
      // The doorway: black where the wall has texture.
      plat::Rect hole = src;
      if (ySide) hole.top += 61;
      const ScreenPt d0 = ySide ? ScreenPointOf(X + 8, Y + 64) : ScreenPointOf(X + 64, Y + 7);
      const ScreenPt d1 = ySide ? ScreenPointOf(X + 56, Y + 64) : ScreenPointOf(X + 64, Y + 56);
      WallQuad(*sheet, hole, d0, d1, 0, 100, 0, 0);
    }
    CurrentArea = area;
  }
  if (w < 0 || entrance == 0) return;
  const int16_t k = DoorKindOf(entrance);
  plat::Rect src{(k % 4) * 64 + 1, (k / 4) * 128, (k % 4) * 64 + 63, (k / 4) * 128 + 128};
  const uint8_t open = DoorOpen(x, y);
  const double a = DoorAngle(open), r = a * 3.14 / 180;
  if (ySide) {
    const ScreenPt hinge = ScreenPointOf(X + 7, Y + 64);
    const ScreenPt far = open == 0 ? ScreenPointOf(X + 57, Y + 64)
                               : ScreenPointOf(Near(std::cos(r) * 55 + X + 7), Near(std::sin(r) * -55 + Y + 64));
    const float b = IsNight == kTrue ? LightAt(plat::S16(X + 32), plat::S16(Y + 64), 0, 0) : 1.0f;
    DrawSpriteQuad(QuadVertices, DoorSheet, src, hinge.x, hinge.y, hinge.x, Up(hinge.y, 100), far.x, far.y, far.x,
                   Up(far.y, 100), b, b, b, 1, 0);
  } else {
    const ScreenPt hinge = ScreenPointOf(X + 64, Y + 57);
    const ScreenPt far = open == 0 ? ScreenPointOf(X + 64, Y + 7)
                               : ScreenPointOf(Near(std::sin(r) * 55 + X + 64), Near(std::cos(r) * -55 + Y + 57));
    // Swinging, the east door catches the light (far beyond 1: the packing clamps it).
    float b = open == 0 ? 0.65f : static_cast<float>(a / 3 + 0.65);
    if (IsNight == kTrue) b *= LightAt(plat::S16(X + 64), plat::S16(Y + 32), 0, 0);
    CurrentArea = tint;
    DrawTintedQuad(QuadVertices, DoorSheet, src, hinge.x, hinge.y, hinge.x, Up(hinge.y, 100), far.x, far.y, far.x,
                   Up(far.y, 100), 1, b, b, b, b, 0);
    CurrentArea = area;
  }
}

void DrawRoofRim(int16_t x, int16_t y) {
  const int16_t roof = Roof(x, y);
  const int32_t X = 64 * x, Y = 64 * y;
  // Corners in strip order: (west, south), (west, north), (east, south), (east, north).
  const int32_t wx[4] = {X, X, X + 64, X + 64}, wy[4] = {Y + 64, Y, Y + 64, Y};
  float b[4] = {0, 0, 0, 0};
  if (x >= 1 && x <= 254 && y >= 1 && y <= 254) {
    if (Roof(x - 1, y) == -1) b[0] = b[1] = 1;
    if (Roof(x + 1, y) == -1) b[2] = b[3] = 1;
    if (Roof(x, y - 1) == -1) b[1] = b[3] = 1;
    if (Roof(x, y + 1) == -1) b[0] = b[2] = 1;
  }
  if (b[0] <= 0 && b[1] <= 0 && b[2] <= 0 && b[3] <= 0) return;
  ScreenPt p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = ScreenPointOf(wx[i], wy[i]);
    p[i].y = Up(p[i].y, 192);
    if (IsNight == kTrue) b[i] *= LightAt(plat::S16(wx[i]), plat::S16(wy[i]), 0, 0);
  }
  const int32_t sheet = roof / 4;
  const Sheet& s = (sheet >= 0 && sheet < static_cast<int32_t>(WallSheets.size())) ? WallSheets[static_cast<size_t>(sheet)]
                                                                                     : WallSheets[0];
  plat::Rect src{(roof % 4) * 64, 0, (roof % 4) * 64 + 64, 64};
  DrawShadedQuad(QuadVertices, s, src, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 1, b[0], b[1], b[2],
                 b[3], kTrue);
}

}  // namespace

ScreenPt ScreenPointOf(int32_t x, int32_t y) {
  ProjectToScreen(x, y);
  return {plat::S16(static_cast<int64_t>(ProjX) - CameraX), plat::S16(static_cast<int64_t>(ProjY) - CameraY)};
}

void DrawMapCell(int16_t x, int16_t y) {
  if (x < 0 || x > 255 || y < 0 || y > 255) return;
  // The door swings on in game time, also for cells that turn out to be off screen.
  if (Entrance(x, y) != 0 && DoorOpen(x, y) != 0) {
    DoorOpen(x, y) = static_cast<uint8_t>(DoorOpen(x, y) + 1);
    if (DoorOpen(x, y) > 31) {
      DoorOpen(x, y) = 0;
      MarkAutomapDot(x, y);
    }
  }
  const int16_t area = CurrentArea;
  const int16_t layer = area > 0 ? 1 : 0;
  const int16_t o = CellObject(x, y, layer);
  ScreenPt anchor = ScreenPointOf(64 * x + 64, 64 * y + 64);
  int16_t sx = anchor.x, sy = Up(anchor.y, 72);
  if ((o == 2 || o == 3) && MapStyle == MapStyleM) sy = Up(sy, 50);
  const float zoom = Zoom;
  const bool visible = sx + 96 * zoom > 0 && sx - 96 * zoom < 640 && sy + 48 * zoom > 0 && sy < 772;
  if (o == kObjectBlocked && MapStyle == MapStyleX && visible) {
    int16_t t = static_cast<int16_t>(plat::Mod(13 * x + 29 * y + 2 * AnimTick, 100));
    if (t >= 40 && t <= 49) t = static_cast<int16_t>(t + 150);
    else if (t >= 50) t = 200;
    if (t < 200) DrawFlashGlow(plat::S16(sx - 24), plat::S16(sy + 36), t, kTrue);
  }
  if (!visible) return;
  if (CellBuilding(x, y) == area && o != -1 && o != kObjectBlocked) DrawObject(x, y, o, sx, sy);
  if (y < 255) DrawEdge(x, y, true, area, layer);
  if (x < 255) DrawEdge(x, y, false, area, layer);
  CurrentArea = area;
  if (layer == 0 && MapStyle == MapStyleSurface && Roof(x, y) != -1) DrawRoofRim(x, y);
}
