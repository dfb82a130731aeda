// The tunnel generator of the compound (MapStyle 2) and the m-style maps (4): a random walk from
// the centre carves the tunnels, rooms open off them, walls, decoration and (compound) rock.
#include <algorithm>

#include "play/state.h"
#include "story/missions.h"
#include "world/gen_util.h"
#include "world/generate.h"
#include "world/placement.h"
#include "world/state.h"

using worldgen::Int;
using worldgen::Near;
using worldgen::R;

namespace {

// These return references, so assigning through them edits the map itself; the first four address
// layer 1, while the area grid has a single layer.
int16_t& F1(int x, int y) { return Ground(x, y, 1); }
int16_t& WX1(int x, int y) { return WallX(x, y, 1); }
int16_t& WY1(int x, int y) { return WallY(x, y, 1); }
int16_t& O1(int x, int y) { return CellObject(x, y, 1); }
int16_t& CB(int x, int y) { return CellBuilding(x, y); }

// Room numbers run up to 250, so their area ids reach 252 and stay inside the tables.
constexpr int kMaxRooms = 250;

// Walks 25 stretches of random length, stamping a square of tunnel floor at each step and making a
// quarter turn after each stretch.
void CarveTunnels() {
  int x = 128, y = 128;
  int d = Int(R() * 3.9);
  const int extra = MapStyle == MapStyleCompound ? 1 : 3;
  for (int k = 0; k <= 24; ++k) {
    int n = Near(R() * 20 + 10);
    for (int i = 0; i <= n; ++i) {
      switch (d) {
        case 0: ++y; break;
        case 1: ++x; break;
        case 2: --y; break;
        case 3: --x; break;
        default: break;
      }
      // Near the border the walk jumps back to the centre and spends the rest of the stretch
      // there. A d outside 0..3 makes it stand still until the turn below masks it back into
      // range.
      if (x < 50 || x > 210 || y < 50 || y > 210) {
        x = y = 128;
        d = Near(R() * 3.9);
      }
      // The square is s + 1 cells wide: 2 to 4 in the compound, 4 to 6 otherwise. Starting at x -
      // 1, it reaches at most cell 214.
      const int s = k % 3 + extra;
      for (int i2 = 0; i2 <= s; ++i2)
        for (int j2 = 0; j2 <= s; ++j2) {
          int cx = x - 1 + i2, cy = y - 1 + j2;
          F1(cx, cy) = 0;
          CB(cx, cy) = kAreaTunnel;
          // A cell's north and west walls are stored on its neighbours' south and east edges, so
          // the owner is set there.
          EdgeBuildingY(cx, cy - 1) = kAreaTunnel;
          EdgeBuildingX(cx - 1, cy) = kAreaTunnel;
        }
    }
    // Turns left or right, never straight on or back: from 3 to 0 or 2.
    d = R() < 0.5 ? (d + 1) & 3 : (d + 3) & 3;
  }
}

void OpenRooms() {
  int n = 0;
  for (int x = 3; x <= 252; ++x)
    for (int y = 3; y <= 252; ++y) {
      if (F1(x, y) != 0) continue;
      for (int d = 0; d <= 3 && n < kMaxRooms; ++d) {
        // Probes the cell two steps south, east, north or west of the tunnel cell. As x and y stay
        // in 3..252, the probe stays in 1..254 and FindEmptyRect's clamp does not move it.
        int cx = d == 0 ? x : d == 1 ? x + 2 : d == 2 ? x : x - 2;
        int cy = d == 0 ? y + 2 : d == 1 ? y : d == 2 ? y - 2 : y;
        if (F1(cx, cy) != -1) continue;
        CellRect r = FindEmptyRect(cx, cy);
        if (!(r.right - r.left > 0 && r.bottom - r.top > 0)) continue;
        // The probe must lie strictly inside, so the cell between it and the tunnel is empty too
        // and the room borders directly on the tunnel.
        if (!(r.left < cx && cx < r.right && r.top < cy && cy < r.bottom)) continue;
        if (d == 0 && F1(cx + 1, cy - 2) == -1) continue;
        if (d == 1 && WY1(cx - 2, cy) != -1) continue;
        ++n;
        // The kind list must reach element n before the kind is stored below.
        BuildingKind.ResizeTo(n);
        BuildBuilding(r.left, r.top, r.right, r.bottom, n, 0);
        BuildingNumber b(n);
        BuildingKind[b] = NewBuildingKind;
        // The door goes on the edge shared with the tunnel: south and east doors belong to the
        // tunnel cell itself, north and west ones to the neighbour at y - 1 or x - 1.
        int doorX = d == 0 ? cx : d == 1 ? cx - 2 : d == 2 ? cx : cx + 1;
        int doorY = d == 0 ? cy - 2 : d == 1 ? cy : d == 2 ? cy + 1 : cy;
        BuildingDoorX[b] = static_cast<int16_t>(doorX);
        BuildingDoorY[b] = static_cast<int16_t>(doorY);
        Entrance(doorX, doorY) = static_cast<int16_t>(n);
      }
    }
}

// Recognises tunnel cells by floor 0, so it has to run before Decorate changes the floor codes.
void TunnelWalls() {
  for (int x = 1; x <= 254; ++x)
    for (int y = 1; y <= 254; ++y) {
      if (F1(x, y) != 0) continue;
      if (CB(x - 1, y) != kAreaTunnel) {
        WX1(x - 1, y) = 1;
        EdgeBuildingX(x - 1, y) = kAreaTunnel;
      }
      if (CB(x, y - 1) != kAreaTunnel) {
        WY1(x, y - 1) = 1;
        EdgeBuildingY(x, y - 1) = kAreaTunnel;
      }
      // Unlike the north and west sides, these two keep a wall that is already there.
      if (CB(x + 1, y) != kAreaTunnel && WX1(x, y) == -1) WX1(x, y) = 0;
      if (CB(x, y + 1) != kAreaTunnel && WY1(x, y) == -1) WY1(x, y) = 0;
    }
}

void Decorate() {
  for (int x = 1; x <= 254; ++x)
    for (int y = 1; y <= 254; ++y) {
      if (Entrance(x, y) != 0) {
        O1(x + 1, y) = -1;
        O1(x, y + 1) = -1;
      }
      if (x >= 129) {
        if (WY1(x, y) == 1) WY1(x, y) = 2;
        if (WX1(x, y) == 1) WX1(x, y) = 2;
      }
      // Walls from x 129 on have just become 2, so this three-cell piece can start only at x 10,
      // 20 and so on up to 120.
      if (x < 250 && x % 10 == 0 && WY1(x, y) == 1 && WY1(x + 1, y) == 1 && WY1(x + 2, y) == 1) {
        WY1(x, y) = 28;
        WY1(x + 1, y) = 29;
        WY1(x + 2, y) = 30;
      }
      if (F1(x, y) != 0) continue;
      if (R() < 0.2) F1(x, y) = Near(R() * 2.9 + 7);
      // Looks at the cell's four edges and at wall ends touching its corners, so cells diagonal to
      // a wall count as well.
      const bool walled = WY1(x, y) != -1 || WX1(x, y) != -1 || WY1(x, y - 1) != -1 || WX1(x - 1, y) != -1 ||
                          WY1(x - 1, y - 1) != -1 || WX1(x, y - 1) != -1 || WY1(x + 1, y) != -1 ||
                          WX1(x - 1, y + 1) != -1;
      if (walled) {
        F1(x, y) = 3;
        if (R() < 0.2) F1(x, y) = 4;
        // The eastern half uses its own pair of floors: 3 and 4 become 5 and 6.
        if (x > 128) F1(x, y) = static_cast<int16_t>(F1(x, y) + 2);
        if (MapStyle == MapStyleCompound && x % 5 == 0 && y % 5 == 0) {
          if (F1(x, y) == 3 || F1(x, y) == 4) {
            F1(x, y) = 13;
            O1(x, y) = 9;
          } else if (F1(x, y) == 5 || F1(x, y) == 6) {
            F1(x, y) = 14;
            O1(x, y) = 9;
          }
        }
      } else if (x % 3 == 0 && y % 4 == 0) {
        O1(x, y) = 2;
        F1(x, y) = 1;
        if (R() < 0.2) {
          O1(x, y) = 3;
          F1(x, y) = 2;
        }
      }
    }
}

// Goes by area id instead of floor code, since Decorate has already varied the floors, and
// overwrites them in passages two or three cells wide.
void NarrowPassages() {
  for (int x = 2; x <= 253; ++x)
    for (int y = 2; y <= 253; ++y) {
      if (CB(x, y) != kAreaTunnel) continue;
      auto in = [](int i, int j) { return CB(i, j) == kAreaTunnel; };
      // Exactly two tunnel cells side by side, with none beyond either end.
      if (in(x - 1, y) && !in(x - 2, y) && !in(x + 1, y)) F1(x - 1, y) = F1(x, y) = 33;
      if (in(x, y - 1) && !in(x, y - 2) && !in(x, y + 1)) F1(x, y - 1) = F1(x, y) = 33;
      if (in(x - 1, y) && in(x + 1, y) && !in(x - 2, y) && !in(x + 2, y))
        for (int i = x - 1; i <= x + 1; ++i) F1(i, y) = 36;
      if (in(x, y - 1) && in(x, y + 1) && !in(x, y - 2) && !in(x, y + 2))
        for (int j = y - 1; j <= y + 1; ++j) F1(x, j) = 36;
    }
  for (int x = 0; x <= 255; ++x)
    for (int y = 0; y <= 255; ++y) {
      int16_t& f = F1(x, y);
      if (f == 36) {
        // The second draw can replace the first result, giving about 64% 36, 16% 37 and 20% 38;
        // object 9 overrides them all.
        if (R() < 0.2) f = 37;
        if (R() < 0.2) f = 38;
        if (O1(x, y) == 9) f = 39;
      } else if (f == 33 && O1(x, y) == 9) {
        f = 34;
      }
    }
}

void StyleMDoorsAndPillars() {
  for (int x = 5; x <= 250; x += 5)
    for (int y = 5; y <= 250; ++y) {
      const int16_t cb = CB(x, y);
      if (cb <= kAreaTunnel) continue;
      // Room cells beside empty ground get a door on that side. The entrance holds the building
      // number, two below the area id: area 12 gives 10.
      if (F1(x, y - 1) == -1) Entrance(x, y - 1) = static_cast<int16_t>(cb - 2);
      if (F1(x, y + 1) == -1) Entrance(x, y) = static_cast<int16_t>(cb - 2);
    }
  auto in = [](int i, int j) { return CB(i, j) == kAreaTunnel; };
  for (int x = 5; x <= 250; ++x)
    for (int y = 5; y <= 250; ++y) {
      if (in(x, y)) {
        // Marks the middle of a passage exactly five cells wide; where both directions match, the
        // later 66 stays.
        if (in(x - 2, y) && in(x + 2, y) && !in(x - 3, y) && !in(x + 3, y)) O1(x, y) = 64;
        if (in(x, y - 2) && in(x, y + 2) && !in(x, y - 3) && !in(x, y + 3)) O1(x, y) = 66;
      }
      if (Entrance(x, y) != 0) {
        if (WY1(x, y) == 25 || WY1(x, y) == 26) WY1(x, y) = 24;
        if (WX1(x, y) == 25) WX1(x, y) = 24;
      } else if (R() < 0.8) {
        // One draw decides both of the cell's walls.
        if (WY1(x, y) == 1 || WY1(x, y) == 2) WY1(x, y) = 3;
        if (WX1(x, y) == 1 || WX1(x, y) == 2) WX1(x, y) = 3;
      }
    }
}

}  // namespace

