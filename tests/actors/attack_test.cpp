// The charge and every way its contact ends, feeding and being eaten, gunfire rhythms.
#include "actors/npc_frame.h"
#include "fixture.h"

namespace npc_test {
namespace {

using AttackTest = NpcTest;

// A zombie charging east that reaches the point 8 px ahead of it this frame.
void Charger(int s, int16_t kind = KindZombie) {
  PutNpc(s, kind, 2000, 2000, StateCharge);
  NpcThinkTimer[s] = 500;
  NpcAngle[s] = 0;
}

TEST_F(AttackTest, BitingThePlayer) {
  const struct {
    const char* name;
    int16_t pose, poseTimer, god, adrenaline;
    bool bite, hurt, liesDown, thrownOff;
  } cases[] = {
      {"standing player is bitten", 0, 0, 0, 0, true, true, false, false},
      {"down more than 5 frames: lies beside him", 3, 6, 0, 0, false, false, true, false},
      {"down for 5 frames: neither", 3, 5, 0, 0, false, false, false, false},
      {"god mode: neither", 0, 0, -1, 0, false, false, false, false},
      {"adrenaline throws it off", 0, 0, 0, 40, false, false, false, true},
  };
  for (const auto& c : cases) {
    ClearGame();
    FakeSounds({17, 18, 44, 45});
    PlayerX = 2008;
    PlayerY = 2000;
    PlayerPose = c.pose;
    PlayerPoseTimer = c.poseTimer;
    GodMode = c.god;
    AdrenalineTimer = c.adrenaline;
    Charger(5);
    UpdateNpcs();
    EXPECT_EQ(NpcState[5] == StateBite, c.bite) << c.name;
    EXPECT_EQ(PlayerHealth < 99, c.hurt) << c.name;
    if (c.hurt) {
      EXPECT_GE(PlayerHealth, 79) << c.name;
      EXPECT_LE(PlayerHealth, 89) << c.name;
      EXPECT_EQ(PlayerPose, 3);
      EXPECT_EQ(HealthFlash, 29);
      EXPECT_EQ(PlayerAngle, 180);
      EXPECT_NEAR(NpcX[5], 1998, 1);  // stepped back 10 px from the player
    }
    EXPECT_EQ(NpcState[5] == StateDying, c.liesDown || c.thrownOff) << c.name;
    EXPECT_EQ(Played(17) || Played(18), c.bite || c.thrownOff) << c.name;
    EXPECT_EQ(Played(44) || Played(45), c.bite) << c.name;
  }
  // The body creature's bite sounds its stab, never a bite.
  ClearGame();
  FakeSounds({17, 18, 40, 44, 45});
  PlayerX = 2008;
  PlayerY = 2000;
  Charger(5, KindBody);
  UpdateNpcs();
  EXPECT_TRUE(Played(40));
  EXPECT_FALSE(Played(17) || Played(18));
}

TEST_F(AttackTest, BitingPartyMembersSingleAndNetworked) {
  PartyX[2] = 2008;
  PartyY[2] = 2000;
  Charger(5);
  NpcTarget[5] = 102;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateBite);
  EXPECT_EQ(PartyState[2], 3);
  EXPECT_LT(PartyHealth[2], 90);
  EXPECT_EQ(PartyInfection[2], 1);
  EXPECT_EQ(PartyAngle[2], 180);
  // A member already down is left alone.
  Charger(6);
  NpcY[6] = 2000;
  NpcTarget[6] = 102;
  int16_t health = PartyHealth[2];
  UpdateNpcs();
  EXPECT_EQ(PartyHealth[2], health);
  // Networked: a target of the player becomes this machine's party slot; only the NPC moves.
  ClearGame();
  NetGame = -1;
  Joined = -1;
  OwnSlot = 1;
  PlayerX = 2008;
  PlayerY = 2000;
  PartyX[2] = 2008;
  PartyY[2] = 2000;
  Charger(5);
  UpdateNpcs();
  EXPECT_EQ(NpcTarget[5], 102);
  EXPECT_EQ(NpcState[5], StateBite);
  EXPECT_EQ(PartyHealth[2], 99);
  EXPECT_EQ(PlayerHealth, 99);
  // The host of a shared-slots game: a bite on a player, its own or a client's, lands on that
  // player's stand-in, whose health travels to the client.
  for (const int16_t chosen : {int16_t{kTargetPlayer}, int16_t{101}}) {
    const int p = chosen == kTargetPlayer ? 0 : 1;
    ClearGame();
    NetGame = -1;
    Hosting = -1;
    OwnSlot = -1;
    PlayerX = PartyX[0] = 2008;
    PlayerY = PartyY[0] = 2000;
    PartyX[1] = 2008;
    PartyY[1] = 2000;
    PutNpc(p, KindCivilian, 2010, 2002);
    NpcHealth[p] = 100;
    NpcThinkTimer[p] = 500;
    Charger(5);
    NpcTarget[5] = chosen;
    UpdateNpcs();
    EXPECT_EQ(NpcState[5], StateBite) << chosen;
    EXPECT_LE(NpcHealth[p], 90) << chosen;
    EXPECT_EQ(PlayerHealth, 99) << chosen;
  }
}

TEST_F(AttackTest, BitingAnNpcThenEatingIt) {
  FakeSounds({48, 49, 50, 51, 65, 66});
  Charger(5);
  PutNpc(6, KindCivilian, 2008, 2000);
  NpcThinkTimer[6] = 500;
  NpcHealth[6] = 15;
  NpcTarget[5] = 6;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateBite);
  EXPECT_EQ(NpcAngle[6], 180);
  EXPECT_EQ(NpcInfection[6], 2);  // set to 1, then counted by its own update in the frame
  ASSERT_LE(NpcHealth[6], 5);
  EXPECT_EQ(NpcState[6], StateEaten);
  EXPECT_EQ(NpcStateTimer[6], 14);
  // Eaten for up to 100 frames, then a body.
  NpcActive[5] = 0;
  int frames = 0;
  while (NpcState[6] == StateEaten && frames < 200) {
    UpdateNpcs();
    ++frames;
  }
  EXPECT_EQ(frames, 87);  // 14 -> 101
  EXPECT_EQ(NpcState[6], StateDying);
  // Torn apart below -500: mode 4, a body in the next frame.
  NpcState[6] = StateEaten;
  NpcStateTimer[6] = 20;
  NpcHealth[6] = -501;
  UpdateNpcs();
  EXPECT_EQ(NpcMode[6], 4);
  EXPECT_EQ(NpcState[6], StateEaten);
  UpdateNpcs();
  EXPECT_EQ(NpcState[6], StateDying);
  // A bitten NPC far down the list, or the biter itself, or a body: no contact.
  ClearGame();
  Charger(5);
  PutNpc(6, KindCivilian, 2008, 2000, StateDying, -5);
  NpcThinkTimer[6] = 500;
  NpcTarget[5] = 6;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateCharge);
}

