// The world of an account: the three sectors, their exits, the city's houses and factions, and
// the files written.
#include "story/worldbuild.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a program folder of its own, named after the process and the test, so that
// parallel runs do not overwrite each other's saves. The world tables themselves are global and
// carry over from one test to the next.
class WorldBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dm_world_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "saves");
    std::error_code ec;
    // With the error code passed in, a link that cannot be made does not throw, and SetUp goes on.
    fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir_ / "gfx", ec);
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
    // The slot is part of the file names read below: MAP10 to MAP12 are slot 1's sectors 0 to 2,
    // and ADD1 is its additions file.
    AccountSlot = 1;
    ScreenMode = ScreenModeTerminal;
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
  }
  // A file that is absent reads as "<missing>", which keeps it apart from an empty one.
  std::string Read(const std::string& name) { return plat::ReadFile((dir_ / "saves" / name).string()).value_or("<missing>"); }

  // A rectangle alone does not prove that its middle cell belongs to the building, so the cell map
  // is asked. The halves round down: columns 10 to 19 have their centre at 14.
  static bool OwnsCentre(int16_t id) {
    const CellRect& r = BuildingRect[AreaId(id)];
    return CellBuilding(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2) == id;
  }
  static std::pair<int, int> Centre(int16_t id) {
    const CellRect& r = BuildingRect[AreaId(id)];
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
  }
  static int Count(Faction f) { return static_cast<int>(std::count(HouseFaction.begin(), HouseFaction.end(), f)); }

  fs::path dir_;
  std::string old_;
};

// Takes the progress messages of SetUpSector and drops them.
void Quiet(const std::string&) {}

// Building `id` as a 5 by 5 block around (cx, cy).
void Block(int16_t id, int cx, int cy) {
  BuildingRect[AreaId(id)] = CellRect{cx - 2, cy - 2, cx + 2, cy + 2};
  for (int x = cx - 2; x <= cx + 2; ++x)
    for (int y = cy - 2; y <= cy + 2; ++y) CellBuilding(x, y) = id;
}

}  // namespace

TEST_F(WorldBuild, EachSectorHasItsExitsAndTheCityItsHouses) {
  for (uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    // Both seeds are needed: the variable fixes the generator's own reseeding, and SeedRnd fixes
    // the draws made before it.
    setenv("DREDMOOR_SEED", std::to_string(seed).c_str(), 1);
    plat::SeedRnd(seed);
    // SetUpSector updates these totals by reference, and they are carried from sector to sector,
    // so the city has to come first.
    int rebels = 0, swat = 0;
    for (int16_t s = 0; s <= 2; ++s) {
      MapStyle = s;
      GenerateMap(0, 0, 0, -1, 0, -1);
      SetUpSector(s, rebels, swat, Quiet);
      for (int e = 0; e < 4; ++e) {
        const int16_t b = ExitBuildings[e];
        // The city may have all four exits, sector 1 the even ones and sector 2 the odd ones. Odd
        // numbers lie in the east half and numbers from 2 up in the south, so sector 1 keeps its
        // west side and sector 2 its east side.
        const bool allowed = s == 0 || (s == 1 && e % 2 == 0) || (s == 2 && e % 2 == 1);
        if (!allowed) {
          EXPECT_EQ(b, -1) << "sector " << s << " exit " << e;
          continue;
        }
        // A city or sector 1 map may lack a building that fits, so an empty exit is accepted here;
        // sector 2 must have both, as checked below.
        if (b == -1) continue;
        EXPECT_TRUE(OwnsCentre(b)) << s << " " << e;
        if (s == 2) continue;  // the compound may take any building that owns its centre
        auto [cx, cy] = Centre(b);
        EXPECT_TRUE(cx > 50 && cx < 200 && cy > 50 && cy < 200) << cx << "," << cy;
        EXPECT_EQ(cx > 128, e % 2 == 1) << cx;
        EXPECT_EQ(cy > 128, e >= 2) << cy;
      }
      if (s == 2) {
        EXPECT_NE(ExitBuildings[1], -1);
        EXPECT_NE(ExitBuildings[3], -1);
        EXPECT_NE(ExitBuildings[1], ExitBuildings[3]);
      }
      if (s == 0) {
        std::map<int16_t, int> seen;
        for (int16_t b : HouseBuilding) {
          EXPECT_GE(b, 2);
          EXPECT_TRUE(OwnsCentre(b)) << b;
          EXPECT_EQ(std::count(ExitBuildings, ExitBuildings + 4, b), 0) << b;
          // The count reaches 2 if two houses share a building.
          EXPECT_EQ(++seen[b], 1) << b;
        }
        EXPECT_EQ(Count(FactionRebels), 5);
        EXPECT_EQ(Count(FactionSwat), 5);
        EXPECT_EQ(rebels, 5);
        EXPECT_EQ(swat, 5);
      } else {
        EXPECT_EQ(std::count(HouseBuilding.begin(), HouseBuilding.end(), 0), kHouses);
      }
      for (int i = 0; i < 4; ++i) {
        // The infection sources mirror the zombie sources across column 128: a zombie source at 64
        // puts its partner at 192.
        EXPECT_EQ(InfectionSourceX[static_cast<size_t>(i)], 256 - ZombieSourceX[static_cast<size_t>(i)]);
        const float d = Dist(128, 128, ZombieSourceX[static_cast<size_t>(i)], ZombieSourceY[static_cast<size_t>(i)]);
        EXPECT_GE(d, 63.0f);
        EXPECT_LE(d, 125.0f);
      }
    }
  }
  unsetenv("DREDMOOR_SEED");
}

