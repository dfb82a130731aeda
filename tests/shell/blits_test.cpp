// Screen clipping of blits, the automap dot and the effect sprites.
#include "fixture.h"

namespace shelltest {
namespace {

// Drives the shell's 2D drawing calls and reads the result from three places: the back buffer for
// plain blits, the recorded Direct3D draws for effect sprites, and the map sheet for automap dots.
// Input travels mostly through shared globals such as SrcRect, FxSheet and SkipDrawing, so a test
// sets these before its call. The setup supplies an effect sheet and turns recording on, which has
// to follow the base setup because the reset there turns recording off.
class BlitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FxSheet = plat::CreateSurface(256, 256, true);
    plat::D3D().Record(true);
  }
};

TEST_F(BlitTest, ClipKeepsBlitsOnTheScreen) {
  // Right and bottom are exclusive. In the first case x = -10 moves to 0 and left grows by the
  // same 10, while bottom drops from 128 to 80 because 400 + 80 reaches the screen height of 480.
  struct Case {
    int16_t x, y;
    plat::Rect src;
    int16_t x2, y2;
    plat::Rect clipped;
  } cases[] = {
      {-10, 400, {0, 0, 64, 128}, 0, 400, {10, 0, 64, 80}},
      {600, -20, {0, 0, 64, 64}, 600, 0, {0, 20, 40, 64}},
      {100, 100, {32, 32, 64, 64}, 100, 100, {32, 32, 64, 64}},
      {620, 470, {0, 0, 32, 32}, 620, 470, {0, 0, 20, 10}},
  };
  for (const Case& c : cases) {
    SrcRect = c.src;
    int16_t x = c.x, y = c.y;
    ClipSourceRect(x, y);
    EXPECT_EQ(x, c.x2);
    EXPECT_EQ(y, c.y2);
    EXPECT_EQ(SrcLeft, c.clipped.left) << c.x << "," << c.y;
    EXPECT_EQ(SrcTop, c.clipped.top) << c.x << "," << c.y;
    EXPECT_EQ(SrcRight, c.clipped.right) << c.x << "," << c.y;
    EXPECT_EQ(SrcBottom, c.clipped.bottom) << c.x << "," << c.y;
  }
}

TEST_F(BlitTest, BlitsOffTheEdgeDrawNothing) {
  Sheet s = plat::CreateSurface(32, 32, false);
  plat::ColorFill(*s, nullptr, 0xFFFFFF);
  SrcRect = plat::Rect{0, 0, 32, 32};
  // With x = 700 the right edge would become 640 - 700 = -60, left of the left edge 0.
  int16_t x = 700, y = 10;
  ClipSourceRect(x, y);  // an inverted rectangle
  BltSprite(x, y, s, SrcRect, 0);
  const uint32_t* p = plat::BackBuffer().Pixels();
  EXPECT_TRUE(std::all_of(p, p + 640 * 480, [](uint32_t v) { return v == 0; }));
  // The same sheet drawn on the screen does show, so the black screen above comes from the
  // clipping and not from a blit that never works.
  BltSprite(10, 10, s, plat::Rect{0, 0, 32, 32}, 0);
  EXPECT_EQ(plat::BackBuffer().GetPixel(12, 12), 0xFFFFFFu);
}

