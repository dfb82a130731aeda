// Pictures of the text looks and of the quad routines with the game's own sheets, saved as PNG
// for a person to look at; the test checks only that something was drawn where it belongs.
#include "fixture.h"

namespace shelltest {
namespace {

// Draws into the back buffer with the game's own sheets, samples a few boxes there for lit pixels
// and then saves the whole frame. When the generated pictures are absent, SetUp skips the test
// before its body runs.
class ScreenshotTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (!plat::FileExists(std::string(DM_DIST_DIR) + "/gfx/text.bmp"))
      GTEST_SKIP() << "the generated pictures are not in " DM_DIST_DIR "/gfx";
    // Has to come before the loads below, whose paths start at the program directory.
    plat::SetProgramDir(DM_DIST_DIR);
    LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
    LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
    LoadSheet(SpriteSheet, "\\gfx\\sprite.bmp", true, 256, 256, true);
    std::filesystem::create_directories(DM_SCREENS);
  }
  // Right and bottom are exclusive, and one non-black pixel is enough. It reads the back buffer,
  // so tests call it before Save flips.
  static bool AnyLit(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (plat::BackBuffer().GetPixel(x, y) != 0) return true;
    return false;
  }
  // The flip presents the finished frame before the picture is taken.
  static void Save(const char* name) {
    plat::Flip();
    std::string error;
    EXPECT_TRUE(plat::SaveScreenshot(std::string(DM_SCREENS) + "/" + name, &error)) << error;
  }
};

TEST_F(ScreenshotTest, TheFourTextLooks) {
  // The terminal look draws a random number for each glyph, so a fixed seed keeps the picture the
  // same from run to run.
  plat::SeedRnd(3);
  const char* sample = "The quick brown Fox (jumps) over 12 lazy dogs! ?";
  // The look comes from ScreenMode and MiniGameActive and not from an argument, so these globals
  // are switched before each block.
  ScreenMode = ScreenModeGame;
  DrawText(20, 20, "Game look:", 0, 0, 0, 0);
  DrawText(20, 44, sample, 0, 0, 0, 0);
  DrawText(320, 68, "Centred in red", 0, 1, 1, -1);
  ScreenMode = ScreenModeTerminal;
  DrawText(20, 120, "Terminal look:", 0, 0, 0, 0);
  DrawText(20, 144, sample, 1, 0, 1, 0);
  DrawText(20, 168, "1. Login  2. New User  3. Exit", 1, 0, 1, 0);
  ScreenMode = ScreenModeGame;
  MiniGameActive = plat::kTrue;
  DrawText(20, 220, "Mini-game look:", 0, 0, 0, 0);
  DrawText(20, 244, sample, 0, 0, 0, 0);
  // Cleared so that the blocks below do not come out in the mini-game look.
  MiniGameActive = 0;
  ScreenMode = ScreenModeCredits;
  DrawText(20, 300, "Intro and credits look:", 0, 0, 0, 0);
  DrawText(320, 324, "GIVER OF MAGICAL POWERS", 0.3f, 0.3f, 0.3f, -1);
  ScreenMode = ScreenModeGame;
  // 0 draws white, so values from 0 to 0.8 make five lines that darken down the screen, at y 380
  // to 444.
  for (int i = 0; i < 5; ++i) DrawText(20, static_cast<int16_t>(380 + 16 * i), "Fading", i * 0.2f, i * 0.2f, i * 0.2f, 0);
  // Each box is 16 high, the height of one glyph cell: the game heading at y 20 and the terminal
  // sample at y 144.
  EXPECT_TRUE(AnyLit(20, 20, 200, 36));
  EXPECT_TRUE(AnyLit(20, 144, 400, 160));
  Save("text_looks.png");
}

