// The frame step: gates, the chores, ageing and movement, crowding, the shrink, the kind rules
// of the simple kinds, and the fall and landing.
#include "fixture.h"

using namespace combat_test;
using FrameStepTest = EffectsTest;

TEST_F(FrameStepTest, CrowdingAgesBloodThreeTimesAsFast) {
  FillPool(310, EffectSmoke, 100);
  SetEffect(311, EffectBloodDrop, 3000, 3000, 11);
  EffectCount = 301;
  std::vector<int16_t> drop, smoke;
  for (int f = 0; f < 4; ++f) {
    UpdateEffects();
    drop.push_back(EffectLife[311]);
    smoke.push_back(EffectLife[0]);
  }
  EXPECT_EQ(drop, (std::vector<int16_t>{8, 5, 2, 0}));
  EXPECT_EQ(smoke, (std::vector<int16_t>{99, 98, 97, 96}));
  // At 300 live effects the frame before, no crowding.
  ResetEffectPool();
  FillPool(299, EffectSmoke, 100);
  SetEffect(300, EffectBloodDrop, 3000, 3000, 11);
  EffectCount = 300;
  UpdateEffects();
  EXPECT_EQ(EffectLife[300], 10);
}

TEST_F(FrameStepTest, FreezeFrameMovesAQuarterAndAgesEveryFourth) {
  ArcadeMode = -1;
  PowerUpKind = 6;
  SetEffect(0, EffectSmoke, 3000, 3000, 50, 100, 8, -4);
  SetEffect(1, EffectSmoke, 3000, 3001, 50, 100, 2, 2);
  std::vector<int16_t> lives, x1, y1;
  for (int16_t t = 8; t >= 5; --t) {
    PowerUpTimer = t;
    UpdateEffects();
    lives.push_back(EffectLife[0]);
    x1.push_back(EffectX[1]);
    y1.push_back(EffectY[1]);
  }
  EXPECT_EQ(EffectX[0], 3008);
  EXPECT_EQ(EffectY[0], 2996);
  EXPECT_EQ(lives, (std::vector<int16_t>{49, 49, 49, 49}));  // only at 8
  // nearest(x + 0.5) halves to even: from even it stays, from odd it steps to the even one.
  EXPECT_EQ(x1, (std::vector<int16_t>{3000, 3000, 3000, 3000}));
  EXPECT_EQ(y1, (std::vector<int16_t>{3002, 3002, 3002, 3002}));
  // Exhaustion in the open world: AnimTick drives it, and it wins over Freeze Frame.
  OpenWorld = -1;
  Fatigue = 19001;
  AnimTick = 0;
  PowerUpTimer = 8;
  const int16_t x0 = EffectX[0];
  UpdateEffects();
  EXPECT_EQ(EffectX[0], x0 + 8) << "AnimTick 0: normal speed";
}

TEST_F(FrameStepTest, ADropCrossingAWallEnds) {
  WallX(10, 10, 0) = 1;  // the edge at x = 704
  SetEffect(0, EffectBloodDrop, 700, 660, 11, 20, 8, 0);
  SetEffect(1, EffectSplatDrop, 690, 660, 18, 20, 8, 0);
  SetEffect(2, EffectSmoke, 700, 660, 20, 20, 8, 0);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 0);
  EXPECT_EQ(EffectLife[1], 17);
  // Everything else slides along the wall instead of passing it.
  EXPECT_LT(EffectX[2], 704);
}

TEST_F(FrameStepTest, CasingsClinkOnceShellsThudAndStillOnesAreSilent) {
  struct Case {
    int16_t vx, p9;
    std::vector<int> sounds;
  };
  const Case cases[] = {{2, 0, {SoundCasing}}, {2, 1, {SoundShell}}, {0, 0, {}}};
  for (const Case& c : cases) {
    ResetEffectPool();
    ClearSounds();
    SetEffect(0, EffectCasing, 3000, 3000, 60, 48, c.vx, 0, 3, c.p9);
    int16_t peak = 0;
    int landedAt = -1;
    for (int f = 0; f < 59; ++f) {
      UpdateEffects();
      peak = std::max(peak, EffectHeight[0]);
      if (landedAt < 0 && EffectHeight[0] == 0) landedAt = f;
    }
    EXPECT_EQ(SoundsPlayed(), c.sounds) << c.vx << " " << c.p9;
    EXPECT_GT(peak, 48);
    EXPECT_GT(landedAt, 0);
    EXPECT_EQ(EffectVX[0], 0);
    EXPECT_EQ(EffectP6[0], 0);
  }
}

TEST_F(FrameStepTest, ThePoolShrinksOneSlotAFrame) {
  FillPool(9, EffectSmoke, 100);
  for (int i = 5; i <= 9; ++i) EffectLife[i] = 0;
  UpdateEffects();
  EXPECT_EQ(EffectUpper, 8);
  UpdateEffects();
  EXPECT_EQ(EffectUpper, 7);
  SpawnEffect(1, 1, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);  // reuses slot 5
  EXPECT_EQ(EffectLife[5], 20);
  for (int f = 0; f < 5; ++f) UpdateEffects();
  EXPECT_EQ(EffectUpper, 5);
  // The slot 0 of an empty pool never goes.
  for (int i = 0; i <= 5; ++i) EffectLife[i] = 0;
  for (int f = 0; f < 10; ++f) UpdateEffects();
  EXPECT_EQ(EffectUpper, 0);
}