TEST_F(WorldBuild, ASmallMapEndsEverySearchAndSwatWinsNearBoth) {
  CellBuilding.Fill(0);
  for (auto& r : BuildingRect.v) r = CellRect{};
  // Seven buildings near the rebels' headquarters at (64, 128), on row 128 so none is an exit,
  // and one in the middle, 64 cells from both headquarters.
  const int rebelSide[7] = {40, 46, 52, 58, 64, 70, 76};
  // The blocks are 5 cells wide and 6 apart, which leaves a free column between neighbours: 38 to
  // 42, then 44 to 48.
  for (int i = 0; i < 7; ++i) Block(static_cast<int16_t>(2 + i), rebelSide[i], 128);
  Block(9, 128, 128);
  BuildingKind.ResizeTo(9);
  plat::SeedRnd(11);
  plat::ScriptRnd({0.0f, 0.0f});  // angle 0, distance 64: SWAT at (192, 128), rebels at (64, 128)
  int rebels = 0, swat = 0;
  SetUpSector(0, rebels, swat, Quiet);
  EXPECT_EQ(SwatHqX, 192);
  EXPECT_EQ(RebelHqX, 64);
  std::vector<size_t> nearRebels;
  for (size_t h = 0; h < kHouses; ++h) {
    const int16_t b = HouseBuilding[h];
    // Eight buildings exist, so houses 0 to 7 can get one and the rest keep 0.
    if (h >= 8) EXPECT_EQ(b, 0) << "no building left for house " << h;
    if (b == 9) EXPECT_EQ(HouseFaction[h], FactionSwat);
    if (b >= 2 && b <= 8) nearRebels.push_back(h);
    if (HouseFaction[h] == FactionRebels) EXPECT_TRUE(b >= 2 && b <= 8) << h;
  }
  ASSERT_EQ(nearRebels.size(), 7u);
  // The list is in house order, so the first five houses on the rebels' side fill their share of
  // five.
  for (size_t k = 0; k < 7; ++k)
    EXPECT_EQ(HouseFaction[nearRebels[k]] == FactionRebels, k < 5) << "the sixth and seventh stay civilian";
  EXPECT_EQ(Count(FactionRebels), 5);
  // Just building 9 is near the SWAT headquarters. With the sixth and seventh house civilian, the
  // other four SWAT houses are ones without a building.
  EXPECT_EQ(Count(FactionSwat), 5);

  // A compound where no building owns its middle keeps its exits empty, and the scan ends.
  CellBuilding.Fill(0);
  // Both totals start at five, as they would after the city has been set up.
  rebels = swat = 5;
  SetUpSector(2, rebels, swat, Quiet);
  EXPECT_EQ(ExitBuildings[1], -1);
  EXPECT_EQ(ExitBuildings[3], -1);
}

TEST_F(WorldBuild, FilesAreTheSameForTheSameSeedAndTheRebuildWritesOnlyTheCity) {
  // The generator reseeds as the game does; the environment's seed makes that repeatable.
  setenv("DREDMOOR_SEED", "4", 1);
  plat::SeedRnd(4);
  PartyPresent = {-1, 0, 0, 0};
  PartyFirstName[0] = "Ned";
  PartyTorsoLook[0] = 3;
  ASSERT_TRUE(BuildWorld(1));
  EXPECT_EQ(PartyPresent[0], -1) << "the live party keeps its member";
  EXPECT_EQ(PartyFirstName[0], "Ned");
  EXPECT_EQ(PartyTorsoLook[0], 3);
  EXPECT_EQ(ArcadeMode, 0);
  const std::string map0 = Read("MAP10.DMD"), map1 = Read("MAP11.DMD"), map2 = Read("MAP12.DMD"), add = Read("ADD1.DMD");
  // The additions file holds the city's houses (it begins with the same house records as the
  // city's map file), though the tables now hold the compound's.
  const size_t houses = add.size() - (32 + 64) * std::string("-1\r\n").size();
  EXPECT_TRUE(map0.substr(0, houses) == add.substr(0, houses));
  // The compound's records must differ, or the match above would not show which sector's houses
  // were saved.
  EXPECT_FALSE(map2.substr(0, houses) == add.substr(0, houses));

  // The variable still holds 4, so the second build repeats the first from the same start.
  plat::SeedRnd(4);
  ASSERT_TRUE(BuildWorld(1));
  EXPECT_TRUE(Read("MAP10.DMD") == map0);
  EXPECT_TRUE(Read("MAP11.DMD") == map1);
  EXPECT_TRUE(Read("MAP12.DMD") == map2);
  EXPECT_TRUE(Read("ADD1.DMD") == add);

  // Marks the file, so that any write to sector 1 during the rebuild would show.
  plat::WriteFileAtomic((dir_ / "saves/MAP11.DMD").string(), "old");
  for (auto& line : ConsoleLines) line = "\x01";
  // A new seed makes the city differ from map0, which proves that its file was written again.
  setenv("DREDMOOR_SEED", "9", 1);
  plat::SeedRnd(9);
  ASSERT_TRUE(BuildWorld(-1));
  unsetenv("DREDMOOR_SEED");
  EXPECT_EQ(Read("MAP11.DMD"), "old");
  EXPECT_FALSE(Read("MAP10.DMD") == map0);
  EXPECT_EQ(ConsoleLines[0], "\x01") << "silent";
  // The rebuild leaves the city's style set, not that of a later sector.
  EXPECT_EQ(MapStyle, 0);
}
