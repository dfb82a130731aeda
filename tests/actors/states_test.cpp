// The state machine's standing, walking, staggering and leaping in.
#include "fixture.h"

namespace npc_test {
namespace {

using StateTest = NpcTest;

// A walker at (2000, 2000) facing east toward a target point `ahead` pixels east.
void Walker(int s, int16_t kind, int ahead, int16_t angle = 0) {
  PutNpc(s, kind, 2000, 2000, StateWalk);
  NpcAngle[s] = angle;
  NpcThinkTimer[s] = 500;
  NpcWanderDX[s] = NpcWanderDY[s] = 0;
  NpcStateTimer[s] = 1;  // no path probe on the first frame
  PlayerX = static_cast<int16_t>(2000 + ahead);
  PlayerY = 2000;
}

TEST_F(StateTest, WalkingSpeedByKind) {
  const struct {
    int16_t kind;
    int step;
  } cases[] = {
      {KindDog, 4},        {KindCivilian, 3}, {KindRebel, 3}, {KindSwat, 3},
      {KindBanshee, 2},
      {KindZombie, 4},  // nearest(2 + 2.5 cos(0.314 * 2)) = 4
      {KindZombie2, 4}, {int16_t{30}, 4},
  };
  for (const auto& c : cases) {
    ClearGame();
    OpenMap();
    Walker(5, c.kind, 300);
    if (c.kind == KindSwat || c.kind == KindRebel) SwatStanding = RebelStanding = -1;
    UpdateNpcs();
    EXPECT_EQ(NpcX[5], 2000 + c.step) << c.kind;
  }
  // Facing away (error 180): a stray step of nearest(2r).
  ClearGame();
  Walker(5, KindDog, 300, 180);
  plat::ScriptRnd({0.8f});
  UpdateNpcs();
  EXPECT_EQ(NpcX[5], 1998);  // 2 px along 180 degrees
}

TEST_F(StateTest, ProbeCivilianAndWanderOffset) {
  // A wall 64 px ahead: the probe at timer 15 finds it and the zombie turns its back.
  WallX(31, 31, 0) = 5;
  Walker(5, KindZombie, 300);
  NpcY[5] = PlayerY = 2010;
  NpcStateTimer[5] = 14;
  UpdateNpcs();
  EXPECT_EQ(NpcWander[5], 2);
  EXPECT_EQ(NpcAngle[5], 358);  // turning away (2 degrees a frame)
  WallX(31, 31, 0) = -1;
  NpcStateTimer[5] = 14;
  UpdateNpcs();
  EXPECT_EQ(NpcWander[5], 1);
  // A civilian keeps 60 px from its target.
  ClearGame();
  Walker(5, KindCivilian, 59);
  UpdateNpcs();
  EXPECT_EQ(NpcWander[5], 2);
  ClearGame();
  Walker(5, KindCivilian, 61);
  UpdateNpcs();
  EXPECT_EQ(NpcWander[5], 1);
  // Beyond 85 px the zombie aims at the target plus its wander offset, within it straight on.
  for (int ahead : {90, 80}) {
    ClearGame();
    Walker(5, KindZombie, ahead);
    NpcWanderDY[5] = 100;
    UpdateNpcs();
    EXPECT_EQ(NpcAngle[5] != 0, ahead == 90) << ahead;
  }
}

TEST_F(StateTest, SoldiersFireHaltAndLeadersWalkOff) {
  // SWAT 200 px from a zombie it hunts, facing it, line clear, walking for more than 3 frames.
  for (int16_t weapon : {4, 0}) {
    ClearGame();
    Walker(5, KindSwat, 600);
    NpcWeapon[5] = weapon;
    NpcStateTimer[5] = 4;
    PutNpc(6, KindZombie, 2200, 2000);
    NpcThinkTimer[6] = 500;
    NpcTarget[5] = 6;
    UpdateNpcs();
    EXPECT_EQ(NpcState[5], weapon == 0 ? StateShoot : StateBurst) << weapon;
    // Standing, it always bursts.
    NpcState[5] = StateIdle;
    NpcWander[5] = 0;
    NpcX[5] = 2000;
    NpcAngle[5] = 0;
    UpdateNpcs();
    EXPECT_EQ(NpcState[5], StateBurst) << weapon;
  }
  // A friendly officer whose target is the player halts and does not close in.
  ClearGame();
  SwatStanding = 3;
  Walker(5, KindSwat, 60);
  NpcWeapon[5] = 4;
  for (int i = 0; i < 20; ++i) {
    UpdateNpcs();
    NpcWander[5] = 1;
    NpcState[5] = StateWalk;
  }
  EXPECT_EQ(NpcX[5], 2000);
  // A rebel leader never fires from walking and walks away from its target.
  ClearGame();
  RebelStanding = -1;
  Walker(5, KindRebel, 100);
  NpcWeapon[5] = kLeaderItem;
  NpcAngle[5] = 180;
  for (int i = 0; i < 10; ++i) UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateWalk);
  EXPECT_LT(NpcX[5], 2000);
}

TEST_F(StateTest, HeadlessZombieLurchesBleedsAndCharges) {
  const struct {
    int16_t arcade, powerUp;
    int loss;
  } cases[] = {{0, 0, 1}, {-1, 0, 2}, {-1, 2, 4}};
  for (const auto& c : cases) {
    ClearGame();
    ArcadeMode = c.arcade;
    PowerUpKind = c.powerUp;
    PowerUpTimer = c.powerUp ? 100 : 0;
    Walker(5, KindZombie, 300, 90);
    NpcMode[5] = 3;
    NpcHealth[5] = 60;
    UpdateNpcs();
    EXPECT_EQ(NpcHealth[5], 60 - c.loss);
    EXPECT_EQ(NpcState[5], StateCharge);
    EXPECT_NEAR(NpcAngle[5], 90, 5);  // no turn toward the target, only the lurch
  }
}

TEST_F(StateTest, MeleeLungeAndBansheeScream) {
  Walker(5, KindZombie, 70);
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateCharge);
  ClearGame();
  Walker(5, KindZombie2, 150);
  NpcHealth[5] = 100;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateLunge);
  EXPECT_EQ(NpcHealth[5], 90);
  ClearGame();
  Walker(5, KindBiter, 150);
  NpcHealth[5] = 1;  // a starving biter never lunges
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateWalk);
  // Two banshees reach their target: only one screams.
  ClearGame();
  Walker(5, KindBanshee, 40);
  PutNpc(6, KindBanshee, 2000, 2010, StateWalk);
  NpcThinkTimer[6] = 500;
  NpcStateTimer[6] = 1;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateBite);
  EXPECT_EQ(NpcState[6], StateWalk);
  UpdateNpcs();
  EXPECT_EQ(FloorWobble, 5);
  EXPECT_EQ(NpcState[6], StateWalk);
}

