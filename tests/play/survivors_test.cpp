// The party table's constructors: rolled survivors, their looks and identity, and the spirit
// companions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// These tests set up global world state, call CreateSurvivor or AddSpiritCompanion, and read the
// new member back from the Party arrays, where one index is one member and -1 in PartyPresent
// marks a taken slot. A first argument of -1 makes CreateSurvivor roll against the owned houses,
// while 0 creates without that roll. A second argument of -1 skips the search for a cell and fills
// the slot named by the third. Random numbers come from a fixed seed or a scripted list, which has
// to be in place before the call.
constexpr int16_t kArea = 5;

class Survivors : public ::testing::Test {
 protected:
  // Builds one 5 by 3 block of cells, x 10 to 14 and y 10 to 12 with both ends included. The
  // rectangle and the cell map must agree. An object value of -1 means a free cell, and the fixed
  // seed makes the measured creation rates repeatable.
  void SetUp() override {
    plat::SeedRnd(3);
    CellBuilding.Fill(0);
    CellObject.Fill(-1);
    BuildingRect[AreaId(kArea)] = CellRect{10, 10, 14, 12};
    for (int x = 10; x <= 14; ++x)
      for (int y = 10; y <= 12; ++y) CellBuilding(x, y) = kArea;
    CurrentArea = kArea;
    HouseControl.fill(0);
    HouseStrength.fill(2);
    PartyPresent.fill(0);
    SurvivorRolled.fill(0);
    ScientistMission = 0;
  }
  // Clears first, so that exactly houses 0 to houses - 1 are owned whatever the previous case
  // left.
  void Own(int houses) {
    HouseControl.fill(0);
    for (int h = 0; h < houses; ++h) HouseControl[static_cast<size_t>(h)] = 1;
  }
  int Present() { return static_cast<int>(std::count(PartyPresent.begin(), PartyPresent.end(), -1)); }
};

}  // namespace

// The expected ratings fit a third of the owned houses, cut to tenths and capped at 3: 8 houses
// give 2.6 and 12 give 3.0. With 7 houses and one member present, a whole place is open and
// creation is certain. With two present the remaining 0.3 yields a rate of 0.1, and 8 houses leave
// 0.6 for a rate of 0.3.
TEST_F(Survivors, TheRollFollowsTheOwnedHouses) {
  struct Case {
    int owned, present;
    double rate;
    float rating;
  } cases[] = {
      {7, 2, 0.1, 2.3f}, {7, 1, 1.0, 2.3f}, {7, 3, 0.0, 2.3f}, {8, 2, 0.3, 2.6f},
      {6, 2, 0.0, 2.0f}, {0, 0, 0.1, 0.3f}, {0, 1, 0.0, 0.0f}, {12, 3, 0.0, 3.0f},
  };
  for (const Case& c : cases) {
    int created = 0;
    constexpr int kRuns = 3000;
    for (int i = 0; i < kRuns; ++i) {
      // A successful run fills a slot, so the party is rebuilt before the next one; otherwise
      // later runs would measure a fuller party.
      PartyPresent = {0, 0, 0, 0};
      for (int m = 0; m < c.present; ++m) PartyPresent[static_cast<size_t>(m)] = -1;
      Own(c.owned);
      HouseStrength[0] = 9;
      CreateSurvivor(-1, 0, 0);
      created += Present() - c.present;
      EXPECT_FLOAT_EQ(PartySizeRating, c.rating);
    }
    EXPECT_NEAR(created / double(kRuns), c.rate, 0.025) << c.owned << " owned, " << c.present << " present";
    EXPECT_EQ(HousesOwnedCount, c.owned);
    EXPECT_EQ(PartyWeaponLevel, c.owned > 0 ? 9 : 0);
  }
}

TEST_F(Survivors, WithoutHousesARolledSurvivorIsTimidAndLightlyArmed) {
  int seen = 0;
  // Creation is rare without houses, about one seed in ten, so seeds are tried until 200 survivors
  // have been seen. The upper bound ends the loop if none appear, and the final count then fails.
  for (uint64_t seed = 1; seen < 200 && seed < 100000; ++seed) {
    plat::SeedRnd(seed);
    PartyPresent.fill(0);
    CreateSurvivor(-1, 0, 0);
    if (PartyPresent[0] != -1) continue;
    ++seen;
    EXPECT_EQ(PartyCourage[0], 3);
    EXPECT_TRUE(PartyWeapon[0] == 7 || PartyWeapon[0] == 8 || PartyWeapon[0] == 0) << PartyWeapon[0];
    EXPECT_EQ(PartyAmmo[0], 500);
    EXPECT_EQ(PartyHealth[0], 99);
    EXPECT_GE(PartyReaction[0], 5);
    EXPECT_LE(PartyReaction[0], 35);
    EXPECT_GE(PartyChatInterval[0], 250);
    EXPECT_LE(PartyChatInterval[0], 1250);
  }
  EXPECT_EQ(seen, 200);
}

