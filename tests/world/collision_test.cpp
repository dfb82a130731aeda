#include <gtest/gtest.h>

#include <set>

#include "net/state.h"
#include "play/state.h"
#include "story/state.h"
#include "world/collision.h"
#include "world/map.h"
#include "world/state.h"

namespace {

// An empty surface map with nobody in any special mode.
struct CollisionTest : ::testing::Test {
  void SetUp() override {
    MapStyle = MapStyleSurface;
    ClearMap();
    DoorOpen.Fill(0);
    BuildingKind.ResizeTo(20);
    for (auto& v : BuildingKind.v) v = 0;
    BuildingLock.v.fill(0);
    BuildingLockStage.v.fill(-1);
    StageReached.fill(0);
    CurrentArea = 0;
    OpenWorld = 0;
    CurrentSector = 0;
    Hosting = Joined = 0;
    ArcadeMode = 0;
    SiegeCount = 0;
    MissionRunning = ScriptRunning = ScriptLock = 0;
    Keys = 0;
  }
  void TearDown() override { SetUp(); }

  struct Moved {
    int16_t x, y;
  };
  static Moved Move(int ox, int oy, int nx, int ny, int16_t opens = 0, int16_t revert = 0, int16_t bar = 0) {
    int16_t x = static_cast<int16_t>(nx), y = static_cast<int16_t>(ny);
    MoveWithCollision(static_cast<int16_t>(ox), static_cast<int16_t>(oy), x, y, opens, revert, bar);
    return {x, y};
  }
};

// The solid box of each object code as a set of the probe points it covers.
int16_t Box(int16_t code, int px, int py) {
  CellObject(10, 10, 0) = code;
  return IsSolidPoint(static_cast<int16_t>(640 + px), static_cast<int16_t>(640 + py));
}

TEST_F(CollisionTest, SolidBoxOfEveryCode) {
  enum Shape { None, Corner40, Corner16, Corner50, East24, South24, Whole };
  auto expected = [](int code, int16_t style) -> Shape {
    static const std::set<int> c40 = {0, 1, 8, 12, 16, 17, 18, 19, 27, 28, 36, 39, 46, 47, 68, 69};
    static const std::set<int> c16 = {30, 32, 34, 48, 50};
    static const std::set<int> c50 = {4, 5, 6, 7, 29, 58};
    static const std::set<int> e24 = {21, 40, 44, 52, 56, 60, 64};
    static const std::set<int> s24 = {25, 37, 42, 54, 62, 66};
    static const std::set<int> whole = {10, 14, 31, 70};
    if (c40.count(code)) return Corner40;
    if (c16.count(code)) return Corner16;
    if (c50.count(code)) return Corner50;
    if (code == 2 || code == 3) {
      if (style == MapStyleCompound || style == MapStyleM) return None;
      if (style == MapStyleSewers && code != 3) return None;
      return Corner50;
    }
    if (e24.count(code)) return East24;
    if (s24.count(code)) return South24;
    if (whole.count(code) || code >= 72) return Whole;
    return None;
  };
  auto holds = [](Shape s, int px, int py) {
    switch (s) {
      case Corner40: return px >= 40 && py >= 40;
      case Corner16: return px >= 16 && py >= 16;
      case Corner50: return px >= 50 && py >= 50;
      case East24: return px >= 24;
      case South24: return py >= 24;
      case Whole: return true;
      default: return false;
    }
  };
  const int probes[] = {0, 15, 16, 23, 24, 39, 40, 49, 50, 55, 63};
  for (int16_t style = 0; style <= 4; ++style) {
    MapStyle = style;
    for (int code = -1; code <= 127; ++code) {
      const Shape s = expected(code, style);
      for (int px : probes)
        for (int py : probes)
          ASSERT_EQ(Box(static_cast<int16_t>(code), px, py), holds(s, px, py) ? -1 : 0)
              << "style " << style << " code " << code << " at " << px << "," << py;
    }
  }
}

TEST_F(CollisionTest, SolidPointLayersAndEdges) {
  // The current layer picks which cell object decides whether the other counts.
  CellObject(10, 10, 1) = 72;
  EXPECT_EQ(IsSolidPoint(650, 650), 0);  // outdoors, empty layer 0, not hosting
  Hosting = -1;
  EXPECT_EQ(IsSolidPoint(650, 650), -1);  // the host tests both layers
  Hosting = 0;
  CurrentArea = 5;
  EXPECT_EQ(IsSolidPoint(650, 650), -1);
  CurrentArea = 0;
  CellObject(10, 10, 0) = 20;  // not solid itself, but makes layer 1 count
  EXPECT_EQ(IsSolidPoint(650, 650), -1);
  // Sewers: the code-2 box only where the current layer holds a 3.
  MapStyle = MapStyleSewers;
  CellObject(20, 20, 0) = 2;
  CellObject(20, 20, 1) = -1;
  EXPECT_EQ(IsSolidPoint(20 * 64 + 55, 20 * 64 + 55), 0);
  CellObject(20, 20, 1) = 3;
  EXPECT_EQ(IsSolidPoint(20 * 64 + 55, 20 * 64 + 55), 0);  // layer 1 holds it, layer 0 is current
  CurrentArea = 3;
  EXPECT_EQ(IsSolidPoint(20 * 64 + 55, 20 * 64 + 55), -1);
  // Off the grid nothing is solid.
  EXPECT_EQ(IsSolidPoint(16384, 100), 0);
  EXPECT_EQ(IsSolidPoint(100, -100), 0);
  EXPECT_EQ(IsOnMap(16383, 0), -1);
  EXPECT_EQ(IsOnMap(16384, 0), 0);
  EXPECT_EQ(IsOnMap(-64, 5), 0);
  EXPECT_EQ(IsOnMap(-63, 5), -1);  // truncation toward zero: cell 0
}

TEST_F(CollisionTest, BorderAndNetworkBand) {
  struct Case {
    int ox, oy, nx, ny;
    int16_t hosting, joined;
    bool moves;
  };
  const Case cases[] = {
      {100, 100, 110, 100, 0, 0, true},        // cell 1
      {60, 100, 70, 100, 0, 0, false},         // from cell 0
      {70, 100, 60, 100, 0, 0, false},         // into cell 0
      {254 * 64 + 40, 1000, 255 * 64 + 2, 1000, 0, 0, false},
      {254 * 64 + 20, 1000, 254 * 64 + 30, 1000, 0, 0, true},
      {126 * 64 + 10, 1000, 126 * 64 + 20, 1000, -1, 0, true},
      {126 * 64 + 40, 1000, 127 * 64 + 2, 1000, -1, 0, false},
      {127 * 64 + 10, 1000, 127 * 64 + 20, 1000, 0, -1, false},
      {127 * 64 + 10, 1000, 127 * 64 + 20, 1000, 0, 0, true},
  };
  for (const Case& c : cases) {
    Hosting = c.hosting;
    Joined = c.joined;
    Moved m = Move(c.ox, c.oy, c.nx, c.ny);
    EXPECT_EQ(m.x, c.moves ? c.nx : c.ox) << c.ox << " -> " << c.nx;
    EXPECT_EQ(m.y, c.moves ? c.ny : c.oy);
  }
}

TEST_F(CollisionTest, CornerCutsAreRefusedWhole) {
  // Cell (10, 10); a corner closed by two walls that meet at a point off the old cell's edges.
  const int cx = 10 * 64 + 40, cy = 10 * 64 + 40;
  struct Case {
    int wx1, wy1;  // WallY cell
    int wx2, wy2;  // WallX cell
    int nx, ny;
  };
  const Case cases[] = {
      {11, 10, 10, 11, 10 * 64 + 50, 10 * 64 + 50},        // right and down
      {11, 9, 10, 9, 10 * 64 + 50, 10 * 64 + 10},          // right and up
      {9, 9, 9, 9, 10 * 64 + 10, 10 * 64 + 10},            // left and up (WallX, WallY of (9, 9))
      {9, 10, 9, 11, 10 * 64 + 10, 10 * 64 + 50},          // left and down
  };
  for (const Case& c : cases) {
    ClearMap();
    WallY(c.wx1, c.wy1, 0) = 0;
    WallX(c.wx2, c.wy2, 0) = 0;
    const int ox = c.nx < cx ? 10 * 64 + 24 : cx, oy = c.ny < cy ? 10 * 64 + 24 : cy;
    Moved m = Move(ox, oy, c.nx, c.ny);
    EXPECT_EQ(m.x, ox) << c.nx << "," << c.ny;
    EXPECT_EQ(m.y, oy);
    // One wall alone lets the step through.
    WallX(c.wx2, c.wy2, 0) = -1;
    m = Move(ox, oy, c.nx, c.ny);
    EXPECT_EQ(m.x, c.nx);
    EXPECT_EQ(m.y, c.ny);
  }
  // Corners of the other layer do not count.
  ClearMap();
  WallY(11, 10, 1) = 0;
  WallX(10, 11, 1) = 0;
  Moved m = Move(cx, cy, cx + 10, cy + 10);
  EXPECT_EQ(m.x, cx + 10);
}

TEST_F(CollisionTest, WallsStopTheBodySixteenShort) {
  const int ox = 10, oy = 10, x = ox * 64 + 32, y = oy * 64 + 32;
  WallX(ox, oy, 0) = 2;      // right
  WallY(ox, oy, 0) = 2;      // down
  WallX(ox - 1, oy, 0) = 0;  // left
  WallY(ox, oy - 1, 0) = 0;  // up
  EXPECT_EQ(Move(x, y, x + 20, y).x, ox * 64 + 48);
  EXPECT_EQ(Move(x, y, x, y + 20).y, oy * 64 + 48);
  EXPECT_EQ(Move(x, y, x - 20, y).x, ox * 64 + 16);
  EXPECT_EQ(Move(x, y, x, y - 20).y, oy * 64 + 16);
  // A step that does not reach the wall passes.
  EXPECT_EQ(Move(x, y, x + 10, y).x, x + 10);
  // revertAll puts both back.
  Moved m = Move(x, y, x + 20, y + 5, 0, -1);
  EXPECT_EQ(m.x, x);
  EXPECT_EQ(m.y, y);
  // Walls of the other layer stop movers too (indoors the layer-1 walls).
  ClearMap();
  WallX(ox, oy, 1) = 7;
  EXPECT_EQ(Move(x, y, x + 20, y).x, x + 20);
  CurrentArea = 4;
  EXPECT_EQ(Move(x, y, x + 20, y).x, ox * 64 + 48);
}

TEST_F(CollisionTest, AWallStopNeverPutsTheBodyIntoABox) {
  // Beside a wall on the west edge of (10, 10) the stop at px 16 would put the body into the
  // box (px >= 16, py >= 16) of the cell north of it, which the y move has just entered.
  CurrentArea = 5;
  CellObject(10, 9, 1) = 50;
  WallX(9, 10, 1) = 3;
  Moved m = Move(10 * 64 + 16, 10 * 64, 10 * 64 + 7, 10 * 64 - 1);
  EXPECT_EQ(m.x, 10 * 64 + 16);
  EXPECT_EQ(m.y, 10 * 64);
  // Without the box the same move keeps its y and stops at the wall.
  CellObject(10, 9, 1) = -1;
  m = Move(10 * 64 + 16, 10 * 64, 10 * 64 + 7, 10 * 64 - 1);
  EXPECT_EQ(m.x, 10 * 64 + 16);
  EXPECT_EQ(m.y, 10 * 64 - 1);
}

TEST_F(CollisionTest, ObjectsXFirstThenY) {
  // A whole-cell object east of the mover: the x move is undone, the y move kept.
  CellObject(11, 10, 0) = 72;
  const int x = 10 * 64 + 58, y = 10 * 64 + 30;
  Moved m = Move(x, y, x + 4, y + 6);
  EXPECT_EQ(m.x, x);
  EXPECT_EQ(m.y, y + 6);
  // An object south: y undone at the new x.
  ClearMap();
  CellObject(10, 11, 0) = 72;
  const int y2 = 10 * 64 + 58;
  m = Move(10 * 64 + 30, y2, 10 * 64 + 35, y2 + 4);
  EXPECT_EQ(m.x, 10 * 64 + 35);
  EXPECT_EQ(m.y, y2);
  // The y test is made at the x that the x test left: the diagonal step into the corner of a
  // solid cell keeps its x (the x probes stay at the old y) and loses its y.
  ClearMap();
  CellObject(11, 11, 0) = 72;
  m = Move(10 * 64 + 58, 10 * 64 + 58, 10 * 64 + 62, 10 * 64 + 62);
  EXPECT_EQ(m.x, 10 * 64 + 62);
  EXPECT_EQ(m.y, 10 * 64 + 58);
  // revertAll skips the object test.
  m = Move(10 * 64 + 58, 10 * 64 + 58, 10 * 64 + 62, 10 * 64 + 62, 0, -1);
  EXPECT_EQ(m.x, 10 * 64 + 62);
  EXPECT_EQ(m.y, 10 * 64 + 62);
}

// A building door on the east edge of cell (10, 10), building number 3.
struct DoorTest : CollisionTest {
  const int x = 10 * 64 + 32, y = 10 * 64 + 32;
  void SetUp() override {
    CollisionTest::SetUp();
    WallX(10, 10, 0) = 2;
    Entrance(10, 10) = 3;
  }
};

TEST_F(DoorTest, PlayerOpensAndPassesNpcWaits) {
  Moved npc = Move(x, y, x + 20, y);
  EXPECT_EQ(npc.x, 10 * 64 + 48);
  EXPECT_EQ(DoorOpen(10, 10), 0);
  Moved player = Move(x, y, x + 20, y, -1);
  EXPECT_EQ(player.x, x + 20);
  EXPECT_EQ(DoorOpen(10, 10), 1);
  npc = Move(x, y, x + 20, y);
  EXPECT_EQ(npc.x, x + 20);
  // A pushed door is held at 16 or below.
  DoorOpen(10, 10) = 25;
  Move(x, y, x + 20, y, -1);
  EXPECT_EQ(DoorOpen(10, 10), 16);
  DoorOpen(10, 10) = 9;
  Move(x, y, x + 20, y, -1);
  EXPECT_EQ(DoorOpen(10, 10), 9);
}

TEST_F(DoorTest, DoorsBarAndScriptLock) {
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"argument", [] {}},
      {"arcade", [] { ArcadeMode = -1; }},
      {"siege", [] { OpenWorld = -1; SiegeCount = 2; }},
      {"scripted mission", [] { OpenWorld = -1; MissionRunning = -1; ScriptRunning = -1; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.set();
    const int16_t bar = std::string(c.what) == "argument" ? -1 : 0;
    DoorOpen(10, 10) = 5;
    EXPECT_EQ(Move(x, y, x + 20, y, -1, 0, bar).x, 10 * 64 + 48) << c.what;
    EXPECT_EQ(Move(x, y, x + 20, y, 0, 0, bar).x, 10 * 64 + 48) << c.what;
    DoorOpen(10, 10) = 0;
    EXPECT_EQ(Move(x, y, x + 20, y, -1, 0, bar).x, 10 * 64 + 48) << c.what;
    EXPECT_EQ(DoorOpen(10, 10), 0) << c.what;
  }
  // The siege and the script only count in the persistent world.
  SetUp();
  SiegeCount = 2;
  MissionRunning = ScriptRunning = -1;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20);
  // The script lock only keeps the door shut: an open door still passes.
  SetUp();
  ScriptRunning = ScriptLock = -1;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, 10 * 64 + 48);
  EXPECT_EQ(DoorOpen(10, 10), 0);
  DoorOpen(10, 10) = 3;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20);
  EXPECT_EQ(DoorOpen(10, 10), 3);
}

