#include <gtest/gtest.h>

#include "gen_fixture.h"
#include "net/state.h"
#include "platform/rt.h"
#include "world/interiors.h"

namespace {

using worldtest::UseSeed;

// A cleared map of the style with fresh building and site tables.
void Fresh(int16_t style, uint64_t seed) {
  MapStyle = style;
  ClearMap();
  ResetGameState(0);
  SiteCount = -1;
  NetGame = 0;
  Hosting = 0;
  UseSeed(seed);
}

int Build(int l, int t, int r, int b, int n) {
  BuildingKind.ResizeTo(n);
  BuildBuilding(l, t, r, b, n, r - l <= b - t ? -1 : 0);
  return NewBuildingKind;
}

TEST(BuildingStyle, NumbersCycleThroughTheStylesAndSizesOverrideThem) {
  struct Case {
    int n, size;  // size = right - left = bottom - top
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {1, 12, {BuildingHouse}},       {2, 12, {BuildingClinic}},    {3, 12, {BuildingBar}},
      {4, 12, {BuildingStore}},       {5, 12, {BuildingChurch}},    {6, 12, {BuildingStore}},
      {7, 12, {BuildingWarehouse}},   {8, 12, {BuildingHouse}},     {5, 9, {BuildingWarehouse}},
      {5, 15, {BuildingWarehouse, BuildingStore}},                  {1, 15, {BuildingWarehouse, BuildingStore}},
  };
  for (const Case& c : cases) {
    Fresh(MapStyleX, static_cast<uint64_t>(c.n * 100 + c.size));
    int kind = Build(40, 40, 40 + c.size, 40 + c.size, c.n);
    EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), kind), c.kinds.end())
        << "number " << c.n << " size " << c.size << " gave kind " << kind;
    if (c.size > 14) EXPECT_EQ(SiteCount, -1) << "a big building has no loot sites";
  }
}

TEST(BuildingShell, CellsEdgesRoofAndWalls) {
  Fresh(MapStyleX, 3);
  const int L = 50, T = 60, R = 57, B = 66, n = 5;
  Build(L, T, R, B, n);
  const int16_t id = AreaOf(BuildingNumber(n)).id;
  EXPECT_EQ(BuildingRect[AreaId(id)].left, L);
  EXPECT_EQ(BuildingRect[AreaId(id)].bottom, B);
  for (int x = L; x <= R; ++x)
    for (int y = T; y <= B; ++y) {
      ASSERT_EQ(CellBuilding(x, y), id);
      ASSERT_EQ(EdgeBuildingY(x, y - 1), id);
      ASSERT_EQ(EdgeBuildingX(x - 1, y), id);
      ASSERT_EQ(Roof(x, y), 0);
      ASSERT_EQ(RoofHeight(x, y), 192);
      ASSERT_EQ(Ground(x, y, 0), -1);
    }
  for (int x = L; x <= R; ++x) {
    EXPECT_EQ(EdgeBuildingY(x, B), id);
    EXPECT_EQ(WallY(x, T - 1, 0), 0);
    EXPECT_NE(WallY(x, B, 0), -1);
    EXPECT_EQ(WallHeightY(x, B), 192);
  }
  for (int y = T; y <= B; ++y) {
    EXPECT_EQ(WallX(L - 1, y, 0), 0);
    EXPECT_NE(WallX(R, y, 0), -1);
  }
  EXPECT_GT(BuildingTintR[AreaId(id)], 0.69f);
  EXPECT_LE(BuildingTintB[AreaId(id)], 1.0f);
}

// The facade cell under a door keeps the plain code instead of a window.
TEST(BuildingShell, FacadeUnderADoorStaysPlain) {
  struct Case {
    int n;
    int16_t plain;
  };
  for (Case c : {Case{1, 2}, Case{3, 20}}) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      Fresh(MapStyleX, seed);
      const int L = 40, T = 40, R = 50, B = 49, doorX = 44;
      Entrance(doorX, B) = static_cast<int16_t>(c.n);
      Build(L, T, R, B, c.n);
      EXPECT_EQ(WallY(doorX, B, 0), c.plain) << "number " << c.n;
      // Windows appear only at even positions strictly inside the side.
      EXPECT_EQ(WallY(L, B, 0), c.plain);
      EXPECT_EQ(WallY(L + 1, B, 0), c.plain);
    }
  }
}