TEST_F(FrameStepTest, TheC4CountdownBeepsFourTimes) {
  C4Countdown = 99;
  std::vector<int> beeps;
  for (int call = 1; call <= 105; ++call) {
    ClearSounds();
    UpdateEffects();
    if (Count(SoundsPlayed(), SoundBoot)) beeps.push_back(C4Countdown);
    if (call == 98) EXPECT_EQ(C4Countdown, 1);
  }
  EXPECT_EQ(beeps, (std::vector<int>{75, 50, 25, 0}));
  EXPECT_EQ(C4Countdown, 0);
}

TEST_F(FrameStepTest, GatesAndTheDeliveryTimer) {
  SetEffect(0, EffectSmoke, 3000, 3000, 20);
  DeliveryTimer = 5;
  C4Countdown = 10;
  EffectPoolFull = -1;
  struct Case {
    int16_t cityMap, hud, hosting;
    int16_t wantLife, wantDelivery, wantC4;
  };
  const Case cases[] = {
      {-1, 0, 0, 20, 5, 10},   // the city map stops everything in single play
      {0, 5, 0, 20, 4, 10},    // the HUD: only the delivery timer runs
      {0, 5, -1, 20, 3, 10},   // also in a network game
      {-1, 0, -1, 19, 2, 9},   // the city map does not stop a network game
      {0, 0, 0, 18, 1, 8},
  };
  for (const Case& c : cases) {
    CityMapOpen = c.cityMap;
    HudSlide = c.hud;
    Hosting = c.hosting;
    UpdateEffects();
    EXPECT_EQ(EffectPoolFull, 0);
    EXPECT_EQ(EffectLife[0], c.wantLife) << c.cityMap << " " << c.hud;
    EXPECT_EQ(DeliveryTimer, c.wantDelivery);
    EXPECT_EQ(C4Countdown, c.wantC4);
  }
}

TEST_F(FrameStepTest, TheSimpleKindRules) {
  // A tracer and an arc stay put at chest height; an arc ends below 6.
  SetEffect(0, EffectTracer, 3000, 3000, 4, 0, 50, 20);
  SetEffect(1, EffectArc, 3000, 3000, 7, 0, 50, 20);
  // A wall splatter slides down the wall: drawn at life \ 3 + 17.
  SetEffect(2, EffectWallSplatter, 3100, 3000, 96, 48);
  // A smoke emitter climbs while its life is a multiple of 4 and ends at 1 px.
  SetEffect(3, EffectSmokeEmitter, 3200, 3000, 500, 2, 0, 0, 0);
  UpdateEffects();
  EXPECT_EQ(EffectX[0], 3000);
  EXPECT_EQ(EffectHeight[0], 32);
  EXPECT_EQ(EffectLife[1], 6);
  EXPECT_EQ(EffectHeight[2], 95 / 3 + 17);
  EXPECT_EQ(EffectX[2], 3100);
  EXPECT_EQ(EffectLife[3], 499);
  UpdateEffects();
  EXPECT_EQ(EffectLife[1], 0);
  EXPECT_EQ(EffectHeight[0], 32);
  // The emitter at 2 px sinks (its vertical speed falls every second frame) and ends at 1 px.
  int frames = 2;
  while (EffectLife[3] > 0 && frames < 10) {
    UpdateEffects();
    ++frames;
  }
  EXPECT_EQ(frames, 4);
}

TEST_F(FrameStepTest, NetworkMarkersRespawnEveryFrame) {
  NetGame = -1;
  NetMarkerState = {0, 1, 2, 1, 1, 1, 1, 1};
  NetMarkerX[0] = 1000;
  NetMarkerY[0] = 1100;
  NetMarkerX[2] = 2000;
  NetMarkerY[2] = 2100;
  NetMarkerFrame[5] = 10;
  UpdateEffects();
  const int post = FindEffect(EffectMarkerPost), loose = FindEffect(EffectMarkerLoose);
  ASSERT_GE(post, 0);
  ASSERT_GE(loose, 0);
  EXPECT_EQ(EffectX[post], 1000);
  EXPECT_EQ(EffectP9[post], 0);
  EXPECT_EQ(EffectLife[post], 1);  // spawned before the visit: aged in the same frame
  EXPECT_EQ(EffectP9[loose], 2);
  EXPECT_EQ(NetMarkerFrame[0], 1);
  EXPECT_EQ(NetMarkerFrame[5], 1);  // 11 wraps to 1
  // A marker effect naming a marker outside 0..7 (a peer's payload) ends.
  SetEffect(40, EffectMarkerPost, 500, 500, 2, 48, 0, 0, 0, 8);
  SetEffect(41, EffectMarkerLoose, 500, 500, 2, 48, 0, 0, 0, -1);
  UpdateEffects();
  EXPECT_EQ(EffectLife[40], 0);
  EXPECT_EQ(EffectLife[41], 0);
}
