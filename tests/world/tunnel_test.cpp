/*
 * Generates seeded maps and then checks the global tables the generator leaves behind: floors,
 * walls, objects, area ids, doors and room rectangles. Each generation overwrites those tables, so
 * a map's checks must finish before the next call. The tunnel tests loop over fixed seeds, which
 * lets a failure be repeated, and the last test instead works on a cleared map with hand-placed
 * floors.
 */
#include <gtest/gtest.h>

#include "gen_fixture.h"
#include "play/state.h"

namespace {

using worldtest::Generate;

// All four edges belong to the rectangle, so one with left equal to right is still one cell wide.
bool InRect(const CellRect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

TEST(TunnelMaps, StartOnTheTunnelAndRoomDoorsFaceTheTunnel) {
  for (int16_t style : {MapStyleCompound, MapStyleM}) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      // Adding the style to the multiplied seed gives the two styles different seeds for the same
      // loop step.
      Generate(style, seed * 13 + style, 0);
      // The start is the first tunnel cell of row 128 within 100..156.
      int first = -1;
      for (int x = 100; x <= 156 && first < 0; ++x)
        if (CellBuilding(x, 128) == kAreaTunnel && Ground(x, 128, 1) != -1) first = x;
      if (first >= 0) {
        // Cell centres lie at cell * 64 + 32, so row 128 gives 128 * 64 + 32 = 8224. A map with no
        // tunnel cell in the searched part of the row leaves the start unchecked.
        EXPECT_EQ(PlayerY, 8224);
        EXPECT_EQ(PlayerX, first * 64 + 32);
      }
      // Without a room the loop below would pass without checking anything.
      ASSERT_GT(BuildingKind.Last(), 0);
      for (int n = 1; n <= BuildingKind.Last(); ++n) {
        const BuildingNumber b(n);
        const int dx = BuildingDoorX[b], dy = BuildingDoorY[b];
        EXPECT_EQ(Entrance(dx, dy), n);
        const CellRect& r = BuildingRect[AreaOf(b)];
        // One side of the door edge (south or east of the door cell) is the room, the other
        // the tunnel area it opens from.
        bool ok = false;
        // The door is stored on the north or west cell of its edge, so the other side is one step
        // south or east. Either side may be the room, and both orientations are tried because the
        // table doesn't say which one applies.
        for (auto [ox, oy] : {std::pair{0, 1}, std::pair{1, 0}}) {
          const int ax = dx + ox, ay = dy + oy;
          if ((InRect(r, dx, dy) && !InRect(r, ax, ay) && CellBuilding(ax, ay) == kAreaTunnel) ||
              (InRect(r, ax, ay) && !InRect(r, dx, dy) && CellBuilding(dx, dy) == kAreaTunnel))
            ok = true;
        }
        EXPECT_TRUE(ok) << "style " << style << " room " << n << " door " << dx << "," << dy;
      }
    }
  }
}

TEST(TunnelMaps, RockOnlyInTheCompoundAndEastWallsUseTheirOwnCodes) {
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    Generate(MapStyleCompound, seed, -1);
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y) {
        // A cell with no ground on either layer must be blocked on both object layers.
        if (Ground(x, y, 0) == -1 && Ground(x, y, 1) == -1) {
          ASSERT_EQ(CellObject(x, y, 0), kObjectBlocked);
          ASSERT_EQ(CellObject(x, y, 1), kObjectBlocked);
        }
        if (x >= 129 && x <= 254 && y >= 1 && y <= 254) {
          ASSERT_NE(WallX(x, y, 1), 1) << x << "," << y;
          ASSERT_NE(WallY(x, y, 1), 1) << x << "," << y;
        }
        if (x > 128 && CellBuilding(x, y) == kAreaTunnel) {
          const int16_t f = Ground(x, y, 1);
          EXPECT_TRUE(f != 3 && f != 4) << "floor " << f << " at " << x << "," << y;
        }
      }
    Generate(MapStyleM, seed, -1);
    for (int i = 0; i < 2 * kLayerCells; ++i) ASSERT_NE(CellObject.cells[i], kObjectBlocked);
    // Stopping at kLayerCells keeps this to the first layer, while the loop above covers both.
    for (int i = 0; i < kLayerCells; ++i)
      if (CellBuilding.cells[i] == kAreaOpenGround) ASSERT_EQ(Ground.cells[i], 2) << "open ground stays 2 in this style";
  }
}

