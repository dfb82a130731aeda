/*
 * Pins down the arithmetic between world units and screen pixels, including its rounding.
 * IsoProject and IsoUnproject are the fixed-angle pair, which leave their results in ProjX, ProjY,
 * UnprojX and UnprojY; ProjectToScreen turns the world by ViewMatrix around the point under the
 * screen centre, then adds the hill and ghost effects and the clamp. Results live in globals that
 * the next projection overwrites, so the tests copy them before projecting again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/state.h"
#include "play/state.h"
#include "shell/state.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

struct ProjectionTest : ::testing::Test {
  void SetUp() override {
    Zoom = 1.5f;
    SkipDrawing = 0;
    CameraX = CameraY = 0;
    OpenWorld = 0;
    PlayerIsGhost = 0;
    ArcadeMode = 0;
    Round = 0;
    AnimTick = 0;
    ViewAngle = 3.925f;
    // The matrix is derived from ViewAngle, so it has to be rebuilt after each change of the
    // angle.
    UpdateViewMatrix();
  }
  void TearDown() override {
    Zoom = 0;
    SkipDrawing = 0;
  }
};

TEST_F(ProjectionTest, PlainProjectionAndInverse) {
  struct Case {
    int32_t x, y, px, py;
  };
  // At zoom 1.5 a unit of x - y is 1.125 pixels across and a unit of x + y is 0.5625 down, so (64,
  // 0) gives (72, 36).
  for (Case c : {Case{64, 0, 72, 36}, Case{0, 64, -72, 36}, Case{64, 64, 0, 72}, Case{0, 0, 0, 0}}) {
    IsoProject(c.x, c.y);
    EXPECT_EQ(ProjX, c.px) << c.x << "," << c.y;
    EXPECT_EQ(ProjY, c.py) << c.x << "," << c.y;
    EXPECT_EQ(IsoX(c.x, c.y), c.px);
    EXPECT_EQ(IsoY(c.x, c.y), c.py);
  }
  // Halves go to the even neighbour.
  EXPECT_EQ(IsoX(4, 0), 4);
  // 12 * 1.125 = 13.5 becomes 14, while 4 * 1.125 = 4.5 becomes 4; rounding half up would give 5
  // there.
  EXPECT_EQ(IsoX(12, 0), 14);
  EXPECT_EQ(IsoY(4, 4), 4);
  // IsoX and IsoY touch nothing.
  IsoProject(64, 0);
  IsoX(1000, 2000);
  IsoY(1000, 2000);
  EXPECT_EQ(ProjX, 72);
  EXPECT_EQ(ProjY, 36);

  struct Back {
    int32_t sx, sy, x, y;
  };
  // The inverse works at zoom one although Zoom is 1.5 here. For (213, 160): 213 / 0.75 = 284 and
  // 160 / 0.375 = 426.67, whose half sum is 355 and half difference 71. This is the world point
  // under the screen centre with the camera at 0, used throughout the tests below.
  for (Back b : {Back{48, 24, 64, 0}, Back{0, 48, 64, 64}, Back{213, 160, 355, 71}}) {
    IsoUnproject(b.sx, b.sy);
    EXPECT_EQ(UnprojX, b.x);
    EXPECT_EQ(UnprojY, b.y);
  }
}

TEST_F(ProjectionTest, ZoomScalesTheHalves) {
  Zoom = 1.0f;
  EXPECT_EQ(IsoX(64, 0), 48);
  EXPECT_EQ(IsoY(64, 0), 24);
  Zoom = 0.0f;
  EXPECT_EQ(IsoX(640, 320), 0);
  EXPECT_EQ(IsoY(640, 320), 0);
}

TEST_F(ProjectionTest, UnprojectInvertsAtZoomOne) {
  Zoom = 1.0f;
  for (int32_t x = -2000; x <= 18000; x += 137)
    for (int32_t y = -1000; y <= 17000; y += 211) {
      IsoProject(x, y);
      IsoUnproject(ProjX, ProjY);
      // Projecting rounds each axis by up to half a pixel, which is at most (0.5 / 0.75 + 0.5 /
      // 0.375) / 2 = 1 world unit on the way back.
      ASSERT_LE(std::abs(UnprojX - x), 1) << x << "," << y;
      ASSERT_LE(std::abs(UnprojY - y), 1) << x << "," << y;
    }
}

TEST_F(ProjectionTest, CentreLandsOnTheScreenCentre) {
  ProjectToScreen(355, 71);
  EXPECT_EQ(ProjX, 320);
  EXPECT_EQ(ProjY, 240);
  for (float zoom : {0.0f, 1.5f})
    for (int turn = -40; turn <= 40; turn += 5)
      for (int32_t cam = -3000; cam <= 20000; cam += 1733) {
        Zoom = zoom;
        ViewAngle = static_cast<float>(turn / 150.0 + 3.925);
        UpdateViewMatrix();
        CameraX = cam;
        CameraY = cam / 3 + 700;
        // The centre is worked out with a fixed 1.5 for both zooms, so ProjectToScreen must not
        // let its centre follow Zoom.
        const int32_t cx = plat::Near(CameraX / 1.5 + 320 / 1.5), cy = plat::Near(CameraY / 1.5 + 160);
        IsoUnproject(cx, cy);
        const int32_t ux = UnprojX, uy = UnprojY;
        ProjectToScreen(ux, uy);
        // ProjX and ProjY include the camera position, so it is taken off to get screen pixels.
        ASSERT_EQ(ProjX - CameraX, 320) << turn << " " << cam;
        ASSERT_EQ(ProjY - CameraY, 240) << turn << " " << cam;
      }
}

TEST_F(ProjectionTest, TurnedViewAtRestAngle) {
  // At the rest angle a step of +x moves right and down, +y left and down.
  ProjectToScreen(355 + 64, 71);
  EXPECT_GT(ProjX, 320);
  EXPECT_GT(ProjY, 240);
  ProjectToScreen(355, 71 + 64);
  EXPECT_LT(ProjX, 320);
  EXPECT_GT(ProjY, 240);
  // The halves are rounded one after the other.
  const double m0 = ViewMatrix[0], m1 = ViewMatrix[1], m2 = ViewMatrix[2], m3 = ViewMatrix[3];
  ProjectToScreen(300, 100);
  // The offsets are centre minus point: 355 - 300 = 55 and 71 - 100 = -29. Rounding after each
  // addition can differ by a pixel from rounding the whole sum once.
  int32_t px = plat::Near(m0 * 55 + 320), py = plat::Near(m1 * 55 + 240);
  px = plat::Near(m2 * -29 + px);
  py = plat::Near(m3 * -29 + py);
  EXPECT_EQ(ProjX, px);
  EXPECT_EQ(ProjY, py);
}

TEST_F(ProjectionTest, CatchUpFrameProjectsLikeADrawnOne) {
  // Ghost, arcade and hill settings are switched on together, so the comparison also covers their
  // branches when drawing is skipped.
  OpenWorld = -1;
  PlayerIsGhost = -1;
  ArcadeMode = -1;
  Round = 19;
  CameraX = 5000;
  for (int32_t x : {0, 355, 10000})
    for (int32_t y : {0, 71, 3000}) {
      SkipDrawing = 0;
      ProjectToScreen(x, y);
      const int32_t px = ProjX, py = ProjY;
      SkipDrawing = -1;
      ProjectToScreen(x, y);
      EXPECT_EQ(ProjX, px);
      EXPECT_EQ(ProjY, py);
    }
  SkipDrawing = 0;
}

TEST_F(ProjectionTest, BandClampsFarPoints) {
  ProjectToScreen(10000 + 355, 71);
  // The result is held within one 640x480 screen beyond each edge: -640 to 1280 across and -480 to
  // 960 down, relative to the camera.
  EXPECT_EQ(ProjX, CameraX + 1280);
  ProjectToScreen(355 - 10000, 71);
  EXPECT_EQ(ProjX, CameraX - 640);
  ProjectToScreen(355 + 10000, 71 + 10000);
  EXPECT_EQ(ProjY, CameraY + 960);
  ProjectToScreen(355 - 10000, 71 - 10000);
  EXPECT_EQ(ProjY, CameraY - 480);
}

TEST_F(ProjectionTest, HillOfTheKingRound) {
  ArcadeMode = -1;
  // The player stands on the view's centre point, so the offsets below are distances from both.
  PlayerX = 355;
  PlayerY = 71;
  ProjectToScreen(355 + 60, 71);
  const int32_t flatX = ProjX, flat = ProjY;
  struct Case {
    int16_t round;
    int32_t rise;
  };
  // The rise is (150 - distance) / 3, here (150 - 60) / 3 = 30. Rounds 9 and 19 have the hill,
  // their neighbours 10 and 18 do not.
  for (Case c : {Case{19, 30}, Case{18, 0}, Case{9, 30}, Case{10, 0}}) {
    Round = c.round;
    ProjectToScreen(355 + 60, 71);
    EXPECT_EQ(ProjX, flatX);
    EXPECT_EQ(flat - ProjY, c.rise) << c.round;
  }
  // The cone falls off with the distance and ends at 150 pixels (a 16-bit Dist).
  struct Far {
    int32_t dx, dy, rise;
  };
  Round = 19;
  // (-30, 40) is 50 away, so it rises 100 / 3 = 33; (106, 106) is just about 150 away and gets
  // nothing.
  for (Far f : {Far{120, 0, 10}, Far{0, -90, 20}, Far{150, 0, 0}, Far{106, 106, 0}, Far{-30, 40, 33}}) {
    ArcadeMode = 0;
    ProjectToScreen(355 + f.dx, 71 + f.dy);
    const int32_t plain = ProjY;
    ArcadeMode = -1;
    ProjectToScreen(355 + f.dx, 71 + f.dy);
    EXPECT_EQ(plain - ProjY, f.rise) << f.dx << "," << f.dy;
  }
}

TEST_F(ProjectionTest, GhostWobble) {
  OpenWorld = -1;
  PlayerIsGhost = -1;
  for (int16_t tick : {0, 7, 49}) {
    AnimTick = tick;
    // The plain projection comes first because the expected wave is computed from its rounded x
    // and y.
    PlayerIsGhost = 0;
    ProjectToScreen(300, 100);
    const int32_t x = ProjX, y = ProjY;
    PlayerIsGhost = -1;
    ProjectToScreen(300, 100);
    EXPECT_EQ(ProjX, x);
    // The wave moves y alone, between 21 pixels up and 7 down. Fifty ticks advance it by 6.28,
    // almost one full turn, so tick 49 is close to where tick 0 began.
    EXPECT_EQ(ProjY, plat::Near(std::sin(y / 15.0 + x / 15.0 + tick * 0.1256) * 14 + (y - 7.0)));
  }
  // Only in the persistent world.
  OpenWorld = 0;
  ProjectToScreen(355, 71);
  EXPECT_EQ(ProjY, 240);
}

}  // namespace
