// The textured-quad routines as the device's draw recorder sees them.
#include "fixture.h"

namespace shelltest {
namespace {

// Gives each test a 256 by 256 texture and a running draw recorder. A test calls a quad routine,
// directly or through Shaded and Tinted, and then reads back what reached the device from the
// newest record. The texture size is why the expected tu and tv values are pixel positions divided
// by 256.
class QuadTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    texture_ = plat::CreateSurface(256, 256, true);
    plat::D3D().Record(true);
  }
  // The reference points into the recorder's own list, so tests that compare two draws copy the
  // record before drawing again.
  const plat::DrawRecord& Last() {
    const auto& r = plat::D3D().Records();
    EXPECT_FALSE(r.empty());
    return r.back();
  }
  // The corners go in as bottom left, top left, bottom right, top right; x1 and x2 are the lower
  // and upper ends of the left edge.
  void Shaded(int16_t x1 = 0, int16_t x2 = 0) {
    plat::Rect src{0, 0, 64, 64};
    DrawShadedQuad(QuadVertices, texture_, src, x1, 64, x2, 0, 64, 64, 64, 0, 1, 1, 1, 1, 1, 0);
  }
  void Tinted(int16_t x1, int16_t x2) {
    plat::Rect src{0, 0, 64, 64};
    DrawTintedQuad(QuadVertices, texture_, src, x1, 64, x2, 0, 64, 64, 64, 0, 1, 1, 1, 1, 1, 0);
  }
  Sheet texture_;
};

TEST_F(QuadTest, DayFactorOnTheCityStreets) {
  OpenWorld = plat::kTrue;
  struct Case {
    int16_t clock;
    float k;
  } cases[] = {{1000, 0.7f}, {1999, 0.7f}, {2100, 0.85f}, {3000, 1.0f}, {4900, 0.85f}};
  // Only red and green are scaled while blue stays at 1, so the dark hours turn bluish: clock 2100
  // gives 0.85, 0.85, 1.
  for (const Case& c : cases) {
    Clock = c.clock;
    Shaded();
    EXPECT_EQ(Last().v[0].diffuse, plat::PackColor(c.k, c.k, 1, 1)) << c.clock;
  }
  // Inside a building, off the persistent world or away from the surface: full light.
  Clock = 1000;
  // The clock stays at 1000, where the streets would give 0.7, so a result of 1 shows that this
  // one flag switched the day factor off. Each flag returns to 0 before the next is tried.
  for (auto* flag : {&CurrentArea, &MapStyle}) {
    *flag = 3;
    Shaded();
    EXPECT_EQ(Last().v[3].diffuse, plat::PackColor(1, 1, 1, 1));
    *flag = 0;
  }
  OpenWorld = 0;
  Shaded();
  EXPECT_EQ(Last().v[0].diffuse, plat::PackColor(1, 1, 1, 1));
}

TEST_F(QuadTest, SideFacesTakeTheBuildingsSecondTint) {
  CurrentArea = 7;
  BuildingTintR[AreaId(7)] = 0.5f, BuildingTintG[AreaId(7)] = 0.6f, BuildingTintB[AreaId(7)] = 0.7f;
  BuildingTintR[AreaId(8)] = 0.2f, BuildingTintG[AreaId(8)] = 0.3f, BuildingTintB[AreaId(8)] = 0.4f;
  // With both ends of the left edge at x 0 the quad counts as a side face and takes entry 8, one
  // past the current area. The next call slants the edge from 0 to 5 and takes entry 7 itself.
  Tinted(0, 0);
  EXPECT_EQ(Last().v[1].diffuse, plat::PackColor(0.2f, 0.3f, 0.4f, 1));
  Tinted(0, 5);
  EXPECT_EQ(Last().v[1].diffuse, plat::PackColor(0.5f, 0.6f, 0.7f, 1));
  // The last area id has no second tint beside it: no tint rather than a read past the table.
  CurrentArea = kMaxBuildings - 1;
  Tinted(0, 0);
  EXPECT_EQ(Last().v[1].diffuse, plat::PackColor(1, 1, 1, 1));
  CurrentArea = 1;  // tunnels are untinted
  Tinted(0, 5);
  EXPECT_EQ(Last().v[1].diffuse, plat::PackColor(1, 1, 1, 1));
}

