// Entering stages: the objectives, the target house, the destination draws, the completion and
// its rewards, and the bookkeeping of kills.
#include <gtest/gtest.h>

#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/send.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"
#include "../fixtures/net_capture.h"

namespace {

using plat::kTrue;

class Stages : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SeedRnd(11);
    StageCount = 3;
    StageType.fill(0);
    StageKillsNeeded.fill(0);
    StageHeadLook.fill(0);
    StageScript.fill("");
    PendingScript.clear();
    Inventory.fill(-1);
    SkillsLearned.fill(0);
    SavedSkills.fill(0);
    HouseFaction.fill(0);
    HouseControl.fill(0);
    HouseBuilding.fill(0);
    for (int e = 0; e < 5; ++e) ExitBuildings[e] = 0;
    CellBuilding.Fill(0);
    Objective = 0;
    ObjectiveTarget = 0;
    CurrentHouse = 4;
    MissionRunning = kTrue;
    OpenWorld = kTrue;
    MapStyle = MapStyleSurface;
    Progress = {};
    Cash = 0;
    ExitMission = 0;
    EpisodeEndTimer = 0;
    Hosting = Joined = 0;
    ArcadeMode = 0;
    ScriptRunning = 0;
    ServerSendLog().clear();
  }
  void TearDown() override {
    MissionRunning = 0;
    OpenWorld = 0;
    StageCount = 0;
    Hosting = 0;
    ArcadeMode = 0;
    plat::ScriptRnd({});
  }
  static int Count(int item) {
    int n = 0;
    for (int16_t i : Inventory) n += i == item;
    return n;
  }
};

TEST_F(Stages, EachStageTypeSetsItsObjectiveAndHandsOutItsTools) {
  struct Case {
    int16_t type, kills, objective;
  };
  for (const Case& c : std::vector<Case>{{4, 9999, 2001}, {4, 0, 2001}, {0, 8, 2000}, {1, 3, 2000}, {5, 0, 1000},
                                         {6, 12, 1001}, {7, 0, 1002}, {9, 0, 2002}, {9, 5, 2002},
                                         {10, 0, 2003}, {11, 0, 2004}, {12, 0, 2005}}) {
    HouseFaction[7] = 1;  // a target for the C4 and torture stages
    StageType[1] = c.type;
    StageKillsNeeded[1] = c.kills;
    StageKills = 5;
    AdvanceMissionStage(1, 0);
    EXPECT_EQ(Objective, c.objective) << "type " << c.type << " kills " << c.kills;
    EXPECT_EQ(StageKills, 0);
  }
  // The truck stage gives three pipe bombs every time; the C4 stage both skills in both copies;
  // the torture stage only the tools that are missing.
  Inventory.fill(-1);
  StageType[1] = 10;
  AdvanceMissionStage(1, 0);
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(Count(ItemPipeBomb), 6);
  EXPECT_EQ(SkillsLearned[SkillC4], kTrue);
  EXPECT_EQ(SavedSkills[SkillC4Detonator], kTrue);
  Inventory.fill(-1);
  Inventory[9] = ItemCarBattery;
  StageType[1] = 12;
  AdvanceMissionStage(1, 0);
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(Count(ItemDuctTape), 1);
  EXPECT_EQ(Count(ItemCarBattery), 1);
  EXPECT_EQ(Count(ItemSkiMask), 1);
}

TEST_F(Stages, TheTargetHouseIsTheLastQualifierAndACivilianTargetTurnsFaction) {
  StageType[1] = 12;
  // Draws 0..32: houses 3 and 9 qualify (faction, not owned); 9 comes last.
  HouseFaction[3] = HouseFaction[9] = -1;
  HouseFaction[5] = 1;
  HouseControl[5] = 2;  // owned: no target
  std::vector<float> draws(33, 5.0f / 31);
  draws[4] = 3.0f / 31;
  draws[20] = 9.0f / 31;
  plat::ScriptRnd(draws);
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(ObjectiveTarget, 9);
  // No faction house: the last house in order that is not owned and not the visit's house, turned
  // into a faction house by one draw (below 0.5 SWAT).
  HouseFaction.fill(0);
  HouseControl.fill(1);
  HouseControl[2] = HouseControl[4] = 0;
  draws.assign(33, 0.0f);
  draws.push_back(0.25f);
  plat::ScriptRnd(draws);
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(ObjectiveTarget, 2) << "house 4 is the visit's own";
  EXPECT_EQ(HouseFaction[2], 1);
  EXPECT_EQ(HouseControl[2], 0);
  // Every house owned, none free: the last but the visit's, turned to the rebels.
  HouseControl.fill(1);
  draws.back() = 0.75f;
  plat::ScriptRnd(draws);
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(ObjectiveTarget, 31);
  EXPECT_EQ(HouseFaction[31], -1);
  EXPECT_EQ(HouseControl[31], 0);
}

