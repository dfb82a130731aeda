// One building (or tunnel room): its area, tint, style and kind, floors, walls, facade and roof,
// the interior of its style, and its loot sites.
#include <algorithm>

#include "net/state.h"
#include "world/gen_util.h"
#include "world/generate.h"
#include "world/interiors.h"
#include "world/state.h"

using worldgen::Int;
using worldgen::Near;
using worldgen::R;

namespace {

// Works on the final style, so the size rules in BuildBuilding decide it: both large layouts have
// the same plan, yet 7 counts as a warehouse and 8 falls through to store.
int16_t KindOfStyle(int style) {
  switch (style) {
    case 1: case 7: return BuildingWarehouse;
    case 2: return BuildingHouse;
    case 3: return BuildingClinic;
    case 4: return BuildingBar;
    case 6: return BuildingChurch;
    default: return BuildingStore;  // 5, 8, 9
  }
}


// Called once per cell, so warehouse and store floors vary from cell to cell, bars and churches
// get a checkerboard from the parity of x + y, and a house keeps the one code its caller drew.
int16_t FloorOf(int style, int x, int y, int16_t houseFloor) {
  switch (style) {
    case 1: case 7: {
      int16_t f = 16;
      // The three draws are independent and a later hit overrides an earlier one: 19 comes up in
      // 10% of cells, 18 in 9%, 17 in 8.1%, and 16 in the rest.
      if (R() < 0.1) f = 17;
      if (R() < 0.1) f = 18;
      if (R() < 0.1) f = 19;
      return f;
    }
    case 2: return houseFloor;
    case 3: return 28;
    case 4: return static_cast<int16_t>(46 + (x + y) % 2);
    case 6: return static_cast<int16_t>(56 + (x + y) % 2);
    default: return static_cast<int16_t>(Int(R() * 4) + 50);
  }
}

// Inner wall code at position pos of a side running first..last.
int16_t InnerWallOf(int style, int pos, int first, int last) {
  // Counts from the side's start and leaves out both ends: on a side 10..16 the positions 12 and
  // 14 qualify.
  const bool interiorEven = pos > first && pos < last && (pos - first) % 2 == 0;
  switch (style) {
    case 1: {
      int16_t c = 4;
      if (R() < 0.2) c = 5;
      if (R() < 0.2) c = 6;
      return c;
    }
    case 2: {
      int16_t c = 8;
      if (R() < 0.2) c = 9;
      if (R() < 0.2) c = 10;
      return c;
    }
    case 3: return 11;
    case 4: {
      int16_t c = 19;
      if (R() < 0.5) c = static_cast<int16_t>(Int(R() * 4) + 23);
      return c;
    }
    case 6: return interiorEven ? 35 : 34;
    case 7: return 3;
    default: {  // 5, 8, 9
      int16_t c = interiorEven ? 32 : 31;
      // Drawn even when the code is 32, so each cell of these styles uses one random number
      // whatever its position.
      bool variant = R() < 0.2;
      if (c == 31 && variant) c = 33;
      return c;
    }
  }
}

// Facade code replacing a plain 2 on a south or east outside face. pos runs along the side
// (x on the south row, y on the east column) from first to last; door(p) tells whether the
// side's cell at p holds an entrance. variant is the draw made for the cell by styles 2 and 4.
template <typename DoorAt>
int16_t FacadeOf(int style, int pos, int first, int last, DoorAt door, double variant) {
  const bool inside = pos > first && pos < last;
  // Parity here is that of the map coordinate, not of the distance from first as in InnerWallOf:
  // on a side 11..17 the cells 12, 14 and 16 get the ornate codes, unless they hold a door.
  const bool even = inside && pos % 2 == 0 && !door(pos);
  switch (style) {
    case 1: case 7:
      // A warehouse needs three doorless cells in a row for code 12, so the cells on both sides of
      // an entrance stay plain too.
      return inside && !door(pos) && !door(pos - 1) && !door(pos + 1) ? 12 : 1;
    case 2: return even ? (variant < 0.2 ? 17 : 16) : 2;
    case 3: return 18;
    case 4: return even ? (variant < 0.2 ? 22 : 21) : 20;
    case 6: return even ? static_cast<int16_t>(Int(R() * 3) + 36) : 39;
    default: return even ? static_cast<int16_t>(Int(R() * 3) + 28) : 27;  // 5, 8, 9
  }
}

}  // namespace

