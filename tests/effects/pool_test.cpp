// The effect pool: slot choice, growth, the full pool, tracers, defaults and gates.
#include "fixture.h"

using PoolTest = EffectsTest;

TEST_F(PoolTest, ThreeSpawnsAfterAResetTakeSlotsZeroOneTwo) {
  SpawnEffect(10, 10, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 0);
  EXPECT_EQ(EffectPoolFull, 0);
  SpawnEffect(20, 20, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 1);
  EXPECT_EQ(EffectPoolFull, -1);
  // Slot 0 is freed, but the search stays off for the rest of the frame.
  EffectLife[0] = 0;
  SpawnEffect(30, 30, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 2);
  EXPECT_EQ(EffectX[2], 30);
  EXPECT_EQ(EffectLife[0], 0);
  // Next frame the free slot 0 is found again.
  EffectPoolFull = 0;
  SpawnEffect(40, 40, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 2);
  EXPECT_EQ(EffectX[0], 40);
}

TEST_F(PoolTest, AFullPoolLosesOrEvictsBlood) {
  FillPool(kEffectTop, EffectSmoke);
  SpawnEffect(5, 5, 48, 0, 0, 0, EffectBlastFlash, 0, 0, -1);
  EXPECT_EQ(EffectUpper, kEffectTop);
  for (int i = 0; i <= kEffectTop; ++i) ASSERT_EQ(EffectKind[i], EffectSmoke) << i;

  // One live drop among them: the forced flash overwrites it.
  EffectKind[300] = EffectBloodDrop;
  SpawnEffect(5, 5, 48, 0, 0, 0, EffectBlastFlash, 0, 0, -1);
  EXPECT_EQ(EffectKind[300], EffectBlastFlash);
  EXPECT_EQ(EffectLife[300], 200);
  // Unforced, it is lost even with blood present.
  EffectKind[301] = EffectBloodSplash;
  SpawnEffect(5, 5, 48, 0, 0, 0, EffectBlastFlash, 0, 0, 0);
  EXPECT_EQ(EffectKind[301], EffectBloodSplash);
  // A forced spawn with a free slot takes the free slot, not the blood.
  EffectLife[7] = 0;
  SpawnEffect(5, 5, 48, 0, 0, 0, EffectBlastFlash, 0, 0, -1);
  EXPECT_EQ(EffectKind[7], EffectBlastFlash);
  EXPECT_EQ(EffectKind[301], EffectBloodSplash);
}

TEST_F(PoolTest, GrowthStopsAt513Slots) {
  FillPool(kEffectTop - 1, EffectSmoke);
  SpawnEffect(1, 1, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);
  EXPECT_EQ(EffectUpper, kEffectTop);
  SpawnEffect(1, 1, 0, 0, 0, 0, EffectSmoke, 0, 0, 0);
  EXPECT_EQ(EffectUpper, kEffectTop);
}

TEST_F(PoolTest, TracersMoveToTheirOwnPoolBeyond51Slots) {
  FillPool(49, EffectSmoke);  // 50 slots
  SpawnEffect(1, 2, 0, 30, 40, 0, EffectTracer, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 50);
  EXPECT_EQ(EffectKind[50], EffectTracer);
  EXPECT_EQ(EffectLife[50], 4);
  // 51 slots (upper 50): not yet diverted.
  EffectPoolFull = 0;
  SpawnEffect(1, 2, 0, 30, 40, 0, EffectTracer, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 51);
  // 52 slots: every tracer now goes to the tracer pool.
  for (int n = 0; n < 65; ++n) SpawnEffect(int16_t(n), 2, 0, 30, 40, 0, EffectTracer, 7, 0, 0);
  EXPECT_EQ(EffectUpper, 51);
  for (int i = 0; i < kTracerSlots; ++i) {
    ASSERT_EQ(TracerLife[i], 7);
    ASSERT_EQ(TracerX[i], i);  // the 65th found no slot
    ASSERT_EQ(TracerDX[i], 30);
    ASSERT_EQ(TracerDY[i], 40);
  }
}

TEST_F(PoolTest, LivesAndKindDefaults) {
  struct Case {
    int16_t kind, life, p6, p9;
    int16_t wantLife, wantP6, wantP9;
  };
  const Case cases[] = {
      {EffectBloodSplash, 5, 3, 0, 5, 3, 0},          // a given life wins over the random one
      {EffectMolotov, 0, 12, 0, 25, 5, 0},            // thrown upward whatever p6
      {EffectMolotov, 9, 12, 0, 9, 5, 0},
      {EffectSentryGun, 0, 0, 7, 1000, 0, 2000},
      {EffectBloodDrop, 0, 0, 0, 11, 0, 0},
      {EffectSplatDrop, 0, 0, 0, 18, 0, 0},
      {EffectTracer, 0, 0, 0, 4, 0, 0},
      {EffectWallSplatter, 0, 0, 0, 96, 0, 0},
      {EffectC4Charge, 0, 0, 2, 1, 0, 2},             // the charge keeps its wall side
      {EffectDeliveryTruck, 0, 0, 0, 160, 0, 0},
      {90, 0, 0, 0, 400, 0, 0},                       // arcade pickup
      {131, 0, 0, 0, 1, 0, 0},                        // site marker
      {60, 0, 0, 0, 64, 0, 0},                        // a kind without a rule
      {-3, -2, 0, 0, 64, 0, 0},
  };
  for (const Case& c : cases) {
    ResetEffectPool();
    EffectPoolFull = 0;
    SpawnEffect(1, 2, 3, 4, 5, c.p6, c.kind, c.life, c.p9, 0);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(EffectLife[0], c.wantLife);
    EXPECT_EQ(EffectP6[0], c.wantP6);
    EXPECT_EQ(EffectP9[0], c.wantP9);
    EXPECT_EQ(EffectHeight[0], 3);
  }
  // Random lives stay in their ranges and draw one value each.
  for (int16_t kind : {EffectBloodSplash, EffectGreenBlob, EffectFireGlow, EffectCasing}) {
    for (int n = 0; n < 200; ++n) {
      ResetEffectPool();
      uint64_t before = plat::RndDraws();
      SpawnEffect(0, 0, 0, 0, 0, 0, kind, 0, 0, 0);
      EXPECT_EQ(plat::RndDraws(), before + 1);
      int lo = kind == EffectFireGlow ? 60 : kind == EffectCasing ? 50 : 10;
      int hi = kind == EffectFireGlow ? 180 : kind == EffectCasing ? 70 : 20;
      ASSERT_GE(EffectLife[0], lo);
      ASSERT_LE(EffectLife[0], hi);
    }
  }
}

