// SpawnNpc: slot rules, kinds and aliases, health rules and the order of the draws.
#include "fixture.h"
#include "play/party.h"

namespace npc_test {
namespace {

using SpawnTest = NpcTest;

TEST_F(SpawnTest, SlotRulesRefuseOrPickTheSlot) {
  struct Case {
    const char* name;
    int fillLo, fillHi;  // slots active before the spawn
    int16_t hosting, netGame, hint;
    int expected;
  };
  const Case cases[] = {
      {"empty table takes slot 0", 0, -1, 0, 0, 0, 0},
      {"full table refuses even with a hint", 0, 63, 0, 0, 60, -1},
      {"host with 0..31 full refuses", 0, 31, -1, 0, 0, -1},
      {"host below 32 takes the free slot", 0, 30, -1, 0, 0, 31},
      {"hint 60 overwrites slot 59 while a slot is free", 0, 62, 0, 0, 60, 59},
      {"host: hint 60 only when the first free slot is below 32", 0, 31, -1, 0, 60, -1},
      {"networked: first free below 4 refuses", 0, -1, 0, -1, 0, -1},
      {"networked: slot 4 once 0..3 are proxies", 0, 3, 0, -1, 0, 4},
      {"hint 64 names slot 63", 0, -1, 0, 0, 64, 63},
      {"hint above 64 is refused", 0, -1, 0, 0, 65, -1},
      {"hint 0 and below: first free", 0, 9, 0, 0, -5, 10},
  };
  for (const Case& c : cases) {
    ClearGame();
    FillSlots(c.fillLo, c.fillHi);
    Hosting = c.hosting;
    NetGame = c.netGame;
    auto before = NpcKind;
    int got = SpawnNpc(100, 200, KindZombie, c.hint, 0);
    EXPECT_EQ(got, c.expected) << c.name;
    if (got >= 0) {
      EXPECT_EQ(NpcActive[got], -1) << c.name;
      EXPECT_EQ(NpcX[got], 100) << c.name;
      EXPECT_EQ(NpcKind[got], KindZombie) << c.name;
    } else {
      EXPECT_EQ(NpcKind, before) << c.name;
    }
  }
}

TEST_F(SpawnTest, OneLiveBossAtATime) {
  BossKind = 0;
  int first = SpawnNpc(500, 500, KindBoss, 0, 0);
  ASSERT_EQ(first, 0);
  EXPECT_EQ(NpcHealth[0], 2500);
  EXPECT_EQ(SpawnNpc(500, 500, KindBoss, 0, 0), -1);
  NpcHealth[0] = 0;  // dying: no longer blocks
  NpcState[0] = StateDying;
  EXPECT_EQ(SpawnNpc(500, 500, KindBoss, 0, 0), 1);
}

TEST_F(SpawnTest, BossHealthByKindAndEase) {
  const struct {
    int16_t bossKind, mapStyle;
    int health;
  } cases[] = {{0, 0, 2500}, {1, 0, 5000}, {6, 0, 5000}, {2, 0, 3000}, {7, 0, 3000},
               {3, 0, 2013}, {4, 0, 3500}, {4, 1, 2000}, {5, 0, 2000}, {9, 0, 10000}};
  for (const auto& c : cases) {
    ClearGame();
    BossKind = c.bossKind;
    MapStyle = c.mapStyle;
    Hosting = -1;  // the networked 200 is replaced by the boss's own health
    int s = SpawnNpc(500, 500, KindBoss, 0, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(NpcHealth[s], c.health) << "boss kind " << c.bossKind;
  }
  // The first episode of the open world quarters every health, the boss's included.
  ClearGame();
  BossKind = 3;
  Episode = 0;
  OpenWorld = -1;
  EXPECT_EQ(NpcHealth[SpawnNpc(500, 500, KindBoss, 0, 0)], 503);
  ClearGame();
  BossKind = 3;
  Episode = 0;
  OpenWorld = -1;
  ArcadeMode = -1;
  EXPECT_EQ(NpcHealth[SpawnNpc(500, 500, KindBoss, 0, 0)], 2013);
}

TEST_F(SpawnTest, SewerDogAndNetworkedHealth) {
  MapStyle = MapStyleSewers;
  NpcTarget[0] = 7;
  for (int i = 0; i < 200; ++i) {
    NpcActive[0] = 0;
    ASSERT_EQ(SpawnNpc(640, 640, KindDog, 0, 0), 0);
    EXPECT_EQ(NpcKind[0], KindDog);
    EXPECT_EQ(NpcTorsoLook[0], 1);
    EXPECT_EQ(NpcState[0], StateCharge);
    EXPECT_EQ(NpcStateTimer[0], 10);
    EXPECT_EQ(NpcTarget[0], -1);
    EXPECT_GE(NpcHealth[0], 20);
    EXPECT_LE(NpcHealth[0], 70);
  }
  // Networked: every kind 200, dogs (sewer dogs too) 100.
  for (int16_t joined : {0, -1}) {
    ClearGame();
    Hosting = joined == 0 ? -1 : 0;
    Joined = joined;
    const struct {
      int16_t kind;
      int health;
    } cases[] = {{KindZombie, 200}, {KindDog, 100}, {KindBiter, 200}, {KindSwat, 200}};
    for (const auto& c : cases) {
      int s = SpawnNpc(640, 640, c.kind, 0, 0);
      ASSERT_GE(s, 0);
      EXPECT_EQ(NpcHealth[s], c.health) << c.kind;
    }
    MapStyle = MapStyleSewers;
    EXPECT_EQ(NpcHealth[SpawnNpc(640, 640, KindDog, 0, 0)], 100);
  }
}

TEST_F(SpawnTest, AliasesResolveAndNeverStay) {
  for (int i = 0; i < 300; ++i) {
    ClearGame();
    plat::SeedRnd(100 + i);
    int s = SpawnNpc(640, 640, KindRebelLeader, 0, 0);
    EXPECT_EQ(NpcKind[s], KindRebel);
    EXPECT_EQ(NpcWeapon[s], kLeaderItem);
    EXPECT_EQ(NpcAccessory[s][2], 12);
    s = SpawnNpc(640, 640, KindSwatLeader, 0, 0);
    EXPECT_EQ(NpcKind[s], KindSwat);
    EXPECT_EQ(NpcWeapon[s], kLeaderItem);
    s = SpawnNpc(640, 640, KindZombie2, 0, 0);
    EXPECT_TRUE(NpcKind[s] == KindZombie2 || NpcKind[s] == KindInfected2);
    s = SpawnNpc(640, 640, KindCivilian, 0, 0);
    EXPECT_EQ(NpcWeapon[s], -1);
    if (IsFemaleLook(NpcTorsoLook[s])) {
      int16_t a0 = NpcAccessory[s][0];
      EXPECT_TRUE((a0 >= 17 && a0 <= 20) || a0 == 34 || a0 == 36 || (a0 >= 39 && a0 <= 42)) << a0;
    }
  }
}

TEST_F(SpawnTest, SoldierTakesTheSideOfTheRules) {
  OpenWorld = -1;
  PlayerX = PlayerY = 64 * 50;
  SwatHqX = SwatHqY = 52;
  RebelHqX = RebelHqY = 60;
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindSwat);
  RebelHqX = RebelHqY = 48;  // a tie gives a rebel
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindRebel);
  HeldLeaderHouse = 3;
  HouseFaction[3] = FactionSwat;
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindSwat);
  MissionRunning = -1;
  CurrentHouse = 3;  // the other side of a SWAT house
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindRebel);
  HouseFaction[3] = FactionCivilians;  // even odds by the first draw
  plat::ScriptRnd({0.49f});
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindSwat);
  plat::ScriptRnd({0.5f});
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindRebel);
  HouseFaction[3] = FactionSwat;
  // Outside the open world the alias stays stored.
  OpenWorld = 0;
  EXPECT_EQ(NpcKind[SpawnNpc(640, 640, KindSoldier, 0, 0)], KindSoldier);
}

