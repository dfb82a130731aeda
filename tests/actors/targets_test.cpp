// Target choice, the roam and stand roll, and the banshee balance.
#include "fixture.h"

namespace npc_test {
namespace {

using TargetTest = NpcTest;

TEST_F(TargetTest, ThinkTimerChoosesOnMultiplesOfTwenty) {
  PutNpc(5, KindZombie, 4100, 4000);
  PutNpc(6, KindCivilian, 4120, 4000);  // nearer than the player
  NpcTarget[5] = 77;
  NpcThinkTimer[5] = 21;
  ChooseNpcTargets();
  EXPECT_EQ(NpcThinkTimer[5], 20);
  EXPECT_EQ(NpcTarget[5], 6);
  NpcTarget[5] = -1;
  NpcThinkTimer[5] = 20;
  ChooseNpcTargets();
  EXPECT_EQ(NpcThinkTimer[5], 19);
  EXPECT_EQ(NpcTarget[5], -1);
  // A timer of 1 chooses (0 is a multiple of 20) and rolls the next spell in the same frame.
  NpcThinkTimer[5] = 1;
  plat::ScriptRnd({0.9f, 0.5f, 0.0f, 1.0f});
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[5], 6);
  EXPECT_EQ(NpcWander[5], 1);
  EXPECT_EQ(NpcThinkTimer[5], 150);
  EXPECT_EQ(NpcWanderDX[5], -100);
  EXPECT_EQ(NpcWanderDY[5], 100);
  EXPECT_EQ(NpcState[5], StateWalk);
  // The stand roll stops a walker at once and keeps its timer.
  NpcThinkTimer[5] = 0;
  NpcStateTimer[5] = 7;
  plat::ScriptRnd({0.1f, 0.0f});
  ChooseNpcTargets();
  EXPECT_EQ(NpcWander[5], 0);
  EXPECT_EQ(NpcThinkTimer[5], 50);
  EXPECT_EQ(NpcState[5], StateIdle);
  EXPECT_EQ(NpcStateTimer[5], 7);
}

TEST_F(TargetTest, HostilityTiesAndStanding) {
  // Ties go to the player: the civilian stands exactly as far as the player.
  PutNpc(0, KindZombie, 4000, 4100);
  PutNpc(1, KindCivilian, 4000, 4200);
  NpcThinkTimer[0] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[0], -1);
  // A dead civilian on the street is chosen over a farther player.
  ClearGame();
  PutNpc(0, KindZombie, 4000, 4200);
  PutNpc(1, KindCivilian, 4000, 4230, StateDying, -10);
  NpcThinkTimer[0] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[0], 1);
  // A SWAT officer 100 px from the player and 250 px from a zombie.
  for (int16_t standing : {0, -1}) {
    ClearGame();
    SwatStanding = standing;
    PutNpc(0, KindSwat, 4100, 4000);
    PutNpc(1, KindZombie, 4100, 4250);
    NpcThinkTimer[0] = 1;
    ChooseNpcTargets();
    EXPECT_EQ(NpcTarget[0], standing == 0 ? 1 : -1) << standing;
  }
  // Kinds that hunt no NPC, also kinds outside the table.
  for (int16_t kind : std::initializer_list<int16_t>{KindCivilian, KindInfected2, KindBiter, KindBanshee, KindBansheeAnchor,
                       int16_t{14}, int16_t{99}}) {
    ClearGame();
    PutNpc(0, kind, 4000, 4300);
    PutNpc(1, KindZombie, 4000, 4310);
    PutNpc(2, KindSwat, 4000, 4290);
    NpcThinkTimer[0] = 1;
    ChooseNpcTargets();
    EXPECT_EQ(NpcTarget[0], -1) << kind;
  }
}

TEST_F(TargetTest, PartyAndNetworkCandidates) {
  // Open world: an absent member is never chosen; a friendly officer never chooses members.
  OpenWorld = -1;
  PartyX[1] = 4000;
  PartyY[1] = 4310;
  PutNpc(0, KindZombie, 4000, 4300);
  NpcThinkTimer[0] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[0], -1);
  PartyPresent[1] = -1;
  NpcThinkTimer[0] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[0], 101);
  NpcKind[0] = KindSwat;
  NpcThinkTimer[0] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[0], -1);  // the player counts three times as far, members not at all
  // Networked outside the open world: the host never chooses party slot 0, a client with
  // OwnSlot 1 never party slot 2.
  ClearGame();
  Hosting = -1;
  NetGame = -1;
  PartyX[0] = 4000;
  PartyY[0] = 4305;
  PutNpc(4, KindZombie, 4000, 4300);
  NpcThinkTimer[4] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[4], -1);
  PartyX[1] = 4000;
  PartyY[1] = 4310;
  NpcThinkTimer[4] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[4], 101);
  ClearGame();
  Joined = -1;
  NetGame = -1;
  OwnSlot = 1;
  PartyX[2] = 4000;
  PartyY[2] = 4305;
  PutNpc(4, KindZombie, 4000, 4300);
  NpcThinkTimer[4] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[4], -1);
  PartyX[0] = 4000;
  PartyY[0] = 4310;
  NpcThinkTimer[4] = 1;
  ChooseNpcTargets();
  EXPECT_EQ(NpcTarget[4], 100);
}

TEST_F(TargetTest, BansheeBalance) {
  // Three live banshees and three anchors (the dying one still counted): one banshee, the
  // lowest, is set dying.
  PutNpc(10, KindBanshee, 1000, 1000, StateWalk);
  PutNpc(12, KindBanshee, 1000, 1000, StateWalk);
  PutNpc(14, KindBanshee, 1000, 1000, StateBite);
  PutNpc(20, KindBansheeAnchor, 1000, 1000);
  PutNpc(21, KindBansheeAnchor, 1000, 1000);
  PutNpc(22, KindBansheeAnchor, 1000, 1000, StateDying, 0);
  EXPECT_EQ(AnyBansheeAttacking(), -1);
  KillSurplusBanshees();
  EXPECT_EQ(NpcState[10], StateDying);
  EXPECT_EQ(NpcStateTimer[10], 10);
  EXPECT_EQ(NpcState[12], StateWalk);
  EXPECT_EQ(NpcState[14], StateBite);
  // More banshees than anchors: the surplus dies too.
  NpcActive[21] = 0;
  NpcActive[22] = 0;
  KillSurplusBanshees();
  EXPECT_EQ(NpcState[12], StateDying);
  EXPECT_EQ(NpcState[14], StateDying);
  EXPECT_EQ(AnyBansheeAttacking(), 0);
}

}  // namespace
}  // namespace npc_test