TEST_F(DoorTest, MissionLock) {
  BuildingLock[BuildingNumber(3)] = 2;
  BuildingLockStage[BuildingNumber(3)] = 4;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, 10 * 64 + 48);
  EXPECT_EQ(DoorOpen(10, 10), 0);
  EXPECT_EQ(BuildingLock[BuildingNumber(3)], 2);
  StageReached[4] = -1;
  // The push that releases the lock also opens the door.
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20);
  EXPECT_EQ(BuildingLock[BuildingNumber(3)], 0);
  EXPECT_NE(DoorOpen(10, 10), 0);
  // A lock with no stage, or with a stage number outside the table, gives way at once.
  for (int16_t stage : {-1, 32, 500, -7}) {
    DoorOpen(10, 10) = 0;
    BuildingLock[BuildingNumber(3)] = 2;
    BuildingLockStage[BuildingNumber(3)] = stage;
    EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20) << stage;
    EXPECT_EQ(BuildingLock[BuildingNumber(3)], 0);
  }
}

TEST_F(DoorTest, KeySectorKeys) {
  OpenWorld = -1;
  CurrentSector = 5;
  BuildingKind[BuildingNumber(3)] = BuildingLocked;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, 10 * 64 + 48);
  EXPECT_EQ(DoorOpen(10, 10), 0);
  Keys = 2;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20);
  EXPECT_EQ(Keys, 1);
  EXPECT_EQ(BuildingKind[BuildingNumber(3)], BuildingHouse);
  EXPECT_EQ(DoorOpen(10, 10), 1);
  DoorOpen(10, 10) = 0;
  EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20);
  EXPECT_EQ(Keys, 1);  // unlocked for good
}