// Style must be settled before anything is drawn from it: the cycle, the attachment, the tunnel
// rule and the size rules may each replace it in turn. Then come floors, walls and facade, the
// interior, and last the loot, which needs the finished floor.
void BuildBuilding(int L, int T, int Rr, int B, int n, int16_t tall) {
  worldgen::YieldToWindow();
  // The walls of the north and west sides are stored in the cells at T - 1 and L - 1, so the
  // footprint must leave room for them.
  L = std::max(L, 2);
  T = std::max(T, 2);
  const int id = n + 2;
  const AreaId area(id);
  // Cycles through 1 to 6 and 9: n = 6 gives 7, which becomes 9, and n = 7 starts again at 1.
  // Styles 7 and 8 come only from the size rule below.
  int style = n % 7 + 1;
  if (style == 7) style = 9;

  BuildingTintG[area] = static_cast<float>(1 - R() * 0.2);
  BuildingTintB[area] = static_cast<float>(1 - R() * 0.4);
  BuildingTintR[area] = static_cast<float>(1 - R() * 0.3);
  // The following area number gets a tint as well; building n + 1 would draw its own over it.
  const AreaId next(id + 1);
  BuildingTintG[next] = static_cast<float>(1 - R() * 0.2);
  BuildingTintB[next] = static_cast<float>(1 - R() * 0.4);
  BuildingTintR[next] = static_cast<float>(1 - R() * 0.3);
  BuildingRect[area] = CellRect{L, T, Rr, B};

  const bool city = MapStyle == MapStyleSurface || MapStyle == MapStyleSewers || MapStyle == MapStyleX;
  const bool tunnel = MapStyle == MapStyleCompound || MapStyle == MapStyleM;
  bool attached = false;
  // An inner floor just beyond the south-west or north-east side means a neighbour's interior is
  // already there. The building then shares that wall and takes a style to suit it.
  if (city && (Ground(L, B + 1, 1) != -1 || Ground(Rr + 1, B, 1) != -1)) {
    attached = true;
    style = 1;
    if (R() < 0.3) style = 3;
    // Code 31 is the plain inner wall of the store styles, so a store next door leads to 5 in half
    // the cases and to 4 or 9 in a quarter each.
    if (WallX(Rr, B, 1) == 31 || WallY(Rr, B, 1) == 31) {
      double r = R();
      style = r < 0.5 ? 5 : r >= 0.75 ? 9 : 4;
    }
  }

  const int16_t id16 = static_cast<int16_t>(id);
  for (int x = L; x <= Rr; ++x)
    for (int y = T; y <= B; ++y) {
      // An edge belongs to the cell north or west of it, so this pass covers the north and west
      // sides and the edges within, but not the outer south and east sides.
      EdgeBuildingY(x, y - 1) = id16;
      EdgeBuildingX(x - 1, y) = id16;
      CellBuilding(x, y) = id16;
    }
  if (MapStyle != MapStyleCompound && !attached && !Hosting) {
    for (int x = L; x <= Rr; ++x) EdgeBuildingY(x, B) = id16;
    for (int y = T; y <= B; ++y) EdgeBuildingX(Rr, y) = id16;
  }
  if (tunnel) {
    // Rounding can give 6 again; a small room is then turned into style 1 by the size rule.
    if (style == 6) style = Near(R() * 5 + 1);
    tall = R() < 0.5 ? -1 : 0;
  }

  bool big = false;
  if (Rr - L < 12 && B - T < 12 && style == 6) style = 1;
  // Both sides must be at least 16 cells long. This overrides every earlier choice, the attached
  // one included, and big keeps loot sites out.
  if (Rr - L > 14 && B - T > 14) {
    style = R() < 0.5 ? 7 : 8;
    big = true;
  }
  NewBuildingKind = KindOfStyle(style);
  int16_t houseFloor = 0;
  if (style == 2) houseFloor = static_cast<int16_t>(Int(R() * 4) + 20);

  for (int x = L; x <= Rr; ++x)
    for (int y = T; y <= B; ++y) Ground(x, y, 1) = FloorOf(style, x, y, houseFloor);

  if (T > 0)
    for (int x = L; x <= Rr; ++x) WallY(x, T - 1, 1) = InnerWallOf(style, x, L, Rr);
  if (L > 0)
    for (int y = T; y <= B; ++y) WallX(L - 1, y, 1) = InnerWallOf(style, y, T, B);

  auto southDoor = [&](int x) { return Entrance(x, B) != 0; };
  auto eastDoor = [&](int y) { return Entrance(Rr, y) != 0; };
  for (int x = L; x <= Rr; ++x)
    for (int y = T; y <= B; ++y) {
      RoofHeight(x, y) = 192;
      Ground(x, y, 0) = -1;
      Roof(x, y) = 0;
      if (x == L) {
        WallX(L - 1, y, 0) = 0;
        WallHeightX(L - 1, y) = 192;
      }
      if (x == Rr) {
        if (!attached) {
          WallX(Rr, y, 0) = 2;
          // With 0 instead of -1 DrawEdge still draws no wall, but it does draw the door of an
          // entrance there.
          if (WallX(Rr, y, 1) == -1) WallX(Rr, y, 1) = 0;
        }
        WallHeightX(Rr, y) = 192;
      }
      if (y == T) {
        WallY(x, T - 1, 0) = 0;
        WallHeightY(x, T - 1) = 192;
      }
      if (y == B) {
        if (!attached) {
          // The 2 is a placeholder that FacadeOf replaces further down in the same pass. An
          // attached building leaves the shared side as the neighbour made it.
          WallY(x, B, 0) = 2;
          if (WallY(x, B, 1) == -1) WallY(x, B, 1) = 0;
        }
        WallHeightY(x, B) = 192;
      }
      double variantY = 1, variantX = 1;
      if (style == 2 || style == 4) {
        variantY = R();
        variantX = R();
      }
      if (WallY(x, y, 0) == 2) WallY(x, y, 0) = FacadeOf(style, x, L, Rr, southDoor, variantY);
      if (WallX(x, y, 0) == 2) WallX(x, y, 0) = FacadeOf(style, y, T, B, eastDoor, variantX);
    }

  for (int k = 1; k <= 2; ++k) {
    // When the rows B + k and B + k + 1 belong to the same building, the inner wall between them
    // is opened at the middle column: for L = 10 and Rr = 16 that is x = 13. The next line does
    // the same eastward.
    if (CellBuilding(L, B + k) == CellBuilding(L, B + k + 1)) WallY(Near(L + (Rr - L) / 2.0), B + k, 1) = -1;
    if (CellBuilding(Rr + k, T) == CellBuilding(Rr + k + 1, T)) WallX(Rr + k, Near(T + (B - T) / 2.0), 1) = -1;
  }
  for (int x = L; x <= Rr; ++x) CellObject(x, B + 1, 1) = -1;
  for (int y = T; y <= B; ++y) CellObject(Rr + 1, y, 1) = -1;

  InteriorBox box{L, T, Rr, B, tall, attached};
  switch (style) {
    // A layout that returns true also rules out loot sites, just as the size rule does.
    case 1: big |= LayOutWarehouse(box); break;
    case 2: big |= LayOutHouse(box); break;
    case 3: big |= LayOutClinic(box); break;
    case 4: LayOutBar(box); break;
    case 5: LayOutStore(box); break;
    case 6: LayOutChurch(box); break;
    case 7: case 8: LayOutQuadrants(box, style); break;
    default: LayOutShelfStore(box); break;
  }

  // Clears objects from cells with an inner wall on their south or east edge. It has to run before
  // the loot sites, whose own objects would otherwise be wiped.
  for (int x = L; x <= Rr; ++x)
    for (int y = T; y <= B; ++y)
      if (WallY(x, y, 1) != -1 || WallX(x, y, 1) != -1) CellObject(x, y, 1) = -1;

  int c = Int(R() * 3);
  if (NetGame) c += 1;
  if (c >= 1 && !big) {
    for (int i = 0; i < c; ++i) {
      if (SiteCount >= kMaxSites - 1) break;
      // The count is raised first, so slot 0 is never filled here and the last slot used is
      // kMaxSites - 1.
      int s = ++SiteCount;
      SiteState[s] = 2;
      int sx = Near(R() * (Rr - L - 2) + L + 1);
      int sy = Near(R() * (B - T - 2) + T + 1);
      // Moves off a cell without floor by one step east; as sx is at most Rr - 1, it stays within
      // the footprint.
      if (Ground(sx, sy, 1) == -1) ++sx;
      SiteX[s] = static_cast<int16_t>(sx);
      SiteY[s] = static_cast<int16_t>(sy);
      CellObject(sx, sy, 1) = -1;
      bool kindSet = false;
      if (style == 1) {
        if (R() < 0.5) {
          CellObject(sx, sy, 1) = 36;
          SiteKind[s] = 16;
          kindSet = true;
        }
      } else if (style == 2 || style == 9) {
        if (R() < 0.5) {
          CellObject(sx, sy, 1) = 27;
          SiteKind[s] = 17;
          kindSet = true;
        }
      }
      if (!kindSet) SiteKind[s] = static_cast<int16_t>(Int(R() * 4.9));
      // Stores the building number n, not the area number n + 2.
      SiteBuilding[s] = static_cast<int16_t>(n);
    }
  }

  if (MapStyle == MapStyleM)
    for (int x = L; x <= Rr; ++x)
      for (int y = T; y <= B; ++y) {
        if (x < Rr) WallX(x, y, 1) = -1;
        if (y < B) WallY(x, y, 1) = -1;
      }

  // A room that drew no loot becomes part of the open tunnel. Network games add one to c, so there
  // it does not happen.
  if (MapStyle == MapStyleCompound && c == 0) {
    for (int x = L; x <= Rr; ++x)
      for (int y = T; y <= B; ++y) {
        CellBuilding(x, y) = kAreaTunnel;
        EdgeBuildingY(x, y - 1) = kAreaTunnel;
        EdgeBuildingX(x - 1, y) = kAreaTunnel;
      }
    for (int x = L; x <= Rr; ++x) {
      // Towards the north and west a wall falls only where tunnel lies beyond it, so a
      // neighbouring room stays closed.
      if (CellBuilding(x, T - 1) == kAreaTunnel) WallY(x, T - 1, 0) = WallY(x, T - 1, 1) = -1;
      WallY(x, B, 0) = WallY(x, B, 1) = -1;
    }
    for (int y = T; y <= B; ++y) {
      if (CellBuilding(L - 1, y) == kAreaTunnel) WallX(L - 1, y, 0) = WallX(L - 1, y, 1) = -1;
      WallX(Rr, y, 0) = WallX(Rr, y, 1) = -1;
    }
  }
  worldgen::YieldToWindow();
}