TEST_F(Stages, ARandomDestinationSkipsTunnelsHousesExitsAndThePreviousOne) {
  // One row of cells right of the centre: x = 128 + d comes from the pair (0, d / 80).
  const int16_t ids[] = {1, 40, 41, 42, 77};
  for (int d = 0; d < 5; ++d) CellBuilding(128 + d, 128) = ids[d];
  HouseBuilding[6] = 40;
  ExitBuildings[2] = 41;
  Objective = 42;
  std::vector<float> draws;
  for (int d = 0; d < 5; ++d) draws.insert(draws.end(), {0.0f, d / 80.0f, 0.5f, 0.5f});
  plat::ScriptRnd(draws);
  StageType[2] = 0;
  StageHeadLook[2] = -2;
  BuildingRect[AreaId(77)] = CellRect{10, 20, 13, 25};
  AdvanceMissionStage(2, 0);
  EXPECT_EQ(Objective, 77);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  // No person at the stage: the marker at the centre cell, halves to even (11.5 -> 12, 22.5 -> 22).
  EXPECT_EQ(DestinationShown, kTrue);
  EXPECT_EQ(DestinationX, 12 * 64 + 32);
  EXPECT_EQ(DestinationY, 22 * 64 + 32);
}

TEST_F(Stages, ADestinationSearchGivesUpAfterAThousandTries) {
  // Only the map's corner of the drawing area holds buildings, far from where draws land.
  CellBuilding(48, 48) = 300;
  CellBuilding(49, 48) = 90;
  Objective = 2000;
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(Objective, 90) << "the first qualifying building by id";
  CellBuilding.Fill(0);
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(Objective, 90) << "else the previous objective";
  Objective = 2001;
  ConsoleLines.fill("");
  AdvanceMissionStage(1, 0);
  EXPECT_EQ(Objective, -1);
  EXPECT_FALSE(ConsoleLines[0].empty());
  // The marker only names buildings.
  DestinationShown = 0;
  ShowDestinationMarker();
  EXPECT_EQ(DestinationShown, 0);
}

TEST_F(Stages, TheStageAfterTheLastCompletesAndPays) {
  StageScript[3] = "say/-2/Well done";
  Progress[0] = 2;
  AdvanceMissionStage(4, 0);
  EXPECT_EQ(StageScript[3], "say/-2/Well done;say/-1/Mission complete!;");
  EXPECT_EQ(ScriptRunning, kTrue);
  EXPECT_EQ(MissionRunning, 0);
  EXPECT_EQ(Cash, 300);
  EXPECT_EQ(Progress[0], 3);
  // From progress 13 on no completion line; an empty script gets the line alone.
  StageScript[3] = "";
  Progress[0] = 13;
  AdvanceMissionStage(4, 0);
  EXPECT_EQ(StageScript[3], "");
  Progress[0] = 0;
  AdvanceMissionStage(4, 0);
  EXPECT_EQ(StageScript[3], "say/-1/Mission complete!;");

  // A faction house the player does not own pays 200 and 5 standing instead, and the story
  // position stays; an owned one pays the story reward.
  struct Case {
    int16_t faction, control, house;
    int32_t cash;
    int16_t progress, swat, rebel;
  };
  for (const Case& c : std::vector<Case>{{1, 0, 4, 200, 5, 10, 5},
                                         {-1, -3, 4, 200, 5, 5, 10},
                                         {1, 2, 4, 600, 6, 5, 5},
                                         {0, 0, 4, 600, 6, 5, 5},
                                         {1, 0, 40, 600, 6, 5, 5}}) {
    HouseFaction[4] = c.faction;
    HouseControl[4] = c.control;
    CurrentHouse = c.house;
    Cash = 0;
    Progress[0] = 5;
    SwatStanding = RebelStanding = 5;
    AdvanceMissionStage(4, 0);
    EXPECT_EQ(Cash, c.cash) << c.faction << " " << c.control << " " << c.house;
    EXPECT_EQ(Progress[0], c.progress);
    EXPECT_EQ(SwatStanding, c.swat);
    EXPECT_EQ(RebelStanding, c.rebel);
  }
  // Money saturates.
  Cash = 2147483600;
  CurrentHouse = -1;
  AdvanceMissionStage(4, 0);
  EXPECT_EQ(Cash, 2147483647);

  // An EXIT mission starts the episode's end at once, without its script.
  ExitMission = 1;
  TruckMode = 666;
  AdvanceMissionStage(4, 0);
  EXPECT_EQ(EpisodeEndTimer, 200);
  EXPECT_EQ(ScriptRunning, 0);
  EXPECT_EQ(TruckMode, 0);
}

