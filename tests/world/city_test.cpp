#include <gtest/gtest.h>

#include <set>

#include "gen_fixture.h"
#include "play/state.h"
#include "world/map_check.h"

namespace {

using worldtest::Generate;
using worldtest::UseSeed;

bool RoadCode(int16_t g) { return g == 0 || g == 1 || g == 4 || g == 5; }

// The road passes alone, on a cleared map: widths, lane marks and crossings.
TEST(StreetGrid, LaneMarksFollowTheRoadWidthAndCrossingsArePlain) {
  int widthsSeen[8] = {};
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    MapStyle = MapStyleSurface;
    ClearMap();
    UseSeed(seed);
    DrawEastWestRoads(DrawNorthSouthRoads());

    // North-south roads read along row 0, which no east-west road reaches.
    std::vector<std::pair<int, int>> nsRoads;  // first column, width - 1
    for (int x = 0; x < 256;) {
      if (!RoadCode(Ground(x, 0, 0))) {
        ++x;
        continue;
      }
      int p = x;
      while (x < 256 && RoadCode(Ground(x, 0, 0))) ++x;
      int w = x - 1 - p;
      nsRoads.push_back({p, w});
      ++widthsSeen[std::min(w, 7)];
      ASSERT_EQ(Ground(p - 1, 0, 0), 3);
      ASSERT_EQ(Ground(p + w + 1, 0, 0), 3);
      for (int c = p; c <= p + w; ++c) {
        int16_t expect = 0;
        if (w > 2 && w % 2 == 1 && c > p && c < p + w) expect = (c - p) % 2 == 1 ? 4 : 5;
        if (w > 2 && w % 2 == 0 && c - p == w / 2) expect = 1;
        ASSERT_EQ(Ground(c, 0, 0), expect) << "seed " << seed << " road at " << p << " width " << w + 1;
      }
    }
    // East-west roads read down column 0, which no north-south road reaches.
    std::vector<std::pair<int, int>> ewRoads;
    for (int y = 0; y < 256;) {
      int16_t g = Ground(0, y, 0);
      if (!(g == 0 || g == 8 || g == 9 || g == 10)) {
        ++y;
        continue;
      }
      int p = y;
      while (y < 256 && (Ground(0, y, 0) == 0 || Ground(0, y, 0) == 8 || Ground(0, y, 0) == 9 ||
                         Ground(0, y, 0) == 10))
        ++y;
      ewRoads.push_back({p, y - 1 - p});
    }
    ASSERT_FALSE(nsRoads.empty());
    ASSERT_FALSE(ewRoads.empty());
    for (auto [px, wx] : nsRoads)
      for (auto [py, wy] : ewRoads) {
        for (int x = px; x <= px + wx; ++x) {
          for (int y = py; y <= py + wy; ++y) ASSERT_EQ(Ground(x, y, 0), 0) << "crossing not plain";
          EXPECT_EQ(Ground(x, py - 1, 0), 6);
          EXPECT_EQ(Ground(x, py + wy + 1, 0), 6);
        }
        for (int y = py; y <= py + wy; ++y) {
          EXPECT_EQ(Ground(px - 1, y, 0), 7);
          EXPECT_EQ(Ground(px + wx + 1, y, 0), 7);
        }
      }
  }
  // The seeds cover narrow roads without marks, odd widths with lane marks and even widths
  // with a centre line.
  EXPECT_GT(widthsSeen[1] + widthsSeen[2], 0);
  EXPECT_GT(widthsSeen[3] + widthsSeen[5], 0);
  EXPECT_GT(widthsSeen[4] + widthsSeen[6], 0);
}

// One block of block land in a field of sidewalk, laid out by the block pass.
void OneBlock(int left, int top, int right, int bottom) {
  MapStyle = MapStyleX;
  ClearMap();
  for (int i = 0; i < kLayerCells; ++i) Ground.cells[i] = 3;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) Ground(x, y, 0) = 2;
  ResetGameState(0);
  SiteCount = -1;
  BuildBlocks(255);
}

