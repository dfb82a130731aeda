/*
 * Exercises GenerateHouseLeader and IsFemaleLook through global city and house tables. Each leader
 * test seeds the random generator, lays out a map, presets the house's old values, makes one call
 * and reads the results back from the same tables. The sweeps over many seeds check ranges and how
 * looks, names and accessories agree, while the table of fixed seeds pins exact results. The
 * set-up is repeated for every seed because a call writes into those tables, and nothing here
 * restores them afterwards.
 */
#include "story/houses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "platform/rt.h"
#include "play/party.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// Both corners are inclusive, so 30 to 40 on each axis marks 11 by 11 cells. A later call
// overwrites an earlier one where they overlap.
void FillArea(int left, int top, int right, int bottom, int16_t id) {
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) CellBuilding(x, y) = id;
}

// Area 5 is the one building a new leader may take: 6 belongs to house 1, 7 lies wholly in the
// outer 25 cells, 8 is an exit building.
void SmallCity() {
  // Clearing first leaves 0 in every cell the four areas don't cover, and drops whatever map an
  // earlier test left.
  CellBuilding.Fill(0);
  FillArea(30, 30, 40, 40, 5);
  FillArea(100, 100, 110, 110, 6);
  FillArea(0, 0, 20, 20, 7);
  FillArea(150, 150, 160, 160, 8);
  for (int16_t& e : ExitBuildings) e = -1;
  ExitBuildings[0] = 8;
  HouseBuilding.fill(0);
  HouseBuilding[1] = 6;
}

bool InPool(const std::string& name, const auto& pool) {
  return std::find(pool.begin(), pool.end(), name) != pool.end();
}

}  // namespace

TEST(Houses, FemaleLooks) {
  std::set<int> female = {15, 16, 17, 25, 26, 27, 28, 29};
  // The range runs past both ends of the set, so negative looks and looks above 29 must also give
  // 0. A match is -1, not 1.
  for (int look = -2; look <= 40; ++look) EXPECT_EQ(IsFemaleLook(static_cast<int16_t>(look)), female.count(look) ? -1 : 0) << look;
}

TEST(Houses, NewLeadersAreCiviliansInAFreeInnerBuilding) {
  std::set<int> names;
  bool sawFemale = false, sawMale = false, sawSlot0Thirty = false;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    plat::SeedRnd(seed);
    SmallCity();
    // Even seeds take house 0; seed 7 gives 3 + 2 * 3 = 9. House 1 never comes up, so its hold on
    // building 6 stands.
    const int16_t house = static_cast<int16_t>(seed % 2 == 0 ? 0 : 3 + (seed % 5) * 3);  // multiples of 3
    const size_t h = static_cast<size_t>(house);
    // These three start at values the new leader must not keep, so a skipped reset shows up below.
    HouseControl[h] = 3;
    HouseFaction[h] = FactionSwat;
    HouseStrength[h] = 40;
    HouseBuilding[h] = 5;  // its own building is free again
    // Four different prices, so that one overwritten or swapped with another fails its check.
    HousePriceHardware[h] = 17, HousePriceElectronics[h] = 23, HousePriceChemicals[h] = 31, HousePriceFood[h] = 47;
    HouseReserveA[h] = 9, HouseReserveB[h] = 8;
    LeaderAccessory[h] = {1, 44, 9, 22};  // slot 1 above 6 is capped if not rolled again

    GenerateHouseLeader(house);

    SCOPED_TRACE(seed);
    EXPECT_EQ(HouseControl[h], 0);
    EXPECT_EQ(HouseFaction[h], FactionCivilians);
    // House 12 gets 12 % 10 + 2 = 4, whatever strength the last leader had.
    EXPECT_EQ(HouseStrength[h], house % 10 + 2);
    EXPECT_EQ(HouseBuilding[h], 5);
    EXPECT_EQ(HousePriceHardware[h], 17);
    EXPECT_EQ(HousePriceElectronics[h], 23);
    EXPECT_EQ(HousePriceChemicals[h], 31);
    EXPECT_EQ(HousePriceFood[h], 47);
    EXPECT_EQ(HouseReserveA[h], 9);
    EXPECT_EQ(HouseReserveB[h], 8);
    const auto& acc = LeaderAccessory[h];
    EXPECT_TRUE(LeaderHeadLook[h] == 0 || LeaderHeadLook[h] == 3 || LeaderHeadLook[h] == 4);
    EXPECT_LE(acc[1], 29);
    if (IsFemaleLook(LeaderTorsoLook[h])) {
      sawFemale = true;
      EXPECT_GE(LeaderTorsoLook[h], 15);
      EXPECT_LE(LeaderTorsoLook[h], 17);
      EXPECT_TRUE((acc[0] >= 17 && acc[0] <= 20) || acc[0] == 30 || acc[0] == 34 || acc[0] == 36) << acc[0];
      sawSlot0Thirty |= acc[0] == 30;
      EXPECT_TRUE(acc[1] == 0 || acc[1] == 5 || acc[1] == 6 || acc[1] == 25 || acc[1] == 29) << acc[1];
      EXPECT_EQ(acc[3], 0);
      EXPECT_NE(LeaderLegsLook[h], 8);
      EXPECT_TRUE(InPool(HouseName[h], FemaleNamePool)) << HouseName[h];
      // Only multiples of 3 are tried here, hence 33 in slot 2 unless slot 0 holds 34 or 36, which
      // empties it.
      EXPECT_EQ(acc[2], (acc[0] == 34 || acc[0] == 36) ? 0 : 33);
    } else {
      sawMale = true;
      EXPECT_TRUE(InPool(HouseName[h], MaleNamePool) || InPool(HouseName[h], SurnamePool)) << HouseName[h];
      EXPECT_GE(acc[0], 1);
      EXPECT_LE(acc[0], 4);
      EXPECT_LE(acc[1], 6);
      EXPECT_TRUE(acc[1] == 5 || acc[1] == 6) << acc[1];  // 44 capped to 6, or a roll of 5..7 capped
      EXPECT_EQ(acc[2], 33);
      EXPECT_TRUE(acc[3] == 22 || (acc[3] >= 21 && acc[3] <= 24));
      const int16_t legs = LeaderLegsLook[h];
      EXPECT_TRUE(legs == 0 || legs == 1 || legs == 3 || legs == 6 || legs == 8) << legs;
    }
    // Names are reduced to numbers to count the different ones. Two names sharing a number can
    // only lower the count, so it can't pass the check wrongly.
    names.insert(static_cast<int>(std::hash<std::string>{}(HouseName[h]) % 1000003));
  }
  // Without these flags, a branch that no seed reached would pass unchecked.
  EXPECT_TRUE(sawFemale && sawMale && sawSlot0Thirty);
  EXPECT_GT(names.size(), 30u);
}

