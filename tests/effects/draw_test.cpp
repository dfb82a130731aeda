// The drawing helpers through the draw recorder: tracers, small particles, flash glows, flame
// columns, the flashlight cone and its trail.
#include <cmath>

#include "actors/combat.h"
#include "fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "world/world.h"

using namespace combat_test;

namespace {

class DrawTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    SkipDrawing = 0;
    CameraX = CameraY = 0;
    plat::D3D().ResetStates();
    plat::D3D().Record(true);
  }
  void TearDown() override { plat::D3D().Record(false); }
  static const std::vector<plat::DrawRecord>& Drawn() { return plat::D3D().Records(); }
  static void Clear() { plat::D3D().Record(true); }
};

float Span(const plat::TLVertex& a, const plat::TLVertex& b) { return std::hypot(a.sx - b.sx, a.sy - b.sy); }

uint32_t Grey(double v) {
  const float f = static_cast<float>(v);
  return plat::PackColor(f, f, f, 1);
}

}  // namespace

TEST_F(DrawTest, TracersFadeAndWiden) {
  AddTracer(4, 3000, 3000, 60, 0);
  std::vector<float> widths;
  for (int f = 0; f < 5; ++f) {
    Clear();
    UpdateTracers();
    if (f == 4) {
      EXPECT_TRUE(Drawn().empty());
      break;
    }
    ASSERT_EQ(Drawn().size(), 1u);
    const auto& r = Drawn()[0];
    const int life = 3 - f;
    widths.push_back(std::round(Span(r.v[0], r.v[2]) / 2));
    EXPECT_EQ(r.v[0].diffuse, Grey(life / 24.0));
    EXPECT_TRUE(r.additive);
  }
  EXPECT_EQ(widths, (std::vector<float>{0, 1, 2, 3}));
  // A tracer of life 10 is first drawn at 9: a half width of -6 (corners crossed) and 9/24.
  AddTracer(10, 3000, 3000, 60, 0);
  Clear();
  UpdateTracers();
  ASSERT_EQ(Drawn().size(), 1u);
  EXPECT_NEAR(Span(Drawn()[0].v[0], Drawn()[0].v[2]), 12, 0.01);
  EXPECT_EQ(Drawn()[0].v[0].diffuse, Grey(9 / 24.0));
  // A catch-up frame draws nothing but still ages the line.
  SkipDrawing = -1;
  Clear();
  UpdateTracers();
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(TracerLife[0], 8);
}

TEST_F(DrawTest, SmallParticles) {
  struct Case {
    int16_t kind, life, slot;
    int32_t left, top;
    int16_t lifeAfter;
  };
  const Case cases[] = {
      {EffectBloodDrop, 11, 0, 0, 64, 10},   {EffectBloodDrop, 9, 0, 32, 64, 9},
      {EffectSplatDrop, 8, 0, 32, 64, 8},    {EffectFadingDrop, 5, 0, 96, 64, 5},
      {EffectBloodDrop, 1, 0, 160, 64, 1},   {EffectBloodDrop, 0, 0, 160, 64, 0},
      {EffectWallSplatter, 90, 11, 96, 96, 90},  // by its slot, never capped
  };
  for (const Case& c : cases) {
    ResetEffectPool();
    SetEffect(c.slot, c.kind, 3000, 3000, c.life, 20);
    Clear();
    DrawSmallParticle(c.slot);
    EXPECT_EQ(SrcRect.left, c.left) << c.kind << " " << c.life;
    EXPECT_EQ(SrcRect.top, c.top);
    EXPECT_EQ(SrcRect.right - SrcRect.left, 32);
    EXPECT_EQ(EffectLife[c.slot], c.lifeAfter);
    // Only the fading drop adds its glow.
    EXPECT_EQ(Drawn().size(), c.kind == EffectFadingDrop ? 1u : 0u);
  }
  // The splat drop leaves its stain at life 1 only; in a catch-up frame too.
  for (int16_t life : {int16_t(2), int16_t(1), int16_t(0)}) {
    ScorchLife.fill(0);
    SkipDrawing = life == 1 ? -1 : 0;
    SetEffect(0, EffectSplatDrop, 3000, 3100, life, 0);
    DrawSmallParticle(0);
    EXPECT_EQ(ScorchLife[0], life == 1 ? 96 : 0) << life;
    if (life == 1) {
      EXPECT_EQ(ScorchX[0], 3000);
      EXPECT_EQ(ScorchY[0], 3100);
    }
  }
}