// Grows up to 10 cells each way, so at most 21 by 21: first along the centre column, then by whole
// columns over that height. The start cell itself is not tested, so the caller must check it, and
// x and y come back clamped.
CellRect FindEmptyRect(int& x, int& y) {
  x = std::clamp(x, 1, 254);
  y = std::clamp(y, 1, 254);
  CellRect r{x, y, x, y};
  for (int s = 1; s <= 10 && y - s >= 0 && F1(x, y - s) == -1; ++s) r.top = y - s;
  for (int s = 1; s <= 10 && y + s <= 255 && F1(x, y + s) == -1; ++s) r.bottom = y + s;
  auto columnEmpty = [&](int col) {
    for (int j = r.top; j <= r.bottom; ++j)
      if (F1(col, j) != -1) return false;
    return true;
  };
  for (int s = 1; s <= 10 && x - s >= 0 && columnEmpty(x - s); ++s) r.left = x - s;
  for (int s = 1; s <= 10 && x + s <= 255 && columnEmpty(x + s); ++s) r.right = x + s;
  return r;
}

// The order matters: rooms need the carved floor, walls need the rooms, and Decorate replaces the
// 0 floors the earlier passes look for. Empty cells must hold -1 beforehand, as the carving does
// not clear the grids.
void GenerateTunnelMap(int16_t openWorld) {
  CarveTunnels();
  OpenRooms();
  TunnelWalls();
  if (openWorld == 0) PlaceMissionSites();
  Decorate();
  // Cells with neither ground nor floor are blocked on both layers; i + kLayerCells is the same
  // cell on layer 1.
  for (int i = 0; i < kLayerCells; ++i)
    if (Ground.cells[i] == -1 && Ground.cells[i + kLayerCells] == -1) {
      CellObject.cells[i] = kObjectBlocked;
      CellObject.cells[i + kLayerCells] = kObjectBlocked;
    }
  worldgen::YieldToWindow();
  NarrowPassages();
  if (MapStyle == MapStyleM) StyleMDoorsAndPillars();
  // Starts the player on the westernmost tunnel cell of row 128 between x 100 and 156, at the
  // cell's centre: 128 * 64 + 32 = 8224.
  for (int x = 100; x <= 156; ++x) {
    if (F1(x, 128) == -1 || CB(x, 128) != kAreaTunnel) continue;
    if (openWorld == 0) {
      PlacePlayer(x * 64 + 32, 8224, 0);
    } else {
      PlayerX = static_cast<int16_t>(x * 64 + 32);
      PlayerY = 8224;
    }
    break;
  }
  BuildAutomap(0, 0);
}