TEST_F(Stages, NumbersOutsideTheMissionAndEmptyMissionsDoNothing) {
  for (int16_t n : {-1, 5, 31, 32, 999}) {
    Objective = 1234;
    StageKills = 7;
    AdvanceMissionStage(n, -1);
    EXPECT_EQ(Objective, 1234) << n;
    EXPECT_EQ(StageKills, 7) << n;
  }
  StageCount = 0;
  StageType[0] = 5;
  DestinationShown = kTrue;
  AdvanceMissionStage(0, 0);
  EXPECT_EQ(StageKills, 0);
  EXPECT_EQ(DestinationShown, 0);
  EXPECT_EQ(Objective, 1234) << "a mission without stages sets no objective";
}

TEST_F(Stages, TheHostAnnouncesOnlyItsOwnStages) {
  Hosting = kTrue;
  UserName = "Kim";
  StageType[2] = 9;
  AdvanceMissionStage(2, 0);
  ASSERT_EQ(ServerSendLog().size(), 2u);
  EXPECT_EQ(ServerSendLog()[0].text, "Kim reached key point 2");
  EXPECT_EQ(ServerSendLog()[0].kind, 0);
  EXPECT_EQ(ServerSendLog()[1].text, "k#2");
  EXPECT_EQ(ServerSendLog()[1].kind, 1);
  ServerSendLog().clear();
  AdvanceMissionStage(2, -1);
  EXPECT_TRUE(ServerSendLog().empty()) << "a client's report is not sent again";
  UserName.clear();
}

class Kills : public Stages {
 protected:
  void SetUp() override {
    Stages::SetUp();
    ResetEffectPool();
    NpcActive.fill(0);
    BodyCount = 1;
    StageKills = 0;
    CurrentStage = 1;
    CurrentSector = 0;
    PlayerX = 1000;
    PlayerY = 2000;
  }
  // A dead NPC of a kind in slot s.
  static void Dead(int s, int16_t kind) {
    NpcActive[static_cast<size_t>(s)] = kTrue;
    NpcKind[static_cast<size_t>(s)] = kind;
    NpcX[static_cast<size_t>(s)] = 300;
    NpcY[static_cast<size_t>(s)] = 400;
  }
  static int Live(int16_t kind) {
    int n = 0;
    for (int i = 0; i < kNpcSlots; ++i) n += NpcActive[static_cast<size_t>(i)] != 0 && NpcKind[static_cast<size_t>(i)] == kind;
    return n;
  }
};

TEST_F(Kills, AKillStageAdvancesOnTheKillAfterItsCount) {
  StageType[1] = 0;
  StageKillsNeeded[1] = 3;
  AdvanceMissionStage(1, 0);
  for (int k = 1; k <= 3; ++k) {
    Dead(10, KindZombie);
    OnZombieKilled(10);
    EXPECT_EQ(CurrentStage, 1) << k;
  }
  EXPECT_EQ(NpcActive[10], 0) << "the slot is released";
  Dead(10, KindZombie);
  OnZombieKilled(10);
  EXPECT_EQ(CurrentStage, 2);
  EXPECT_EQ(StageKills, 0);
}