// The draws of a plain zombie, in order: angle, health, think timer, three looks, the split.
TEST_F(SpawnTest, ScriptedDrawsOfAZombie) {
  plat::ScriptRnd({0.25f, 0.5f, 0.5f, 0.9f, 0.5f, 0.1f, 0.29f});
  uint64_t before = plat::RndDraws();
  int s = SpawnNpc(10, 20, KindZombie, 0, 0);
  EXPECT_EQ(plat::RndDraws() - before, 7u);
  EXPECT_EQ(NpcAngle[s], 90);
  EXPECT_EQ(NpcHealth[s], 100);
  EXPECT_EQ(NpcThinkTimer[s], 20);
  EXPECT_EQ(NpcHeadLook[s], 4);  // nearest(4.5) = 4
  EXPECT_EQ(NpcTorsoLook[s], 4);
  EXPECT_EQ(NpcLegsLook[s], 0);
  EXPECT_EQ(NpcKind[s], KindZombie);  // the split is drawn for every kind
  // A kind-7 zombie whose split draws 0.29 becomes a kind-12 infected, dressed as a human.
  plat::ScriptRnd({0.25f, 0.5f, 0.5f, 0.9f, 0.5f, 0.1f, 0.29f});
  s = SpawnNpc(10, 20, KindZombie2, 0, 2);
  EXPECT_EQ(NpcAngle[s], 0);  // entry 2 faces 0 degrees
  EXPECT_EQ(NpcState[s], StateLeapIn);
  EXPECT_EQ(NpcKind[s], KindInfected2);
  EXPECT_EQ(NpcWeapon[s], -1);
  EXPECT_GE(NpcHeadLook[s], 1);
}

