/*
 * Builds a small world in global state, calls EnterArea, and checks what the entry leaves in the
 * spawn quotas, sites, map cells, NPC slots and houses. MakeBuilding lays out a building, StandIn
 * puts the player in it, and Rec collects the spawns, calls and scripts the entry sends out.
 * plat::ScriptRnd supplies the random draws in order, so how many draws are made, and in which
 * order, is part of what is tested. The state outlives a call, so tables whose rows must not
 * affect each other run CleanWorld before each row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/rt.h"
#include "story/items.h"
#include "story/missions.h"
#include "story_fixture.h"

namespace {

class AreaEntry : public ::testing::Test {
 protected:
  void SetUp() override { CleanWorld(); }
  void TearDown() override { LeaveCleanWorld(); }
};

// 7 is a marker: an entry that still reads 7 after EnterArea was not written by it.
void Quotas7() {
  for (int i = 0; i < SpawnQuotaTable::kEntries; ++i) SpawnQuota[i] = 7;
}

}  // namespace

// ---- Street quotas ------------------------------------------------------------------------

TEST_F(AreaEntry, StreetQuotasFollowTheSourcesAndHeadquarters) {
  struct Case {
    const char* name;
    // Runs after CleanWorld and Quotas7, so a row states just what differs from the clean world.
    std::function<void()> setup;
    // The draws in the order EnterArea takes them. In a row without extras the last value is the
    // draw for the extras: below 0.1 it leads to two more draws, for zombie2 and carl; otherwise
    // both keep their 7.
    std::vector<float> draws;
    // zombies, dogs, humans, soldiers, infected, zombie2, carl
    std::array<int, 7> want;
  };
  // The player stands at (10, 10). The zombie rows fit 50 less half the distance: 40 cells give
  // 30, 66 give 17, 68 give 16, 100 give 0, and 0 cells would give 50 but for the cap of 32. The
  // dog draw is made at 17 and not at 16, which moves the draws after it by one.
  const std::vector<Case> cases = {
      {"no source near", [] {}, {0.5f}, {0, 0, 0, 0, 0, 7, 7}},
      {"zombie source at 0 cells, capped at 32", [] { ZombieSourceX[0] = 10, ZombieSourceY[0] = 10; },
       {0.9f, 0.5f}, {32, 3, 0, 0, 0, 7, 7}},
      {"at 40 cells", [] { ZombieSourceX[1] = 50, ZombieSourceY[1] = 10; }, {0.1f, 0.5f}, {30, 0, 0, 0, 0, 7, 7}},
      {"at 100 cells", [] { ZombieSourceX[2] = 110, ZombieSourceY[2] = 10; }, {0.5f}, {0, 0, 0, 0, 0, 7, 7}},
      {"two sources summed and capped",
       [] { ZombieSourceX[0] = 10, ZombieSourceY[0] = 10, ZombieSourceX[3] = 50, ZombieSourceY[3] = 10; },
       {0.5f, 0.5f}, {32, 2, 0, 0, 0, 7, 7}},
      {"z 17 draws the dogs", [] { ZombieSourceX[0] = 76, ZombieSourceY[0] = 10; }, {0.5f, 0.5f},
       {17, 2, 0, 0, 0, 7, 7}},
      // Without a dog draw the 0.05 falls to the extras.
      {"z 16 draws no dogs", [] { ZombieSourceX[0] = 78, ZombieSourceY[0] = 10; }, {0.05f, 0.9f, 0.9f},
       {16, 0, 0, 0, 0, 2, 2}},
      {"infection source at 40 cells", [] { InfectionSourceX[0] = 50, InfectionSourceY[0] = 10; }, {0.5f},
       {10, 0, 0, 0, 8, 7, 7}},
      {"zombies capped at 60",
       [] {
         // Both sources sit on the player. The infection source adds zombies as well as infected,
         // 10 of them in the row at 40 cells, and here enough on top of the other source's 32 to
         // reach the cap of 60.
         ZombieSourceX[0] = ZombieSourceY[0] = 10;
         InfectionSourceX[0] = InfectionSourceY[0] = 10;
       },
       {0.5f, 0.5f}, {60, 2, 0, 0, 24, 7, 7}},
      {"SWAT at 50 cells is in charge and sends nobody",
       [] { SwatHqX = 60, SwatHqY = 10, RebelHqX = 20, RebelHqY = 10; }, {0.5f}, {0, 0, 0, 0, 0, 7, 7}},
      {"SWAT at 51 cells leaves the rebels in charge",
       [] { SwatHqX = 61, SwatHqY = 10, RebelHqX = 20, RebelHqY = 10; }, {0.5f}, {0, 0, 9, 9, 0, 7, 7}},
      {"SWAT at 45 cells", [] { SwatHqX = 55, SwatHqY = 10; }, {0.5f}, {0, 0, 6, 6, 0, 7, 7}},
      {"sewers: no soldiers, humans drawn anew",
       [] { MapStyle = MapStyleSewers, SwatHqX = 20, SwatHqY = 10; }, {0.1f, 0.55f, 0.5f}, {0, 0, 6, 0, 0, 7, 7}},
      {"sewers, the 0.2 draw missed", [] { MapStyle = MapStyleSewers, SwatHqX = 20, SwatHqY = 10; },
       {0.2f, 0.5f}, {0, 0, 9, 0, 0, 7, 7}},
      {"compound: at least 20 zombies", [] { MapStyle = MapStyleCompound; }, {0.5f, 0.5f}, {20, 0, 0, 0, 0, 7, 7}},
      {"the 0.1 extras", [] {}, {0.099f, 0.8f, 0.2f}, {0, 0, 0, 0, 0, 2, 0}},
      {"the extras missed at 0.1", [] {}, {0.1f}, {0, 0, 0, 0, 0, 7, 7}},
      {"third episode", [] { Episode = 2; }, {0.5f, 0.5f, 0.5f}, {30, 0, 0, 0, 25, 7, 7}},
  };
  for (const Case& c : cases) {
    CleanWorld();
    Quotas7();
    c.setup();
    plat::ScriptRnd(c.draws);
    EnterArea(0, plat::kTrue);
    // A value left over means that a draw the row counts on was not made.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u) << c.name;
    const std::array<int, 7> got = {SpawnQuota.Zombies, SpawnQuota.Dogs,    SpawnQuota.Humans, SpawnQuota.Soldiers,
                                    SpawnQuota.Infected, SpawnQuota.Zombie2, SpawnQuota.Carl};
    EXPECT_EQ(got, c.want) << c.name;
    // These three are not in the want list. They began at 7, so a 0 shows that the entry resets
    // them.
    EXPECT_EQ(SpawnQuota.Bodies, 0) << c.name;
    EXPECT_EQ(SpawnQuota.Banshees, 0) << c.name;
    EXPECT_EQ(SpawnQuota.Biters, 0) << c.name;
    EXPECT_EQ(SpawnQuota.Kills, 7) << c.name << ": the stage's kill target stays";
  }
}

TEST_F(AreaEntry, AMissionKeepsItsOwnQuotasAndEveryCallRemovesTheBike) {
  Quotas7();
  MissionRunning = plat::kTrue;
  // A source on the player's own cell would give 32 zombies if the quotas were worked out, so the
  // 7s below prove that they were not.
  ZombieSourceX[0] = ZombieSourceY[0] = 10;
  BikeTileX = BikeTileY = 40;
  const uint64_t before = plat::RndDraws();
  EnterArea(0, plat::kTrue);
  // With the second argument true and a mission running no draw is made at all, so the mission
  // does not shift the random sequence.
  EXPECT_EQ(plat::RndDraws(), before);
  for (int i = 0; i < SpawnQuotaTable::kEntries; ++i) EXPECT_EQ(SpawnQuota[i], 7) << i;
  EXPECT_EQ(BikeTileX, 0);
  EXPECT_EQ(BikeTileY, 0);
}

// ---- The key sector -----------------------------------------------------------------------

TEST_F(AreaEntry, KeySectorBlocksGetOneMoreThanTheirCountByCategory) {
  const std::vector<std::pair<int, int>> categories = {
      {0, KindDog}, {1, KindZombie}, {2, KindInfected}, {3, KindBody}, {4, KindZombie2}, {7, KindCarl}};
  for (auto [category, kind] : categories) {
    CleanWorld();
    CurrentSector = 5;
    MakeBuilding(10, 20, 20, 30, 30);
    CellObject(22, 22, 1) = 9;
    // The hundreds hold the category and the rest the count: 103 is category 1 with a count of 3.
    // One more than the count is spawned, hence the four spawns expected below.
    AreaInhabitants[10] = static_cast<int16_t>(category * 100 + 3);
    NpcActive[40] = plat::kTrue;
    StandIn(10, 25, 25);
    // The first lands in a free cell at a drawn pixel, the second on a taken cell at the corner.
    plat::ScriptRnd({0.5f, 0.5f, 0.25f, 0.75f, 0.1f, 0.1f});
    EnterArea(-1, 0);
    ASSERT_EQ(Rec.spawns.size(), 4u) << category;
    // Cell (24, 24) at 64 pixels a cell, plus a margin of 12 and 32 times the draw: 0.25 adds 8
    // and 0.75 adds 24.
    EXPECT_EQ(Rec.spawns[0], (Spawn{8 + 24 * 64 + 12, 24 + 24 * 64 + 12, kind}));
    // The taken cell is not used. The spawn goes to (20, 20), the building's top left cell, at its
    // middle, 32 pixels in, and is not dropped as it would be in a house.
    EXPECT_EQ(Rec.spawns[1], (Spawn{20 * 64 + 32, 20 * 64 + 32, kind}));
    // The script covers the first two spawns; the places of the others are not fixed, so just
    // their kind is checked.
    for (const Spawn& s : Rec.spawns) EXPECT_EQ(s.kind, kind);
    EXPECT_EQ(NpcActive[40], 0) << "the block is cleared first";
    // SiteCount is the index of the last site, not a number of sites: -1 is none and 0 is one.
    EXPECT_EQ(SiteCount, -1);
  }
}

TEST_F(AreaEntry, KeySectorExitsRewardAndHighIdsGetNoInhabitants) {
  CurrentSector = 5;
  for (int16_t id : {10, 11, 12, 13, 70}) MakeBuilding(id, 20 + (id % 10) * 12, 20, 28 + (id % 10) * 12, 28);
  ExitBuildings[0] = 10, ExitBuildings[1] = 11, ExitBuildings[2] = 12;
  RewardBuilding = 13;
  // 102 is category 1 with a count of 2, so a building that does get inhabitants gets 3.
  for (int16_t id : {10, 11, 12, 13}) AreaInhabitants[id] = 102;
  struct Case {
    int16_t area;
    size_t spawns;
    bool cleared;
  };
  // Exits 0 and 2 (buildings 10 and 12) stay empty, while exit 1 (building 11) is filled like an
  // ordinary block. Clearing goes with filling: where nobody is spawned, slot 3 keeps its NPC.
  for (const Case& c : {Case{10, 0, false}, Case{11, 3, true}, Case{12, 0, false}, Case{13, 0, false},
                        Case{70, 0, false}}) {
    Rec.spawns.clear();
    NpcActive[3] = plat::kTrue;
    const CellRect& r = BuildingRect[AreaId(c.area)];
    StandIn(c.area, r.left + 1, r.top + 1);
    EnterArea(-1, 0);
    EXPECT_EQ(Rec.spawns.size(), c.spawns) << c.area;
    EXPECT_EQ(NpcActive[3] == 0, c.cleared) << c.area;
  }
}

TEST_F(AreaEntry, KeySectorQuotaCallsOnTheStreetClearTheSlots) {
  CurrentSector = 5;
  Quotas7();
  // Every slot is taken first, so the loop after the call shows that the whole table is cleared
  // and not just the slots in use.
  NpcActive.fill(plat::kTrue);
  EnterArea(0, plat::kTrue);
  for (int16_t a : NpcActive) EXPECT_EQ(a, 0);
  EXPECT_TRUE(Rec.spawns.empty());
  EXPECT_EQ(SpawnQuota.Zombies, 7) << "the key-sector step returns before the quotas";
}

// ---- A mission's key point ----------------------------------------------------------------

TEST_F(AreaEntry, APersonWaitsAtTheCentreOfAStageEightBuilding) {
  MakeBuilding(12, 40, 40, 45, 47);
  MissionRunning = plat::kTrue;
  Objective = 12;
  CurrentStage = 3;
  // The stage type picks what waits at the objective: 8 puts a person there, 2 an item, and 5
  // moves the mission on at once.
  StageType[3] = 8;
  StageHeadLook[3] = 2, StageTorsoLook[3] = 9, StageLegsLook[3] = 4, StageAccessory[3] = {5, 6, 7, 8};
  // The middle of 40..45 and 40..47 is 42.5 and 43.5; both halves are dropped.
  const int cx = 42, cy = 43;
  // Objects on both levels, walls and a different floor are put in the cell first, so each check
  // below shows a change the entry made.
  CellObject(cx, cy, 0) = 4, CellObject(cx, cy, 1) = 5;
  WallX(cx, cy, 1) = 2, WallY(cx, cy, 1) = 2;
  Ground(cx, cy, 1) = 0, Ground(cx, cy + 1, 1) = 33;
  StandIn(12, 41, 41);
  EnterArea(0, 0);
  EXPECT_EQ(SiteCount, 0);
  EXPECT_EQ(SiteX[0], cx);
  EXPECT_EQ(SiteY[0], cy);
  EXPECT_EQ(SiteKind[0], 131);
  EXPECT_EQ(SiteState[0], 2);
  EXPECT_EQ(CellObject(cx, cy, 0), -1);
  EXPECT_EQ(CellObject(cx, cy, 1), -1);
  EXPECT_EQ(WallX(cx, cy, 1), -1);
  EXPECT_EQ(WallY(cx, cy, 1), -1);
  EXPECT_EQ(Ground(cx, cy, 1), 33) << "the floor of the cell below";
  // Row 31 of the stage looks is where the looks of the person at site 0 are copied. A house
  // leader uses the same row, so it holds one person at a time.
  EXPECT_EQ(StageHeadLook[31], 2);
  EXPECT_EQ(StageTorsoLook[31], 9);
  EXPECT_EQ(StageLegsLook[31], 4);
  EXPECT_EQ(StageAccessory[31], (std::array<int16_t, 4>{5, 6, 7, 8}));
  // Walking in does not advance a stage of this type; the person is just set out.
  EXPECT_TRUE(Rec.calls.empty());
}

TEST_F(AreaEntry, AnItemToFetchIsABagInTheSewersAndABriefcaseElsewhere) {
  for (int16_t style : {MapStyleSurface, MapStyleSewers, MapStyleCompound}) {
    CleanWorld();
    MapStyle = style;
    MakeBuilding(12, 40, 40, 44, 44);
    MissionRunning = plat::kTrue;
    Objective = 12;
    CurrentStage = 0;
    StageType[0] = 2;
    CellObject(42, 42, 1) = 7;
    StandIn(12, 41, 41);
    EnterArea(0, 0);
    EXPECT_EQ(SiteKind[0], style == MapStyleSewers ? 6 : 3) << style;
    EXPECT_EQ(SiteState[0], 2);
    EXPECT_EQ(CellObject(42, 42, 1), -1);
  }
}

TEST_F(AreaEntry, ReachingAGoalBuildingAdvancesTheStageAndRefillsTheStreet) {
  MakeBuilding(12, 40, 40, 44, 44);
  MissionRunning = plat::kTrue;
  Objective = 12;
  CurrentStage = 3;
  StageType[3] = 5;
  StandIn(12, 41, 41);
  plat::ScriptRnd({0.5f});  // no trap door; loot follows
  EnterArea(0, 0);
  EXPECT_EQ(CurrentStage, 4);
  // Stops the test here if there are fewer than three calls, since the lines below index them.
  ASSERT_GE(Rec.calls.size(), 3u);
  // The recorded stage is 4, the one after the stage just reached. The two respawn calls have to
  // follow the advance, in this order.
  EXPECT_EQ(Rec.calls[0], "AdvanceMissionStage 4 0");
  EXPECT_EQ(Rec.calls[1], "RespawnNpc 0 -1");
  EXPECT_EQ(Rec.calls[2], "RespawnNpc -1 -1");
  EXPECT_EQ(SiteX[0], 0) << "the entry goes on with the building's loot";

  // A stage number off the table is no objective at all.
  CleanWorld();
  MakeBuilding(12, 40, 40, 44, 44);
  MissionRunning = plat::kTrue;
  Objective = 12;
  CurrentStage = 40;
  StandIn(12, 41, 41);
  EnterArea(0, 0);
  EXPECT_EQ(CurrentStage, 40);
  EXPECT_TRUE(Rec.calls.empty());
}

// ---- Houses -------------------------------------------------------------------------------

namespace {

// House 0 in a 5 x 4 building (cells 10..14, 10..13), centre (12, 11); the player at the door.
// A mission runs (with another objective), so no street quota draws come first.
void HouseFixture(Faction f, int16_t control) {
  MissionRunning = plat::kTrue;
  MakeBuilding(20, 10, 10, 14, 13);
  HouseBuilding[0] = 20;
  HouseFaction[0] = f;
  HouseControl[0] = control;
  HouseStrength[0] = 5;
  StandIn(20, 14, 13);
}

// The six furnished cells in the order they are furnished.
const std::vector<std::pair<int, int>> kFurnished = {{11, 11}, {11, 12}, {13, 11}, {13, 12}, {11, 12}, {13, 12}};

// Mostly used with 0.9 and 12, the draws that leave a house unfurnished: two draws for each of six
// cells, and 0.9 misses both.
std::vector<float> Repeat(float v, int n) { return std::vector<float>(static_cast<size_t>(n), v); }

}  // namespace

TEST_F(AreaEntry, AHouseShowsItsLeaderAndIsFurnishedAlongItsWallsInOrder) {
  HouseFixture(FactionCivilians, 0);
  LeaderHeadLook[0] = 3, LeaderTorsoLook[0] = 15, LeaderLegsLook[0] = 1, LeaderAccessory[0] = {17, 5, 33, 0};
  NpcActive.fill(plat::kTrue);
  CellObject(12, 11, 1) = 8;
  std::vector<float> d = Repeat(0.9f, 12);
  // Each cell takes two draws, so cell three starts at index 4. Its first draw, 0.1, puts object
  // 72 there.
  d[4] = 0.1f;  // the third cell, (13, 11)
  plat::ScriptRnd(d);
  EnterArea(0, 0);
  EXPECT_EQ(HeldLeaderHouse, 0);
  EXPECT_EQ(SiteCount, 0);
  EXPECT_EQ(SiteX[0], 12);
  EXPECT_EQ(SiteY[0], 11);
  EXPECT_EQ(SiteKind[0], 131);
  EXPECT_EQ(SiteState[0], 2);
  EXPECT_EQ(CellObject(12, 11, 1), -1);
  EXPECT_EQ(StageHeadLook[31], 3);
  EXPECT_EQ(StageTorsoLook[31], 15);
  EXPECT_EQ(StageAccessory[31], (std::array<int16_t, 4>{17, 5, 33, 0}));
  for (int x = 10; x <= 14; ++x)
    for (int y = 10; y <= 13; ++y)
      EXPECT_EQ(CellObject(x, y, 1), x == 13 && y == 11 ? 72 : -1) << x << "," << y;
  int active = 0;
  // The slots were all active before the call, so a sum of 0 shows that entering the house empties
  // them.
  for (int16_t a : NpcActive) active += a != 0;
  EXPECT_EQ(active, 0);
}

TEST_F(AreaEntry, TheSecondFurnishingDrawIsMadeAtEveryControlAndFittingsOnlyAtControlOne) {
  for (int16_t control : {0, 1, 2, 3, -1}) {
    CleanWorld();
    HouseFixture(FactionCivilians, control);
    // At control 1 the first 0.1 furnishes the cell, the second calls for a fitting, and the 0.2
    // picks it: 32 replaces 72, and the next cell gets 0.9 and stays bare. At other controls no
    // fitting is picked, so the 0.2 is left for cell two, where it is low enough to furnish it.
    std::vector<float> d = {0.1f, 0.1f, 0.2f};
    for (float v : Repeat(0.9f, 12)) d.push_back(v);
    plat::ScriptRnd(d);
    EnterArea(0, 0);
    if (control == 1) {
      EXPECT_EQ(CellObject(11, 11, 1), 32);
      EXPECT_EQ(CellObject(11, 12, 1), -1);
    } else {
      EXPECT_EQ(CellObject(11, 11, 1), 72) << control;
      EXPECT_EQ(CellObject(11, 12, 1), 72) << control << ": the 0.2 falls to the next cell";
    }
  }
  // The three fittings.
  for (auto [r, want] : std::vector<std::pair<float, int>>{{0.0f, 32}, {0.5f, 34}, {0.99f, 36}}) {
    CleanWorld();
    HouseFixture(FactionCivilians, 1);
    plat::ScriptRnd({0.9f, 0.1f, r});
    EnterArea(0, 0);
    EXPECT_EQ(CellObject(11, 11, 1), want) << r;
  }
}

TEST_F(AreaEntry, AHouseMakesFourToNineAttemptsAndTakenCellsYieldNobody) {
  for (auto [r, attempts] : std::vector<std::pair<float, int>>{{0.0f, 4}, {0.999f, 9}}) {
    CleanWorld();
    HouseFixture(FactionCivilians, 0);
    // Fills the whole house. The entry then clears the centre (12, 11) for the leader, so that is
    // the one free cell when the people are placed.
    for (int x = 10; x <= 14; ++x)
      for (int y = 10; y <= 13; ++y) CellObject(x, y, 1) = 5;
    std::vector<float> d = Repeat(0.9f, 12);
    d.push_back(r);
    for (float v : Repeat(0.0f, 2 * attempts)) d.push_back(v);  // all at the taken corner (10, 10)
    plat::ScriptRnd(d);
    const uint64_t before = plat::RndDraws();
    EnterArea(0, 0);
    // Twelve furnishing draws, one for the number of attempts and two for the cell of each
    // attempt: 21 in all for 4 attempts, 31 for 9. A taken cell costs its two draws but no draw
    // for the kind.
    EXPECT_EQ(plat::RndDraws() - before, 12u + 1u + 2u * static_cast<unsigned>(attempts)) << r;
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_TRUE(Rec.spawns.empty());
  }
}

TEST_F(AreaEntry, InhabitantsFollowTheFactionControlAndStandings) {
  struct Case {
    Faction faction;
    int16_t control;
    int16_t swat, rebel;
    // Empty where the kind is settled without a draw.
    std::vector<float> kindDraws;
    int kind;  // -1 nobody
  };
  // At control 0 a rebel or SWAT house draws its own leader below 0.3, else a soldier. At a
  // control other than 0 the standing with the opposite side decides: at 0 or more a soldier with
  // no draw, below 0 a draw between leader and civilian. Civilian houses split the draw into
  // tenths, the rest being civilians; once the control is not 0, a rebel or SWAT band yields
  // nobody if that side's standing is negative, though a leader still comes.
  const std::vector<Case> cases = {
      {FactionRebels, 0, 5, 5, {0.29f}, KindRebelLeader},
      {FactionRebels, 0, 5, 5, {0.3f}, KindSoldier},
      {FactionRebels, 1, 0, 5, {}, KindSoldier},
      {FactionRebels, -2, -1, 5, {0.51f}, KindRebelLeader},
      {FactionRebels, 3, -1, 5, {0.5f}, KindCivilian},
      {FactionCivilians, 0, -5, -5, {0.05f}, KindRebelLeader},
      {FactionCivilians, 0, -5, -5, {0.15f}, KindSwatLeader},
      {FactionCivilians, 0, -5, -5, {0.25f}, KindRebel},
      {FactionCivilians, 0, -5, -5, {0.35f}, KindSwat},
      {FactionCivilians, 0, -5, -5, {0.45f}, KindCivilian},
      {FactionCivilians, 1, 0, 0, {0.25f}, KindRebel},
      {FactionCivilians, 1, 0, 0, {0.35f}, KindSwat},
      {FactionCivilians, 1, 0, -1, {0.25f}, -1},
      {FactionCivilians, 2, -1, 0, {0.35f}, -1},
      {FactionCivilians, 2, -1, -1, {0.15f}, KindSwatLeader},
      {FactionSwat, 0, 5, 5, {0.29f}, KindSwatLeader},
      {FactionSwat, 0, 5, 5, {0.3f}, KindSoldier},
      {FactionSwat, 1, 5, 0, {}, KindSoldier},
      {FactionSwat, 1, 5, -1, {0.51f}, KindSwatLeader},
      {FactionSwat, -3, 5, -1, {0.5f}, KindCivilian},
  };
  for (const Case& c : cases) {
    CleanWorld();
    HouseFixture(c.faction, c.control);
    SwatStanding = c.swat, RebelStanding = c.rebel;
    for (int x = 10; x <= 14; ++x)
      for (int y = 10; y <= 13; ++y) CellObject(x, y, 1) = 5;
    std::vector<float> d = Repeat(0.9f, 12);
    d.push_back(0.0f);                        // four attempts
    // 0.667 of the 4 columns past the left edge is 2.67, cut to 2, so column 12; 0.5 of 3 rows is
    // 1.5, cut to 1, so row 11.
    d.push_back(0.667f), d.push_back(0.5f);  // the free centre (12, 11)
    for (float v : c.kindDraws) d.push_back(v);
    // The other three attempts go to the taken corner, two draws each, so one spawn at most can
    // come of a row.
    for (float v : Repeat(0.0f, 6)) d.push_back(v);
    plat::ScriptRnd(d);
    EnterArea(0, 0);
    // Also checks the number of kind draws: a row with an empty list fails if a draw is skipped or
    // slipped in where its values no longer add up.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u) << c.faction << "/" << c.control;
    if (c.kind < 0) {
      EXPECT_TRUE(Rec.spawns.empty()) << c.faction << "/" << c.control;
    } else {
      ASSERT_EQ(Rec.spawns.size(), 1u) << c.faction << "/" << c.control;
      EXPECT_EQ(Rec.spawns[0], (Spawn{12 * 64 + 32, 11 * 64 + 32, c.kind})) << c.faction << "/" << c.control;
      EXPECT_EQ(Rec.calls.back(), "SpawnNpc 0 0");
    }
  }
}

TEST_F(AreaEntry, AHiddenInfectionOnlyWhenTheClockIsAMultipleOfFive) {
  for (int16_t clock : {5, 6}) {
    CleanWorld();
    HouseFixture(FactionCivilians, 0);
    Clock = clock;
    StoryCalls.spawnNpc = [](int16_t, int16_t, int16_t kind, int16_t, int16_t) -> int16_t {
      NpcActive[10] = plat::kTrue;
      NpcKind[10] = kind;
      NpcInfection[10] = 0;
      return 10;
    };
    for (int x = 10; x <= 14; ++x)
      for (int y = 10; y <= 13; ++y) CellObject(x, y, 1) = 5;
    std::vector<float> d = Repeat(0.9f, 12);
    d.push_back(0.0f);
    d.push_back(0.667f), d.push_back(0.5f), d.push_back(0.9f);  // a civilian at the centre
    for (float v : Repeat(0.0f, 6)) d.push_back(v);
    // The slot draw is scaled by 60, so 10/60 gives slot 10; the infection draw is scaled by 100,
    // so 0.42 gives 42.
    d.push_back(10.0f / 60), d.push_back(0.42f);  // slot 10, infection 42
    plat::ScriptRnd(d);
    EnterArea(0, 0);
    EXPECT_EQ(NpcInfection[10], clock == 5 ? 42 : 0) << clock;
  }
}

TEST_F(AreaEntry, TheC4Threat) {
  struct Case {
    const char* name;
    int bombed, forced;
    int16_t strength;
    // What the DetonateC4 call answers: -1 lets the threat go ahead, 0 means that the charges are
    // not complete and nothing is said.
    int16_t threat;
    bool asked;
    std::string script;  // "" none
    int16_t control;
  };
  const std::string open =
      "say/-3/I've got this building wired with C4 charges.;say/-3/Give me command of it now if you want to live.;";
  const std::string yours = "say/-3/That's right.;say/-2/What can I say? The building's yours.;"
                            "say/-1/Takeover successful!  You will now get funds from Bobx daily.";
  // The threat needs a bombed building before it is even tried. With 2 bombed, 3 houses already
  // held by force still work and a fourth makes it an idle threat. A strength of 10 refuses even
  // after 5 bombings, while 9 can still give in.
  const std::vector<Case> cases = {
      {"nothing bombed: never threatened", 0, 0, 5, -1, false, "", 0},
      {"charges missing on a side", 1, 0, 5, 0, true, "", 0},
      {"one bombed gives in", 1, 0, 9, -1, true,
       open + "say/-2/I've heard about you, they say you've bombed a building already.;" + yours, 1},
      {"2 bombed, 3 forced gives in at strength 9", 2, 3, 9, -1, true,
       open + "say/-2/I've heard about you, they say you've bombed 2 buildings already.;" + yours, 1},
      {"2 bombed, 4 forced refuses", 2, 4, 9, -1, true,
       open + "say/-2/I've heard about you.  You make a lot of idle threats.;say/-3/Maybe I'll make another example then.;",
       0},
      {"strength 10 refuses", 5, 0, 10, -1, true,
       open + "say/-2/We don't negotiate with terrorists.;say/-3/Maybe I'll make another example then.;", 0},
  };
  for (const Case& c : cases) {
    CleanWorld();
    HouseFixture(FactionRebels, 0);
    // The name contains the script's own separators, ; and /, and a quote. They have to be
    // dropped, giving "Bobx", since a ; left in would end the say command early.
    HouseName[0] = "Bo;b/x\"";
    HouseStrength[0] = c.strength;
    // The entries start at index 5, so the count must look through the table and not stop at the
    // first slots.
    for (int i = 0; i < c.bombed; ++i) BombedBuildings[static_cast<size_t>(5 + i)] = static_cast<int16_t>(60 + i);
    for (int i = 0; i < c.forced; ++i) HouseControl[static_cast<size_t>(1 + i)] = 1;
    // If this house were counted, the row with 3 forced would have 4 and be refused.
    HouseControl[10] = 3;  // a Stimulyte house is not held by force
    Rec.c4Answer = c.threat;
    EnterArea(0, 0);
    // The emptiness test comes first because the row with nothing bombed may record no call to
    // index.
    const bool asked = !Rec.calls.empty() && Rec.calls[0] == "DetonateC4 -1 0";
    EXPECT_EQ(asked, c.asked) << c.name;
    if (c.script.empty()) {
      EXPECT_TRUE(Rec.scripts.empty()) << c.name;
    } else {
      ASSERT_EQ(Rec.scripts.size(), 1u) << c.name;
      EXPECT_EQ(Rec.scripts[0], c.script) << c.name;
      EXPECT_EQ(ScriptDelay, 4);
    }
    EXPECT_EQ(HouseControl[0], c.control) << c.name;
  }
}

// The takeover has to set the control to 1 before the people are placed. Were it still 0 at that
// point, the next 0.0 would be used as a kind draw and give a rebel leader instead of a soldier.
TEST_F(AreaEntry, AHouseTakenByTheThreatIsFilledAsAnOwnedHouse) {
  HouseFixture(FactionRebels, 0);
  HouseStrength[0] = 3;
  BombedBuildings[0] = 60;
  Rec.c4Answer = -1;
  for (int x = 10; x <= 14; ++x)
    for (int y = 10; y <= 13; ++y) CellObject(x, y, 1) = 5;
  std::vector<float> d = Repeat(0.9f, 12);
  d.push_back(0.0f);
  d.push_back(0.667f), d.push_back(0.5f);  // no kind draw: SwatStanding 5 gives a soldier
  for (float v : Repeat(0.0f, 6)) d.push_back(v);
  plat::ScriptRnd(d);
  EnterArea(0, 0);
  EXPECT_EQ(HouseControl[0], 1);
  ASSERT_EQ(Rec.spawns.size(), 1u);
  EXPECT_EQ(Rec.spawns[0].kind, KindSoldier);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
}

TEST_F(AreaEntry, AFollowerOnAMissionKeepsTheHousesPeopleAway) {
  HouseFixture(FactionRebels, 0);
  FollowEffectKind = 131;
  NpcActive[2] = plat::kTrue;
  plat::ScriptRnd({0.5f});
  EnterArea(0, 0);
  EXPECT_EQ(HeldLeaderHouse, 0) << "the marker still names the house";
  EXPECT_NE(SiteKind[0], 131);
  // The clearing of the slots is skipped together with the leader and the spawns, so NPCs already
  // active survive the entry.
  EXPECT_EQ(NpcActive[2], plat::kTrue);
  EXPECT_TRUE(Rec.spawns.empty());
}

// ---- Exits and ordinary buildings ---------------------------------------------------------

TEST_F(AreaEntry, ExitsShowTheWayOutByStyleAndMarker) {
  enum Look { None, Trap, Lift, Ladder };
  // Rows: styles 0..4; columns: exits 0..3, then the trap door of an ordinary building.
  const Look table[5][5] = {{Trap, Lift, Trap, Lift, Trap},
                            {Ladder, None, Ladder, None, None},
                            {None, Lift, None, Lift, None},
                            {Ladder, Ladder, Ladder, Ladder, None},
                            {None, None, None, None, None}};
  for (int16_t style = 0; style <= 4; ++style)
    for (int marker = 0; marker <= 4; ++marker) {
      CleanWorld();
      MapStyle = style;
      MissionRunning = plat::kTrue;  // no quota draws before the trap-door draw
      for (int e = 0; e < 4; ++e) {
        MakeBuilding(static_cast<int16_t>(30 + e), 20 + 10 * e, 20, 26 + 10 * e, 26);
        ExitBuildings[e] = static_cast<int16_t>(30 + e);
      }
      MakeBuilding(40, 70, 20, 76, 26);
      const int16_t area = marker < 4 ? static_cast<int16_t>(30 + marker) : 40;
      const CellRect& r = BuildingRect[AreaId(area)];
      const int cx = r.left + 3, cy = 23;
      // Object 9 and floor 2 are there so that the three looks can be told apart: a trap door
      // removes the object and changes the floor, a lift replaces both, and a ladder replaces the
      // object and leaves the floor.
      CellObject(cx, cy, 1) = 9;
      Ground(cx, cy, 1) = 2;
      SiteKind[0] = 131, SiteState[0] = 2;  // what the last house left
      StandIn(area, r.left + 1, r.top + 1);
      // The 0.01 is below the trap-door limit, so an ordinary building of style 0 gets its trap
      // door, and the other styles show that a low draw is not enough there.
      plat::ScriptRnd({0.01f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
      EnterArea(0, 0);
      const Look want = table[style][marker];
      const std::string at = "style " + std::to_string(style) + " marker " + std::to_string(marker);
      if (marker == 4 && style != 0) {
        EXPECT_EQ(HeldLeaderHouse, -1) << at;
        continue;  // an ordinary building with loot
      }
      // This variable holds more than house indexes: 100 to 103 name the exits, 105 a trap door,
      // and -1 nothing.
      EXPECT_EQ(HeldLeaderHouse, marker < 4 ? 100 + marker : 105) << at;
      // Site 0 is counted even when the style shows nothing at the exit; its state of -1 then
      // marks it as empty.
      EXPECT_EQ(SiteCount, 0) << at;
      EXPECT_EQ(SiteX[0], cx) << at;
      EXPECT_EQ(SiteY[0], cy) << at;
      switch (want) {
        case Trap:
          EXPECT_EQ(SiteKind[0], 19) << at;
          EXPECT_EQ(CellObject(cx, cy, 1), -1) << at;
          EXPECT_EQ(Ground(cx, cy, 1), 60) << at;
          break;
        case Lift:
          EXPECT_EQ(SiteKind[0], 20) << at;
          EXPECT_EQ(CellObject(cx, cy, 1), 58) << at;
          EXPECT_EQ(Ground(cx, cy, 1), 61) << at;
          break;
        case Ladder:
          EXPECT_EQ(SiteKind[0], 18) << at;
          EXPECT_EQ(CellObject(cx, cy, 1), 3) << at;
          EXPECT_EQ(Ground(cx, cy, 1), 2) << at;
          break;
        case None:
          EXPECT_EQ(CellObject(cx, cy, 1), 9) << at;
          EXPECT_EQ(SiteState[0], -1) << at << ": no stale leader at the exit";
          break;
      }
      if (want != None) EXPECT_EQ(SiteState[0], 2) << at;
    }
}

TEST_F(AreaEntry, TheTrapDoorDrawOfOrdinaryBuildingsAndTheStreet) {
  struct Case {
    int16_t area;
    float draw;
    int16_t held;
    int16_t siteCount;
  };
  // The limit is 0.04: 0.039 hits and 0.0400001 misses. After a miss the 0.5 gives two loot
  // attempts, which fill sites 1 and 2. Areas 0 and 1 get no trap door even on the lowest draws.
  for (const Case& c : {Case{40, 0.039f, 105, 0}, Case{40, 0.0400001f, -1, 2}, Case{0, 0.01f, -1, -1},
                        Case{1, 0.0f, -1, -1}}) {
    CleanWorld();
    MissionRunning = plat::kTrue;
    MakeBuilding(40, 70, 20, 76, 26);
    if (c.area == 40) StandIn(40, 71, 21);
    else CurrentArea = c.area;
    plat::ScriptRnd({c.draw, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    const uint64_t before = plat::RndDraws();
    EnterArea(0, 0);
    EXPECT_GE(plat::RndDraws() - before, 1u) << "the draw is made on the street too";
    EXPECT_EQ(HeldLeaderHouse, c.held) << c.draw;
    EXPECT_EQ(SiteCount, c.siteCount) << c.area << " " << c.draw;
  }
}

TEST_F(AreaEntry, LootOnlyOutsideTheFivePreviousEntries) {
  struct Case {
    std::array<int16_t, 6> before;
    bool loot;
  };
  // The entry drops the oldest area at index 0, moves the others down and writes the new one at
  // index 5. A 40 at index 0 is therefore forgotten in time for loot, while one at index 1 still
  // counts.
  for (const Case& c : {Case{{40, 1, 1, 1, 1, 1}, true}, Case{{1, 40, 1, 1, 1, 1}, false},
                        Case{{1, 1, 1, 1, 1, 40}, false}}) {
    CleanWorld();
    MissionRunning = plat::kTrue;
    MakeBuilding(40, 50, 50, 57, 56, BuildingWarehouse);
    Inventory[3] = ItemDirtbikeKeys;
    RecentAreas = c.before;
    SiteX[0] = 9;
    StandIn(40, 51, 51);
    // In order: no trap door, one loot attempt, the column and row of its cell, and the draw that
    // gives site kind 2.
    plat::ScriptRnd({0.5f, 0.0f, 0.5f, 0.5f, 0.6f});
    EnterArea(0, 0);
    EXPECT_EQ(RecentAreas[5], 40);
    EXPECT_EQ(RecentAreas[4], c.before[5]);
    EXPECT_EQ(SiteX[0], 0);
    if (c.loot) {
      // Loot starts at site 1, because site 0 is kept for a leader, a goal or a way out.
      EXPECT_EQ(SiteCount, 1);
      EXPECT_EQ(SiteX[1], 53);
      EXPECT_EQ(SiteY[1], 53);
      EXPECT_EQ(SiteKind[1], 2);
      EXPECT_EQ(SiteState[1], 2);
      EXPECT_EQ(BikeTileX, 54) << "the warehouse's middle, 53.5 to the even neighbour";
      EXPECT_EQ(BikeTileY, 53);
    } else {
      EXPECT_EQ(SiteCount, -1);
      // The bike is set out along with the loot, so a recently visited warehouse shows neither,
      // even with the keys.
      EXPECT_EQ(BikeTileX, 0);
    }
  }
}

TEST_F(AreaEntry, OneToThreeLootAttemptsInsideTheBuildingOnly) {
  // The number of attempts is 1 plus three times the draw, cut down: 0.999 gives 1 + 2 = 3.
  for (auto [k, attempts] : std::vector<std::pair<float, int>>{{0.0f, 1}, {0.999f, 3}}) {
    CleanWorld();
    MissionRunning = plat::kTrue;
    MakeBuilding(40, 50, 50, 57, 56);
    CellObject(51, 51, 1) = 5;
    std::vector<float> d = {0.5f, k};
    for (int i = 0; i < attempts; ++i) d.push_back(0.0f), d.push_back(0.0f);  // (51, 51): taken
    plat::ScriptRnd(d);
    StandIn(40, 52, 52);
    EnterArea(0, 0);
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u) << attempts;
    EXPECT_EQ(SiteCount, 0);
  }
  // A one-cell-wide building on the map's edge draws a column left of the map: no site.
  CleanWorld();
  MissionRunning = plat::kTrue;
  MakeBuilding(41, 0, 60, 0, 66);
  StandIn(41, 0, 61);
  // Three attempts, each with the pair 0.9 and 0.5. A column below 0 must be rejected before it is
  // used to index the cell tables.
  plat::ScriptRnd({0.5f, 0.999f, 0.9f, 0.5f, 0.9f, 0.5f, 0.9f, 0.5f});
  EnterArea(0, 0);
  EXPECT_EQ(SiteCount, 0);
}

TEST_F(AreaEntry, TheBikeNeedsTheKeysAndAWarehouse) {
  // Each row lacks one of the two conditions; the loot test above has both and gets the bike.
  for (auto [kind, keys] : std::vector<std::pair<int16_t, bool>>{{BuildingWarehouse, false}, {BuildingStore, true}}) {
    CleanWorld();
    MissionRunning = plat::kTrue;
    MakeBuilding(40, 50, 50, 57, 56, kind);
    if (keys) Inventory[0] = ItemDirtbikeKeys;
    StandIn(40, 51, 51);
    plat::ScriptRnd({0.5f});
    EnterArea(0, 0);
    EXPECT_EQ(BikeTileX, 0);
    EXPECT_EQ(BikeTileY, 0);
  }
}

TEST_F(AreaEntry, AnAreaOffTheTablesGetsNoBuildingHandling) {
  MissionRunning = plat::kTrue;
  CurrentArea = 600;
  Objective = 600;
  // A draw of 0 would open a trap door in an ordinary building of the default style, so the -1
  // below comes from the area number and not from the draw.
  plat::ScriptRnd({0.0f});
  EnterArea(0, 0);
  EXPECT_EQ(HeldLeaderHouse, -1);
  EXPECT_EQ(SiteCount, -1);
  EXPECT_TRUE(Rec.calls.empty());
}