TEST(TunnelMaps, AboutOneRoomInThreeJoinsTheTunnelUnlessNetworked) {
  for (int16_t net : {0, -1}) {
    int rooms = 0, merged = 0;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      // NetGame has to be set before the map is made, so this test calls GenerateMap itself and
      // puts the global back to 0 straight afterwards for the tests that follow.
      NetGame = net;
      plat::SetProgramDir(worldtest::ScratchDir());  // the automap loads map.bmp
      worldtest::UseSeed(seed);
      MapStyle = MapStyleCompound;
      GenerateMap(0, 0, 0, -1, 0, -1);
      NetGame = 0;
      for (int n = 1; n <= BuildingKind.Last(); ++n) {
        const CellRect& r = BuildingRect[AreaOf(BuildingNumber(n))];
        ++rooms;
        // The top-left cell stands for the whole room: if it carries the tunnel's area id, the
        // room counts as merged.
        if (CellBuilding(r.left, r.top) == kAreaTunnel) ++merged;
      }
    }
    ASSERT_GT(rooms, 100);
    if (net == 0) {
      // The bounds are loose around one third. With 120 rooms, 25 to 59 merged rooms pass.
      EXPECT_GT(merged, rooms / 5);
      EXPECT_LT(merged, rooms / 2);
    } else {
      EXPECT_EQ(merged, 0);
    }
  }
}

// Tunnel cells in a passage exactly two or three cells wide carry the passage floors, and
// every entrance (the room doors of the m-style walls included) belongs to the room it names.
TEST(TunnelMaps, NarrowPassagesAndRoomEntrances) {
  auto tunnel = [](int x, int y) { return CellBuilding(x, y) == kAreaTunnel; };
  auto passageFloor = [](int16_t f) { return f == 33 || f == 34 || (f >= 36 && f <= 39); };
  for (int16_t style : {MapStyleCompound, MapStyleM}) {
    int passages = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      Generate(style, seed * 3 + style, -1);
      for (int x = 3; x <= 252; ++x)
        for (int y = 3; y <= 252; ++y) {
          if (!tunnel(x, y)) continue;
          int l = x, r = x, t = y, b = y;
          while (tunnel(l - 1, y)) --l;
          while (tunnel(r + 1, y)) ++r;
          while (tunnel(x, t - 1)) --t;
          while (tunnel(x, b + 1)) ++b;
          // The ends are inclusive, so a difference of 1 is two cells and 2 is three cells. A
          // single-cell run has difference 0 and isn't counted as narrow.
          const bool narrow = (r - l == 1 || r - l == 2) || (b - t == 1 || b - t == 2);
          if (narrow && l >= 2 && r <= 253 && t >= 2 && b <= 253) {
            ++passages;
            ASSERT_TRUE(passageFloor(Ground(x, y, 1)))
                << "style " << style << " cell " << x << "," << y << " floor " << Ground(x, y, 1);
          }
        }
      for (int x = 1; x <= 254; ++x)
        for (int y = 1; y <= 254; ++y) {
          const int e = Entrance(x, y);
          if (e == 0) continue;
          ASSERT_LE(e, BuildingKind.Last());
          const CellRect& r = BuildingRect[AreaOf(BuildingNumber(e))];
          // An entrance may sit on a cell of its room or on the cell just west or north of it,
          // hence the looks east and south.
          EXPECT_TRUE(InRect(r, x, y) || InRect(r, x + 1, y) || InRect(r, x, y + 1))
              << "style " << style << " entrance " << e << " at " << x << "," << y;
        }
    }
    if (style == MapStyleCompound) EXPECT_GT(passages, 0);  // m-style tunnels are wider
  }
}

TEST(FindEmptyRect, GrowsAtMostTenCellsAndStopsAtFloors) {
  MapStyle = MapStyleCompound;
  ClearMap();
  int x = 100, y = 100;
  CellRect r = FindEmptyRect(x, y);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.bottom, 110);
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.right, 110);
  Ground(104, 95, 1) = 0;  // a floor in the way stops the east walk at its column
  Ground(100, 97, 1) = 0;  // and the north walk above it
  r = FindEmptyRect(x, y);
  // The north walk ends at row 98, below the floor at row 97. The floor at row 95 then lies
  // outside the rectangle, so the right edge is still expected at 110.
  EXPECT_EQ(r.top, 98);
  EXPECT_EQ(r.right, 110);
  x = 0;
  y = 300;
  r = FindEmptyRect(x, y);
  // The start cell is passed by reference and comes back clamped to 1..254, while the rectangle
  // itself may reach the outermost cells 0 and 255.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 254);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 255);
}

}  // namespace