TEST_F(ScreenshotTest, QuadCard) {
  plat::SeedRnd(4);
  // Sprite quads: upright, alpha, mirrored both ways, additive.
  SrcRect = plat::Rect{0, 0, 64, 64};
  DrawSpriteQuad(QuadVertices, SpriteSheet, SrcRect, 20, 84, 20, 20, 84, 84, 84, 20, 1, 1, 1, 1, 0);
  DrawSpriteRect(QuadVertices, SpriteSheet, SrcRect, plat::Rect{100, 20, 164, 84}, 1, 1, 1, 1, 0,
                 0.5f, 0, 0);
  plat::Rect four{0, 64, 64, 128};
  DrawSpriteRect(QuadVertices, SpriteSheet, four, plat::Rect{180, 20, 244, 84}, 1, 1, 1, 1, 0, 1, -1,
                 -1);
  // The top edge sits 20 pixels right of the bottom edge, 280 against 260, which shows the sheet
  // on a slanted quad.
  DrawSpriteQuad(QuadVertices, SpriteSheet, SrcRect, 260, 84, 280, 20, 324, 84, 344, 20, 1, 0.5f,
                 0.5f, 1, -1);
  // Shaded quads by time of day on the city streets, tinted quads inside a building.
  OpenWorld = plat::kTrue;
  // The same hours as in the day factor test, giving 0.7, 0.85, 1 and 0.85 from left to right.
  int16_t clocks[4] = {1000, 2100, 3000, 4900};
  for (int i = 0; i < 4; ++i) {
    Clock = clocks[i];
    plat::Rect cell{0, 64, 64, 128};
    int16_t x = static_cast<int16_t>(20 + 80 * i);
    DrawShadedQuad(QuadVertices, SpriteSheet, cell, x, 184, x, 120, x + 64, 184, x + 64, 120, 1, 1,
                   0.6f, 1, 0.6f, 0);
  }
  OpenWorld = 0;
  CurrentArea = 9;
  // Area 9 is reddish and its neighbour 10 bluish, so the two walls below can be told apart: the
  // upright one at x 360 takes the tint of 10, the one slanting from 440 to 450 that of 9.
  BuildingTintR[AreaId(9)] = 1, BuildingTintG[AreaId(9)] = 0.6f, BuildingTintB[AreaId(9)] = 0.6f;
  BuildingTintR[AreaId(10)] = 0.6f, BuildingTintG[AreaId(10)] = 0.6f, BuildingTintB[AreaId(10)] = 1;
  plat::Rect wall{64, 64, 128, 128};
  DrawTintedQuad(QuadVertices, SpriteSheet, wall, 360, 184, 360, 120, 424, 184, 424, 120, 1, 1, 1,
                 1, 1, 0);
  DrawTintedQuad(QuadVertices, SpriteSheet, wall, 440, 184, 450, 120, 504, 184, 514, 120, 1, 1, 1,
                 1, 1, 0);
  CurrentArea = 0;
  // Beams: plain texel, a cell, a wedge.
  DrawBeam(QuadVertices, 20, 240, 300, 260, 3, 1, 1, 0.3f, 1, -1, 1, 0, 0);
  DrawBeam(QuadVertices, 20, 290, 300, 330, 10, 0.4f, 0.6f, 1, 1, -1, 1, 0, 2);
  DrawBeam(QuadVertices, 320, 250, 600, 320, 14, 1, 0.3f, 0.1f, 1, -1, 1, -1, 3);
  // Effect sprites: every cell, and the spinning one.
  for (int16_t f = 0; f < 16; ++f)
    DrawEffectSprite(static_cast<int16_t>(40 + 36 * f), 400, f, 16, 1, 0.8f, 0.6f, f % 2 ? -1 : 0);
  DrawSpinningEffect(580, 200, 30, 1, 1, 1);
  // Samples the first upright sprite and the first shaded quad; the rest of the card is left to
  // the eye.
  EXPECT_TRUE(AnyLit(20, 20, 84, 84));
  EXPECT_TRUE(AnyLit(20, 120, 84, 184));
  Save("quad_card.png");
}

}  // namespace
}  // namespace shelltest