TEST_F(PoolTest, LureLightSetsTheGlobalsAndCritterRollsItsLook) {
  SpawnEffect(300, 400, 0, 0, 0, 0, EffectLureLight, 50, 0, 0);
  EXPECT_EQ(EffectLife[0], 50);
  EXPECT_EQ(FlareTime, 400);
  EXPECT_EQ(FlareX, 300);
  EXPECT_EQ(FlareY, 400);

  int kept = 0, one = 0;
  for (int n = 0; n < 400; ++n) {
    ResetEffectPool();
    SpawnEffect(0, 0, 42, 0, 0, 2, EffectCritter, 0, 7, 0);
    (EffectP9[0] == 7 ? kept : one) += 1;
    ASSERT_TRUE(EffectP9[0] == 7 || EffectP9[0] == 1);
  }
  EXPECT_GT(kept, 150);
  EXPECT_GT(one, 150);
}

TEST_F(PoolTest, ABonusMarkerInArcadePlayBringsASparkle) {
  SpawnEffect(70, 80, 0, 0, 0, 0, EffectBonusMarker, 0, 0, 0);
  EXPECT_EQ(EffectUpper, 0);
  ResetEffectPool();
  ArcadeMode = -1;
  SpawnEffect(70, 80, 0, 0, 0, 0, EffectBonusMarker, 0, 0, 0);
  ASSERT_EQ(EffectUpper, 1);
  EXPECT_EQ(EffectKind[0], EffectBonusMarker);
  EXPECT_EQ(EffectKind[1], EffectSparkle);
  EXPECT_EQ(EffectX[1], 70);
  EXPECT_EQ(EffectY[1], 80);
  EXPECT_EQ(EffectHeight[1], 48);
  EXPECT_EQ(EffectLife[1], 16);
}

TEST_F(PoolTest, HudAndCityMapGates) {
  struct Case {
    int16_t cityMap, hud, hosting, joined, force;
    bool added;
  };
  const Case cases[] = {
      {-1, 0, 0, 0, -1, false}, {-1, 0, -1, 0, 0, false},  // the city map stops everything
      {0, 5, 0, 0, 0, false},   {0, 5, 0, 0, -1, true},    // the HUD holds back unforced ones
      {0, 5, -1, 0, 0, true},   {0, 5, 0, -1, 0, true},    // not in a network game
      {0, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    ResetEffectPool();
    CityMapOpen = c.cityMap;
    HudSlide = c.hud;
    Hosting = c.hosting;
    Joined = c.joined;
    SpawnEffect(1, 1, 0, 0, 0, 0, EffectSmoke, 0, 0, c.force);
    EXPECT_EQ(EffectLife[0] > 0, c.added) << c.cityMap << " " << c.hud << " " << c.force;
  }
}

TEST_F(PoolTest, ScorchMarksFillSixtyFourAndAge) {
  for (int n = 0; n < 65; ++n) AddScorchMark(int16_t(n), 5);
  int live = 0;
  for (int i = 0; i < kScorchSlots; ++i) {
    live += ScorchLife[i] > 0;
    ASSERT_EQ(ScorchX[i], i);
    ASSERT_GE(ScorchVariant[i], 0);
    ASSERT_LE(ScorchVariant[i], 4);
  }
  EXPECT_EQ(live, 64);
  for (int n = 0; n < 95; ++n) AgeScorchMarks();
  EXPECT_EQ(ScorchLife[0], 1);
  AgeScorchMarks();
  EXPECT_EQ(ScorchLife[0], 0);
  AddScorchMark(99, 99);
  EXPECT_EQ(ScorchX[0], 99);
}

TEST_F(PoolTest, MapResetEmptiesThePoolAndItsGlobals) {
  FillPool(40, EffectFire);
  FlareTime = 9;
  FollowEffectKind = 131;
  TruckMode = 666;
  ResetEffectsMapState();
  EXPECT_EQ(EffectUpper, 0);
  EXPECT_EQ(EffectLife[0], 0);
  EXPECT_EQ(EffectLife[40], 0);
  EXPECT_EQ(FlareTime, 0);
  EXPECT_EQ(FollowEffectKind, 0);
  EXPECT_EQ(TruckMode, 0);
}
