// Dying, the drops, rising, the thrown and lifted bodies, and infection.
#include <algorithm>
#include <vector>

#include "fixture.h"

namespace npc_test {
namespace {

using DeathTest = NpcTest;

// What a dead officer with an SMG left in one death: 0 nothing, 20 or 21 a resource, 4 the SMG.
int DropOf(uint64_t seed) {
  ClearGame();
  plat::SeedRnd(seed);
  PutNpc(5, KindSwat, 2000, 2000, StateDying, -10);
  NpcThinkTimer[5] = 500;
  NpcWeapon[5] = 4;
  UpdateNpcs();
  EXPECT_EQ(NpcWeapon[5], -1);
  for (int i = 0; i <= EffectUpper; ++i) {
    if (EffectLife[i] > 0 && EffectKind[i] == EffectItemDrop) return EffectP9[i];
  }
  return 0;
}

TEST_F(DeathTest, DropShares) {
  int counts[3] = {0, 0, 0};  // hardware, electronics, the SMG
  int nothing = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    int drop = DropOf(1000 + i);
    if (drop == 20) ++counts[0];
    else if (drop == 21) ++counts[1];
    else if (drop == 4) ++counts[2];
    else ++nothing;
  }
  EXPECT_NEAR(counts[0] / double(n), 0.25, 0.03);
  EXPECT_NEAR(counts[1] / double(n), 0.125, 0.03);
  EXPECT_NEAR(counts[2] / double(n), 0.25, 0.03);
  EXPECT_NEAR(nothing / double(n), 0.375, 0.03);
}

TEST_F(DeathTest, LeaderLeavesALootBagAndCallsTheSwat) {
  for (int i = 0; i < 50; ++i) {
    ClearGame();
    plat::SeedRnd(77 + i);
    AmbientTimer = 40;
    PutNpc(5, KindRebel, 2000, 2000, StateDying, -10);
    NpcThinkTimer[5] = 500;
    NpcWeapon[5] = kLeaderItem;
    UpdateNpcs();
    EXPECT_EQ(CountEffects(EffectLootBag), 1);
    EXPECT_LE(AmbientTimer, 0);  // the ambient events ran
  }
  // With glass around the player every NPC that climbs out is an officer.
  ClearGame();
  OpenMap();
  for (int x = 60; x <= 66; ++x) {
    for (int y = 60; y <= 66; ++y) WallY(x, y, 0) = 16;
  }
  PlayerX = PlayerY = 63 * 64;
  SpawnQuota.Dogs = SpawnQuota.Infected = 5;
  RunAmbientEvents(-1);
  int climbed = 0;
  for (int s = 0; s < kNpcSlots; ++s) {
    if (NpcActive[s] == 0) continue;
    ++climbed;
    EXPECT_EQ(NpcKind[s], KindSwat);
    EXPECT_EQ(NpcState[s], StateLeapIn);
  }
  EXPECT_GT(climbed, 0);
}

TEST_F(DeathTest, RisingWindow) {
  std::vector<int> rises;
  for (int i = 0; i < 300; ++i) {
    ClearGame();
    plat::SeedRnd(500 + i);
    PutNpc(5, KindZombie, 2000, 2000, StateDying, -20);
    NpcThinkTimer[5] = 10000;
    for (int f = 0; f < 260 && NpcActive[5] != 0; ++f) {
      int16_t before = NpcStateTimer[5];
      UpdateNpcs();
      if (NpcState[5] == StateSpew) {
        rises.push_back(before + 1);
        break;
      }
    }
  }
  ASSERT_FALSE(rises.empty());
  for (int t : rises) {
    EXPECT_EQ(t % 2, 0);
    EXPECT_GE(t, 102);
    EXPECT_LE(t, 198);
  }
  // 49 even frames with a 5 % chance each: 1 - 0.95^49, about 92 %, get up at some point.
  EXPECT_NEAR(rises.size() / 300.0, 0.92, 0.05);
  // Killed at -40, or headless: never.
  for (int16_t mode : {0, 3}) {
    for (int i = 0; i < 50; ++i) {
      ClearGame();
      plat::SeedRnd(900 + i);
      PutNpc(5, KindZombie, 2000, 2000, StateDying, mode == 0 ? -40 : -20);
      NpcMode[5] = mode;
      NpcThinkTimer[5] = 10000;
      for (int f = 0; f < 260 && NpcActive[5] != 0; ++f) {
        UpdateNpcs();
        ASSERT_NE(NpcState[5], StateSpew);
      }
      EXPECT_EQ(NpcActive[5], 0);  // released after its time, the kill booked
      EXPECT_EQ(StageKills, 1);
    }
  }
}

TEST_F(DeathTest, ArcadeClientThrownAndLifted) {
  ArcadeMode = -1;
  PutNpc(5, KindZombie, 2000, 2000, StateDying, 30);
  NpcThinkTimer[5] = 10000;
  int frames = 0;
  while (NpcActive[5] != 0 && frames < 300) {
    UpdateNpcs();
    ++frames;
    EXPECT_NE(NpcState[5], StateSpew);
  }
  EXPECT_LE(frames, 50);
  EXPECT_EQ(Score, 100);
  // A client caps the dying timer at 150 and leaves the release to the host.
  ClearGame();
  Joined = -1;
  PutNpc(5, KindZombie, 2000, 2000, StateDying, -50);
  NpcThinkTimer[5] = 10000;
  for (int f = 0; f < 400; ++f) UpdateNpcs();
  EXPECT_EQ(NpcActive[5], -1);
  EXPECT_EQ(NpcStateTimer[5], 150);
  // Thrown: released after 80 frames; on a client it books nothing.
  for (int16_t joined : {0, -1}) {
    ClearGame();
    Joined = joined;
    PutNpc(5, KindZombie, 2000, 2000, StateThrown, -200);
    NpcThinkTimer[5] = 10000;
    for (int f = 0; f < 80; ++f) UpdateNpcs();
    EXPECT_EQ(NpcActive[5], -1);
    UpdateNpcs();
    EXPECT_EQ(NpcActive[5], joined == 0 ? 0 : -1);
    EXPECT_EQ(StageKills, joined == 0 ? 1 : 0);
  }
  // The red crystal lifts a zombie near the player, spins it for 70 frames, then it dies.
  ClearGame();
  RedCrystalTimer = 100;
  PutNpc(5, KindZombie, 4050, 4000, StateWalk);
  NpcThinkTimer[5] = 10000;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateLifted);
  EXPECT_EQ(FloorWobble, 5);
  int lifted = 1;
  while (NpcActive[5] != 0 && lifted < 200) {
    UpdateNpcs();
    ++lifted;
  }
  EXPECT_EQ(lifted, 70);
  EXPECT_EQ(StageKills, 1);
}