// A civilian man with every draw scripted: the dress-up's steps and caps in order.
TEST_F(SpawnTest, ScriptedDressUpOfARebel) {
  plat::ScriptRnd({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f,  // common fields, no split
                   0.5f, 0.9f,                                 // legs 2 -> 3, torso 4 -> 4
                   0.5f, 0.5f,                                 // no torso 12 or 13
                   0.1f, 0.5f, 0.9f,                           // head 3, not 4, the head-1 draw
                   0.4f,                                       // rebel gun floor(1.2) + 1 = 2 -> 3
                   0.5f, 0.5f, 0.5f,                           // no 0, 13 or 9
                   0.9f,                                       // accessory 0: nearest(4.6) -> 4
                   0.1f, 0.9f,                                 // accessory 1 nearest(6.8) -> 6
                   0.5f, 0.5f, 0.1f, 0.5f,                     // no 8 or 9; accessory 3 = 22
                   0.9f,                                       // a man
                   0.5f, 0.1f});                               // no 8/8; the compound draw
  int s = SpawnNpc(10, 20, KindRebel, 0, 0);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(NpcLegsLook[s], 3);
  EXPECT_EQ(NpcTorsoLook[s], 4);
  EXPECT_EQ(NpcHeadLook[s], 3);
  EXPECT_EQ(NpcWeapon[s], 3);
  EXPECT_EQ(NpcAccessory[s][0], 4);
  EXPECT_EQ(NpcAccessory[s][1], 6);
  EXPECT_EQ(NpcAccessory[s][2], 12);
  EXPECT_EQ(NpcAccessory[s][3], 22);
}

TEST_F(SpawnTest, SleepersAndSiegeDefenders) {
  PlayerPoseTimer = 15;
  plat::ScriptRnd({0.5f});
  int s = SpawnNpc(640, 640, KindZombie, 0, 0);
  EXPECT_EQ(NpcState[s], StateDying);
  EXPECT_EQ(NpcStateTimer[s], 46);
  s = SpawnNpc(640, 640, KindDog, 0, 0);
  EXPECT_EQ(NpcState[s], StateIdle);
  PlayerPoseTimer = 0;

  OpenWorld = -1;
  Episode = 1;
  SiegeCount = 1;
  SiegeBuilding = 2;
  HouseStrength[2] = 3000;  // 16 x 3000 saturates instead of wrapping
  s = SpawnNpc(640, 640, KindSwat, 0, 0);
  EXPECT_EQ(NpcHealth[s], 32767);
  HouseStrength[2] = 5;
  PlayerX = 640;
  PlayerY = 0;  // straight north of the NPC: it faces 270 degrees
  s = SpawnNpc(640, 640, KindZombie, 0, 0);
  EXPECT_GE(NpcHealth[s], 75);
  EXPECT_LE(NpcHealth[s], 225);
  EXPECT_EQ(NpcAngle[s], 270);
}

}  // namespace
}  // namespace npc_test