TEST(Blocks, ParkingLotFromWidth21) {
  struct Case {
    int width;  // right - left
    bool lot;
  };
  for (Case c : {Case{20, false}, Case{21, true}}) {
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      UseSeed(seed);
      const int left = 30, top = 40, right = left + c.width, bottom = 52;
      OneBlock(left, top, right, bottom);
      const int mid = top + (bottom - top) / 2;
      const bool driveway = Ground(right + 1, mid, 0) == 34 && Ground(right + 1, mid + 1, 0) == 34;
      EXPECT_EQ(driveway, c.lot) << "width " << c.width;
      ASSERT_EQ(BuildingKind.Last(), 1);
      const CellRect& r = BuildingRect[AreaOf(BuildingNumber(1))];
      if (c.lot) {
        // The building keeps the western 65 percent (Near(0.65 * 21) = 14), less any set-back.
        EXPECT_LE(r.right, left + 14);
        EXPECT_GE(r.right, left + 11);
        for (int x = left + 15; x <= right; ++x)
          for (int y = top; y <= bottom; ++y) {
            ASSERT_GE(Ground(x, y, 0), 33) << x << "," << y;
            ASSERT_LE(Ground(x, y, 0), 45) << x << "," << y;
          }
      } else {
        EXPECT_GE(r.right, right - 3);
      }
    }
  }
}

// Past the last building number the tables can hold, blocks stay verge.
TEST(Blocks, BuildingCapHoldsOnAGridOfTinyBlocks) {
  MapStyle = MapStyleX;
  ClearMap();
  for (int i = 0; i < kLayerCells; ++i) Ground.cells[i] = 3;
  int blocks = 0;
  for (int bx = 3; bx + 3 <= 252; bx += 6)
    for (int by = 3; by + 3 <= 252; by += 6, ++blocks)
      for (int x = bx; x <= bx + 3; ++x)
        for (int y = by; y <= by + 3; ++y) Ground(x, y, 0) = 2;
  ASSERT_GT(blocks, kLastCityBuilding + 100);
  UseSeed(5);
  ResetGameState(0);
  SiteCount = -1;
  BuildBlocks(255);
  EXPECT_EQ(BuildingKind.Last(), kLastCityBuilding);
  int verge = 0;
  for (int bx = 3; bx + 3 <= 252; bx += 6)
    for (int by = 3; by + 3 <= 252; by += 6)
      if (CellBuilding(bx + 1, by + 1) == 0) {
        ++verge;
        EXPECT_EQ(Ground(bx + 1, by + 1, 0), 32);
      }
  EXPECT_GT(verge, 0);
  auto problems = ValidateMap();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Rules every generated city keeps, over a few seeds of each street style.
TEST(CityMaps, DoorsFacadesSitesAndNestedBuildings) {
  int nestedSeen = 0;
  for (int16_t style : {MapStyleSurface, MapStyleSewers, MapStyleX}) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      Generate(style, seed * 31 + style);
      const int last = BuildingKind.Last();
      bool hasSites[kMaxBuildings] = {};
      for (int s = 0; s <= SiteCount; ++s) {
        const int n = SiteBuilding[s];
        ASSERT_GE(n, 1);
        hasSites[n] = true;
        const CellRect& r = BuildingRect[AreaOf(BuildingNumber(n))];
        EXPECT_TRUE(SiteX[s] >= r.left && SiteX[s] <= r.right && SiteY[s] >= r.top && SiteY[s] <= r.bottom)
            << "site " << s << " is not in building " << n;
      }
      for (int n = 1; n <= last; ++n) {
        const CellRect& r = BuildingRect[AreaOf(BuildingNumber(n))];
        // Not wider than tall: an east door; wider: a south door.
        if (r.right - r.left <= r.bottom - r.top)
          EXPECT_EQ(Entrance(r.right, r.top + (r.bottom - r.top) / 2), n) << "building " << n;
        else
          EXPECT_EQ(Entrance(r.left + (r.right - r.left) / 2, r.bottom), n) << "building " << n;
        // A building inside another's north-west corner or quadrant: a room handed back to
        // the block scan, numbered after its host, which got no sites of its own.
        for (int m = 1; m < n; ++m) {
          const CellRect& o = BuildingRect[AreaOf(BuildingNumber(m))];
          if (!(r.left >= o.left && r.right <= o.right && r.top >= o.top && r.bottom <= o.bottom)) continue;
          ++nestedSeen;
          EXPECT_FALSE(hasSites[m]) << "host " << m << " of " << n << " has sites";
          const int16_t kind = BuildingKind[BuildingNumber(n)];
          if (BuildingKind[BuildingNumber(m)] == BuildingStore)
            EXPECT_TRUE(kind == BuildingStore || kind == BuildingBar) << kind;
          else
            EXPECT_TRUE(kind == BuildingWarehouse || kind == BuildingClinic) << kind;
          EXPECT_EQ(CellBuilding(r.right, r.bottom), AreaOf(BuildingNumber(n)).id);
        }
      }
      for (int x = 1; x <= 254; ++x)
        for (int y = 1; y <= 254; ++y) {
          if (Entrance(x, y) == 0 || style == MapStyleSewers) continue;
          for (int16_t w : {WallX(x, y, 0), WallY(x, y, 0)})
            EXPECT_TRUE(w != 12 && w != 16 && w != 17 && w != 28 && w != 29 && w != 30)
                << "facade " << w << " on a door at " << x << "," << y;
        }
    }
  }
  EXPECT_GT(nestedSeen, 0);
}