TEST_F(Kills, TheBossComesWhenItIsNotThereAndItsDeathEndsTheStage) {
  StageType[1] = 4;
  StageKillsNeeded[1] = 9999;
  AdvanceMissionStage(1, 0);
  ScriptRunning = kTrue;
  Dead(3, KindZombie);
  OnZombieKilled(3);
  EXPECT_EQ(Live(KindBoss), 0) << "not while a script runs";
  ScriptRunning = 0;
  Dead(3, KindDog);
  OnZombieKilled(3);
  ASSERT_EQ(Live(KindBoss), 1);
  int boss = -1;
  for (int i = 0; i < kNpcSlots; ++i)
    if (NpcActive[static_cast<size_t>(i)] != 0 && NpcKind[static_cast<size_t>(i)] == KindBoss) boss = i;
  EXPECT_EQ(NpcX[static_cast<size_t>(boss)], 1500);
  EXPECT_EQ(NpcY[static_cast<size_t>(boss)], 2500);
  Dead(4, KindZombie);
  OnZombieKilled(4);
  EXPECT_EQ(Live(KindBoss), 1) << "not a second one";
  EXPECT_EQ(CurrentStage, 1);
  OnZombieKilled(static_cast<int16_t>(boss));
  EXPECT_EQ(CurrentStage, 2) << "the boss's death";
  EXPECT_EQ(NpcActive[static_cast<size_t>(boss)], 0);
}

TEST_F(Kills, ArcadeScoresRoundMarkersCapsInhabitantsAndTheDrop) {
  OpenWorld = 0;
  MissionRunning = 0;
  ArcadeMode = kTrue;
  struct Case {
    int16_t kind, powerUp;
    int32_t score;
  };
  for (const Case& c : std::vector<Case>{{KindZombie, 0, 100}, {KindDog, 0, 150}, {KindInfected, 0, 400},
                                         {KindZombie2, 0, 300}, {KindBoss, 0, 5000}, {KindSwat, 0, 250},
                                         {KindZombie, 1, 300}}) {
    Score = 0;
    PowerUpKind = c.powerUp;
    PowerUpTimer = c.powerUp ? 10 : 0;
    Round = 2;
    Dead(5, c.kind);
    OnZombieKilled(5);
    EXPECT_EQ(Score, c.score) << c.kind;
  }
  PowerUpKind = PowerUpTimer = 0;
  const int16_t upper = EffectUpper;
  Round = 13;
  Dead(5, KindZombie);
  OnZombieKilled(5);
  EXPECT_GT(EffectUpper, upper) << "round 13 leaves a pickup marker";
  ArcadeMode = 0;

  // Outside a mission and arcade: no score; the day's and the stage's counts stop at 30000.
  OpenWorld = kTrue;
  Score = 0;
  BodyCount = 30000;
  StageKills = 30000;
  plat::ScriptRnd({0.9f});
  Dead(5, KindZombie);
  OnZombieKilled(5);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(BodyCount, 30000);
  EXPECT_EQ(StageKills, 30000);

  // The key sector's inhabitants: 101 (one zombie) becomes 0; 205 becomes 204.
  CurrentSector = 5;
  CurrentArea = 12;
  AreaInhabitants[12] = 101;
  plat::ScriptRnd({0.9f});
  OnZombieKilled(5);
  EXPECT_EQ(AreaInhabitants[12], 0);
  AreaInhabitants[12] = 205;
  plat::ScriptRnd({0.9f});
  OnZombieKilled(5);
  EXPECT_EQ(AreaInhabitants[12], 204);
  CurrentSector = 0;

  // Loot drops when the draw is below 0.5 and the day's count is a multiple of 20.
  ResetEffectPool();
  BodyCount = 40;
  plat::ScriptRnd({0.4f, 0.5f});
  Dead(6, KindZombie);
  OnZombieKilled(6);
  auto loot = [] {
    int n = 0, at = -1;
    for (int i = 0; i <= EffectUpper; ++i)
      if (EffectLife[static_cast<size_t>(i)] > 0 && EffectKind[static_cast<size_t>(i)] == 32) ++n, at = i;
    return std::pair<int, int>{n, at};
  };
  ASSERT_EQ(loot().first, 1);
  EXPECT_EQ(EffectP9[static_cast<size_t>(loot().second)], 21);
  EXPECT_EQ(EffectX[static_cast<size_t>(loot().second)], 300);
  EXPECT_EQ(BodyCount, 41);
  plat::ScriptRnd({0.4f});
  OnZombieKilled(6);
  EXPECT_EQ(loot().first, 1) << "41 is no multiple of 20";

  // Slots a peer may name outside the table do nothing.
  BodyCount = 5;
  OnZombieKilled(-1);
  OnZombieKilled(64);
  EXPECT_EQ(BodyCount, 5);
}

}  // namespace
