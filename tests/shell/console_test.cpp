// Console lines: the list of 33, newest first, and the two print operations.
#include "fixture.h"

namespace shelltest {
namespace {

using ConsoleTest = ShellTest;

TEST_F(ConsoleTest, KeepsThe33NewestLines) {
  for (int i = 1; i <= 40; ++i) PushConsoleLine("line " + std::to_string(i));
  EXPECT_EQ(ConsoleLines[0], "line 40");
  EXPECT_EQ(ConsoleLines[32], "line 8");
  EXPECT_EQ(ConsoleLineTimer, 100);
  // Lowered first, so that the 100 below proves that even an empty line restarts the timer.
  ConsoleLineTimer = 3;
  PushConsoleLine("");
  EXPECT_EQ(ConsoleLines[0], "");
  EXPECT_EQ(ConsoleLines[1], "line 40");
  EXPECT_EQ(ConsoleLineTimer, 100);
  // The shift puts the empty line in slot 1, so the pushed text has to survive it.
  PushConsoleLine(ConsoleLines[1]);  // a line pushed again from the list itself
  EXPECT_EQ(ConsoleLines[0], "line 40");
}

TEST_F(ConsoleTest, PrintsShowTheirLineAtOnce) {
  uint64_t frames = plat::PresentedFrames();
  for (int i = 0; i < 5; ++i) TerminalPrintForced(0, "forced " + std::to_string(i));
  EXPECT_EQ(plat::PresentedFrames(), frames + 5);
  EXPECT_EQ(plat::D3D().SceneDepth(), 0);

  // A fixed seed makes the number of shown frames repeatable.
  plat::SeedRnd(11);
  frames = plat::PresentedFrames();
  for (int i = 0; i < 100; ++i) TerminalPrint("burst " + std::to_string(i));
  uint64_t shown = plat::PresentedFrames() - frames;  // about seven in ten
  EXPECT_GT(shown, 55u);
  EXPECT_LT(shown, 85u);
  // A line enters the list whether or not its print presented a frame.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(ConsoleLines[i], "burst " + std::to_string(99 - i));
}

TEST_F(ConsoleTest, InsideAnOpenSceneTheLineIsOnlyAdded) {
  plat::D3D().BeginScene();
  uint64_t frames = plat::PresentedFrames();
  TerminalPrintForced(0, "inside");
  for (int i = 0; i < 5; ++i) TerminalPrint("also inside");
  EXPECT_EQ(plat::PresentedFrames(), frames);
  EXPECT_EQ(plat::D3D().SceneDepth(), 1);
  // The five later prints pushed this line from slot 0 to slot 5.
  EXPECT_EQ(ConsoleLines[5], "inside");
  plat::D3D().EndScene();
}

}  // namespace
}  // namespace shelltest
