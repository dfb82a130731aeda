// The sentry gun's sweep, aim, fire and wear, and the door debris's flight and shape.
#include <vector>

#include "fixture.h"

using namespace combat_test;
using SentryTest = EffectsTest;
using DebrisTest = EffectsTest;

TEST_F(SentryTest, Octants) {
  struct Row {
    double deg;
    int16_t o;
  };
  for (const Row r : {Row{0, 3}, Row{45, 5}, Row{90, 5}, Row{135, 7}, Row{180, 7}, Row{270, 1}})
    EXPECT_EQ(SentryOctant(r.deg), r.o) << r.deg;
}

TEST_F(SentryTest, AimsFiresHoldsAndWears) {
  // Life 200: sweep 1000 mod 360 = 280 degrees, octant nearest(6.72) + 3 = 10 mod 8 = 2; an NPC
  // straight below the gun (270 degrees, octant 1) is not in it, one at about 292 degrees is.
  const int16_t life = 200;
  auto gun = [&](int slot, int16_t l, int16_t p9 = 2000) { SetEffect(slot, EffectSentryGun, 3000, 3000, l, 0, 0, 0, 0, p9); };
  // Choose a target position in octant 2: 292.5 +- 22.5 degrees, e.g. (3000 + 40, 3000 + 100).
  PlaceNpc(5, KindZombie, 3040, 3100, 1000);
  ASSERT_EQ(SentryOctant(GetAngle(3000, 3000, 3040, 3100) * 180 / 3.14), 2);
  gun(0, life);
  ClearSounds();
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], life + 4) << "the hold while it fires";
  EXPECT_EQ(EffectP9[0], 1999);
  EXPECT_EQ(Count(SoundsPlayed(), SoundUzi), 1);
  EXPECT_EQ(NpcAngle[5], plat::N16(360 - GetAngle(3040, 3100, 3000, 3000) * 180 / 3.14));

  // Life not a multiple of 5, life 20, and the last 15 of the operating time: silent.
  struct Quiet {
    int16_t life, p9;
  };
  for (const Quiet q : {Quiet{201, 2000}, Quiet{20, 2000}, Quiet{200, 14}}) {
    SetUp();
    PlaceNpc(5, KindZombie, 3040, 3100, 1000);
    gun(0, q.life, q.p9);
    ClearSounds();
    DrawSentryGun(0);
    EXPECT_EQ(Count(SoundsPlayed(), SoundUzi), 0) << q.life << " " << q.p9;
    EXPECT_EQ(NpcHealth[5], 1000);
  }
  // A target at 280 px (more than 250) is chosen but not fired at; a dying NPC is never one.
  SetUp();
  PlaceNpc(5, KindZombie, 3000 + 104, 3000 + 260, 1000);
  gun(0, life);
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], life);
  SetUp();
  PlaceNpc(5, KindZombie, 3040, 3100, 1000);
  NpcState[5] = StateDying;
  gun(0, life);
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], life);
  // One right beside the gun in another octant is ignored.
  SetUp();
  PlaceNpc(5, KindZombie, 3020, 3000, 1000);
  gun(0, life);
  DrawSentryGun(0);
  EXPECT_EQ(NpcHealth[5], 1000);
  // A wall edge hides the NPC.
  SetUp();
  PlaceNpc(5, KindZombie, 3040, 3100, 1000);
  WallY(46, 46, 0) = 1;
  gun(0, life);
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], life);
  // A solid object between them does not: the gun looks past it.
  SetUp();
  PlaceNpc(5, KindZombie, 3040, 3100, 1000);
  CellObject(47, 47, 0) = 30;
  ASSERT_NE(TraceShot(3000, 3000, 3040, 3100, -1, 0, -1), -1) << "the object lies on the line";
  gun(0, life);
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], life + 4);
  EXPECT_LT(NpcHealth[5], 1000);
  CellObject(47, 47, 0) = -1;
  // Two guns on one target each deal and sound.
  SetUp();
  PlaceNpc(5, KindZombie, 3040, 3100, 1000);
  gun(0, life);
  gun(1, life);
  ClearSounds();
  DrawSentryGun(0);
  DrawSentryGun(1);
  EXPECT_EQ(EffectLife[0], life + 4);
  EXPECT_EQ(EffectLife[1], life + 4);
  EXPECT_EQ(Count(SoundsPlayed(), SoundUzi), 2);
  // The reset above 1500 and removal when the operating time is spent.
  SetUp();
  gun(0, 1501);
  plat::ScriptRnd({0.5f});
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], 1450);
  gun(0, 300, 0);
  DrawSentryGun(0);
  EXPECT_EQ(EffectLife[0], 0);
}