TEST_F(AttackTest, InfectedChargeEndlessly) {
  PutNpc(5, KindInfected, 2000, 2000, StateCharge);
  NpcThinkTimer[5] = 500;
  PlayerX = PlayerY = 9000;
  int spews = 0, chargesAfterSpew = 0;
  bool idled = false;
  int16_t last = StateCharge;
  for (int i = 0; i < 3000; ++i) {
    UpdateNpcs();
    if (NpcState[5] == StateSpew && last != StateSpew) ++spews;
    if (NpcState[5] == StateCharge && last == StateSpew) ++chargesAfterSpew;
    if (NpcState[5] != StateCharge && NpcState[5] != StateSpew) idled = true;
    last = NpcState[5];
  }
  EXPECT_GE(spews, 3);
  EXPECT_GE(chargesAfterSpew, spews - 1);
  EXPECT_FALSE(idled);
  // A zombie's charge ends in standing after 20 frames.
  Charger(6);
  NpcX[6] = 8000;
  for (int i = 0; i < 20; ++i) UpdateNpcs();
  EXPECT_NE(NpcState[6], StateCharge);
}

TEST_F(AttackTest, BurstRhythms) {
  const struct {
    int16_t weapon;
    int shots;
  } cases[] = {{0, 2}, {4, 5}, {13, 7}, {14, 7}, {3, 1}, {5, 1}, {-1, 1}};
  for (const auto& c : cases) {
    int shots = 0;
    for (int16_t t = 1; t <= 20; ++t) shots += BurstShotFrame(c.weapon, t) ? 1 : 0;
    EXPECT_EQ(shots, c.shots) << c.weapon;
  }
  // The state itself: 21 frames, then idle with the timer reset.
  PutNpc(5, KindSwat, 2000, 2000, StateBurst);
  NpcThinkTimer[5] = 500;
  NpcWeapon[5] = 4;
  for (int i = 0; i < 20; ++i) UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateBurst);
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateIdle);
}

}  // namespace
}  // namespace npc_test
