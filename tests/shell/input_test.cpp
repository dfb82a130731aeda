// Keyboard and mouse: Esc by screen mode, key texts, typing, key redefinition, the double tap
// and the chat line.
#include "fixture.h"

namespace shelltest {
namespace {

using InputTest = ShellTest;

TEST_F(InputTest, EscAtTheTerminalWithNoGamePausedEndsTheProgram) {
  ScreenMode = ScreenModeTerminal;
  EXPECT_EXIT(Form_KeyPress(27), ::testing::ExitedWithCode(0), "");
}

TEST_F(InputTest, EscByScreenMode) {
  // In the game: pause into the terminal, keeping where the player stood.
  ScreenMode = ScreenModeGame;
  PlayerX = 640, PlayerY = 320, PlayerHealth = 77;
  Form_KeyPress(27);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(GamePaused, plat::kTrue);
  EXPECT_EQ(PlayerHealthKept, 77);
  EXPECT_EQ(ResumeX, 640);
  EXPECT_EQ(ResumeY, 320);

  // With the appearance editor open, Esc only closes it.
  AppearanceEditorOpen = plat::kTrue;
  Form_KeyPress(27);
  EXPECT_EQ(AppearanceEditorOpen, 0);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);

  // Then it resumes the paused game.
  InputLine = "half typed";
  Form_KeyPress(27);
  EXPECT_EQ(ScreenMode, ScreenModeGame);
  EXPECT_EQ(InputLine, "");