TEST_F(QuadTest, BlendAndFilterStates) {
  plat::Rect src{0, 0, 64, 64};
  // Non-zero is not enough to make a quad additive: 1 and -2 blend normally just as 0 does, and -1
  // is the value that adds.
  for (int16_t flag : {int16_t(0), int16_t(1), int16_t(-2)}) {
    DrawSpriteQuad(QuadVertices, texture_, src, 0, 64, 0, 0, 64, 64, 64, 0, 1, 1, 1, 0.3f, flag);
    EXPECT_FALSE(Last().additive) << flag;
    EXPECT_EQ(Last().srcBlend, plat::BLEND_SRCALPHA);
    EXPECT_EQ(Last().textureFactor, plat::PackColor(1, 1, 1, 1));  // opaque whatever the alpha
    EXPECT_TRUE(Last().linear);
  }
  // This call also leaves the device on point filtering, which the additive check below depends
  // on.
  DrawSpriteRect(QuadVertices, texture_, src, plat::Rect{0, 0, 32, 32}, 1, 1, 1, 1, 0, 0.5f, 0, 0);
  EXPECT_EQ(Last().textureFactor, plat::PackColor(1, 1, 1, 0.5f));
  EXPECT_EQ(Last().alphaArg1, plat::TA_TFACTOR);
  EXPECT_FALSE(Last().linear);
  // An additive sprite quad keeps the filter the previous call left: point here.
  DrawSpriteQuad(QuadVertices, texture_, src, 0, 64, 0, 0, 64, 64, 64, 0, 1, 1, 1, 1, -1);
  EXPECT_TRUE(Last().additive);
  EXPECT_EQ(Last().srcBlend, plat::BLEND_ONE);
  EXPECT_EQ(Last().destBlend, plat::BLEND_ONE);
  EXPECT_FALSE(Last().linear);
  // Render states outlive a draw, so blending has to be off again afterwards or later draws would
  // inherit it.
  EXPECT_EQ(plat::D3D().GetRenderState(plat::RS_ALPHABLENDENABLE), 0u);
}

TEST_F(QuadTest, CatchUpFramesDrawNothing) {
  plat::Rect src{0, 0, 64, 64};
  // Fills the shared vertices with known corners, corner 2 at x 5. A skipped call that still
  // computed its corners would leave another value there, such as 9.
  DrawSpriteQuad(QuadVertices, texture_, src, 1, 2, 3, 4, 5, 6, 7, 8, 1, 1, 1, 1, -1);
  QuadArray before = QuadVertices;
  size_t n = plat::D3D().Records().size();
  SkipDrawing = plat::kTrue;
  DrawSpriteQuad(QuadVertices, texture_, src, 9, 9, 9, 9, 9, 9, 9, 9, 1, 1, 1, 1, -1);
  Shaded();
  Tinted(0, 0);
  DrawBeam(QuadVertices, 0, 0, 50, 50, 3, 1, 1, 1, 1, -1, 1, 0, 2);
  DrawSpriteRect(QuadVertices, texture_, src, plat::Rect{0, 0, 9, 9}, 1, 1, 1, 1, -1, 1, 0, 0);
  EXPECT_EQ(plat::D3D().Records().size(), n);
  EXPECT_EQ(QuadVertices[2].sx, before[2].sx);
}

TEST_F(QuadTest, MirroringBothWaysIsAHalfTurn) {
  plat::Rect src{16, 32, 48, 96};
  plat::Rect dst{100, 100, 132, 164};
  DrawSpriteRect(QuadVertices, texture_, src, dst, 1, 1, 1, 1, -1, 1, 0, 0);
  plat::DrawRecord plain = Last();
  // Corner 0 is the bottom left one, so it takes the source's left edge, 16, and its bottom edge,
  // 96.
  EXPECT_FLOAT_EQ(plain.v[0].tu, 16 / 256.0f);
  EXPECT_FLOAT_EQ(plain.v[0].tv, 96 / 256.0f);
  EXPECT_FLOAT_EQ(plain.v[0].sy, 164);
  // The two mirror flags are given as -1 and 1, and both count as set.
  DrawSpriteRect(QuadVertices, texture_, src, dst, 1, 1, 1, 1, -1, 1, -1, 1);
  plat::DrawRecord turned = Last();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(turned.v[i].sx, plain.v[i].sx);
    // 3 - i is the diagonally opposite corner, for example bottom left 0 and top right 3. The
    // screen positions stay put and only the texels change places.
    EXPECT_EQ(turned.v[i].tu, plain.v[3 - i].tu) << i;
    EXPECT_EQ(turned.v[i].tv, plain.v[3 - i].tv) << i;
  }
}