TEST_F(Survivors, TheRightmostColumnsTopmostFreeCell) {
  // Column 14 is blocked and so is the top of column 13, which leaves (13, 11) as the expected
  // cell. A search by rows from the right would stop at (11, 10) instead, because (12, 10) no
  // longer belongs to the building.
  for (int y = 10; y <= 12; ++y) CellObject(14, y, 1) = 3;
  CellObject(13, 10, 1) = 3;
  CellBuilding(12, 10) = 0;
  PartyPresent = {-1, 0, 0, 0};
  CreateSurvivor(0, 0, 0);
  ASSERT_EQ(PartyPresent[1], -1);
  EXPECT_EQ(PartyX[1], 64 * 13 + 32);
  EXPECT_EQ(PartyY[1], 64 * 11 + 32);
  EXPECT_EQ(SurvivorRolled[kArea], -1);

  // The street and the tunnels are no building to search; nothing is created there.
  for (int16_t area : {0, 1}) {
    CurrentArea = area;
    CellBuilding.Fill(area);
    PartyPresent.fill(0);
    CreateSurvivor(0, 0, 0);
    EXPECT_EQ(Present(), 0) << area;
    EXPECT_EQ(SurvivorRolled[static_cast<size_t>(area)], 0) << area;
  }
  // A given slot is filled without a place; the caller puts the member somewhere.
  CreateSurvivor(0, -1, 3);
  EXPECT_EQ(PartyPresent[3], -1);
  // Cell -1 put through the usual centre formula: 64 * -1 + 32 = -32.
  EXPECT_EQ(PartyX[3], -32);
  EXPECT_EQ(PartyY[3], -32);
}

TEST_F(Survivors, LooksAndIdentityFollowTheDraws) {
  struct Case {
    std::vector<float> draws;
    int16_t legs, torso, head;
    std::array<int16_t, 4> acc;
    const char *job, *town, *name;
  } cases[] = {
      {{0.5f, 0.5f, 0.0f, 0.5f, 0.9f, 0.9f, 0.9f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f, 0.1f, 0.5f,
        0.1f, 0.5f, 0.9f, 0.5f, 0.5f, 0.47f, 0.35f, 0.1f, 0.5f},
       3, 4, 0, {2, 6, 8, 22}, "cop", "Sarasota Springs", "Lowell"},
      {{0.5f, 0.5f, 0.0f, 0.5f, 0.9f, 0.9f, 0.9f, 0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.1f, 0.5f, 0.1f, 0.5f,
        0.1f, 0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.22f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.01f, 0.42f, 0.95f, 0.5f},
       3, 16, 0, {42, 25, 0, 0}, "day care worker", "Stillford", "Grace"},
  };
  // Both scripts share their first 20 draws and part at the 21st, 0.9 against 0.1, where the torso
  // becomes 4 or 16. The order of draws is thus part of what is tested: an added or dropped draw
  // shifts the meaning of those after it.
  for (const Case& c : cases) {
    plat::ScriptRnd(c.draws);
    CreateSurvivor(0, -1, 0);
    // A leftover value would mean that fewer draws were taken than the script expects.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_EQ(PartyReaction[0], 20);
    EXPECT_EQ(PartyChatInterval[0], 750);
    EXPECT_EQ(PartyChatTimer[0], 750);
    EXPECT_EQ(PartyCourage[0], 22);
    EXPECT_EQ(PartyWeapon[0], 7);
    EXPECT_EQ(PartyLegsLook[0], c.legs);
    EXPECT_EQ(PartyTorsoLook[0], c.torso);
    EXPECT_EQ(PartyHeadLook[0], c.head);
    EXPECT_EQ(PartyAccessory[0], c.acc);
    EXPECT_EQ(PartyJob[0], c.job);
    EXPECT_EQ(PartyHomeTown[0], c.town);
    EXPECT_EQ(PartyFirstName[0], c.name);
  }
}

