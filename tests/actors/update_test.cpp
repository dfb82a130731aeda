// The frame around the state machine: pauses, the prologue and the common per-slot steps.
#include <cmath>

#include "fixture.h"

namespace npc_test {
namespace {

using UpdateTest = NpcTest;

// A zombie that only stands: no think roll for a while, no voice.
void Stander(int s, int16_t x, int16_t y, int16_t kind = KindZombie) {
  PutNpc(s, kind, x, y);
  NpcThinkTimer[s] = 500;
}

TEST_F(UpdateTest, PausesStopEverything) {
  Stander(5, 4100, 4000);
  NpcThinkTimer[5] = 101;
  const struct {
    int16_t houseMenu, cityMap, hudSlide, hosting, joined;
    bool runs;
  } cases[] = {
      {-1, 0, 0, 0, 0, false}, {-1, 0, 0, -1, 0, false}, {0, -1, 0, 0, 0, false},
      {0, -1, 0, -1, 0, true}, {0, -1, 0, 0, -1, false}, {0, 0, 5, 0, 0, false},
      {0, 0, 5, -1, 0, true},  {0, 0, 5, 0, -1, true},   {0, 0, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    HouseMenuOpen = c.houseMenu;
    CityMapOpen = c.cityMap;
    HudSlide = c.hudSlide;
    Hosting = c.hosting;
    Joined = c.joined;
    int16_t tick = AnimTick, think = NpcThinkTimer[5];
    UpdateNpcs();
    EXPECT_EQ(AnimTick != tick, c.runs);
    EXPECT_EQ(NpcThinkTimer[5] != think, c.runs);
  }
}

TEST_F(UpdateTest, AnimTickFlareAndNetworkedSlots) {
  AnimTick = 49;
  FlareTime = 2;
  UpdateNpcs();
  EXPECT_EQ(AnimTick, 0);
  EXPECT_EQ(FlareTime, 1);
  // Networked: slots 0..3 are the proxies, refreshed but never stepped; their think timers count.
  ClearGame();
  NetGame = -1;
  PartyX[2] = 5000;
  PartyY[2] = 5000;
  UpdateNpcs();
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(NpcActive[s], -1);
    EXPECT_EQ(NpcKind[s], KindCivilian);
  }
  EXPECT_EQ(NpcX[2], 5002);
  NpcState[1] = StateWalk;
  NpcStateTimer[1] = 5;
  NpcThinkTimer[1] = 300;
  UpdateNpcs();
  EXPECT_EQ(NpcStateTimer[1], 5);
  EXPECT_EQ(NpcThinkTimer[1], 299);
}

TEST_F(UpdateTest, BonusRoundFlightAndTheDownedPlayer) {
  ArcadeMode = -1;
  for (int16_t round : {19, 18}) {
    Round = round;
    Stander(5, 4120, 4000);
    UpdateNpcs();
    EXPECT_EQ(NpcX[5], round == 19 ? 4123 : 4120) << round;
  }
  ArcadeMode = 0;
  PlayerPose = 3;
  PlayerPoseTimer = 11;
  Stander(5, 4020, 4000);
  Stander(6, 4000, 4020, KindCivilian);
  UpdateNpcs();
  EXPECT_EQ(NpcX[5], 4030);  // 10 px away from the downed player
  EXPECT_EQ(NpcY[6], 4020);  // humans do not crowd
}

TEST_F(UpdateTest, SeparationByOddSlotDistance) {
  // Slots 10 and 12, 6 px apart: never pushed.
  Stander(10, 2000, 2000);
  Stander(12, 2006, 2000);
  UpdateNpcs();
  EXPECT_EQ(NpcX[10], 2000);
  EXPECT_EQ(NpcX[12], 2006);
  // Slots 10 and 11: pushed 5 px apart by each one's update.
  NpcActive[12] = 0;
  Stander(11, 2006, 2000);
  UpdateNpcs();
  EXPECT_EQ(NpcX[10], 1995);
  EXPECT_EQ(NpcX[11], 2011);
  // Exactly on one spot: no axis differs by more than 4, nobody moves.
  NpcX[10] = NpcX[11] = 2000;
  UpdateNpcs();
  EXPECT_EQ(NpcX[10], 2000);
  EXPECT_EQ(NpcX[11], 2000);
}

TEST_F(UpdateTest, VoicesCooldownsAndTheDistanceLimit) {
  FakeSounds({24, 25, 26, 27, 60, 61, 62, 6});
  Stander(5, 4100, 4000, KindSwat);
  NpcWeapon[5] = 4;
  NpcVoiceTimer[5] = 0;
  plat::ScriptRnd({0.0f, 0.9f, 0.5f});
  UpdateNpcs();
  EXPECT_TRUE(Played(24));
  EXPECT_EQ(NpcVoiceTimer[5], 250);  // nearest(150) + 100 for an officer
  UpdateNpcs();
  EXPECT_EQ(NpcVoiceTimer[5], 249);
  // The infected count their cooldown down by two.
  Stander(6, 4100, 4050, KindInfected);
  NpcVoiceTimer[6] = 100;
  UpdateNpcs();
  EXPECT_EQ(NpcVoiceTimer[6], 98);
  // 500 px or more away: never speaks, tries again every frame.
  Stander(7, 4500, 4000);
  NpcVoiceTimer[7] = 0;
  for (int i = 0; i < 30; ++i) UpdateNpcs();
  EXPECT_EQ(NpcVoiceTimer[7], 0);
  NpcX[7] = 4499;
  for (int i = 0; i < 30 && NpcVoiceTimer[7] == 0; ++i) UpdateNpcs();
  EXPECT_GE(NpcVoiceTimer[7], 99);
}

TEST_F(UpdateTest, BurningCivilianCharsAndSmouldersToDeath) {
  Stander(5, 3000, 3000, KindCivilian);
  NpcHealth[5] = 49;
  NpcBurn[5] = 2;
  NpcAccessory[5] = {3, 5, 8, 22};
  NpcTorsoLook[5] = 3;
  UpdateNpcs();
  EXPECT_EQ(NpcHeadLook[5], 7);
  EXPECT_EQ(NpcAccessory[5], (std::array<int16_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(NpcTorsoLook[5], -1);
  int frames = 0;
  while (NpcState[5] != StateDying && frames < 5000) {
    UpdateNpcs();
    ++frames;
  }
  EXPECT_EQ(NpcState[5], StateDying);
  EXPECT_EQ(NpcBurn[5], 0);  // the fire went out long before
}

TEST_F(UpdateTest, FreezeFrameSlowsStepsAndTimers) {
  ArcadeMode = -1;
  PowerUpKind = 6;
  PowerUpTimer = 5;  // 5 mod 4 = 1: this frame undoes the timer step
  PutNpc(5, KindZombie, 2000, 2000, StateLeapIn);
  NpcThinkTimer[5] = 500;
  NpcStateTimer[5] = 2;
  UpdateNpcs();  // a leap-in step of 5 px becomes nearest(1.25) = 1
  EXPECT_EQ(NpcX[5], 2001);
  EXPECT_EQ(NpcStateTimer[5], 2);
  PowerUpTimer = 8;
  UpdateNpcs();
  EXPECT_EQ(NpcStateTimer[5], 3);
}

TEST_F(UpdateTest, SewerEdgeAndBossParking) {
  MapStyle = MapStyleSewers;
  Ground(31, 31, 0) = 0;
  PutNpc(5, KindZombie, 1980, 1980, StateLeapIn);  // cell (30, 30)
  NpcAngle[5] = 45;
  NpcThinkTimer[5] = 500;
  NpcX[5] = 1982;
  NpcY[5] = 1982;
  UpdateNpcs();  // the diagonal step ends on (31, 31), ground 0: put back
  EXPECT_EQ(NpcX[5], 1982);
  EXPECT_EQ(NpcY[5], 1982);
  EXPECT_EQ(NpcActive[5], -1);
  NpcX[5] = NpcY[5] = 31 * 64 + 10;  // already standing on such a cell: removed
  UpdateNpcs();
  EXPECT_EQ(NpcActive[5], 0);
  // The boss is parked off the map while the player is inside, except kinds 1 and 3.
  ClearGame();
  CurrentArea = 5;
  for (int16_t kind : {0, 1, 3, 4}) {
    BossKind = kind;
    Stander(5, 3000, 3000, KindBoss);
    UpdateNpcs();
    bool parked = NpcX[5] == 0 && NpcY[5] == 0;
    EXPECT_EQ(parked, kind != 1 && kind != 3) << kind;
  }
}

}  // namespace
}  // namespace npc_test