TEST(BuildingSites, OnFloorsWithTheBuildingNumber) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Fresh(MapStyleSewers, seed);
    const int n = static_cast<int>(seed % 7) + 1;
    Build(30, 30, 39, 38, n);
    for (int s = 0; s <= SiteCount; ++s) {
      EXPECT_EQ(SiteBuilding[s], n);
      EXPECT_EQ(SiteState[s], 2);
      EXPECT_NE(Ground(SiteX[s], SiteY[s], 1), -1) << "seed " << seed;
      EXPECT_EQ(CellBuilding(SiteX[s], SiteY[s]), n + 2);
    }
  }
}

TEST(BuildingSites, NoneOnceTheTableIsFull) {
  Fresh(MapStyleX, 9);
  NetGame = -1;  // at least one site per building
  SiteCount = kMaxSites - 1;
  Build(30, 30, 38, 38, 2);
  EXPECT_EQ(SiteCount, kMaxSites - 1);
  NetGame = 0;
}

TEST(FixDoorWalls, PlainCodesOnCityDoors) {
  Fresh(MapStyleSurface, 1);
  Entrance(10, 10) = 1;
  WallY(10, 10, 0) = 12;
  WallX(10, 10, 0) = 29;
  WallY(10, 10, 1) = 35;
  WallX(10, 10, 1) = 44;
  WallY(11, 10, 0) = 12;  // not a door
  FixDoorWalls();
  EXPECT_EQ(WallY(10, 10, 0), 1);
  EXPECT_EQ(WallX(10, 10, 0), 27);
  EXPECT_EQ(WallY(10, 10, 1), 34);
  EXPECT_EQ(WallX(10, 10, 1), 31);
  EXPECT_EQ(WallY(11, 10, 0), 12);
  MapStyle = MapStyleSewers;
  WallY(10, 10, 0) = 16;
  FixDoorWalls();
  EXPECT_EQ(WallY(10, 10, 0), 16);
}

// House partitions: w = 8, h = 8 gives three rooms with walls at L+2 and L+5 and a corridor of
// three rows across the middle; a low house has none.
TEST(HouseLayout, PartitionsAndCorridor) {
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    Fresh(MapStyleX, seed);  // no corner rooms in this style
    const int L = 60, T = 60, R = 68, B = 68;
    Build(L, T, R, B, 1);
    const int m = T + 4;
    for (int y = T; y <= B; ++y) {
      const bool corridor = y >= m - 1 && y <= m + 1;
      for (int px : {L + 2, L + 5}) {
        const int16_t w = WallX(px, y, 1);
        if (corridor)
          EXPECT_EQ(w, -1) << "corridor crosses the partition at row " << y;
        else
          EXPECT_TRUE(w >= 8 && w <= 10) << "partition " << px << "," << y << " = " << w;
      }
    }
    for (int x = L; x < R; ++x)
      for (int y = m - 1; y <= m + 1; ++y) EXPECT_EQ(WallX(x, y, 1), -1);
  }
  // Too low for rooms side by side (h < 7), too narrow for rooms stacked (w < 8).
  for (auto [w, h] : {std::pair{5, 6}, std::pair{7, 5}}) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      Fresh(MapStyleX, seed);
      const int L = 60, T = 60, R = L + w, B = T + h;
      Build(L, T, R, B, 1);
      for (int x = L; x <= R; ++x)
        for (int y = T; y <= B; ++y) {
          if (x < R) EXPECT_EQ(WallX(x, y, 1), -1) << x << "," << y;
          if (y < B) EXPECT_EQ(WallY(x, y, 1), -1) << x << "," << y;
        }
    }
  }
}

