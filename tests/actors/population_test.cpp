// The street population passes and the host's top-up.
#include <cmath>

#include "fixture.h"

namespace npc_test {
namespace {

using PopulationTest = NpcTest;

int CountActive(int16_t kind = -1) {
  int n = 0;
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] != 0 && (kind < 0 || NpcKind[s] == kind)) ++n;
  }
  return n;
}

TEST_F(PopulationTest, ScanStopsAtTheQuotaAndDropsTheFar) {
  SpawnQuota.Zombies = 3;
  for (int s = 0; s < 3; ++s) PutNpc(s, KindZombie, 4100, 4000);
  PutNpc(10, KindZombie, 4700, 4000);  // far, but beyond the quota's reach
  RespawnNpc(0, 0);
  EXPECT_EQ(NpcActive[10], -1);
  EXPECT_EQ(CountActive(), 4);
  // A pass that reaches them removes every far NPC, bodies and leaders too, never the boss.
  SpawnQuota.Zombies = 0;
  SpawnQuota.Humans = 20;
  PutNpc(3, KindZombie, 4600, 4000, StateDying, -5);
  PutNpc(4, KindRebel, 4000, 4600);
  NpcWeapon[4] = kLeaderItem;
  PutNpc(5, KindBoss, 4000, 9000);
  PutNpc(6, KindZombie, 4599, 4000);
  NpcActive[10] = 0;
  SpawnQuota.Humans = 0;
  SpawnQuota.Zombies = 50;
  OpenMap();
  for (int x = 1; x < 255; ++x) CellObject(x, 70, 0) = 10;  // no spawn point anywhere useful
  for (int s = 7; s < kNpcSlots; ++s) FillSlots(s, s);     // no free slot to spawn into
  for (int s = 7; s < kNpcSlots; ++s) NpcX[s] = NpcY[s] = 4000;
  RespawnNpc(0, 0);
  EXPECT_EQ(NpcActive[3], 0);
  EXPECT_EQ(NpcActive[4], 0);
  EXPECT_EQ(NpcActive[5], -1);
  EXPECT_EQ(NpcActive[6], -1);
}

// Zombie-side spawns of one street pass on an empty open map.
int StreetSpawns() {
  for (int s = 0; s < kNpcSlots; ++s) NpcActive[s] = 0;
  RespawnNpc(0, 0);
  return CountActive();
}

TEST_F(PopulationTest, QuotaRulesOfTheStreetPass) {
  SpawnQuota.Zombies = 20;
  EXPECT_EQ(StreetSpawns(), 20);
  OpenWorld = -1;
  Clock = 2500;  // day: half
  EXPECT_EQ(StreetSpawns(), 10);
  Clock = 1000;
  EXPECT_EQ(StreetSpawns(), 20);
  // Day 1 without a mission: a third, and no kind 6 or 8.
  Day = 1;
  SpawnQuota.Zombies = 21;
  SpawnQuota.Infected = 5;
  SpawnQuota.Carl = 5;
  EXPECT_EQ(StreetSpawns(), 7);
  EXPECT_EQ(CountActive(KindInfected) + CountActive(KindCarl), 0);
  Day = 5;
  EXPECT_EQ(StreetSpawns(), 21);
  EXPECT_EQ(CountActive(KindInfected), 5);
  EXPECT_EQ(CountActive(KindCarl), 5);
  // The third episode raises the total by up to 30, never beyond 60; a quiet script stops it.
  ClearGame();
  Episode = 2;
  SpawnQuota.Zombies = 40;
  plat::ScriptRnd({0.5f, 0.99f});  // the world counter, then the raise
  EXPECT_EQ(StreetSpawns(), 60);
  EXPECT_EQ(WorldCounter, 225);
  plat::ScriptRnd({0.5f, 0.0f});
  EXPECT_EQ(StreetSpawns(), 40);
  MissionRunning = -1;
  QuietMode = -1;
  plat::ScriptRnd({0.5f, 0.99f});
  EXPECT_EQ(StreetSpawns(), 40);
  EXPECT_EQ(WorldCounter, 550);  // (225 + 50) * 2 in a mission
  // A banshee pair: one banshee and its anchor at one point.
  ClearGame();
  SpawnQuota.Zombies = 1;
  SpawnQuota.Banshees = 1;
  StreetSpawns();
  ASSERT_EQ(CountActive(KindBanshee), 1);
  ASSERT_EQ(CountActive(KindBansheeAnchor), 1);
  EXPECT_EQ(NpcX[0], NpcX[1]);
  EXPECT_EQ(NpcY[0], NpcY[1]);
}