TEST_F(Survivors, WomenHaveTheirJobsAndNames) {
  const std::vector<std::string> maleOnly = {"car salesman", "pizza delivery boy", "waiter"};
  int women = 0;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    plat::SeedRnd(seed);
    // Every tenth seed runs with the scientist mission on, 60 of the 600. The job is then fixed
    // whatever the look, so the name and job pools are not checked.
    ScientistMission = seed % 10 == 0 ? -1 : 0;
    CreateSurvivor(0, -1, 1);
    if (ScientistMission == -1) {
      EXPECT_EQ(PartyJob[1], "scientist");
      continue;
    }
    const std::string name = PartyFirstName[1];
    if (IsFemaleLook(PartyTorsoLook[1])) {
      ++women;
      EXPECT_EQ(std::count(maleOnly.begin(), maleOnly.end(), PartyJob[1]), 0) << PartyJob[1];
      EXPECT_NE(std::find(FemaleNamePool.begin(), FemaleNamePool.end(), name), FemaleNamePool.end()) << name;
      EXPECT_EQ(PartyAccessory[1][2], 0);
    } else {
      EXPECT_TRUE(std::find(MaleNamePool.begin(), MaleNamePool.end(), name) != MaleNamePool.end() ||
                  std::find(SurnamePool.begin(), SurnamePool.end(), name) != SurnamePool.end())
          << name;
    }
  }
  // Guards against the female branch passing merely because it hardly ran.
  EXPECT_GT(women, 150);
}

TEST_F(Survivors, SpiritCompanions) {
  PlayerX = 64 * 12 + 10;
  PlayerY = 64 * 11 + 10;
  PartyPresent = {-1, -1, -1, 0};
  PartyFirstName[3] = "Ned";
  EXPECT_EQ(AddSpiritCompanion(-1), 0);
  EXPECT_EQ(PartyPresent[3], 0) << "slot 3 is never used";
  EXPECT_EQ(PartyFirstName[3], "Ned");

  PartyPresent = {-1, 0, 0, 0};
  // With an object in every cell, the companion can only be placed by clearing one; both object
  // layers of the chosen cell must read -1 afterwards.
  CellObject.Fill(7);
  EXPECT_EQ(AddSpiritCompanion(-1), -1);
  EXPECT_EQ(PartyPresent[1], -1);
  EXPECT_EQ(PartyFirstName[1], "Roger");
  EXPECT_EQ(PartyHomeTown[1], "Hell");
  EXPECT_EQ(PartyJob[1], "Devil");
  EXPECT_EQ(PartyTorsoLook[1], 9);
  EXPECT_EQ(PartyLegsLook[1], 9);
  EXPECT_EQ(PartyAccessory[1], (std::array<int16_t, 4>{21, 37, 35, 0}));
  EXPECT_EQ(PartyWeapon[1], 6);
  EXPECT_EQ(PartyCourage[1], 60);
  EXPECT_EQ(ScreenShake, 10);
  const int x = PartyX[1] / 64, y = PartyY[1] / 64;
  EXPECT_EQ(CellBuilding(x, y), kArea);
  EXPECT_EQ(CellObject(x, y, 0), -1);
  EXPECT_EQ(CellObject(x, y, 1), -1);

  EXPECT_EQ(AddSpiritCompanion(0), -1);
  EXPECT_EQ(PartyFirstName[2], "Angel");
  EXPECT_EQ(PartyTorsoLook[2], 29);
  EXPECT_EQ(PartyWeapon[2], 14);

  // No cell of the player's area around him: his own cell, or none off the map's edge.
  PartyPresent = {-1, 0, 0, 0};
  // No cell carries area 9, so the search finds nothing and the player's own cell (12, 11) is
  // used, its centre at 800, 736.
  CurrentArea = 9;
  EXPECT_EQ(AddSpiritCompanion(0), -1);
  EXPECT_EQ(PartyX[1], 64 * 12 + 32);
  EXPECT_EQ(PartyY[1], 64 * 11 + 32);
  PartyPresent = {-1, 0, 0, 0};
  // A marker value: if the call fails with the player in cell column 0 (20 / 64), the slot's old
  // position must survive.
  PartyX[1] = 5;
  PlayerX = 20;
  EXPECT_EQ(AddSpiritCompanion(0), 0);
  EXPECT_EQ(PartyPresent[1], 0);
  EXPECT_EQ(PartyX[1], 5);
}
