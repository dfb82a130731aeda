// The members' actions: the pause, the skipped slots, walking, reeling, dying, coughing blood and
// the fire cycle with its sound.
#include "party_fixture.h"

namespace {

using namespace partytest;

class PartyActions : public ::testing::Test {
 protected:
  void SetUp() override { OpenStreet(); }
  void TearDown() override {
    Hosting = Joined = NetGame = 0;
    OwnSlot = 0;
    SoundOn = 0;
  }
  // Member 1 with a weapon facing a zombie 100 px east, ready to fire.
  void Fighter(int16_t weapon) {
    Member(1, 4000, 4000, weapon);
    Npc(5, 4100, 4000);
  }
  // The frames (from 1) in which member 1 fired, over n frames.
  std::vector<int> ShotFrames(int n) {
    std::vector<int> frames;
    for (int f = 1; f <= n; ++f) {
      const int32_t before = PartyShots[1];
      Frame();
      if (PartyShots[1] != before) frames.push_back(f);
    }
    return frames;
  }
};

TEST_F(PartyActions, WhileTheHudOrTheMapIsUpInTheStoryWorldNobodyMoves) {
  for (int which = 0; which < 2; ++which) {
    OpenStreet();
    Member(0, 4000, 4000);
    PartyState[0] = PartyStateWalk;
    PartyAttackPose[0] = PartyGunPose[0];
    (which == 0 ? HudSlide : CityMapOpen) = which == 0 ? 5 : plat::kTrue;
    const int16_t timer = RoundTimer;
    Frame();
    EXPECT_EQ(PartyX[0], 4000) << which;
    EXPECT_EQ(PartyAttackTimer[0], 0) << which;
    EXPECT_EQ(PartyShots[0], 0) << which;
    EXPECT_EQ(RoundTimer, timer) << which << ": the brain pauses too";
    HudSlide = 0;
    CityMapOpen = 0;
  }
  // A network game goes on under the HUD: only the brain waits.
  OpenStreet();
  OpenWorld = 0;
  Joined = NetGame = plat::kTrue;
  OwnSlot = 0;
  Member(2, 4000, 4000);
  PartyState[2] = PartyStateWalk;
  HudSlide = 5;
  Frame();
  EXPECT_EQ(PartyX[2], 4004);
  HudSlide = 0;
}

TEST_F(PartyActions, AHandgunFiresEverySevenFrames) {
  Fighter(WeaponHandgun);  // fire delay 9
  EXPECT_EQ(ShotFrames(22), (std::vector<int>{1, 8, 15, 22}));
  EXPECT_EQ(PartyCombat[1], 1);
  EXPECT_EQ(PartyAmmo[1], 500 - 22);
}

TEST_F(PartyActions, TheHostFiresNoShotButTheSoundPlaysWithin300Pixels) {
  Hosting = NetGame = plat::kTrue;
  FakeSound(1);  // the handgun's shot
  Fighter(WeaponHandgun);
  PlayerX = 4000 + 299;
  PlayerY = 4000;
  Frame();
  EXPECT_EQ(PartyAttackTimer[1], 1);
  EXPECT_EQ(PartyShots[1], 0);
  EXPECT_TRUE(Playing(1));
  // At 300 px nothing is heard.
  Fighter(WeaponHandgun);
  PartyAttackTimer[1] = 0;
  PlayerX = 4000 + 300;
  plat::SoundStop(SoundBuffer[1]);
  Frame();
  EXPECT_EQ(PartyAttackTimer[1], 1);
  EXPECT_FALSE(Playing(1));
  // The host's own slot 0 is never acted for.
  Member(0, 4000, 4100);
  PartyState[0] = PartyStateWalk;
  Frame();
  EXPECT_EQ(PartyY[0], 4100);
}

TEST_F(PartyActions, ASlowWeaponsCycleRunsOncePerAttackInANetworkGame) {
  Joined = NetGame = plat::kTrue;
  OwnSlot = 0;  // slot 1 is this client's own player
  Member(2, 4000, 4000, WeaponRevolver);  // fire delay 15
  Npc(5, 4100, 4000);
  std::vector<int> frames;
  for (int f = 1; f <= 60; ++f) {
    Frame();
    if (PartyAttackTimer[2] == 1) frames.push_back(f);
  }
  EXPECT_EQ(frames, std::vector<int>{1});
  EXPECT_EQ(PartyAttackTimer[2], 20);
  // The shot itself is the host's world state's to show, once: the client's cycle fires none.
  EXPECT_EQ(PartyShots[2], 0);
  // The client's own slot does not move.
  Member(1, 4000, 4100);
  PartyState[1] = PartyStateWalk;
  Frame();
  EXPECT_EQ(PartyX[1], 4000);
  EXPECT_EQ(PartyY[1], 4100);
}

TEST_F(PartyActions, AHitJoltsKnocksBackAndEndsStandingOrDying) {
  struct Case {
    int16_t health;
    bool client;
    int16_t state, timer;
  };
  for (const Case c : {Case{50, false, 0, 0}, Case{0, false, 5, 1}, Case{0, true, 3, 10}}) {
    OpenStreet();
    if (c.client) {
      Joined = NetGame = plat::kTrue;
      OwnSlot = 2;
    }
    Member(0, 4000, 4000);
    PartyAngle[0] = 0;  // knocked back toward -x
    PartyState[0] = PartyStateHit;
    PartyStateTimer[0] = 10;  // as DamageActor leaves a killed member
    PartyHealth[0] = c.health;
    std::vector<int> steps;
    for (int f = 0; f < 10; ++f) {
      const int16_t x = PartyX[0];
      Frame();
      steps.push_back(PartyX[0] - x);
    }
    EXPECT_EQ(steps.front(), -1) << "a jolt at timer 10";
    EXPECT_EQ(steps[1], -5) << "timer 11";
    EXPECT_EQ(steps[9], -3) << "timer 19";
    EXPECT_EQ(PartyState[0], c.state) << c.health << c.client;
    EXPECT_EQ(PartyStateTimer[0], c.timer);
    Joined = NetGame = 0;
  }
}

TEST_F(PartyActions, TheDeadLie100FramesThenTheSlotIsFreed) {
  Member(2, 4000, 4000);
  PartyHealth[2] = 0;
  PartyState[2] = PartyStateDying;
  PartyStateTimer[2] = 1;
  for (int f = 0; f < 99; ++f) Frame();
  EXPECT_EQ(PartyPresent[2], plat::kTrue);
  EXPECT_EQ(PartyStateTimer[2], 100);
  Frame();
  EXPECT_EQ(PartyPresent[2], 0);
  EXPECT_EQ(PartyX[2], -500);
  EXPECT_EQ(PartyY[2], -500);
  EXPECT_EQ(PartyState[2], 0);
  EXPECT_EQ(PartyStateTimer[2], 1);
}

TEST_F(PartyActions, ACoughSpraysBloodFromTimer6To21) {
  Member(0, 4100, 4100);
  PartyAngle[0] = 90;
  PartyState[0] = PartyStateCough;
  PartyStateTimer[0] = 0;
  // Each even timer draws the drop's lift, then the chance of a second drop: the second comes
  // only at timer 8.
  std::vector<float> draws;
  for (int t = 6; t <= 21; ++t) {
    if (t % 2 == 0) {
      draws.push_back(0.5f);
      draws.push_back(t == 8 ? 0.05f : 0.5f);
      if (t == 8) draws.push_back(0.5f);
    } else {
      draws.push_back(0.5f);
    }
  }
  for (int f = 0; f < 6; ++f) Frame();
  EXPECT_EQ(CountEffects(13) + CountEffects(2), 0);
  plat::ScriptRnd(draws);
  for (int t = 6; t < 24; ++t) {
    Frame();
    EXPECT_EQ(PartyState[0], PartyStateCough) << t;
  }
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(CountEffects(13), 8);
  EXPECT_EQ(CountEffects(2), 8);
  EXPECT_EQ(CountEffects(37), 1);
  Frame();
  EXPECT_EQ(PartyState[0], 0) << "standing after timer 24";
  EXPECT_EQ(PartyStateTimer[0], 25);
  // The drops fly along the facing (down the screen) at (25 - t) / 3: 6 px a frame at timer 6.
  bool along = false;
  for (size_t i = 0; i <= static_cast<size_t>(EffectUpper); ++i)
    if (EffectKind[i] == 13 && EffectVX[i] == 0 && EffectVY[i] == 6) along = true;
  EXPECT_TRUE(along);
}

TEST_F(PartyActions, AnEmptySlot3EndsTheEscortJob) {
  JobActive = plat::kTrue;
  JobIsEscort = 0;
  Frame();
  EXPECT_EQ(JobActive, plat::kTrue) << "a delivery goes on";
  JobIsEscort = 1;
  Member(3, 4000, 4000);
  Frame();
  EXPECT_EQ(JobActive, plat::kTrue) << "the escort is there";
  PartyPresent[3] = 0;
  Frame();
  EXPECT_EQ(JobActive, 0);
}

}  // namespace