TEST_F(QuadTest, Beams) {
  // DrawBeam has no sheet parameter and draws from FxSheet, so the test has to supply one.
  FxSheet = plat::CreateSurface(256, 256, true);
  // Horizontal beam from (100, 50) to (200, 50), half-width 4.
  DrawBeam(QuadVertices, 100, 50, 200, 50, 4, 1, 0, 0, 1, -1, 0.5f, 0, 2);
  plat::DrawRecord same = Last();
  EXPECT_EQ(same.texture, FxSheet.get());
  EXPECT_NEAR(same.v[0].sy, 46, 0.01);
  EXPECT_NEAR(same.v[2].sy, 54, 0.01);
  EXPECT_NEAR(same.v[1].sy, 46, 0.01);
  EXPECT_NEAR(same.v[3].sy, 54, 0.01);
  // Cell 2 starts at 2 * 64 = 128, and the beam stays one texel inside it on each side: 129 to 191
  // across, 1 to 63 down.
  EXPECT_FLOAT_EQ(same.v[0].tu, 129 / 256.0f);
  EXPECT_FLOAT_EQ(same.v[3].tu, 191 / 256.0f);
  EXPECT_FLOAT_EQ(same.v[0].tv, 63 / 256.0f);
  EXPECT_FLOAT_EQ(same.v[1].tv, 1 / 256.0f);
  // A width of -1 at the end makes a wedge that ends in point 2.
  DrawBeam(QuadVertices, 100, 50, 200, 50, 4, 1, 0, 0, 1, 0, 0.5f, -1, 0);
  plat::DrawRecord wedge = Last();
  EXPECT_FLOAT_EQ(wedge.v[1].sx, 200);
  EXPECT_FLOAT_EQ(wedge.v[1].sy, 50);
  EXPECT_FLOAT_EQ(wedge.v[3].sy, 50);
  EXPECT_FLOAT_EQ(wedge.v[0].tu, 95 / 256.0f);
  // The factor carries just the alpha; its colour stays white although the beam was asked for in
  // red.
  EXPECT_EQ(wedge.textureFactor, plat::PackColor(1, 1, 1, 0.5f));
}

TEST_F(QuadTest, MatrixModeTurnsQuadsIntoTheScrollingStrip) {
  MatrixMode = plat::kTrue;
  MatrixPhase = 5;
  FloorSheets[3] = plat::CreateSurface(256, 256, false);
  SrcRect = plat::Rect{0, 0, 64, 64};
  DrawSpriteQuad(QuadVertices, texture_, SrcRect, 0, 64, 0, 0, 64, 64, 64, 0, 1, 0, 0, 1, 0);
  EXPECT_EQ(Last().texture, FloorSheets[3].get());
  EXPECT_TRUE(Last().additive);
  // Phase 5 puts the top at 20, and the strip is 256 high, hence 276.
  EXPECT_EQ(SrcRect.top, 20);  // written back into the caller's rectangle
  EXPECT_EQ(SrcRect.bottom, 276);
  EXPECT_EQ(Last().v[0].diffuse, plat::PackColor(0.5f, 1, 0.5f, 1));

  // The shaded and tinted quads also turn the caller's blend flag additive, so a caller that
  // draws more with the same flag keeps adding.
  int16_t shadedBlend = 0, tintedBlend = 0;
  DrawShadedQuad(QuadVertices, texture_, SrcRect, 0, 64, 0, 0, 64, 64, 64, 0, 1, 1, 1, 1, 1,
                 shadedBlend);
  EXPECT_TRUE(Last().additive);
  DrawTintedQuad(QuadVertices, texture_, SrcRect, 0, 64, 0, 0, 64, 64, 64, 0, 1, 1, 1, 1, 1,
                 tintedBlend);
  EXPECT_TRUE(Last().additive);
  EXPECT_EQ(shadedBlend, -1);
  EXPECT_EQ(tintedBlend, -1);
  MatrixMode = 0;
  int16_t plainBlend = 0;
  DrawShadedQuad(QuadVertices, texture_, SrcRect, 0, 64, 0, 0, 64, 64, 64, 0, 1, 1, 1, 1, 1,
                 plainBlend);
  EXPECT_FALSE(Last().additive);
  EXPECT_EQ(plainBlend, 0);
}

// Screen y grows downwards, so a target at y -10 lies above and gives a quarter turn. The expected
// angles are fractions of 3.14 rather than of pi: 1.5 * 3.14 = 4.71, and the tolerance would
// reject 4.7124. Two equal points give 3.14.
TEST(GetAngle, Directions) {
  struct Case {
    int16_t x1, y1, x2, y2;
    float radians;
  } cases[] = {
      {0, 0, 10, 0, 0.0f},    {0, 0, 0, -10, 1.57f},  {0, 0, -10, 0, 3.14f},
      {0, 0, 0, 10, 4.71f},   {5, 5, 5, 5, 3.14f},    {0, 0, 10, -10, 0.7850007f},
      {0, 0, -10, -10, 2.355f}, {0, 0, 10, 10, 5.495f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GetAngle(c.x1, c.y1, c.x2, c.y2), c.radians, 2e-6) << c.x2 << "," << c.y2;
  // The tolerance above cannot tell 0.7850007 from 0.785, so this diagonal is checked again to
  // float precision.
  EXPECT_FLOAT_EQ(GetAngle(0, 0, 10, -10), 0.7850007f);
}

TEST(SineRamp, HalfSine) {
  EXPECT_NEAR(SineRamp(0, 100, 50), 1.0f, 1e-5);
  EXPECT_FLOAT_EQ(SineRamp(0, 100, 0), 0.0f);
  // An empty range gives exactly 0 and not the NaN that dividing by its length would produce.
  EXPECT_EQ(SineRamp(5, 5, 5), 0.0f);
}

}  // namespace
}  // namespace shelltest