TEST(CityMaps, HostedMapsUseOnlyTheNorthWestQuarter) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    Generate(MapStyleSurface, seed, 0, /*hosting=*/true);
    for (int n = 1; n <= BuildingKind.Last(); ++n) {
      const CellRect& r = BuildingRect[AreaOf(BuildingNumber(n))];
      // Blocks are clamped to column and row 125.
      ASSERT_LE(r.right, 125);
      ASSERT_LE(r.bottom, 125);
    }
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y)
        if (x > 127 || y > 127)
          for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(Ground(x, y, k), -1);
            ASSERT_EQ(CellObject(x, y, k), -1);
          }
    EXPECT_EQ(PlayerY, 63 * 64 + 32);
  }
}

TEST(CityMaps, SewersHaveWaterCurbsAndAStartOnTheWalkway) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Generate(MapStyleSewers, seed, 0);
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y) {
        const bool edge = x <= 1 || x >= 254 || y <= 1 || y >= 254;
        if (edge) {
          ASSERT_EQ(Ground(x, y, 0), 3) << x << "," << y;
          ASSERT_EQ(CellObject(x, y, 0), -1) << x << "," << y;
        }
        // The centre cell is cleared for the start before the start moves to the walkway.
        if (x == 127 && y == 127) continue;
        if (Ground(x, y, 0) == 0 && Entrance(x, y) == 0 && Entrance(x - 1, y) == 0 && Entrance(x, y - 1) == 0)
          ASSERT_EQ(CellObject(x, y, 0), kObjectBlocked) << x << "," << y << " seed " << seed;
      }
    EXPECT_EQ(PlayerY, 127 * 64 + 32);
    const int sx = PlayerX / 64;
    EXPECT_GE(sx, 102);
    EXPECT_LE(sx, 152);
    // The start cell holds object 3 unless a door beside it cleared the cells around it.
    if (Entrance(sx, 127) == 0 && Entrance(sx - 1, 127) == 0 && Entrance(sx, 126) == 0)
      EXPECT_EQ(CellObject(sx, 127, 0), 3) << "seed " << seed;
    EXPECT_GE(Ground(sx, 127, 0), 1);
    EXPECT_LE(Ground(sx, 127, 0), 15);
  }
}

TEST(CityMaps, StartOnTheRoadOfTheMiddleRow) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Generate(MapStyleSurface, seed, 0);
    const int sx = PlayerX / 64;
    const int16_t g = Ground(sx, 127, 0);
    EXPECT_EQ(PlayerY, 127 * 64 + 32);
    if (sx == 127 && !(g >= 0 && g <= 15)) continue;  // no road near the centre: stays there
    EXPECT_TRUE(g >= 0 && g <= 15 && g != 3 && g != 7 && g != 11 && g != 12) << g;
    for (int x = 102; x < sx; ++x) {
      const int16_t h = Ground(x, 127, 0);
      EXPECT_FALSE(h >= 0 && h <= 15 && h != 3 && h != 7 && h != 11 && h != 12) << "earlier road at " << x;
    }
  }
}

}  // namespace

namespace {

TEST(GenerateMapSetUp, WorldAndArcadeFlagsByArguments) {
  struct Case {
    int16_t randomMission, openWorld, arcade;
    int16_t expectOpenWorld, expectArcade;
  };
  const Case cases[] = {
      {0, -1, 0, -1, 0},   // a sector of the persistent world
      {0, 0, 0, 0, 0},     // the next list mission
      {-1, 0, -1, -1, -1}, // an arcade map: options rolled, the caller clears OpenWorld after
      {0, 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    plat::SetProgramDir(worldtest::ScratchDir());  // the automap loads map.bmp
    worldtest::UseSeed(4);
    MapStyle = MapStyleX;
    OpenWorld = 5;
    SiteCount = 250;
    SiteBuilding[0] = 999;
    GenerateMap(0, 0, c.randomMission, c.openWorld, c.arcade, -1);
    EXPECT_EQ(OpenWorld, c.expectOpenWorld);
    EXPECT_EQ(ArcadeMode, c.expectArcade);
    // The sites start afresh: entry 0 is this map's.
    EXPECT_GE(SiteBuilding[0], 1);
    EXPECT_LE(SiteBuilding[0], BuildingKind.Last());
  }
}

}  // namespace
