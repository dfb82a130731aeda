// Gamma tints: percents per channel from the start-up ramp, night vision, the health curve.
#include "fixture.h"

namespace shelltest {
namespace {

class GammaTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A start-up ramp that is not the identity, so that tints visibly start from it.
    plat::GammaRamp r;
    for (int i = 0; i < 256; ++i) {
      r.red[i] = static_cast<uint16_t>(i * 200);
      r.green[i] = static_cast<uint16_t>(i * 257);
      r.blue[i] = static_cast<uint16_t>(65535 - i * 100);
    }
    plat::SetGammaRamp(r);
    InitGammaControl();
    original_ = r;
  }
  static plat::GammaRamp Card() {
    plat::GammaRamp r;
    plat::GetGammaRamp(&r);
    return r;
  }
  plat::GammaRamp original_;
};

bool Same(const uint16_t* a, const uint16_t* b) { return std::equal(a, a + 256, b); }

TEST_F(GammaTest, TintsStartFromTheOriginalRamp) {
  SetGammaTint(-50, 30, 0, 0, 1);
  SetGammaTint(0, 0, 0, 0, 1);
  plat::GammaRamp r = Card();
  EXPECT_TRUE(Same(r.red, original_.red));
  EXPECT_TRUE(Same(r.green, original_.green));
  EXPECT_TRUE(Same(r.blue, original_.blue));

  SetGammaTint(100, 0, 0, 0, 1);
  r = Card();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(r.red[i], 65535) << i;
  EXPECT_TRUE(Same(r.green, original_.green));

  SetGammaTint(-100, -100, -100, 0, 1);
  r = Card();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(r.red[i] + r.green[i] + r.blue[i], 0) << i;
}

TEST_F(GammaTest, PercentsAndSteps) {
  EXPECT_EQ(TintEntry(1000, -25), 750);
  EXPECT_EQ(TintEntry(1000, 50), plat::Near(65535 - 50 * 64535 / 100.0));
  EXPECT_EQ(TintEntry(1001, -50), 500);  // 500.5 rounds to even
  // Every second entry from 10 on; the others keep what the working ramp held.
  SetGammaTint(-100, 0, 0, 0, 1);
  SetGammaTint(0, 0, 0, 10, 2);
  plat::GammaRamp r = Card();
  EXPECT_EQ(r.red[9], 0);
  EXPECT_EQ(r.red[10], original_.red[10]);
  EXPECT_EQ(r.red[11], 0);
  // A stride of 0 becomes 1 in the caller's variable.
  int16_t red = 0, green = 0, blue = 0, first = 0, stride = 0;
  SetGammaTint(red, green, blue, first, stride);
  EXPECT_EQ(stride, 1);
}

TEST_F(GammaTest, ParametersOutOfRangeAreBroughtIntoRange) {
  SetGammaTint(500, -400, 0, -20, -3);  // must neither hang nor write past the ramp
  plat::GammaRamp r = Card();
  EXPECT_EQ(r.red[0], 65535);
  EXPECT_EQ(r.green[255], 0);
  SetGammaTint(0, 0, 0, 300, 1);
  UpdateScreenGamma(-5, -1);
}

TEST_F(GammaTest, HealthCurve) {
  plat::SetGammaRamp(plat::IdentityRamp());
  InitGammaControl();
  PlayerHealth = 50;
  UpdateScreenGamma(0, 0);
  plat::GammaRamp r = Card();
  EXPECT_EQ(r.green[0], 0);  // darkened by 100 (rounded from -99.84)
  EXPECT_EQ(r.red[255], TintEntry(65535, 99));
  EXPECT_EQ(r.red[200], TintEntry(200 * 257, 56));  // 72 * 0.78 = 56.16
  EXPECT_EQ(r.blue[60], TintEntry(60 * 257, -53));  // -68 * 0.78 = -53.04

  // Low health: a darkening of the lower half, a brightening of the upper half capped at h / 2.
  PlayerHealth = 20;
  UpdateScreenGamma(0, 0);
  r = Card();
  EXPECT_EQ(r.red[64], TintEntry(64 * 257, plat::Near(50 * 0.7) - 100));
  EXPECT_EQ(r.red[192], TintEntry(192 * 257, 10));

  PlayerHealth = 120;
  UpdateScreenGamma(0, 0);
  EXPECT_EQ(PlayerHealth, 99);
}

TEST_F(GammaTest, PerceptolAndSectorFades) {
  PlayerHealth = 50;
  PerceptolTimer = 30;
  UpdateScreenGamma(0, 0);
  plat::GammaRamp r = Card();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.green[i], original_.green[i]);
  EXPECT_EQ(r.red[100], TintEntry(original_.red[100], 55));
  EXPECT_EQ(r.green[100], TintEntry(original_.green[100], 68));
  EXPECT_EQ(r.blue[255], TintEntry(original_.blue[255], 94));

  PerceptolTimer = 0;
  SetGammaTint(0, 0, 0, 0, 1);
  SectorFade = 5;
  UpdateScreenGamma(0, 0);
  EXPECT_TRUE(Same(Card().red, original_.red));
}

}  // namespace
}  // namespace shelltest
