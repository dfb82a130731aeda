/*
 * Builds key sectors from fixed seeds and checks the finished world state against the rules of the
 * leg chain. GenerateKey clears the game state and the map before it builds, so each seed starts
 * fresh and the checks read the globals directly. KeyBlockGrid holds a leg number per slot, 0 for
 * an empty one, and SlotOfArea leads from a building's rectangle back to its slot, which ties
 * doors, keys and exits to legs. The last two tests follow the grid into log.dat, once written and
 * once blocked.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "gen_fixture.h"
#include "platform/files.h"
#include "world/map_check.h"

namespace {

using worldtest::GenerateKey;

// The start block's 1 is counted as well, so callers subtract 1: the values 1, 2 and 3 mean two
// legs.
int LegValues() {
  std::set<int> values;
  for (int x = 0; x < 26; ++x)
    for (int y = 0; y < 26; ++y)
      if (KeyBlockGrid[x][y] != 0) values.insert(KeyBlockGrid[x][y]);
  return static_cast<int>(values.size());
}

// Inverts the placement of the blocks, whose left edge is slot * 9 + 3: left 120 gives (120 - 3) /
// 9 = 13. The slot goes out through sx and sy, its leg number is returned.
int SlotOfArea(int16_t area, int& sx, int& sy) {
  const CellRect& r = BuildingRect[AreaId(area)];
  sx = (r.left - 3) / 9;
  sy = (r.top - 3) / 9;
  return KeyBlockGrid[sx][sy];
}

TEST(KeySector, LegsFormAChainFromTheStartBlock) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    GenerateKey(seed);
    EXPECT_EQ(KeyBlockGrid[13][13], 1);
    const int legs = LegValues() - 1;
    EXPECT_GE(legs, 2);
    EXPECT_LE(legs, 6);
    // Slots 0 and 25 are left out so that the four neighbours read below stay inside the 26 by 26
    // grid.
    for (int x = 1; x <= 24; ++x)
      for (int y = 1; y <= 24; ++y) {
        const int v = KeyBlockGrid[x][y];
        if (v == 0 || (x == 13 && y == 13)) continue;
        bool touches = false;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int n = KeyBlockGrid[x + dx][y + dy];
          if (n == v || n == v - 1) touches = true;
        }
        EXPECT_TRUE(touches) << "slot " << x << "," << y << " of leg " << v << " seed " << seed;
      }
    // Start and exit blocks, the reward and the player's start.
    int sx, sy;
    EXPECT_EQ(SlotOfArea(ExitBuildings[0], sx, sy), 1);
    // A chain that got stuck before its last leg has no exit block.
    if (ExitBuildings[2] != -1) {
      // Numbering starts at 1 with the start block, so the last leg is legs + 1: with two legs the
      // exit lies in leg 3.
      EXPECT_EQ(SlotOfArea(ExitBuildings[2], sx, sy), legs + 1);
      EXPECT_EQ(SlotOfArea(RewardBuilding, sx, sy), legs + 1);
    } else {
      EXPECT_EQ(RewardBuilding, -1);
    }
    EXPECT_EQ(ExitBuildings[1], 0);
    EXPECT_EQ(ExitBuildings[3], 0);
    const CellRect& start = BuildingRect[AreaId(ExitBuildings[0])];
    // The middle cell of the nine-cell room, and the middle of that 64-unit cell: left 120 gives
    // 124 * 64 + 32 = 7968.
    EXPECT_EQ(ResumeX, (start.left + 4) * 64 + 32);
    EXPECT_EQ(ResumeY, (start.top + 4) * 64 + 32);
    EXPECT_EQ(SiteCount, -1);
    EXPECT_EQ(Keys, 0);
    EXPECT_EQ(MapStyle, MapStyleSewers);
  }
}

// Locked doors join consecutive legs; each leg but the last holds a key building.
TEST(KeySector, LockedDoorsAndKeysPerLeg) {
  bool sawTwoLegs = false;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    GenerateKey(seed);
    const int legs = LegValues() - 1;
    sawTwoLegs |= legs == 2;
    int locked = 0;
    for (int d = 2; d <= BuildingKind.Last(); ++d)
      if (BuildingKind[BuildingNumber(d)] == BuildingLocked) ++locked;
    // The numbers 1 to legs + 1 have as many steps between them as there are legs, which allows
    // one locked door per step.
    EXPECT_LE(locked, legs);
    for (int x = 1; x <= 254; ++x)
      for (int y = 1; y <= 254; ++y) {
        const int d = Entrance(x, y);
        if (d == 0) continue;
        // The door edge is the cell's east or south edge; across it lies the other block.
        int16_t a = CellBuilding(x, y);
        int16_t east = CellBuilding(x + 1, y), south = CellBuilding(x, y + 1);
        // East is taken when it is a block other than the door's own; ids below 2 are not blocks.
        // Otherwise the door must be on the south edge.
        int16_t other = east != a && east >= 2 ? east : south;
        ASSERT_GE(a, 2) << "door outside a block";
        ASSERT_GE(other, 2) << "door " << d << " opens onto no block";
        int ax, ay, bx, by;
        const int va = SlotOfArea(a, ax, ay), vb = SlotOfArea(other, bx, by);
        if (BuildingKind[BuildingNumber(d)] == BuildingLocked)
          EXPECT_EQ(std::abs(va - vb), 1) << "locked door between legs " << va << " and " << vb;
        else
          EXPECT_EQ(va, vb) << "plain door between legs " << va << " and " << vb;
      }
    // Entry k belongs to leg k + 1. With two legs and an exit, entries 0 and 1 may hold keys and
    // those from 2 on must be 0; without an exit the bound moves up to 3.
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(KeyBuildingState[k], 2);
      // Keys lie in every leg but the last (when the chain was completed) and never beyond the
      // legs placed.
      if (k >= legs + (ExitBuildings[2] == -1 ? 1 : 0)) {
        EXPECT_EQ(KeyBuilding[k], 0);
        continue;
      }
      if (KeyBuilding[k] == 0) continue;  // no slot found in the tries
      int sx, sy;
      EXPECT_EQ(SlotOfArea(KeyBuilding[k], sx, sy), k + 1);
      EXPECT_NE(KeyBuilding[k], ExitBuildings[0]);
      EXPECT_NE(KeyBuilding[k], ExitBuildings[2]);
    }
  }
  EXPECT_TRUE(sawTwoLegs);
}

TEST(KeySector, BlocksAreWalledNineByNineRooms) {
  GenerateKey(7);
  for (int x = 1; x <= 24; ++x)
    for (int y = 1; y <= 24; ++y) {
      if (KeyBlockGrid[x][y] == 0) continue;
      // Slot 13 covers cells 120 to 128. Both edges belong to the room, hence a difference of 8
      // for nine cells.
      const int l = x * 9 + 3, t = y * 9 + 3;
      const int16_t b = CellBuilding(l, t);
      const CellRect& r = BuildingRect[AreaId(b)];
      EXPECT_EQ(r.right - r.left, 8);
      EXPECT_EQ(r.bottom - r.top, 8);
      for (int i = l; i <= l + 8; ++i)
        for (int j = t; j <= t + 8; ++j) {
          ASSERT_EQ(CellBuilding(i, j), b);
          ASSERT_NE(Ground(i, j, 1), -1);
          if (CellObject(i, j, 1) == kObjectBlocked) ASSERT_EQ(Ground(i, j, 0), 0);
        }
      // The population of the block: category * 100 plus 4..9 more per leg.
      if (b < kInhabitedAreas) {
        // The remainder drops the category. Leg 1 allows 4 to 9, leg 2 allows 9 to 14.
        const int count = AreaInhabitants[b] % 100;
        const int v = KeyBlockGrid[x][y];
        EXPECT_GE(count, 4 + v * 5 - 5);
        EXPECT_LE(count, 9 + v * 5 - 5);
      }
    }
}

TEST(KeySector, LogHoldsTwentyFourRowsOfTwentyThreeColumns) {
  GenerateKey(11);
  auto text = plat::ReadFile(worldtest::ScratchDir() + "/log.dat");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, CityLogText());
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text->size()) {
    size_t end = text->find("\r\n", pos);
    // Has to stop the test: npos + 2 wraps round to 1, and the loop would start over without end.
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(text->substr(pos, end - pos));
    pos = end + 2;
  }
  ASSERT_EQ(lines.size(), 24u);
  for (int y = 1; y <= 24; ++y) {
    std::stringstream ss(lines[y - 1]);
    std::string field;
    int x = 1;
    while (std::getline(ss, field, ',')) {
      EXPECT_EQ(std::stoi(field), KeyBlockGrid[x][y]) << x << "," << y;
      ++x;
    }
    EXPECT_EQ(x - 1, 23) << "row " << y;
    EXPECT_EQ(lines[y - 1].find(' '), std::string::npos);
  }
}

TEST(KeySector, UnwritableFolderLosesOnlyTheLog) {
  // A scratch folder with the graphics but without write access to a log: make log.dat a
  // directory, so the atomic replace cannot put a file there.
  const std::string dir = worldtest::ScratchDir() + "/readonly";
  std::filesystem::create_directories(dir + "/log.dat");
  std::error_code ec;
  std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "gfx", dir + "/gfx", ec);
  worldtest::UseSeed(3);
  plat::SetProgramDir(dir);
  MapStyle = MapStyleSewers;
  ResetGameState(0);
  ClearMap();
  GenerateKeySector();
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/log.dat"));
  // The failed write must leave the sector itself complete.
  EXPECT_TRUE(CheckGeneratedMap(GeneratedKind::KeySector).empty());
  EXPECT_EQ(KeyBlockGrid[13][13], 1);
  plat::SetProgramDir(worldtest::ScratchDir());
}

}  // namespace
