// The intro's frame rules and the credits' rows, by table; the credits played in-process to
// their end; the intro's hand-over when the story's files are refused.
#include <string>
#include <vector>

#include <filesystem>

#include "folder.h"
#include "terminal/accounts.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/credits.h"
#include "terminal/intro.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "typing.h"

namespace {

TEST(Intro, PicturesCanvasAndFlashesByFrame) {
  // The canvas's lower edge sinks one pixel per unit of time and stops at 480: frame 359 is time
  // 89.75, so 300 + 89.75 rounds to 390. Rows come in threes around each flash to show that it
  // lasts a single frame.
  struct Case {
    int frame;
    int16_t canvasBottomLeftY, canvasBottomRightX;
    float canvasLeft, canvasRight;
    bool picture1, picture2, flash;
  } cases[] = {
      {0, 300, 520, 0.5f, 0.3f, true, false, false},
      {300, 375, 520, 0.5f, 0.3f, true, true, false},
      {359, 390, 520, 0.5f, 0.3f, true, true, false},
      {360, 390, 520, 0.5f, 0.3f, true, true, true},
      {361, 390, 520, 0.5f, 0.3f, true, true, false},
      {603, 451, 520, 0.5f, 0.3f, false, true, false},
      {604, 451, 520, 0.5f, 0.3f, false, true, true},
      {605, 451, 520, 0.5f, 0.3f, false, true, false},
      {611, 453, 520, 0.5f, 0.3f, false, true, false},
      {612, 453, 520, 0.5f, 0.3f, false, true, true},
      {613, 453, 520, 0.5f, 0.3f, false, true, false},
      {720, 480, 520, 0.5f, 20.0f / 60, false, true, false},
      {800, 480, 540, 0.0f, 0.0f, false, false, false},
  };
  for (const Case& c : cases) {
    // A frame is a quarter of a time unit, which a float holds exactly, so the limits can be
    // tested to the frame.
    const float t = c.frame / 4.0f;
    // The corners run bottom left, top left, bottom right, top right; indices 0 and 1 are
    // therefore the left edge, 2 and 3 the right.
    const IntroQuad canvas = IntroCanvas(t);
    EXPECT_EQ(canvas.y[0], c.canvasBottomLeftY) << c.frame;
    EXPECT_EQ(canvas.x[2], c.canvasBottomRightX) << c.frame;
    EXPECT_FLOAT_EQ(canvas.bright[0], c.canvasLeft) << c.frame;
    EXPECT_FLOAT_EQ(canvas.bright[1], c.canvasLeft) << c.frame;
    EXPECT_FLOAT_EQ(canvas.bright[2], c.canvasRight) << c.frame;
    EXPECT_EQ(IntroPicture1(t, 0.5f).drawn, c.picture1) << c.frame;
    EXPECT_EQ(IntroPicture2(t, 0.5f).drawn, c.picture2) << c.frame;
    EXPECT_EQ(IntroFlash(c.frame).drawn, c.flash) << c.frame;
  }
  // Frame 0 is black: picture 1 at no brightness, the canvas still empty.
  EXPECT_EQ(IntroPicture1(0, 0).bright, (std::array<float, 4>{0, 0, 0, 0}));
  // Flickers take the frame's number at one edge only.
  EXPECT_EQ(IntroPicture1(60, 0.25f).bright, (std::array<float, 4>{0.25f, 1, 0.25f, 1}));
  // Only corners 1 and 3, the top edge, take the random number; for picture 1 above it is the
  // bottom edge.
  EXPECT_EQ(IntroPicture2(120, 0.75f).bright, (std::array<float, 4>{1, 0.75f, 1, 0.75f}));
  // Picture 1 starts to flicker exactly at 50: the frame before it, 49.75, is still steady.
  EXPECT_FALSE(IntroPicture1Flickers(49.75f));
  EXPECT_TRUE(IntroPicture1Flickers(50));
  EXPECT_TRUE(IntroPicture2Flickers(149.75f));
  // The flashes: all white at 360; bottom then top at 604 and 612.
  EXPECT_EQ(IntroFlash(360).bright, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(IntroFlash(604).bright, (std::array<float, 4>{1, 0, 1, 0}));
  EXPECT_EQ(IntroFlash(612).bright, (std::array<float, 4>{0, 1, 0, 1}));
  // With the corners in this order, the brightness 1, 0, 1, 0 at frame 604 lights the two bottom
  // corners.
  EXPECT_EQ(IntroFlash(604).x, (std::array<int16_t, 4>{0, 0, 640, 640}));
}

TEST(Intro, TextsMusicAndDrips) {
  // The first text begins at time 10 exactly, one frame after this, and starts with no blue at
  // all.
  EXPECT_EQ(IntroTextAt(9.75f).count, 0);
  IntroText first = IntroTextAt(10);
  ASSERT_EQ(first.count, 1);
  EXPECT_STREQ(first.text[0], "They said the fog would lift by morning.");
  EXPECT_FLOAT_EQ(first.b, 0);
  IntroText halves = IntroTextAt(37);
  ASSERT_EQ(halves.count, 2);
  EXPECT_STREQ(halves.text[1], "It only came closer.");
  EXPECT_EQ(halves.x[0], 260);
  EXPECT_EQ(halves.y[1], 249);
  // The colour comes out of float arithmetic, so it is compared with a small tolerance.
  EXPECT_NEAR(halves.b, 1, 1e-3);
  EXPECT_EQ(IntroTextAt(138).count, 0);
  EXPECT_STREQ(IntroTextAt(150).text[0], "quellbrook present:");
  EXPECT_STREQ(IntroTextAt(180).text[0], "d r e d m o o r");
  EXPECT_NEAR(IntroTextAt(180).b, 1, 1e-3);
  EXPECT_EQ(IntroTextAt(200).count, 0);

  // The sixth index, counted from 0, is silent at 50 and stands at 40 one frame later, so that
  // limit is not included. The first two sounds hold 100 and begin to fade after 180, and by 199
  // everything is silent.
  struct Level {
    float t;
    std::array<int16_t, 9> levels;
  } levels[] = {
      {50, {100, 100, 0, 0, 0, 0, 0, 0, 0}},     {50.25f, {100, 100, 0, 0, 0, 0, 40, 0, 0}},
      {100.25f, {100, 100, 0, 0, 0, 0, 40, 40, 0}}, {158.25f, {100, 100, 0, 0, 0, 0, 40, 40, 40}},
      {180.25f, {99, 99, 0, 0, 0, 0, 40, 40, 40}}, {199, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Level& l : levels) EXPECT_EQ(IntroMusicLevels(l.t), l.levels) << l.t;

  EXPECT_FALSE(DripRuns(0, 20));
  EXPECT_TRUE(DripRuns(0, 20.25f)) << "drip 0 runs from frame 81";
  EXPECT_FALSE(DripRuns(7, 90));
  EXPECT_TRUE(DripCopied(254, 252));
  EXPECT_FALSE(DripCopied(0, 253));
  EXPECT_FALSE(DripCopied(255, 0));
  EXPECT_FALSE(DripCopied(-1, 10));
}

// Fixture for the credits and the intro's end: typed input, a test clock and drawing switched on,
// so that the text recorder sees the rows.
class Credits : public TypedLines {
 protected:
  void SetUp() override {
    TypedLines::SetUp();
    // A tiny generated wave in the test's folder stands in for real audio.
    Write("sfx/vorn.Wav", TinyWave());
    plat::UseTestClock(true, 1000);
    SkipDrawing = 0;
  }
  void TearDown() override {
    RecordTexts(false);
    plat::UseTestClock(false);
    SkipDrawing = plat::kTrue;
    TypedLines::TearDown();
  }
};

TEST_F(Credits, RowsAreDrawnInTheirBandBrightestInTheMiddle) {
  // Red is the distance of the scroll from 100, divided by 100 and capped at 1: 150 gives 0.5,
  // while 0 and 200 already give 1. The row is drawn from -30 to 230, both included.
  struct Case {
    int16_t scroll;  // row 22
    bool drawn;
    float c;
  } cases[] = {{100, true, 0},  {200, true, 1},   {0, true, 1},    {230, true, 1},
               {-30, true, 1},  {231, false, 0},  {-31, false, 0}, {150, true, 0.5f}};
  for (const Case& c : cases) {
    RecordTexts(true);
    DrawCreditsLine(c.scroll, 22, "...the end?");
    const auto& texts = RecordedTexts();
    ASSERT_EQ(texts.size(), c.drawn ? 1u : 0u) << c.scroll;
    // With no text recorded there is no texts[0] to look at.
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(texts[0].red, c.c) << c.scroll;
    EXPECT_EQ(texts[0].x, 320);
    EXPECT_EQ(texts[0].centred, -1);
  }
  EXPECT_EQ(ScreenMode, ScreenModeTerminal) << "the mode drawn in is put back";

  const std::vector<std::pair<int16_t, std::string>> titles = {
      {22, "...the end?"}, {32, "CREDITS:"}, {40, "EVIL DESIGN GURU"}, {50, "MASTERFUL SOUND GENIUS"},
      {60, "SORDID SIREN"}, {70, "LONE VOICE OF THE DEAD"}, {80, "UNWILLING COMPOSING CONTRIBUTOR"},
      {90, "PLAYTESTER CREW"}, {110, "GIVER OF MAGICAL POWERS"}, {112, "God"}};
  // Each title must stand in its own row; the order of the table does not matter.
  for (const auto& [row, text] : titles) {
    bool found = false;
    for (const CreditsRow& r : kCreditsRows) found |= r.row == row && text == r.text;
    EXPECT_TRUE(found) << text;
  }
  const std::vector<int16_t> nameRows = {42, 52, 62, 72, 82, 92, 93, 94, 95, 96, 97, 98, 100};
  for (int16_t row : nameRows) {
    bool found = false;
    // For the name rows only the presence of a text longer than three characters is checked, not
    // what it says.
    for (const CreditsRow& r : kCreditsRows) found |= r.row == row && std::string(r.text).size() > 3;
    EXPECT_TRUE(found) << row;
  }
}

TEST_F(Credits, TheRollPlaysToItsEndAndGivesTheSoundsBack) {
  // With the sound option on, the roll goes through its music, so the check that the buffer is let
  // go has something to test.
  SoundOn = plat::kTrue;
  InputLine = "typed before";
  ScreenMode = ScreenModeCredits;
  RunCredits();
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  // What was typed before the credits must not be left on the input line.
  EXPECT_EQ(InputLine, "");
  EXPECT_EQ(SoundBufferOf(SoundCreditsMusic), 0u) << "the music's buffer is let go";
  LoadSound(63);
  EXPECT_GT(SoundLoaded[63], 0) << "id 63 loads its own sound";
  EXPECT_NE(SoundBufferOf(63), 0u);
  SoundOn = 0;
}

TEST_F(Credits, ARefusedStoryAfterTheIntroLeavesItPlayed) {
  // Puts a ready account in slot 0, which the typed lines below log on to and LoadAccount(0) reads
  // back.
  std::filesystem::copy_file(std::string(DM_FIXTURES) + "/saves/new_account.DMS", dir_ / "saves/KESTAV0.DMS",
                             std::filesystem::copy_options::overwrite_existing);
  ArcadeMode = plat::kTrue;  // as after a paused arcade game
  Enter("2");
  Enter("1");
  ASSERT_EQ(LoggedOn, -1);
  // Zero means that the intro has not been played, which is why the next entry leads to it and not
  // straight to the story.
  ASSERT_EQ(Progress[2], 0);
  Enter("1");
  ASSERT_EQ(ScreenMode, ScreenModeIntro);
  // From here on NewLines holds only what the intro and the refused start print.
  ClearConsole();
  // Plays the intro through and then tries to start the story; with no party file the player lands
  // in the logged-on menu.
  RunIntro();
  EXPECT_EQ(ScreenMode, ScreenModeTerminal) << "no party file: no game";
  EXPECT_EQ(MenuState, MenuMainLoggedOn);
  EXPECT_EQ(ArcadeMode, 0);
  EXPECT_TRUE(Has(NewLines(), "UPLOADING..."));
  // The account on disk says the intro was played.
  Progress[2] = 0;
  // The value in memory was zeroed just above, so the 1 can only come from the file.
  ASSERT_TRUE(LoadAccount(0));
  EXPECT_EQ(Progress[2], 1);
}

}  // namespace
