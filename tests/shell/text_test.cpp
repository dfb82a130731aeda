// Bitmap-font text: layout in the four looks, glyph cells and the terminal's halo.
#include "fixture.h"

namespace shelltest {
namespace {

class TextTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    TextSheet = plat::CreateSurface(256, 256, true);
    plat::D3D().Record(true);
  }
  // Left edges of the glyphs drawn (halos left out).
  std::vector<float> Lefts(size_t every = 1) {
    std::vector<float> x;
    const auto& r = plat::D3D().Records();
    for (size_t i = 0; i < r.size(); i += every) x.push_back(r[i].v[1].sx);
    return x;
  }
};

TEST_F(TextTest, GameLookIsProportional) {
  ScreenMode = ScreenModeGame;
  DrawText(100, 50, "Hix", 0, 0, 0, 0);
  EXPECT_EQ(Lefts(), (std::vector<float>{100, 108, 112}));
  const plat::DrawRecord& h = plat::D3D().Records()[0];
  EXPECT_EQ(h.v[0].diffuse, plat::PackColor(1, 1, 1, 1));  // 0, 0, 0 draws white
  EXPECT_FLOAT_EQ(h.v[1].sy, 50);
  EXPECT_FLOAT_EQ(h.v[1].tu, 16 / 256.0f);  // H is glyph 33: column 1, row 2
  EXPECT_FLOAT_EQ(h.v[2].tu, 32 / 256.0f);
  EXPECT_FLOAT_EQ(h.v[1].tv, 32 / 256.0f);
  EXPECT_FLOAT_EQ(h.v[2].sx, 116);
  EXPECT_EQ(TextWidth("Hi"), 12);

  plat::D3D().Record(true);
  DrawText(100, 50, "Hi", 0, 1, 1, -1);  // centred on 100; 0, 1, 1 draws red
  EXPECT_EQ(Lefts(), (std::vector<float>{94, 102}));
  EXPECT_EQ(plat::D3D().Records()[0].v[0].diffuse, plat::PackColor(1, 0, 0, 1));
}

TEST_F(TextTest, SpacesAndCharactersWithoutGlyphs) {
  DrawText(10, 0, "a b", 0, 0, 0, 0);
  EXPECT_EQ(Lefts(), (std::vector<float>{10, 26}));
  plat::D3D().Record(true);
  DrawText(100, 0, "a b", 0, 0, 0, -1);  // the space counts 16 in the centring width
  EXPECT_EQ(Lefts(), (std::vector<float>{84, 100}));
  plat::D3D().Record(true);
  DrawText(10, 0, "=a", 0, 0, 0, 0);
  EXPECT_EQ(Lefts(), (std::vector<float>{26}));
}

TEST_F(TextTest, TerminalLookIsFixedPitchWithAHalo) {
  ScreenMode = ScreenModeTerminal;
  uint64_t draws = plat::RndDraws();
  DrawText(20, 40, "ab c", 0, 1, 0, 0);
  const auto& r = plat::D3D().Records();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(plat::RndDraws(), draws + 3);
  EXPECT_EQ(Lefts(2), (std::vector<float>{20, 30, 50}));
  EXPECT_FLOAT_EQ(r[0].v[1].tv, 128 / 256.0f);  // glyph a from the lower half
  EXPECT_FLOAT_EQ(r[1].v[1].sx, 18);              // the halo, 2 larger on every side
  EXPECT_FLOAT_EQ(r[1].v[2].sy, 58);
  EXPECT_EQ(r[1].v[0].diffuse & 0xFFFF, 0u);     // dim red only
  EXPECT_EQ(TextWidth("Hi"), 20);

  // The mini-games: terminal glyphs, but a space advances 8.
  ScreenMode = ScreenModeGame;
  MiniGameActive = plat::kTrue;
  plat::D3D().Record(true);
  DrawText(20, 40, "a b", 0, 0, 0, 0);
  EXPECT_EQ(Lefts(2), (std::vector<float>{20, 38}));
  // Intro and credits: the upper half at a fixed pitch, no halo.
  MiniGameActive = 0;
  ScreenMode = ScreenModeCredits;
  plat::D3D().Record(true);
  DrawText(20, 40, "ab", 0, 0, 0, 0);
  EXPECT_EQ(Lefts(), (std::vector<float>{20, 30}));
  EXPECT_FLOAT_EQ(plat::D3D().Records()[0].v[1].tv, 0);
}

TEST_F(TextTest, CatchUpFramesDrawNoTextButStillDrawTheHalo) {
  ScreenMode = ScreenModeTerminal;
  SkipDrawing = plat::kTrue;
  uint64_t draws = plat::RndDraws();
  DrawText(0, 0, "abc", 0, 0, 0, 0);
  EXPECT_TRUE(plat::D3D().Records().empty());
  EXPECT_EQ(plat::RndDraws(), draws + 3);
}

TEST_F(TextTest, TextBeyondTheFrameCostsNothing) {
  ScreenMode = ScreenModeTerminal;
  // An echoed line of 5000 characters draws what a line cut at the frame's edge draws.
  const std::string line(5000, 'w');
  DrawText(15, 100, line, 0, 1, 1, 0);
  const std::vector<float> whole = Lefts();
  plat::D3D().Record(true);
  DrawText(15, 100, line.substr(0, 63), 0, 1, 1, 0);  // the last glyph whose halo shows
  EXPECT_EQ(whole, Lefts());
  EXPECT_EQ(whole.size(), 2u * 63);
  // Lines above and below the frame draw nothing.
  for (int16_t y : {-18, 482}) {
    plat::D3D().Record(true);
    DrawText(15, y, line, 0, 1, 1, 0);
    EXPECT_TRUE(plat::D3D().Records().empty()) << y;
  }
  // What starts left of the frame still lands where it would have.
  ScreenMode = ScreenModeGame;
  plat::D3D().Record(true);
  DrawText(-40, 0, "wwwwa", 0, 0, 0, 0);
  EXPECT_EQ(Lefts(), (std::vector<float>{-7, 4}));
}

TEST(Glyphs, CellsAndAdvances) {
  struct Case {
    char c;
    int16_t glyph, advance;
  } cases[] = {{'a', 0, 8},   {'z', 25, 5},  {'A', 26, 8},  {'Z', 51, 7},  {'0', 52, 8},
               {'9', 61, 8},  {'<', 78, 13}, {'>', 78, 3},  {'(', 70, 5},  {'[', 70, 5},
               {'+', 82, 7},  {' ', -1, 16}, {'=', -1, 16}, {'W', 48, 14}, {'\'', 77, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphIndex(c.c), c.glyph) << c.c;
    EXPECT_EQ(CharAdvance(c.c), c.advance) << c.c;
  }
  EXPECT_EQ(GlyphIndex(std::string()), -1);
}

}  // namespace
}  // namespace shelltest