TEST(Houses, SlotTwoOfHousesNotDivisibleByThreeCarriesOver) {
  int carried = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    plat::SeedRnd(seed);
    SmallCity();
    // Building 6 passes to house 4, so house 1 can be the one generated while 5 stays the only
    // free building.
    HouseBuilding[1] = 0;
    HouseBuilding[4] = 6;
    // Set again for each seed, so a 12 found afterwards can't be left from the previous pass.
    LeaderAccessory[1] = {2, 5, 12, 23};
    GenerateHouseLeader(1);
    const auto& acc = LeaderAccessory[1];
    EXPECT_NE(acc[2], 33) << seed;
    if (acc[2] == 12) ++carried;
    EXPECT_EQ(HouseBuilding[1], 5);
  }
  EXPECT_GT(carried, 0);
}

TEST(Houses, AMapWithoutAFreeBuildingDoesNotHang) {
  plat::SeedRnd(7);
  SmallCity();
  // With 5 taken too, no building qualifies, and house 4 must keep the 0 that SmallCity gave it.
  HouseBuilding[2] = 5;
  GenerateHouseLeader(4);
  EXPECT_EQ(HouseBuilding[4], 0);
  EXPECT_EQ(HouseControl[4], 0);
}

// Fixed seeds against the leaders they must give: any slip in the order or number of draws
// changes a look, the name, the building or the count of draws.
TEST(Houses, SeededLeadersAreExact) {
  struct Leader {
    uint64_t seed;
    int16_t house, legs, torso, head;
    std::array<int16_t, 4> acc;
    const char* name;
    int16_t building;
    uint64_t draws;
  };
  const Leader table[] = {
      {1, 1, 3, 4, 3, {2, 6, 12, 23}, "Dave", 83, 21},      // slots 2 and 3 carried over
      {2, 2, 3, 15, 0, {19, 0, 0, 0}, "Fiona", 21, 22},     // female body
      {3, 3, 3, 4, 0, {2, 6, 33, 23}, "Irwin", 79, 19},     // surname; house 3 gets 33
      {4, 4, 8, 8, 0, {1, 6, 12, 23}, "Owens", 93, 18},
      {7, 7, 3, 1, 0, {4, 6, 9, 23}, "Frank", 74, 20},
      {14, 14, 0, 4, 0, {2, 5, 8, 23}, "Eddie", 77, 23},
      {27, 27, 3, 12, 3, {3, 6, 33, 21}, "Dawson", 23, 19},
      {32, 0, 6, 6, 3, {3, 5, 33, 22}, "Reyes", 51, 20},
      {69, 5, 0, 15, 4, {18, 6, 0, 0}, "Dana", 74, 23},     // legs 8 undone by the female body
      {129, 1, 0, 15, 0, {30, 0, 0, 0}, "Dana", 111, 23},   // 30 goes into slot 0
      {169, 9, 3, 16, 3, {30, 0, 33, 0}, "Molly", 49, 27},
      {58, 26, 3, 17, 0, {36, 0, 0, 0}, "Julia", 97, 26},
  };
  for (const Leader& l : table) {
    SCOPED_TRACE(l.seed);
    // One building per 20-cell block, numbered unevenly in x and y; building 3 is an exit and
    // every other house sits in a building of its own.
    CellBuilding.Fill(0);
    // Cell (45, 145) gets 2 + 2 + 10 * 7 = 74. Cells outside 25 to 224 stay 0.
    for (int x = 25; x < 225; ++x)
      for (int y = 25; y < 225; ++y) CellBuilding(x, y) = static_cast<int16_t>(2 + x / 20 + 10 * (y / 20));
    for (int16_t& e : ExitBuildings) e = -1;
    ExitBuildings[0] = 3;
    // Houses hold even numbers from 10 up: house 7 starts in 24, and its row expects it to move to
    // 74.
    for (size_t h = 0; h < kHouses; ++h) HouseBuilding[h] = static_cast<int16_t>(10 + 2 * h);
    const size_t h = static_cast<size_t>(l.house);
    LeaderAccessory[h] = {1, 44, 12, 23};
    // Seeded right before the call, so the draw count compared below belongs to this leader alone.
    plat::SeedRnd(l.seed);
    GenerateHouseLeader(l.house);
    EXPECT_EQ(LeaderLegsLook[h], l.legs);
    EXPECT_EQ(LeaderTorsoLook[h], l.torso);
    EXPECT_EQ(LeaderHeadLook[h], l.head);
    EXPECT_EQ(LeaderAccessory[h], l.acc);
    EXPECT_EQ(HouseName[h], l.name);
    EXPECT_EQ(HouseBuilding[h], l.building);
    EXPECT_EQ(plat::RndDraws(), l.draws);
  }
}