// Frames from a first bite until the civilian turns.
int TurnFrames(uint64_t seed) {
  ClearGame();
  plat::SeedRnd(seed);
  PutNpc(5, KindCivilian, 2000, 2000, StateIdle);
  NpcThinkTimer[5] = 10000;
  NpcInfection[5] = 1;
  for (int f = 1; f < 2000; ++f) {
    UpdateNpcs();
    if (NpcKind[5] == KindInfected) return f;
  }
  return -1;
}

TEST_F(DeathTest, InfectionTurnsTheBittenAfterTenSeconds) {
  std::vector<int> frames;
  for (int i = 0; i < 400; ++i) frames.push_back(TurnFrames(3000 + i));
  std::sort(frames.begin(), frames.end());
  EXPECT_GE(frames.front(), 400);  // the counter passes 400 on the 400th frame after the bite
  EXPECT_NEAR(frames[200], 436, 6);
  EXPECT_NEAR(frames[360], 466, 6);
  EXPECT_LE(frames.back(), 1400);
}

TEST_F(DeathTest, InfectNpcAndWhoCounts) {
  // A bitten officer drops its gun at the turn, never a resource.
  for (int i = 0; i < 30; ++i) {
    ClearGame();
    plat::SeedRnd(40 + i);
    PutNpc(5, KindSwat, 2000, 2000);
    NpcWeapon[5] = 4;
    NpcHeadLook[5] = 3;
    NpcMode[5] = 1;
    InfectNpc(5);
    EXPECT_EQ(NpcKind[5], KindInfected);
    EXPECT_EQ(NpcHeadLook[5], 5);
    EXPECT_EQ(NpcHealth[5], 99);
    EXPECT_EQ(NpcState[5], StateSpew);
    EXPECT_EQ(NpcStateTimer[5], 0);
    EXPECT_EQ(NpcMode[5], 0);
    EXPECT_EQ(NpcWeapon[5], -1);
    ASSERT_EQ(CountEffects(EffectItemDrop), 1);
    for (int e = 0; e <= EffectUpper; ++e) {
      if (EffectLife[e] > 0) EXPECT_EQ(EffectP9[e], 4);
    }
  }
  // A headless civilian turns with 3 health.
  ClearGame();
  PutNpc(5, KindCivilian, 2000, 2000);
  NpcMode[5] = 3;
  InfectNpc(5);
  EXPECT_EQ(NpcHealth[5], 3);
  EXPECT_EQ(NpcMode[5], 3);
  EXPECT_EQ(NpcHeadLook[5], 1);
  // Zombies and dogs never count; a client never turns; a slot outside the table is nothing.
  ClearGame();
  PutNpc(5, KindZombie, 2000, 2000);
  PutNpc(6, KindDog, 2100, 2000);
  NpcInfection[5] = NpcInfection[6] = 1;
  for (int f = 0; f < 1500; ++f) UpdateNpcs();
  EXPECT_EQ(NpcInfection[5], 1);
  EXPECT_EQ(NpcInfection[6], 1);
  ClearGame();
  Joined = -1;
  PutNpc(5, KindCivilian, 2000, 2000);
  NpcThinkTimer[5] = 10000;
  NpcInfection[5] = 1;
  for (int f = 0; f < 1500; ++f) UpdateNpcs();
  EXPECT_EQ(NpcKind[5], KindCivilian);
  InfectNpc(64);
  InfectNpc(-1);
}

}  // namespace
}  // namespace npc_test
