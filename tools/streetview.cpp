#include "streetview.h"

#include <cmath>
#include <vector>

#include "actors/state.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/frame.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/placement.h"
#include "world/projection.h"
#include "world/state.h"
#include "world/street_view.h"

namespace streetview {

namespace {

bool Exists(const std::string& gamePath) { return !plat::ResolvePath(gamePath).empty(); }

// Sets the player down at a world point in the area of its cell.
void PutPlayer(int32_t x, int32_t y, int16_t angle) {
  PlacePlayer(plat::S16(x), plat::S16(y), 0);
  PlayerAngle = angle;
  CurrentArea = CellBuilding(plat::IDiv(x, 64), plat::IDiv(y, 64));
}

// What makes a view busy: objects, walls facing the area, and open ground to see them from.
int Busy(int x, int y, int16_t area, int layer) {
  int n = 0;
  for (int j = y - 5; j <= y + 5; ++j)
    for (int i = x - 5; i <= x + 5; ++i) {
      if (i < 1 || i > 254 || j < 1 || j > 254) continue;
      if (CellBuilding(i, j) != area) continue;
      n += 1 + (Ground(i, j, layer) != Ground(x, y, layer));
      const int16_t o = CellObject(i, j, layer);
      if (o != -1 && o != kObjectBlocked) n += 6;
      if (WallY(i, j - 1, layer) > 0 || WallX(i - 1, j, layer) > 0) n += 2;
      if (Entrance(i, j - 1) != 0 || Entrance(i - 1, j) != 0) n += 4;
    }
  return n;
}

}  // namespace

bool LoadPictures(std::string* error) {
  for (const char* f : {"\\gfx\\fx.bmp", "\\gfx\\blah.bmp", "\\gfx\\map.bmp", "\\gfx\\scene0.bmp"})
    if (!Exists(f)) {
      *error = std::string("missing ") + f + " beside the program";
      return false;
    }
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  return true;
}

void MakeMap(int16_t style, uint64_t seed, int16_t openWorld) {
  plat::SeedRnd(seed);
  MapStyle = style;
  GenerateMap(0, 0, 0, openWorld, 0, 0);
  ViewAngle = 3.925f;
  ViewTurn = 0;
}

void PlaceAtDensestView() {
  const bool tunnels = MapStyle == MapStyleCompound || MapStyle == MapStyleM;
  const int16_t area = tunnels ? kAreaTunnel : kAreaOpenGround;
  const int layer = tunnels ? 1 : 0;
  int best = -1, bx = 128, by = 128;
  for (int y = 12; y <= 243; y += 3)
    for (int x = 12; x <= 243; x += 3) {
      if (CellBuilding(x, y) != area || CellObject(x, y, layer) != -1) continue;
      if (tunnels ? Ground(x, y, 1) == -1 : Ground(x, y, 0) == -1) continue;
      const int n = Busy(x, y, area, layer);
      if (n > best) {
        best = n;
        bx = x;
        by = y;
      }
    }
  PutPlayer(bx * 64 + 32, by * 64 + 32, 45);
}

bool PlaceInsideBuilding(int16_t kind) {
  for (int n = 1; n <= BuildingKind.Last(); ++n) {
    if (BuildingKind[BuildingNumber(n)] != kind) continue;
    const CellRect& r = BuildingRect[AreaOf(BuildingNumber(n))];
    if (r.right - r.left < 2 || r.bottom - r.top < 2) continue;
    PutPlayer((r.left + r.right) * 32 + 32, (r.top + r.bottom) * 32 + 32, 45);
    return CurrentArea == AreaOf(BuildingNumber(n)).id;
  }
  return false;
}

bool PlaceBeforeDoor(int16_t* ex, int16_t* ey) {
  for (int y = 20; y < 236; ++y)
    for (int x = 20; x < 236; ++x) {
      if (Entrance(x, y) == 0 || WallY(x, y, 0) < 0 || CellBuilding(x, y + 1) != 0) continue;
      *ex = static_cast<int16_t>(x);
      *ey = static_cast<int16_t>(y);
      PutPlayer(x * 64 + 32, (y + 3) * 64 + 32, 270);
      return true;
    }
  return false;
}

void Settle(int catchUpFrames) {
  SkipDrawing = plat::kTrue;
  for (int i = 0; i < catchUpFrames; ++i) {
    AnimTick = static_cast<int16_t>((AnimTick + 1) % 50);
    ViewAngle = static_cast<float>(ViewTurn / 150.0 + 3.925);
    DrawWorldFrame();
  }
  SkipDrawing = 0;
}

void DrawOneFrame() {
  AnimTick = static_cast<int16_t>((AnimTick + 1) % 50);
  ViewAngle = static_cast<float>(ViewTurn / 150.0 + 3.925);
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  plat::D3D().BeginScene();
  DrawWorldFrame();
  plat::D3D().EndScene();
}

// ---- The catalogue ------------------------------------------------------------------------
// Items are laid in screen rows: cell (c, r) lies c steps to the right (163 pixels) and r steps
// down (81 pixels) on screen.
namespace {
constexpr int kX0 = 60, kY0 = 120;
int CellXOf(int c, int r) { return kX0 + c + r; }
int CellYOf(int c, int r) { return kY0 - c + r; }
}  // namespace

bool WriteCatalogue(int16_t style, const std::string& path, std::string* error) {
  ResetGameState(0);
  ClearMap();
  MapStyle = style;
  OpenWorld = 0;
  LoadSceneGraphics(style);
  BuildAutomap(0, -1);
  const int16_t base = style == MapStyleSewers ? 3 : 0;
  for (int y = 60; y <= 200; ++y)
    for (int x = 40; x <= 200; ++x) Ground(x, y, 0) = base;
  // Objects: every code that has a picture of its own, two rows apart.
  std::vector<int> objects;
  for (int o = 0; o < 88; ++o)
    if (o != 9 && o != 11 && o != 13 && o != 15 && o != 20 && o != 22 && o != 24 && o != 26 && o != 31 && o != 33 &&
        o != 35 && o != 38 && o != 41 && o != 43 && o != 45 && o != 49 && o != 51 && o != 53 && o != 55 && o != 57 &&
        o != 59 && o != 61 && o != 63 && o != 65 && o != 67 && o != 71 && (o < 72 || o % 4 == 0))
      objects.push_back(o);
  int r = 1;
  for (size_t i = 0; i < objects.size(); ++i) {
    const int c = static_cast<int>(i % 14), rr = r + 2 * static_cast<int>(i / 14);
    CellObject(CellXOf(c, rr), CellYOf(c, rr), 0) = static_cast<int16_t>(objects[i]);
  }
  r += 2 * static_cast<int>((objects.size() + 13) / 14) + 1;
  // Walls: both faces of every code, a corner per code.
  for (int w = 1; w < 48; ++w) {
    const int c = (w - 1) % 14, rr = r + 3 * ((w - 1) / 14);
    const int x = CellXOf(c, rr), y = CellYOf(c, rr);
    WallY(x, y, 0) = WallX(x, y, 0) = static_cast<int16_t>(w);
    WallHeightY(x, y) = WallHeightX(x, y) = 150;
    CellBuilding(x, y) = 2;
  }
  r += 3 * 4;
  // Floors: every code on its own tile.
  for (int g = 0; g < 80; ++g) {
    const int c = g % 14, rr = r + g / 14;
    Ground(CellXOf(c, rr), CellYOf(c, rr), 0) = static_cast<int16_t>(g);
  }
  r += 7;
  // Doors: the eight pictures on both faces, closed.
  BuildingKind.ResizeTo(8);
  for (int k = 0; k < 8; ++k) {
    const int x = CellXOf(2 * k, r + 1), y = CellYOf(2 * k, r + 1);
    BuildingKind[BuildingNumber(k + 1)] = static_cast<int16_t>(k);
    Entrance(x, y) = static_cast<int16_t>(k + 1);
    WallY(x, y, 0) = WallX(x, y, 0) = 24;
    WallHeightY(x, y) = WallHeightX(x, y) = 150;
    CellBuilding(x, y) = 2;
  }
  r += 3;
  ViewAngle = 3.925f;
  ViewTurn = 0;
  Zoom = 1.5f;
  CurrentArea = 0;
  IsNight = 0;
  Rain = 0;
  // Views side by side: each centred so that the next starts where it ends on screen.
  const int cols = 4, rows = (r * 81) / 480 + 1;
  std::vector<uint32_t> mosaic(static_cast<size_t>(cols) * 640 * rows * 480, 0);
  // World steps of one screen to the right and one down, through the view's own scale.
  UpdateViewMatrix();
  const double m0 = -ViewMatrix[0], m1 = -ViewMatrix[1], m2 = -ViewMatrix[2], m3 = -ViewMatrix[3];
  const double det = m0 * m3 - m2 * m1;
  auto worldStep = [&](double sx, double sy, double* wx, double* wy) {
    *wx = (m3 * sx - m2 * sy) / det;
    *wy = (-m1 * sx + m0 * sy) / det;
  };
  double rx, ry, dx, dy;
  worldStep(640, 0, &rx, &ry);
  worldStep(0, 480, &dx, &dy);
  // The first view's centre: a little right of and below the first cell.
  const double cx0 = CellXOf(0, 0) * 64.0 + 32 + rx * 0.4 + dx * 0.4, cy0 = CellYOf(0, 0) * 64.0 + 32 + ry * 0.4 + dy * 0.4;
  for (int vy = 0; vy < rows; ++vy)
    for (int vx = 0; vx < cols; ++vx) {
      const double wx = cx0 + vx * rx + vy * dx, wy = cy0 + vx * ry + vy * dy;
      // The camera puts that point under the screen's centre; the player stands there.
      IsoProject(plat::Near(wx), plat::Near(wy));
      CameraX = ProjX - 320;
      CameraY = ProjY - 240;
      // Facing 45 degrees the view looks 30 pixels down: the player stands where the camera's
      // target is the camera itself.
      IsoUnproject(plat::Near((CameraX + 320) / 1.5), plat::Near((CameraY + 210) / 1.5));
      PlayerX = plat::S16(UnprojX);
      PlayerY = plat::S16(UnprojY);
      PlayerAngle = 45;
      // The frame's state without its camera move: the target is where the camera stands.
      const int32_t keepX = CameraX, keepY = CameraY;
      UpdateWorldFrameState();
      if (CameraX != keepX || CameraY != keepY) {
        CameraX = keepX;
        CameraY = keepY;
      }
      plat::ColorFill(plat::BackBuffer(), nullptr, 0);
      plat::D3D().BeginScene();
      DrawFloorPass(false);
      // The player lights the floor around the view's centre but stands nowhere in the rows.
      const int16_t keptX = PlayerX, keptY = PlayerY;
      PlayerX = PlayerY = -10000;
      DrawDepthPass();
      PlayerX = keptX;
      PlayerY = keptY;
      plat::D3D().EndScene();
      const uint32_t* px = plat::BackBuffer().Pixels();
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          mosaic[(static_cast<size_t>(vy) * 480 + y) * cols * 640 + vx * 640 + x] = px[y * 640 + x];
    }
  return plat::SavePng(path, mosaic.data(), cols * 640, rows * 480, error);
}

}  // namespace streetview
