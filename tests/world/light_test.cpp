/*
 * Checks the brightness at a point as the product of the player's light cone, the twilight that
 * the clock gives, and dark spots that drift round the player. The cone starts at a light origin
 * derived from the player's place and facing, so SetLightOrigin has to run again after either
 * changes. A level of 1 is full light, and spots lower it. The tests set the globals by hand and
 * compare single points with worked levels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "play/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/light.h"
#include "world/state.h"

namespace {

struct LightTest : ::testing::Test {
  void SetUp() override {
    SkipDrawing = 0;
    MapStyle = MapStyleSurface;
    CurrentArea = 0;
    Clock = 1000;
    PerceptolTimer = 0;
    BlackoutTimer = 0;
    PlayerX = 4000;
    PlayerY = 4000;
    PlayerAngle = 0;
    // Has to come after the player's place and angle, from which it derives the origin that At
    // measures from.
    SetLightOrigin();
    // Parks the spots far out of reach, so a test meets just those it places itself.
    for (int i = 0; i < kLightSpots; ++i) LightSpotX[i] = LightSpotY[i] = -20000;
  }
  void TearDown() override {
    SkipDrawing = 0;
    MapStyle = 0;
    Clock = 0;
  }
  // A point 300 pixels from the light origin in the direction deg (degrees clockwise from east).
  static float At(double deg, int16_t twoLevel = 0, int16_t noSpots = 0) {
    const double r = deg * 3.14159265 / 180;
    return LightAt(plat::N16(LightOriginX + 300 * std::cos(r)), plat::N16(LightOriginY + 300 * std::sin(r)),
                   twoLevel, noSpots);
  }
};

TEST_F(LightTest, OriginSixtyBehind) {
  EXPECT_EQ(LightOriginX, 3940);
  EXPECT_EQ(LightOriginY, 4000);
  // Angle 90 faces towards larger y, so sixty behind is now taken off y instead of x.
  PlayerAngle = 90;
  SetLightOrigin();
  EXPECT_EQ(LightOriginX, 4000);
  EXPECT_EQ(LightOriginY, 3940);
}

TEST_F(LightTest, ConeTwilightAndTwoLevels) {
  struct Case {
    int16_t clock, area, facing;
    double deg;
    float light;
  };
  // The last two rows are both 30 degrees off the facing, as in the second row; 350 against 20
  // shows that the difference wraps at 360. Clocks 100 and 1900 are the middles of the two
  // twilights, which brighten a point 50 degrees off less inside areas 2 and 7 than outdoors.
  const Case cases[] = {
      {1000, 0, 0, 0, 1.0f},      {1000, 0, 0, 30, 0.857f},   {1000, 0, 0, -30, 0.857f},
      {1000, 0, 0, 70, 0.0f},     {1000, 0, 0, 120, 0.0f},    {1000, 0, 0, 180, 0.0f},
      {100, 0, 0, 50, 0.714f},    {1900, 0, 0, 50, 0.714f},   {100, 2, 0, 50, 0.4286f},
      {1900, 7, 0, 50, 0.4286f},  {100, 1, 0, 50, 0.714f},    {0, 0, 0, 180, 1.0f},
      {2000, 0, 0, 180, 0.0f},    {1999, 0, 0, 180, 0.995f},  {1000, 0, 90, 90, 1.0f},
      {1000, 0, 270, 240, 0.857f}, {1000, 0, 350, 20, 0.857f},
  };
  for (const Case& c : cases) {
    Clock = c.clock;
    CurrentArea = c.area;
    PlayerAngle = c.facing;
    SetLightOrigin();
    EXPECT_NEAR(At(c.deg), c.light, 0.002) << c.clock << " " << c.area << " " << c.facing << " " << c.deg;
  }
  // The two-level form around 0.05: behind the player at dusk only the twilight is left.
  PlayerAngle = 0;
  SetLightOrigin();
  CurrentArea = 0;
  // The morning twilight is (200 - Clock) / 200, here 8 / 200. That is below 0.05, so the
  // two-level form drops it to 0, while 188 gives 12 / 200 and is raised to 1.
  Clock = 192;  // 0.04
  EXPECT_EQ(At(180, -1), 0.0f);
  EXPECT_NEAR(At(180), 0.04f, 1e-6);
  Clock = 188;  // 0.06
  EXPECT_EQ(At(180, -1), 1.0f);
  Clock = 1000;
  EXPECT_EQ(At(0, -1), 1.0f);
  EXPECT_EQ(At(120, -1), 0.0f);
}

TEST_F(LightTest, PerceptolLightsEverythingAndCatchUpFramesLightAlike) {
  PerceptolTimer = 5;
  EXPECT_EQ(At(180), 1.0f);
  EXPECT_EQ(At(180, -1), 1.0f);
  PerceptolTimer = 0;
  LightSpotX[3] = 5000;
  LightSpotY[3] = 5000;
  MapStyle = MapStyleSewers;
  Clock = 192;
  const float drawn = At(180), spot = SpotLightLevel(5000, 5000);
  // At full light the comparisons below could not show a difference between drawn and skipped
  // frames.
  ASSERT_LT(drawn, 1.0f);
  SkipDrawing = -1;
  EXPECT_EQ(At(180), drawn);
  EXPECT_EQ(SpotLightLevel(5000, 5000), spot);
  SkipDrawing = 0;
}

TEST_F(LightTest, SpotLevels) {
  LightSpotX[3] = 5000;
  LightSpotY[3] = 5000;
  struct Case {
    int16_t style, blackout;
    float level;
  };
  // A blackout fades in and out: at 100 and at 900 the level is halfway between 1 and 0.125, (1 +
  // 0.125) / 2 = 0.5625.
  const Case cases[] = {
      {MapStyleSewers, 0, 0.9375f}, {MapStyleX, 0, 0.125f},        {MapStyleSurface, 0, 1.0f},
      {MapStyleSurface, 500, 0.125f}, {MapStyleSurface, 100, 0.5625f}, {MapStyleSurface, 900, 0.5625f},
      {MapStyleCompound, 500, 0.125f},
  };
  for (const Case& c : cases) {
    MapStyle = c.style;
    BlackoutTimer = c.blackout;
    EXPECT_NEAR(SpotLightLevel(5000, 5000), c.level, 1e-6) << c.style << " " << c.blackout;
  }
  // The square of 175 pixels decides which spots count; the deepest one wins.
  MapStyle = MapStyleX;
  BlackoutTimer = 0;
  // The level grows with distance as d / 200 + 0.125, so 174 gives 0.87 + 0.125 = 0.995.
  EXPECT_NEAR(SpotLightLevel(5000 - 174, 5000), 0.995f, 1e-6);
  EXPECT_EQ(SpotLightLevel(5000 - 175, 5000), 1.0f);
  EXPECT_EQ(SpotLightLevel(5000, 5000 + 175), 1.0f);
  LightSpotX[5] = 5100;
  LightSpotY[5] = 5000;
  // The spot at 5000 is 90 away and would give 0.575; the one at 5100 is 10 away and gives 0.175,
  // the darker level that counts.
  EXPECT_NEAR(SpotLightLevel(5090, 5000), 10 / 200.0 + 0.125, 1e-6);
  // Away from the sewers only the third scene set puts the spots into LightAt.
  Clock = 0;
  EXPECT_NEAR(LightAt(5000, 5000, 0, 0), 0.125f, 1e-6);
  EXPECT_EQ(LightAt(5000, 5000, 0, -1), 1.0f);
  EXPECT_EQ(LightAt(5000, 5000, -1, 0), 1.0f);
  MapStyle = MapStyleSewers;
  EXPECT_EQ(LightAt(5000, 5000, 0, 0), 1.0f);
}

TEST_F(LightTest, SpotsMoveAndComeBackOnTheCircle) {
  plat::SeedRnd(11);
  for (int i = 0; i < kLightSpots; ++i) {
    LightSpotX[i] = static_cast<int16_t>(PlayerX + 10 * i);
    LightSpotY[i] = PlayerY;
  }
  MapStyle = MapStyleSurface;
  MoveLightSpots();
  EXPECT_EQ(LightSpotX[2], PlayerX + 20 - 3);
  EXPECT_EQ(LightSpotY[2], PlayerY);
  MapStyle = MapStyleX;
  MoveLightSpots();
  EXPECT_EQ(LightSpotX[2], PlayerX + 20 - 3 - 25);
  MapStyle = MapStyleSewers;
  MoveLightSpots();
  // Spot i moves 20 along the angle of i radians. Spot 2 stands at 3992 by now, and cos(2) * 20 is
  // about -8.3, which rounds to 3984.
  EXPECT_EQ(LightSpotX[2], plat::Near(std::cos(2.0) * 20 + (PlayerX + 20 - 28)));
  EXPECT_EQ(LightSpotY[2], plat::Near(std::sin(2.0) * 20 + PlayerY));
  // A spot beyond 431 pixels reappears 430 pixels from the player, one draw each.
  LightSpotX[6] = static_cast<int16_t>(PlayerX + 440);
  LightSpotY[6] = PlayerY;
  const uint64_t before = plat::RndDraws();
  MoveLightSpots();
  // A single draw also shows that no other spot was put back in this call.
  EXPECT_EQ(plat::RndDraws() - before, 1u);
  EXPECT_NEAR(Dist(LightSpotX[6], LightSpotY[6], PlayerX, PlayerY), 430, 1.0);
  // One sweeping just past the circle comes back too, the others stay.
  for (int i = 0; i < 400; ++i) {
    // At 20 a step, 400 steps cover about 8000, many times the circle's width, so the spots leave
    // it repeatedly. The limit holds after each call because the return happens within the call
    // that moved the spot out.
    MoveLightSpots();
    for (int k = 0; k < kLightSpots; ++k)
      ASSERT_LE(Dist(LightSpotX[k], LightSpotY[k], PlayerX, PlayerY), 431.0f);
  }
}

}  // namespace