// Needs the walls and entrances of all buildings in place. Both edges of an entrance cell are put
// back to the plain code of their style, for example 28 to 27, since the cell's entrance number
// does not tell which edge has the door.
void FixDoorWalls() {
  auto fix = [](int16_t& w, std::initializer_list<std::pair<int16_t, int16_t>> map) {
    for (auto [from, to] : map)
      if (w == from) {
        w = to;
        return;
      }
  };
  for (int x = 1; x <= 254; ++x)
    for (int y = 1; y <= 254; ++y) {
      if (Entrance(x, y) <= 0) continue;
      if (MapStyle == MapStyleM) {
        for (int16_t* w : {&WallY(x, y, 1), &WallX(x, y, 1)}) fix(*w, {{32, 31}, {33, 31}, {7, 1}, {3, 1}});
      } else if (MapStyle == MapStyleSurface || MapStyle == MapStyleX) {
        for (int16_t* w : {&WallY(x, y, 0), &WallX(x, y, 0)})
          fix(*w, {{12, 1}, {16, 2}, {17, 2}, {28, 27}, {29, 27}, {30, 27}, {25, 24}, {26, 24}});
        for (int16_t* w : {&WallY(x, y, 1), &WallX(x, y, 1)}) fix(*w, {{35, 34}, {32, 31}, {44, 31}});
      }
    }
}