TEST_F(StateTest, StaggerKnockBackAndRecovery) {
  PutNpc(5, KindDog, 2000, 2000, StateStagger);
  NpcThinkTimer[5] = 500;
  NpcAngle[5] = 0;
  UpdateNpcs();
  EXPECT_EQ(NpcX[5], 1993);  // 7 px back at first
  // A human recovers once the timer passes 25, others after 29.
  for (int16_t kind : {KindCivilian, KindZombie}) {
    ClearGame();
    PutNpc(5, kind, 2000, 2000, StateStagger);
    NpcThinkTimer[5] = 500;
    NpcStateTimer[5] = kind == KindCivilian ? 25 : 29;
    plat::ScriptRnd({0.0f});
    UpdateNpcs();
    EXPECT_EQ(NpcState[5], StateIdle) << kind;
    ClearGame();
    PutNpc(5, kind, 2000, 2000, StateStagger);
    NpcThinkTimer[5] = 500;
    NpcStateTimer[5] = kind == KindCivilian ? 24 : 28;
    plat::ScriptRnd({0.0f});
    UpdateNpcs();
    EXPECT_EQ(NpcState[5], StateStagger) << kind;
  }
  // Infected charge out of it at once.
  ClearGame();
  PutNpc(5, KindInfected, 2000, 2000, StateStagger);
  NpcThinkTimer[5] = 500;
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateCharge);
}

TEST_F(StateTest, LeapInThenCharge) {
  PutNpc(5, KindZombie, 2000, 2000, StateLeapIn);
  NpcThinkTimer[5] = 500;
  NpcAngle[5] = 90;
  for (int i = 0; i < 9; ++i) UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateLeapIn);
  EXPECT_EQ(NpcY[5], 2045);
  UpdateNpcs();
  EXPECT_EQ(NpcState[5], StateCharge);
}

}  // namespace
}  // namespace npc_test
