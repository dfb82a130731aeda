#include "folder.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "shell/shell.h"
#include "terminal/answers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

class Screen : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (auto& line : ConsoleLines) line.clear();
    TerminalBlink = 1;
    MenuState = 0;
    SessionPaused = 0;
  }
  // Console line i is drawn at y = (27 - i) * 16.
  static int16_t LineY(int i) { return static_cast<int16_t>((27 - i) * 16); }
  int16_t HoverAt(int16_t x, int16_t y) {
    MouseX = x;
    MouseY = y;
    DrawTerminal();
    return HoverMenuLine;
  }
};

}  // namespace

TEST_F(Screen, OutsideTheTerminalNothingChanges) {
  ConsoleLines[3] = "3. Delete User";
  ScreenMode = ScreenModeGame;
  HoverMenuLine = 9;
  TerminalBlink = 37;
  uint64_t draws = plat::RndDraws();
  EXPECT_EQ(HoverAt(20, LineY(3) + 5), 9);
  EXPECT_EQ(TerminalBlink, 37);
  EXPECT_EQ(plat::RndDraws(), draws);
}

TEST_F(Screen, TheMouseFindsTheNumberedLineUnderIt) {
  ConsoleLines[3] = "3. Delete User";        // 14 characters: 140 pixels wide
  ConsoleLines[5] = "3000 zombies are near";  // a number and a blank is an entry too
  ConsoleLines[6] = "### USER LIST ###";
  ConsoleLines[7] = "70000";
  int16_t y = LineY(3);
  struct Case {
    int16_t x, y, hover;
  } cases[] = {
      {20, static_cast<int16_t>(y + 1), 3},  {154, static_cast<int16_t>(y + 8), 3},
      {155, static_cast<int16_t>(y + 8), 0},  // at width + 15
      {20, y, 0},                              // on the top edge
      {20, static_cast<int16_t>(y + 15), 3},  {20, static_cast<int16_t>(y + 16), 0},
      {20, static_cast<int16_t>(LineY(5) + 4), 3000},
      {20, static_cast<int16_t>(LineY(6) + 4), 0},
      {20, static_cast<int16_t>(LineY(7) + 4), 32767},
      {-5, static_cast<int16_t>(y + 4), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(HoverAt(c.x, c.y), c.hover) << c.x << "," << c.y;
}

TEST_F(Screen, AClickOnAHoveredLineSubmitsItsNumber) {
  ConsoleLines[3] = "3. Delete User";
  HoverAt(30, LineY(3) + 6);
  ClearConsole();
  Form_MouseDown(1, 0, 30, static_cast<float>(LineY(3) + 6));
  Form_MouseUp(1, 0, 30, static_cast<float>(LineY(3) + 6));
  std::vector<std::string> lines = NewLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "3");
  EXPECT_EQ(InputLine, "");
}

TEST_F(Screen, TheBlinkCounterRestartsAtARandomPointAfter400) {
  TerminalBlink = 400;
  DrawTerminal();
  EXPECT_GE(TerminalBlink, -100);
  EXPECT_LE(TerminalBlink, 0);

  struct Case {
    int16_t blink;
    bool odd, flicker;
  } cases[] = {{0, false, true}, {4, false, false}, {5, false, false}, {6, true, false},
               {10, true, true}, {15, false, false}, {-20, false, true}, {-25, false, false},
               {-6, true, false}, {-15, false, false}, {-14, true, false}};
  for (const Case& c : cases) {
    TerminalBlink = c.blink;
    EXPECT_EQ(TerminalBlinkOdd(), c.odd) << c.blink;
    EXPECT_EQ(TerminalFlickerGate(), c.flicker) << c.blink;
  }
}

TEST_F(Screen, DrawsRedTextThePointerAndNoise) {
  ConsoleLines[0] = "### SYSTEM INITIALIZED ###";
  ConsoleLines[1] = "1. New User";
  InputLine = "help";
  MouseX = 320;
  MouseY = 300;
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  DrawTerminal();
  const plat::Surface& back = plat::BackBuffer();
  auto at = [&](int x, int y) { return back.Pixels()[y * back.Width() + x]; };
  // Somewhere in the newest line's row the text is lit, and red dominates.
  uint32_t brightest = 0;
  for (int y = 432; y < 448; ++y)
    for (int x = 15; x < 275; ++x)
      if ((at(x, y) >> 16 & 255) > (brightest >> 16 & 255)) brightest = at(x, y);
  EXPECT_GT(brightest >> 16 & 255, 100u);
  EXPECT_GT(brightest >> 16 & 255, brightest >> 8 & 255);
  // The pointer's tip is just below and right of the mouse; the noise reaches the corners.
  EXPECT_GT(at(322, 305) >> 16 & 255, 100u);
  EXPECT_NE(at(630, 470), 0u);
}

TEST_F(Screen, TheHumLoopsWhileTheTerminalShowsAndComesBackAfterASilence) {
  // The hum plays whatever the Sound option says.
  SoundOn = 0;
  StopAllSounds();
  DrawTerminal();
  ASSERT_GT(SoundLoaded[SoundHiss], 0);
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[SoundHiss]), plat::kStatusPlaying | plat::kStatusLooping);
  plat::SoundRef first = SoundBuffer[SoundHiss];
  DrawTerminal();
  EXPECT_EQ(SoundBuffer[SoundHiss], first);  // not loaded again while it plays

  // Resuming a game stops every sound; the next terminal frame starts the hum again.
  StopAllSounds();
  EXPECT_EQ(SoundLoaded[SoundHiss], 0);
  DrawTerminal();
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[SoundHiss]), plat::kStatusPlaying | plat::kStatusLooping);

  // No hum outside the terminal.
  StopAllSounds();
  ScreenMode = ScreenModeGame;
  DrawTerminal();
  EXPECT_EQ(SoundLoaded[SoundHiss], 0);
  ScreenMode = ScreenModeTerminal;
  StopAllSounds();
}