  // The credits ignore it.
  ScreenMode = ScreenModeCredits;
  Form_KeyPress(27);
  EXPECT_EQ(ScreenMode, ScreenModeCredits);
}

TEST_F(InputTest, EscEndsAMiniGameWithNoGamePaused) {
  ScreenMode = ScreenModeGame;
  MiniGameActive = plat::kTrue;
  EffectUpper = 39;
  EffectLife.fill(9);
  Form_KeyPress(27);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(MiniGameActive, 0);
  EXPECT_EQ(GamePaused, 0);
  EXPECT_EQ(EffectUpper, 0);
  EXPECT_EQ(EffectLife[0], 0);
  // So a second Esc would end the program.
  EXPECT_EXIT(Form_KeyPress(27), ::testing::ExitedWithCode(0), "");
}

TEST_F(InputTest, KeyCodeTexts) {
  struct Case {
    int16_t code, lower, shift;
    const char* text;
  } cases[] = {
      {65, -1, 0, "a"},   {65, -1, -1, "A"}, {65, 0, 0, "A"},    {49, -1, -1, "!"},
      {50, -1, -1, "2"},  {49, -1, 0, "1"},  {38, -1, 0, "Up"},  {9, -1, 0, "Tab"},
      {103, -1, 0, "7"},  {96, -1, 0, "0"},  {106, -1, 0, "j"},  {186, -1, 0, ";"},
      {186, -1, -1, ":"}, {186, 0, 0, ":"},  {189, -1, -1, "_"}, {192, -1, 0, "`"},
      {32, -1, 0, " "},   {300, -1, 0, ""},  {-4, -1, 0, ""},   {19, -1, 0, "Pause"},
  };
  for (const Case& c : cases) {
    ShiftHeld = c.shift;
    EXPECT_EQ(KeyCodeText(c.code, c.lower), c.text) << c.code << " lower " << c.lower;
  }
  EXPECT_EQ(KeyCodeText(13, 0), "\r");
}

TEST_F(InputTest, TypingAtTheTerminal) {
  ScreenMode = ScreenModeTerminal;
  Form_KeyDown(8, 0);  // Backspace on an empty line
  EXPECT_EQ(InputLine, "");
  Form_KeyDown(65, 0);
  Form_KeyDown(16, 0);  // Shift
  EXPECT_EQ(ShiftHeld, plat::kTrue);
  Form_KeyDown(65, 0);
  Form_KeyDown(49, 0);
  Form_KeyDown(50, 0);
  Form_KeyUp(16, 0);
  Form_KeyDown(38, 0);
  Form_KeyDown(27, 0);  // Esc types nothing
  EXPECT_EQ(InputLine, "aA!2Up");
  Form_KeyDown(8, 0);
  EXPECT_EQ(InputLine, "aA!2U");
}

TEST_F(InputTest, KeyRedefinitionTakesEveryKeyAndSavesAtTheEnd) {
  ScreenMode = ScreenModeTerminal;
  std::filesystem::create_directories(dir_ + "/saves");
  PushConsoleLine("Forward: ");
  KeyCaptureStep = 1;
  ShiftHeld = plat::kTrue;  // letters show in capitals whatever Shift does
  const int16_t keys[7] = {38, 13, 16, 65, 17, 32, 27};
  for (int16_t k : keys) Form_KeyDown(k, 0);
  EXPECT_EQ(KeyCaptureStep, 0);
  EXPECT_EQ(ConsoleLines[7], "Forward: # 38 # Up");
  EXPECT_EQ(ConsoleLines[6], "Backward: # 13 # \r");
  EXPECT_EQ(ConsoleLines[5], "Turn Left: # 16 # Shift");
  EXPECT_EQ(ConsoleLines[4], "Turn Right: # 65 # A");
  EXPECT_EQ(ConsoleLines[1], "Quick Special: # 27 # \x1b");
  EXPECT_EQ(ConsoleLines[0], "New Config Saved.");
  EXPECT_EQ(KeyForward, 38);
  EXPECT_EQ(KeyBackward, 13);
  EXPECT_EQ(KeyTurnLeft, 16);
  EXPECT_EQ(KeyTurnRight, 65);
  EXPECT_EQ(KeyAttack, 17);
  EXPECT_EQ(KeyMenu, 32);
  EXPECT_EQ(KeyQuickSpecial, 27);
  EXPECT_NE(plat::ReadFile(dir_ + "/saves/KESTAV0.DMS").value_or("").find("\r\n38,13,16,65,17,32,27\r\n"),
            std::string::npos);
  EXPECT_EQ(InputLine, "");
  // The Esc that was taken as the last key does not also end the program.
  Form_KeyPress(27);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
}

TEST_F(InputTest, EscIsIgnoredWhileKeysAreRedefined) {
  ScreenMode = ScreenModeTerminal;
  KeyCaptureStep = 4;
  Form_KeyPress(27);  // would end the program
  EXPECT_EQ(KeyCaptureStep, 4);
}

TEST_F(InputTest, DoubleTapOfBackwardTurnsAbout) {
  ScreenMode = ScreenModeGame;
  PlayerAngle = 30;
  Form_KeyDown(40, 0);
  EXPECT_EQ(BackTapTimer, 5);
  EXPECT_EQ(BackwardHeld, plat::kTrue);
  Form_KeyUp(40, 0);
  EXPECT_EQ(BackTapTimer, 105);
  Form_KeyDown(40, 0);
  EXPECT_EQ(PlayerAngle, 210);

  // Each of these cancels the tap.
  struct Canceller {
    const char* name;
    int16_t* flag;
    int16_t value;
  } cancellers[] = {{"riding", &PlayerRiding, -1},
                    {"HUD sliding", &HudSlide, 3},
                    {"house menu", &HouseMenuOpen, -1},
                    {"busy pose", &PlayerPose, 3}};
  for (const Canceller& c : cancellers) {
    *c.flag = c.value;
    BackTapTimer = 0;
    PlayerAngle = 30;
    Form_KeyDown(40, 0);
    Form_KeyUp(40, 0);
    Form_KeyDown(40, 0);
    EXPECT_EQ(PlayerAngle, 30) << c.name;
    *c.flag = 0;
  }
  // Only the relative control style has it.
  ControlStyle = 1;
  BackTapTimer = 0;
  Form_KeyDown(40, 0);
  EXPECT_EQ(BackTapTimer, 0);
}

TEST_F(InputTest, EnterOpensTheChatOnlyInANetworkGame) {
  ScreenMode = ScreenModeGame;
  Form_KeyDown(13, 0);
  EXPECT_EQ(ChatOpen, 0);

  Hosting = plat::kTrue;
  InputLine = "old";
  Form_KeyDown(13, 0);
  EXPECT_EQ(ChatOpen, plat::kTrue);
  EXPECT_EQ(InputLine, "");
  Form_KeyDown(72, 0);
  Form_KeyDown(73, 0);
  Form_KeyDown(38, 0);  // no game key while the chat is open
  EXPECT_EQ(ForwardHeld, 0);
  EXPECT_EQ(InputLine, "hiUp");
  Form_KeyDown(13, 0);
  EXPECT_EQ(ChatOpen, 0);
  EXPECT_EQ(InputLine, "") << "the sent line leaves the input";
}

TEST_F(InputTest, HeldKeysAndTheMouse) {
  ScreenMode = ScreenModeGame;
  HudSlide = 5;
  Form_KeyDown(37, 0);
  EXPECT_EQ(TurnLeftHeld, plat::kTrue);
  EXPECT_EQ(HudRingChoice, 1);
  Form_KeyUp(37, 0);
  EXPECT_EQ(TurnLeftHeld, 0);

  ControlStyle = 2;
  Form_MouseDown(1, 0, 10, 10);
  EXPECT_EQ(AttackHeld, plat::kTrue);
  EXPECT_EQ(MouseHeld, plat::kTrue);
  EXPECT_EQ(HudRingChoice, 3);
  Form_MouseUp(1, 0, 10, 10);
  EXPECT_EQ(AttackHeld, 0);
  EXPECT_EQ(MouseHeld, 0);

  Form_MouseMove(0, 0, 100.5f, 201.5f);  // halves to even
  EXPECT_EQ(MouseX, 100);
  EXPECT_EQ(MouseY, 202);
}

}  // namespace
}  // namespace shelltest