TEST_F(PopulationTest, WavesWallsClientsAndTheHumanPass) {
  SpawnQuota.Zombies = 10;
  PlayerAngle = 90;
  GpsTimer = 5;
  uint64_t draws = plat::RndDraws();
  RespawnNpc(0, -1);
  EXPECT_EQ(CountActive(), 0);
  EXPECT_EQ(plat::RndDraws(), draws);
  GpsTimer = 0;
  RespawnNpc(0, -1);  // half the quota, in a cone ahead (south), 140..340 px out
  EXPECT_EQ(CountActive(), 5);
  for (int s = 0; s < 5; ++s) {
    double dx = NpcX[s] - PlayerX, dy = NpcY[s] - PlayerY;
    double d = std::sqrt(dx * dx + dy * dy);
    double a = std::atan2(dy, dx) * 180 / 3.14159;
    EXPECT_GE(d, 100) << s;
    EXPECT_LE(d, 345) << s;
    EXPECT_NEAR(a, 90, 46) << s;
  }
  // Walls right around the player: every candidate stops short of the minimum.
  ClearGame();
  int cx = PlayerX / 64, cy = PlayerY / 64;
  WallX(cx, cy, 0) = WallX(cx - 1, cy, 0) = WallY(cx, cy, 0) = WallY(cx, cy - 1, 0) = 5;
  SpawnQuota.Zombies = 10;
  RespawnNpc(0, 0);
  EXPECT_EQ(CountActive(), 0);
  OpenMap();
  // A network client changes nothing.
  ClearGame();
  Joined = -1;
  SpawnQuota.Zombies = 10;
  PutNpc(3, KindZombie, 9000, 9000);
  draws = plat::RndDraws();
  RespawnNpc(0, 0);
  EXPECT_EQ(CountActive(), 1);
  EXPECT_EQ(plat::RndDraws(), draws);
  // The human pass: soldiers first (the faction alias), then rebels and civilians.
  ClearGame();
  OpenWorld = -1;
  SwatHqX = SwatHqY = 60;
  RebelHqX = RebelHqY = 200;
  SpawnQuota.Humans = 6;
  SpawnQuota.Soldiers = 2;
  RespawnNpc(-1, 0);
  EXPECT_EQ(CountActive(), 6);
  EXPECT_EQ(CountActive(KindSwat), 2);
  EXPECT_EQ(CountActive(KindCivilian) + CountActive(KindRebel), 4);
  // A ghost player always draws at least two humans.
  ClearGame();
  PlayerIsGhost = -1;
  RespawnNpc(-1, 0);
  EXPECT_EQ(CountActive(), 2);
}

TEST_F(PopulationTest, HostSpawnsFarOutAndTopsUpInKindOrder) {
  Hosting = -1;
  SpawnQuota.Zombies = 5;
  RespawnNpc(0, 0);
  EXPECT_EQ(CountActive(), 5);
  for (int s = 0; s < 5; ++s) {
    double d = std::hypot(NpcX[s] - PlayerX, NpcY[s] - PlayerY);
    EXPECT_NEAR(d, 520, 20);  // 26 steps of about 20 px
  }
  // SpawnQuotaNpc: the last kind of the order with room left wins.
  const struct {
    int16_t soldiers, infected, humans, dogs, zombie2, carl;
    float rebelDraw;
    int16_t kind;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0.9f, KindZombie}, {1, 0, 0, 0, 0, 0, 0.9f, KindSwat},
      {1, 1, 0, 0, 0, 0, 0.9f, KindInfected}, {1, 1, 1, 0, 0, 0, 0.9f, KindCivilian},
      {1, 1, 1, 0, 0, 0, 0.1f, KindRebel},   {0, 0, 1, 1, 0, 0, 0.1f, KindDog},
      {0, 0, 0, 1, 1, 0, 0.1f, KindZombie2}, {1, 1, 1, 1, 1, 1, 0.1f, KindCarl},
  };
  for (const auto& c : cases) {
    ClearGame();
    Hosting = -1;
    SpawnQuota.Soldiers = c.soldiers;
    SpawnQuota.Infected = c.infected;
    SpawnQuota.Humans = c.humans;
    SpawnQuota.Dogs = c.dogs;
    SpawnQuota.Zombie2 = c.zombie2;
    SpawnQuota.Carl = c.carl;
    SpawnQuota.Zombies = 0;
    plat::ScriptRnd({0.5f, 0.5f, c.rebelDraw});
    SpawnQuotaNpc();
    ASSERT_EQ(CountActive(), 1);
    EXPECT_EQ(NpcKind[0], c.kind == KindZombie2 && NpcKind[0] == KindInfected2 ? KindInfected2 : c.kind);
    EXPECT_EQ(NpcX[0], 64 * 64);
    EXPECT_EQ(NpcY[0], 64 * 64);
  }
  // Live NPCs of slots 4..30 use up their quota; a player within 300 px stops the call.
  ClearGame();
  Hosting = -1;
  SpawnQuota.Dogs = 1;
  PutNpc(4, KindDog, 100, 100);
  plat::ScriptRnd({0.5f, 0.5f, 0.9f});
  SpawnQuotaNpc();
  EXPECT_EQ(NpcKind[0], KindZombie);
  ClearGame();
  Hosting = -1;
  PartyX[1] = PartyY[1] = 64 * 64 + 200;
  plat::ScriptRnd({0.5f, 0.5f});
  SpawnQuotaNpc();
  EXPECT_EQ(CountActive(), 0);
}

TEST_F(PopulationTest, FarAndReferencePlayers) {
  PutNpc(5, KindZombie, 4600, 4000);
  EXPECT_EQ(IsFarFromPlayers(5), -1);
  NpcX[5] = 4599;
  EXPECT_EQ(IsFarFromPlayers(5), 0);
  NpcX[5] = 9000;
  Hosting = -1;
  ClientPlayerId = {0, 55, 0};
  PartyX[2] = 9100;
  PartyY[2] = 4000;
  EXPECT_EQ(IsFarFromPlayers(5), 0);
  ClientPlayerId = {55, 0, 0};
  EXPECT_EQ(IsFarFromPlayers(5), -1);
  NpcKind[5] = KindBoss;
  EXPECT_EQ(IsFarFromPlayers(5), 0);
  EXPECT_EQ(IsFarFromPlayers(64), 0);
  ClientPlayerId = {7, 0, 9};
  plat::ScriptRnd({0.0f, 0.4f, 0.99f});
  EXPECT_EQ(PickReferencePlayer(), 0);
  EXPECT_EQ(PickReferencePlayer(), 1);
  EXPECT_EQ(PickReferencePlayer(), 3);
}

}  // namespace
}  // namespace npc_test