TEST_F(DrawTest, FlashGlows) {
  const uint64_t before = plat::RndDraws();
  DrawFlashGlow(300, 200, -1, 0);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(plat::RndDraws(), before);

  DrawFlashGlow(300, 200, 0, 0);
  ASSERT_EQ(Drawn().size(), 17u);
  for (const auto& r : Drawn()) {
    EXPECT_EQ(r.v[0].sx, r.v[3].sx);  // half size 0: the corners meet
    EXPECT_EQ(r.v[1].sx, r.v[2].sx);
    EXPECT_TRUE(r.additive);
  }
  Clear();
  DrawFlashGlow(300, 200, 20, -1);
  EXPECT_EQ(Drawn().size(), 5u);

  // Strength 7 shrinks a square of half size 30 to 14: d 70, no turn, r 0.4 for the size.
  Clear();
  plat::ScriptRnd({70.0f / 96, 0.0f, 0.4f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f});
  DrawFlashGlow(300, 200, 7, 1);
  ASSERT_EQ(Drawn().size(), 5u);
  const auto& q = Drawn()[0];
  EXPECT_FLOAT_EQ(q.v[2].sx - q.v[1].sx, 28);  // corners 1 and 2 lie a half size either side
  EXPECT_EQ(q.v[0].diffuse, plat::PackColor(1 - 70 / 96.0f, 0, 0, 1));
}

TEST_F(DrawTest, FlameColumnsDieAway) {
  const std::vector<size_t> want = {5, 5, 5, 5, 4, 3, 3, 3, 2, 1, 1, 1, 0};
  std::vector<size_t> got;
  for (int16_t age = 190; age <= 202; ++age) {
    Clear();
    DrawFlameColumn(300, 300, age);
    got.push_back(Drawn().size());
  }
  EXPECT_EQ(got, want);
  // At age 0 five glows of half size 0; at 10 the sizes are halved.
  Clear();
  DrawFlameColumn(300, 300, 0);
  ASSERT_EQ(Drawn().size(), 5u);
  for (const auto& r : Drawn()) EXPECT_EQ(r.v[0].sx, r.v[2].sx);
  Clear();
  DrawFlameColumn(300, 300, 10);
  ASSERT_EQ(Drawn().size(), 5u);
  // Glow 0 has phase 10: half size nearest((2 * 10 + 10) * 0.5) = 15.
  EXPECT_NEAR(Span(Drawn()[0].v[0], Drawn()[0].v[2]), 30, 0.5);
}

TEST_F(DrawTest, TheFlashlightCone) {
  ControlStyle = 0;
  PlayerX = PlayerY = 3000;
  PlayerAngle = 0;
  DrawLightCone(0, 0);
  ASSERT_EQ(Drawn().size(), 1u);
  ProjectToScreen(PlayerX, PlayerY);
  const float ox = static_cast<float>(ProjX - CameraX), oy = static_cast<float>(ProjY - CameraY);
  const auto& r = Drawn()[0];
  EXPECT_EQ(r.v[1].sx - ox, 35);
  EXPECT_EQ(r.v[1].sy - oy, 18);
  EXPECT_EQ(r.v[3].sx, r.v[1].sx);
  EXPECT_EQ(r.v[0].diffuse, plat::PackColor(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(r.additive);
  // Nothing with the house menu open or at the terminal.
  for (int n = 0; n < 2; ++n) {
    Clear();
    HouseMenuOpen = n == 0 ? -1 : 0;
    ScreenMode = n == 1 ? ScreenModeTerminal : ScreenModeGame;
    DrawLightCone(0, 0);
    EXPECT_TRUE(Drawn().empty());
  }
}

TEST_F(DrawTest, TheLightTrailFollowsTheCursor) {
  ControlStyle = 2;
  CameraX = 1000;
  CameraY = 2000;
  LightHistoryX.fill(0);
  LightHistoryY.fill(0);
  MouseX = 100;
  MouseY = 50;
  DrawLightTrail();
  EXPECT_EQ(LightHistoryX[0], 1100);
  EXPECT_EQ(LightHistoryX[1], 1100);
  EXPECT_EQ(LightHistoryY[1], 2050);
  EXPECT_EQ(LightHistoryX[2], 0);
  ASSERT_EQ(Drawn().size(), 5u);
  const float want[] = {5 / 3.0f, 4 / 3.0f, 1, 2 / 3.0f, 1 / 3.0f};
  for (int i = 0; i < 5; ++i) {
    const float v = static_cast<float>((5.0 - i) / 3.0);
    EXPECT_EQ(Drawn()[i].v[0].diffuse, plat::PackColor(v, v, v, v)) << want[i];
  }
  // From the fourth frame with the cursor still, every entry holds the same point.
  for (int f = 0; f < 3; ++f) DrawLightTrail();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LightHistoryX[i], 1100);
  // The house menu stops the trail.
  HouseMenuOpen = -1;
  MouseX = 300;
  Clear();
  DrawLightTrail();
  EXPECT_EQ(LightHistoryX[0], 1100);
  EXPECT_TRUE(Drawn().empty());
  HouseMenuOpen = 0;
}