TEST_F(SentryTest, CatchUpFrameActsAsADrawnOne) {
  PlaceNpc(5, KindZombie, 3040, 3100, 1000);
  SetEffect(0, EffectSentryGun, 3000, 3000, 200, 0, 0, 0, 0, 2000);
  SkipDrawing = -1;
  DrawSentryGun(0);
  SkipDrawing = 0;
  EXPECT_EQ(EffectLife[0], 204) << "a catch-up frame fires like a drawn one";
}

TEST_F(DebrisTest, ThrowMoveLandAndShape) {
  // The eight values per piece in their order: x, x speed, height, y speed, y, vertical speed,
  // spin, spin speed.
  std::vector<float> d;
  for (int k = 0; k < kDebrisPieces; ++k)
    for (float v : {0.0f, 0.2f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 1.0f}) d.push_back(v);
  plat::ScriptRnd(d);
  SpawnDebrisBurst();
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(DebrisX[3], -35);
  EXPECT_EQ(DebrisVX[3], -1);
  EXPECT_EQ(DebrisHeight[3], 120);
  EXPECT_EQ(DebrisVY[3], 0);
  EXPECT_EQ(DebrisY[3], 0);
  EXPECT_EQ(DebrisVZ[3], 1);
  EXPECT_EQ(DebrisSpin[3], 270);
  EXPECT_EQ(DebrisSpinSpeed[3], 5);

  // Vertical speed 3 at height 100: 103, 105, 106, then falling; stops at once on landing.
  DebrisHeight[0] = 100;
  DebrisVZ[0] = 3;
  DebrisVX[0] = 2;
  DebrisSpinSpeed[0] = 0;
  std::vector<int> heights;
  for (int f = 0; f < 4; ++f) {
    MoveDebrisPiece(0);
    heights.push_back(DebrisHeight[0]);
  }
  EXPECT_EQ(heights, (std::vector<int>{103, 105, 106, 106}));
  DebrisHeight[0] = 2;
  DebrisVZ[0] = -5;
  MoveDebrisPiece(0);
  EXPECT_EQ(DebrisHeight[0], 0);
  EXPECT_EQ(DebrisVZ[0], 0);
  EXPECT_EQ(DebrisVX[0], 0);
  EXPECT_EQ(DebrisSpinSpeed[0], 0);

  // The spin wraps: -3 to 357, 365 to 5, 360 kept.
  struct Spin {
    int16_t before, speed, after;
  };
  for (const Spin s : {Spin{2, -5, 357}, Spin{360, 5, 5}, Spin{355, 5, 360}}) {
    DebrisHeight[1] = 50;
    DebrisVZ[1] = 0;
    DebrisSpin[1] = s.before;
    DebrisSpinSpeed[1] = s.speed;
    MoveDebrisPiece(1);
    EXPECT_EQ(DebrisSpin[1], s.after);
  }

  // Corners at 8, 11, 14, 17 px in the air; flattened to 4, 7, 10, 13 in y on the ground.
  DebrisX[2] = DebrisY[2] = 0;
  DebrisSpin[2] = 0;
  DebrisHeight[2] = 10;
  auto c = DebrisCorners(2, 100, 200);
  EXPECT_EQ(c[0].x, 108);
  EXPECT_EQ(c[0].y, 190);
  EXPECT_EQ(c[1].y, 190 + 11);
  EXPECT_EQ(c[2].x, 100 - 14);
  EXPECT_EQ(c[3].y, 190 - 17);
  DebrisHeight[2] = 0;
  c = DebrisCorners(2, 100, 200);
  EXPECT_EQ(c[1].y, 200 + 7);
  EXPECT_EQ(c[3].y, 200 - 13);
  EXPECT_EQ(c[2].x, 100 - 14);
}

TEST_F(DebrisTest, EveryLiveBurstMovesThePieces) {
  // Moved by every call: two live bursts in one frame move the pieces twice; none, not at all.
  for (int k = 0; k < kDebrisPieces; ++k) {
    DebrisX[k] = 0;
    DebrisVX[k] = 1;
    DebrisHeight[k] = 200;
    DebrisVZ[k] = 0;
  }
  for (const int bursts : {0, 2}) {
    for (int k = 0; k < kDebrisPieces; ++k) DebrisX[k] = 0;
    ResetEffectPool();
    for (int b = 0; b < bursts; ++b) SetEffect(b, EffectDebris, PlayerX, PlayerY, 29);
    for (int i = 0; i <= EffectUpper; ++i) DrawEffect(static_cast<int16_t>(i));
    EXPECT_EQ(DebrisX[0], bursts) << bursts;
  }
}