TEST_F(BlitTest, EffectSpriteCells) {
  // Size 16 is half the side, giving 84 to 116 around 100. Cells are 64 pixels wide, four to a
  // row, so frame 6 is column 2, row 1; its texture edges 128 and 192 are pulled in by one pixel
  // to 129 and 191.
  DrawEffectSprite(100, 100, 6, 16, 1, 0.5f, 0, 0);
  const plat::DrawRecord& r = plat::D3D().Records().back();
  EXPECT_TRUE(r.additive);
  EXPECT_FALSE(r.linear);
  EXPECT_FLOAT_EQ(r.v[1].sx, 84);
  EXPECT_FLOAT_EQ(r.v[1].sy, 84);
  EXPECT_FLOAT_EQ(r.v[2].sx, 116);
  EXPECT_FLOAT_EQ(r.v[2].sy, 116);
  EXPECT_FLOAT_EQ(r.v[1].tu, 129 / 256.0f);
  EXPECT_FLOAT_EQ(r.v[1].tv, 65 / 256.0f);
  EXPECT_FLOAT_EQ(r.v[2].tu, 191 / 256.0f);
  EXPECT_FLOAT_EQ(r.v[2].tv, 127 / 256.0f);
  EXPECT_EQ(r.v[0].diffuse, plat::PackColor(1, 0.5f, 0, 1));

  DrawEffectSprite(100, 100, 6, 16, 1, 1, 1, -1);  // the quad form, the same square
  const plat::DrawRecord& q = plat::D3D().Records().back();
  EXPECT_FLOAT_EQ(q.v[0].sx, 84);
  EXPECT_FLOAT_EQ(q.v[0].sy, 116);
  EXPECT_FLOAT_EQ(q.v[3].tu, 191 / 256.0f);
}

TEST_F(BlitTest, FrameOneSpinsWhateverTheForm) {
  for (int16_t asQuad : {int16_t(0), int16_t(-1)}) {
    uint64_t draws = plat::RndDraws();
    DrawEffectSprite(200, 150, 1, 10, 1, 1, 1, asQuad);
    EXPECT_EQ(plat::RndDraws(), draws + 1);
    const plat::DrawRecord& r = plat::D3D().Records().back();
    // For frame 1 the corners lie at twice the size from the centre, here 20, whatever the angle.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::hypot(r.v[i].sx - 200, r.v[i].sy - 150), 20, 0.75);
    // Vertices 2, 3, 1, 0 go round a quarter turn apart: 2 and 1 lie opposite.
    EXPECT_NEAR(std::hypot(r.v[2].sx - r.v[1].sx, r.v[2].sy - r.v[1].sy), 40, 1.5);
    // Frame 1 uses its full cell, 64 to 128, without the one-pixel inset of frame 6.
    EXPECT_FLOAT_EQ(r.v[2].tu, 128 / 256.0f);
    EXPECT_FLOAT_EQ(r.v[1].tu, 64 / 256.0f);
  }
}

TEST_F(BlitTest, CatchUpFramesStillMarkTheAutomap) {
  MapSheet = plat::CreateSurface(256, 256, false);
  MiscSheet = plat::CreateSurface(640, 480, true);
  plat::Rect dot{224, 2, 228, 6};
  plat::ColorFill(*MiscSheet, &dot, 0x00FF00);
  Sheet s = plat::CreateSurface(32, 32, false);
  plat::ColorFill(*s, nullptr, 0xFFFFFF);
  SkipDrawing = plat::kTrue;
  uint64_t draws = plat::RndDraws();
  BltSprite(10, 10, s, plat::Rect{0, 0, 32, 32}, 0);
  DrawEffectSprite(100, 100, 1, 10, 1, 1, 1, 0);
  // Frame 5 takes no random number, so the count below rises by one for the two effect calls
  // together.
  DrawEffectSprite(100, 100, 5, 10, 1, 1, 1, 0);
  MarkAutomapDot(50, 60);
  EXPECT_EQ(plat::BackBuffer().GetPixel(12, 12), 0u);
  EXPECT_TRUE(plat::D3D().Records().empty());
  EXPECT_EQ(plat::RndDraws(), draws + 1);  // the spin angle is drawn all the same
  // The 4x4 dot starts two pixels up and left of the given point: 48 to 51 across and 58 to 61
  // down, which leaves (52, 62) untouched.
  EXPECT_EQ(MapSheet->GetPixel(48, 58), 0x00FF00u);
  EXPECT_EQ(MapSheet->GetPixel(51, 61), 0x00FF00u);
  EXPECT_EQ(MapSheet->GetPixel(52, 62), 0u);
  MarkAutomapDot(0, 255);  // at the border: clipped to the picture
  EXPECT_EQ(MapSheet->GetPixel(0, 255), 0x00FF00u);
}

}  // namespace
}  // namespace shelltest