TEST(BarLayout, SewerTablesBecomePillarsWithoutFloor) {
  int pillars = 0;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    Fresh(MapStyleSewers, seed);
    const int L = 40, T = 40, R = 49, B = 49;
    Build(L, T, R, B, 3);
    for (int x = L + 1; x < R; ++x)
      for (int y = T + 1; y < B; ++y) {
        EXPECT_NE(CellObject(x, y, 1), 48);
        EXPECT_NE(CellObject(x, y, 1), 50);
        if (Ground(x, y, 1) != -1) continue;
        ++pillars;
        EXPECT_EQ(WallY(x, y, 1), 19);
        EXPECT_EQ(WallX(x, y, 1), 19);
        EXPECT_EQ(WallY(x, y - 1, 1), 0);
        EXPECT_EQ(WallX(x - 1, y, 1), 0);
      }
  }
  EXPECT_GT(pillars, 0);
}

TEST(QuadrantLayout, BigStoreHallAndWalledQuadrants) {
  int stores = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Fresh(MapStyleX, seed);
    const int L = 40, T = 40, R = 58, B = 57;  // w = 18, h = 17
    if (Build(L, T, R, B, 4) != BuildingStore) continue;
    ++stores;
    const int mx = 9, my = 8;
    for (int x = L + mx + 1; x <= R - 1; ++x)
      for (int y = T + my + 1; y <= B - 1; ++y) {
        const int16_t f = Ground(x, y, 1);
        EXPECT_TRUE(f == 59 || f == 63) << f;
        EXPECT_EQ(WallX(x, y, 1), -1);
        EXPECT_EQ(WallY(x, y, 1), -1);
        EXPECT_EQ(Ground(x, y, 0), -1);
      }
    // The north-west quadrant (cut to L..L+7 by T..T+5) is handed back as open ground inside
    // walls of codes 31 and 32.
    EXPECT_EQ(Ground(L, T, 0), 2);
    EXPECT_EQ(Ground(L + 7, T + 5, 0), 2);
    EXPECT_EQ(Ground(L + 8, T, 0), -1);
    EXPECT_EQ(WallY(L, T + 5, 1), 31);
    EXPECT_EQ(WallY(L + 1, T + 5, 1), 32);
    EXPECT_EQ(WallX(L + 7, T, 1), 31);
    EXPECT_EQ(WallX(L + 7, T + 1, 1), 32);
  }
  EXPECT_GT(stores, 0);
}

}  // namespace

namespace {

// A layout draws the same number of random values for rectangles of one size, wherever the
// rectangle stands and whatever its cells already hold: the draws that decide an object are
// taken on every cell the rule visits, not only on the cells the rule can change. A layout
// that skipped them would shift every later draw, and so the rest of the map, of a seed.
TEST(LayoutDraws, SameSizeSameDrawsWhereverItStandsAndWhateverItHolds) {
  struct Put {
    int dx, dy;
    int16_t object;
  };
  struct Case {
    const char* name;
    int16_t style;  // MapStyle
    int w, h;
    int16_t tall, floor;
    bool (*layOut)(const InteriorBox&);
    std::vector<Put> held;  // objects standing in the shifted copy before its layout
  };
  const Case cases[] = {
      // A door-side table at the house's corner: it may turn, and the turn is drawn either way.
      {"house", MapStyleX, 5, 5, -1, 20, LayOutHouse, {{0, 0, 10}, {2, 0, 10}}},
      // Cells of the clinic's east half that are taken before the scatter.
      {"clinic", MapStyleX, 9, 9, -1, 28, LayOutClinic, {{7, 2, 16}, {7, 3, 16}, {6, 6, 16}}},
      {"big store", MapStyleX, 18, 17, -1, 50,
       [](const InteriorBox& b) {
         LayOutQuadrants(b, 8);
         return false;
       },
       {{3, 3, 16}, {12, 12, 16}}},
  };
  for (const Case& c : cases) {
    uint64_t draws[2] = {};
    for (int copy = 0; copy < 2; ++copy) {
      MapStyle = c.style;
      ClearMap();
      UseSeed(21);
      const int L = 40 + copy, T = 40 + copy;  // the copy stands one cell further, on odd cells
      const InteriorBox box{L, T, L + c.w, T + c.h, c.tall, false};
      for (int x = box.L; x <= box.R; ++x)
        for (int y = box.T; y <= box.B; ++y) Ground(x, y, 1) = c.floor;
      if (copy == 1)
        for (const Put& p : c.held) CellObject(L + p.dx, T + p.dy, 1) = p.object;
      const uint64_t before = plat::RndDraws();
      c.layOut(box);
      draws[copy] = plat::RndDraws() - before;
    }
    EXPECT_GT(draws[0], 0u) << c.name;
    EXPECT_EQ(draws[0], draws[1]) << c.name;
  }
}

}  // namespace