TEST_F(DoorTest, EntranceBeyondTheTablesIsAnUnlockedHouse) {
  BuildingKind.ResizeTo(2);
  for (int16_t n : {3, 600, -5, 32767}) {
    Entrance(10, 10) = n;
    DoorOpen(10, 10) = 0;
    OpenWorld = 0;
    EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20) << n;
    DoorOpen(10, 10) = 0;
    OpenWorld = -1;
    CurrentSector = 5;
    EXPECT_EQ(Move(x, y, x + 20, y, -1).x, x + 20) << n;
  }
}

TEST_F(CollisionTest, WallBetweenPaths) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int16_t doorsPass, result;
  };
  // Walls: WallX(10, 10, 0) east of (10, 10); WallY(11, 10, 1) south of (11, 10);
  // a door on WallX(12, 20) of building 4; WallY(13, 20, 0) under (13, 20).
  WallX(10, 10, 0) = 2;
  WallY(11, 10, 1) = 5;
  WallX(12, 20, 0) = 2;
  Entrance(12, 20) = 4;
  WallY(13, 20, 0) = 1;
  const Case cases[] = {
      {"same cell", 650, 650, 700, 700, 0, 0},
      {"across the east wall", 650, 650, 720, 650, 0, -1},
      {"back across it", 720, 650, 650, 650, 0, -1},
      {"down the second column, layer 1", 720, 650, 720, 720, 0, -1},
      {"L path: x on row 1 then y on column 2", 650, 650, 720, 720, 0, -1},
      {"L path the other way round", 650, 720, 720, 650, 0, -1},
      {"open corner", 650, 720, 600, 650, 0, 0},
      {"door blocks", 12 * 64 + 30, 20 * 64 + 30, 13 * 64 + 30, 20 * 64 + 30, 0, -1},
      {"door passes", 12 * 64 + 30, 20 * 64 + 30, 13 * 64 + 30, 20 * 64 + 30, -1, 0},
      {"a door on the y step clears the x wall too", 10 * 64 + 30, 10 * 64 + 30, 11 * 64 + 30,
       9 * 64 + 30, -1, -1},
      {"off the grid", 100, 100, -70, 100, 0, -1},
      {"off the grid far", 100, 100, 16400, 100, 0, -1},
      {"two apart: only the edge next to the first cell", 9 * 64 + 30, 650, 11 * 64 + 30, 650, 0, 0},
      {"two apart toward the wall", 10 * 64 + 30, 650, 12 * 64 + 30, 650, 0, -1},
  };
  // The y step of the L path meets a door here: Entrance under the x wall's column.
  Entrance(11, 9) = 7;
  for (const Case& c : cases)
    EXPECT_EQ(WallBetween(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
                          static_cast<int16_t>(c.y2), c.doorsPass),
              c.result)
        << c.what;
}

}  // namespace
