/*
 * Tests putting the player down on the map and painting the automap picture. PlacementTest fills
 * the globals with values that PlacePlayer must replace or keep, then checks camera, cell, health
 * and account data after the call. AutomapTest builds on it: it keeps a copy of the unpainted
 * picture and compares single pixels after BuildAutomap with that copy or with colours from
 * MiscSheet. Both work on shared globals, so the set-up runs ClearMap and resets the network flags
 * before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gen_fixture.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "play/state.h"
#include "shell/state.h"
#include "terminal/accounts.h"
#include "terminal/state.h"
#include "world/placement.h"
#include "world/projection.h"

namespace {

struct PlacementTest : ::testing::Test {
  // The starting health of 40, the kept 77 and the full 99 all differ, so a result shows which
  // rule was applied. UserName stays empty so that placements skip the account file unless a test
  // logs someone on.
  void SetUp() override {
    plat::SetProgramDir(worldtest::ScratchDir());
    MapStyle = MapStyleSurface;
    ClearMap();
    Zoom = 1.5f;
    UserName.clear();
    Hosting = Joined = 0;
    PlayerHealth = 40;
    PlayerHealthKept = 77;
    PlayerPose = 3;
    PlayerPoseTimer = 9;
    PlayerAttackPose = 2;
    PlayerAttackFrame = 5;
    EpisodeEndTimer = 0;
  }
  void TearDown() override {
    Zoom = 0;
    UserName.clear();
  }
};

TEST_F(PlacementTest, CameraCellAndPlayerState) {
  // World units are 64 to a cell: 1000 / 64 gives column 15 and 2000 / 64 gives row 31. Objects in
  // both layers of that cell must go.
  CellObject(15, 31, 0) = 8;
  CellObject(15, 31, 1) = 72;
  PlacePlayer(1000, 2000, 0);
  // At zoom 1.5 the player projects to x = (1000 - 2000) * 1.125 = -1125 and y = 3000 * 0.5625 =
  // 1687.5, rounded to 1688. Subtracting half a 640x480 screen gives -1445 and 1448.
  EXPECT_EQ(CameraX, -1445);
  EXPECT_EQ(CameraY, 1448);
  EXPECT_EQ(PlayerX, 1000);
  EXPECT_EQ(PlayerY, 2000);
  EXPECT_EQ(StartX, 1000);
  EXPECT_EQ(StartY, 2000);
  EXPECT_EQ(CellObject(15, 31, 0), -1);
  EXPECT_EQ(CellObject(15, 31, 1), -1);
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(PlayerPose, 0);
  EXPECT_EQ(PlayerPoseTimer, 0);
  EXPECT_EQ(PlayerAttackPose, 0);
  EXPECT_EQ(PlayerAttackFrame, 0);
  EXPECT_EQ(EpisodeEndTimer, 1);
}

TEST_F(PlacementTest, HealthModesZoomAndEdges) {
  struct Case {
    int16_t mode, health;
  };
  // Mode 0 gives 99 and mode -1 brings back PlayerHealthKept; the other two modes leave the 40
  // alone.
  for (Case c : {Case{0, 99}, Case{-1, 77}, Case{5, 40}, Case{1, 40}}) {
    PlayerHealth = 40;
    PlacePlayer(3000, 3000, c.mode);
    EXPECT_EQ(PlayerHealth, c.health) << c.mode;
  }
  // Before the first street-view frame the zoom is 0.
  Zoom = 0;
  // Zoom 0 projects the player to (0, 0), so the camera holds just the half-screen offset.
  PlacePlayer(1000, 2000, 0);
  EXPECT_EQ(CameraX, -320);
  EXPECT_EQ(CameraY, -240);
  // Within one cell of the edge the object stays.
  CellObject(0, 10, 0) = 8;
  CellObject(255, 10, 1) = 8;
  // 30 / 64 is column 0 and 255 * 64 + 5 is column 255, both in row 10, so each placement lands
  // exactly on an object's cell.
  PlacePlayer(30, 10 * 64 + 5, 0);
  PlacePlayer(255 * 64 + 5, 10 * 64 + 5, 0);
  EXPECT_EQ(CellObject(0, 10, 0), 8);
  EXPECT_EQ(CellObject(255, 10, 1), 8);
}

TEST_F(PlacementTest, AccountIsReadAgainInItsForm) {
  std::filesystem::create_directories(worldtest::ScratchDir() + "/saves");
  AccountSlot = 4;
  UserName = "Placed";
  Cash = 1234;
  WeaponsOwned.fill(0);
  WeaponsOwned[3] = -1;
  // The saved copies are set to match the live arrays before writing, so the file holds the same
  // weapons and skills whichever of them it is taken from.
  SavedWeaponsOwned = WeaponsOwned;
  SkillsLearned.fill(0);
  SkillsLearned[2] = -1;
  SavedSkills = SkillsLearned;
  ASSERT_TRUE(WriteAccountFile());
  struct Case {
    int16_t hosting, joined;
    bool full;
  };
  // Cash comes back from the file in each of the three cases. Weapons and skills return only when
  // neither hosting nor joined; otherwise the arrays stay at zero.
  for (Case c : {Case{0, 0, true}, Case{-1, 0, false}, Case{0, -1, false}}) {
    Hosting = c.hosting;
    Joined = c.joined;
    Cash = 5;
    WeaponsOwned.fill(0);
    SkillsLearned.fill(0);
    SkillsLearned[9] = -1;
    PlacePlayer(2000, 2000, 0);
    EXPECT_EQ(Cash, 1234);
    EXPECT_EQ(WeaponsOwned[3], c.full ? -1 : 0);
    EXPECT_EQ(SkillsLearned[2], c.full ? -1 : 0);
    // Skill 9 is not in the file, so the stale flag set before the call must be cleared even in a
    // network game.
    EXPECT_EQ(SkillsLearned[9], 0);
  }
  Hosting = Joined = 0;
  // An unusable account file: the placement completes with the player as he was.
  AccountSlot = 7;
  Cash = 5;
  PlacePlayer(2100, 2200, 0);
  // Slot 7 was not written by this test. The failed read leaves Cash at 5, while position, health
  // and the episode timer are still set.
  EXPECT_EQ(Cash, 5);
  EXPECT_EQ(PlayerX, 2100);
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(EpisodeEndTimer, 1);
  // Nobody logged on: the account is not read.
  UserName.clear();
  AccountSlot = 4;
  PlacePlayer(2100, 2200, 0);
  EXPECT_EQ(Cash, 5);
}

// Keeps its own copy of the plain picture, because later calls paint over MapSheet itself. A
// second argument of -1 yields the picture without cell colours.
struct AutomapTest : PlacementTest {
  std::unique_ptr<plat::Surface> background;
  void SetUp() override {
    PlacementTest::SetUp();
    BuildAutomap(0, -1);
    background = plat::CreateSurface(256, 256);
    plat::BltFast(*background, 0, 0, *MapSheet, plat::Rect{0, 0, 256, 256}, false);
    // Row 300 lies outside the map, so this call loads MiscSheet without painting a cell over the
    // picture.
    if (!MiscSheet) BuildAutomap(300, 0);  // loads the palette
  }
  static uint32_t Palette(int x, int y) { return MiscSheet->GetPixel(x, y); }
  uint32_t Shown(int x, int y) const { return MapSheet->GetPixel(x, y); }
  uint32_t Background(int x, int y) const { return background->GetPixel(x, y); }
  // Some cell colours are picked at random from a small block of pixels, so a match with any pixel
  // of the block counts.
  bool IsPalette(uint32_t c, int x0, int x1, int y0, int y1) const {
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (Palette(x, y) == c) return true;
    return false;
  }
};

// The pixel comparisons below can tell painted from unpainted only if the palette colours differ
// from the picture; this samples one background pixel.
TEST_F(AutomapTest, PaletteAndBackgroundDiffer) {
  for (int x = 224; x <= 229; ++x)
    for (int y = 0; y <= 1; ++y) ASSERT_NE(Palette(x, y), Background(40, 40)) << x << "," << y;
}

TEST_F(AutomapTest, RowsAndPlainPicture) {
  Entrance(30, 4) = 3;
  Entrance(30, 7) = 3;
  BuildAutomap(0, -1);
  EXPECT_EQ(Shown(30, 4), Background(30, 4));
  // A positive argument paints the row before it: 5 paints row 4 and leaves row 7 alone, and 256
  // reaches the last row, 255.
  BuildAutomap(5, 0);
  EXPECT_EQ(Shown(30, 4), Palette(228, 0));
  EXPECT_EQ(Shown(30, 7), Background(30, 7));
  // The whole map at row 0; rows outside 0..256 paint nothing.
  BuildAutomap(0, 0);
  EXPECT_EQ(Shown(30, 7), Palette(228, 0));
  // Restores the plain picture, since painting from earlier calls would otherwise remain in (30,
  // 4).
  BuildAutomap(0, -1);
  Entrance(30, 255) = 2;
  for (int16_t row : {-1, 257, 1000}) BuildAutomap(row, 0);
  EXPECT_EQ(Shown(30, 4), Background(30, 4));
  EXPECT_EQ(Shown(30, 255), Background(30, 255));
  BuildAutomap(256, 0);
  EXPECT_EQ(Shown(30, 255), Palette(228, 0));
}

TEST_F(AutomapTest, CellRulesByStyle) {
  struct Case {
    const char* what;
    int16_t style;
    void (*set)(int x, int y);
    int px0, px1, py0, py1;  // the palette block it shows; px0 -1 the background
    // The random draws expected for the cell: two for a 2x2 block, one for a 1x2 block and none
    // for a single pixel or the background.
    uint64_t draws;
  };
  const Case cases[] = {
      {"floor", MapStyleSurface, [](int x, int y) { CellBuilding(x, y) = 5; Ground(x, y, 1) = 16; Ground(x, y, 0) = -1; }, 229, 229, 0, 0, 0},
      {"indoor floor -1 keeps the background", MapStyleSurface, [](int x, int y) { CellBuilding(x, y) = 5; Ground(x, y, 1) = -1; Ground(x, y, 0) = -1; }, -1, 0, 0, 0, 0},
      {"verge", MapStyleSurface, [](int x, int y) { Ground(x, y, 0) = 32; }, 226, 226, 0, 1, 1},
      {"parking", MapStyleX, [](int x, int y) { Ground(x, y, 0) = 40; }, 227, 227, 0, 1, 1},
      {"rubble", MapStyleSurface, [](int x, int y) { Ground(x, y, 0) = 61; }, 227, 227, 0, 1, 1},
      {"road", MapStyleSurface, [](int x, int y) { Ground(x, y, 0) = 3; }, -1, 0, 0, 0, 0},
      {"wall", MapStyleSurface, [](int x, int y) { WallY(x, y, 1) = 4; }, 224, 225, 0, 1, 2},
      {"entrance over wall", MapStyleSurface, [](int x, int y) { WallX(x, y, 0) = 2; Entrance(x, y) = 9; }, 228, 228, 0, 0, 0},
      {"sewers: open ground", MapStyleSewers, [](int x, int y) { Ground(x, y, 0) = 3; }, 227, 227, 0, 1, 1},
      {"sewers: ground 61", MapStyleSewers, [](int x, int y) { Ground(x, y, 0) = 61; }, 226, 226, 0, 1, 1},
      {"sewers: water 0", MapStyleSewers, [](int x, int y) { Ground(x, y, 0) = 0; }, -1, 0, 0, 0, 0},
      {"sewers: a building's ground", MapStyleSewers, [](int x, int y) { CellBuilding(x, y) = 4; Ground(x, y, 0) = 5; }, -1, 0, 0, 0, 0},
      {"m-style: open ground", MapStyleM, [](int x, int y) { Ground(x, y, 0) = 2; }, 227, 227, 0, 1, 1},
      {"compound: open ground is rock", MapStyleCompound, [](int x, int y) {}, 224, 225, 0, 1, 2},
      {"compound: a room", MapStyleCompound, [](int x, int y) { CellBuilding(x, y) = 1; Ground(x, y, 1) = 3; }, -1, 0, 0, 0, 0},
      {"compound: verge of a corner room", MapStyleCompound, [](int x, int y) { CellBuilding(x, y) = 1; Ground(x, y, 0) = 32; }, 226, 226, 0, 1, 1},
  };
  for (const Case& c : cases) {
    MapStyle = c.style;
    ClearMap();
    for (int x = 0; x < 256; ++x)
      for (int y = 0; y < 256; ++y) {
        // Only the cell (100, 50) is painted; the rest is road that draws nothing.
        Ground(x, y, 0) = 3;
        CellBuilding(x, y) = 4;
      }
    // Building 0 makes the test cell open ground again before the case applies its own changes.
    CellBuilding(100, 50) = 0;
    c.set(100, 50);
    // Wipes the colour left by the previous case, so a case that expects the background cannot
    // fail on old paint.
    BuildAutomap(0, -1);
    // Counting around this one call works because the other cells of row 50 draw nothing; any that
    // did would add to the number.
    const uint64_t before = plat::RndDraws();
    BuildAutomap(51, 0);
    EXPECT_EQ(plat::RndDraws() - before, c.draws) << c.what;
    if (c.px0 < 0) EXPECT_EQ(Shown(100, 50), Background(100, 50)) << c.what;
    else EXPECT_TRUE(IsPalette(Shown(100, 50), c.px0, c.px1, c.py0, c.py1)) << c.what;
  }
}

// EXPECT_EXIT runs the call in a child process and wants exit code 1 with the picture's name on
// stderr. Googletest runs suites named DeathTest before the others, so the Automap fixture has not
// yet loaded its pictures in this process.
TEST(AutomapDeathTest, MissingPictureEndsTheProgram) {
  // The process id keeps parallel test runs from sharing, and removing, each other's directory.
  const auto empty = std::filesystem::temp_directory_path() / ("dm_automap_empty_" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  plat::SetProgramDir(empty.string());
  EXPECT_EXIT(BuildAutomap(0, 0), ::testing::ExitedWithCode(1), "map.bmp");
  std::filesystem::remove_all(empty);
}

}  // namespace