namespace {

// A 10 by 10 church in both orientations: chancel, altar (42.5 rounds to 42), pews on the
// even rows (columns) past the chancel, and the two aisles cut through them.
TEST(ChurchLayout, ChancelAltarPewsAndAisles) {
  struct Expect {
    int x, y;
    int16_t object;
  };
  struct Case {
    int16_t tall;
    int altarX, altarY;
    int16_t altar;
    bool (*inChancel)(int x, int y);
    std::vector<Expect> objects;
  };
  const Case cases[] = {
      {-1, 45, 42, 69, [](int, int y) { return y <= 42; },
       {{41, 44, 66}, {49, 48, 66}, {41, 50, 66}, {45, 44, -1}, {46, 48, -1}, {41, 46, -1}, {41, 43, -1}}},
      {0, 42, 45, 68, [](int x, int) { return x <= 42; },
       {{44, 41, 64}, {48, 49, 64}, {50, 41, 64}, {44, 45, -1}, {48, 46, -1}, {46, 41, -1}, {45, 41, -1}}},
  };
  for (const Case& c : cases) {
    MapStyle = MapStyleX;
    ClearMap();
    UseSeed(2);
    const InteriorBox box{40, 40, 50, 50, c.tall, false};
    for (int x = box.L; x <= box.R; ++x)
      for (int y = box.T; y <= box.B; ++y) Ground(x, y, 1) = 56;
    LayOutChurch(box);
    EXPECT_EQ(CellObject(c.altarX, c.altarY, 1), c.altar) << "tall " << c.tall;
    for (int x = box.L; x <= box.R; ++x)
      for (int y = box.T; y <= box.B; ++y) {
        const int16_t f = Ground(x, y, 1);
        if (c.inChancel(x, y)) EXPECT_TRUE(f == 54 || f == 55) << "tall " << c.tall << " chancel " << x << "," << y;
      }
    for (const Expect& e : c.objects)
      EXPECT_EQ(CellObject(e.x, e.y, 1), e.object) << "tall " << c.tall << " at " << e.x << "," << e.y;
  }
}

}  // namespace

namespace {

// A 10 by 10 clinic: beds only on the side of the partition at offset 4, which has two gaps
// one cell in from either end.
TEST(ClinicLayout, BedsBesideAPartitionWithTwoGaps) {
  auto partition = [](int16_t w) { return w == 11 || (w >= 13 && w <= 15); };
  for (int16_t tall : {int16_t(-1), int16_t(0)}) {
    int beds = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      MapStyle = MapStyleX;
      ClearMap();
      UseSeed(seed);
      const InteriorBox box{40, 40, 49, 49, tall, false};
      for (int x = box.L; x <= box.R; ++x)
        for (int y = box.T; y <= box.B; ++y) Ground(x, y, 1) = 28;
      LayOutClinic(box);
      for (int i = 40; i <= 49; ++i) {
        const int16_t w = tall == -1 ? WallX(44, i, 1) : WallY(i, 44, 1);
        if (i == 41 || i == 48)
          EXPECT_EQ(w, -1) << "tall " << tall << " gap " << i;
        else
          EXPECT_TRUE(partition(w)) << "tall " << tall << " partition at " << i << " = " << w;
      }
      for (int x = 40; x <= 49; ++x)
        for (int y = 40; y <= 49; ++y) {
          const int16_t o = CellObject(x, y, 1);
          const bool bed = tall == -1 ? (o == 37 || o == 42) : (o == 40 || o == 44);
          if (!bed) continue;
          ++beds;
          EXPECT_LE(tall == -1 ? x : y, 44) << "bed beyond the partition at " << x << "," << y;
        }
    }
    EXPECT_GT(beds, 0) << "tall " << tall;
  }
}

}  // namespace
