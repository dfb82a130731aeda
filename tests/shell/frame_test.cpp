// The frame loop's pacing: 24 ms frames, up to six catch-up game frames, tick wrap.
#include "fixture.h"
#include "platform/internal.h"

namespace shelltest {
namespace {

TEST(PaceFrame, TargetsAndCatchUpFrames) {
  struct Case {
    uint32_t elapsed;
    bool catchUp;
    int frames;
    uint32_t target;
  } cases[] = {
      {10, true, 0, 24},    // held until more than 24 ms have passed
      {24, true, 0, 24},    // exactly on time: no catch-up
      {25, true, 1, 48},
      {60, true, 2, 72},
      {200, true, 6, 216},  // six frames at most, but the target is not capped
      {60, false, 0, 24},   // terminal or mini-game: never any catch-up
      {200, false, 0, 24},
  };
  for (const Case& c : cases) {
    FramePacing p = PaceFrame(c.elapsed, c.catchUp);
    EXPECT_EQ(p.catchUpFrames, c.frames) << c.elapsed;
    EXPECT_EQ(p.target, c.target) << c.elapsed;
  }
}

class RunFrameTest : public ShellTest {
 protected:
  // Every presented frame takes `ms` of the test clock, as a slow frame would.
  void FrameTakes(uint32_t ms) {
    plat::detail::SetFrameHook([ms](unsigned long long) { plat::AdvanceTestClock(ms); });
  }
  void TearDown() override {
    plat::detail::SetFrameHook(nullptr);
    ShellTest::TearDown();
  }
  // Runs one frame from `start` and gives the tick at which the next one may begin.
  uint32_t FrameEndsAt(uint32_t start) {
    plat::UseTestClock(true, start);
    RunFrame();
    return plat::Tick();
  }
};

TEST_F(RunFrameTest, WaitsToTheTargetPastTheFrameStart) {
  GraphicsReady = plat::kTrue;
  struct Case {
    int16_t mode, miniGame;
    uint32_t took, endsAt;
  } cases[] = {
      {ScreenModeTerminal, 0, 10, 25},
      {ScreenModeGame, 0, 10, 25},
      {ScreenModeGame, 0, 60, 73},    // two catch-up frames, then the wait to 72
      {ScreenModeGame, 0, 200, 217},  // six catch-up frames, the wait to 216
      {ScreenModeGame, plat::kTrue, 60, 60},  // a mini-game frame gets no catch-up
  };
  for (const Case& c : cases) {
    ScreenMode = c.mode;
    MiniGameActive = c.miniGame;
    FrameTakes(c.took);
    EXPECT_EQ(FrameEndsAt(5000), 5000 + c.endsAt) << c.mode << " " << c.took;
    EXPECT_EQ(SkipDrawing, 0);
  }
}

TEST_F(RunFrameTest, PacingSurvivesTheTickWrap) {
  GraphicsReady = plat::kTrue;
  ScreenMode = ScreenModeGame;
  FrameTakes(10);
  EXPECT_EQ(FrameEndsAt(0xFFFFFFF0u), 0xFFFFFFF0u + 25u);  // 9 after the wrap
  FrameTakes(60);
  EXPECT_EQ(FrameEndsAt(0xFFFFFFF0u), 0xFFFFFFF0u + 73u);
}

TEST_F(RunFrameTest, NothingRunsBeforeTheGraphicsAreReady) {
  GraphicsReady = 0;
  ScreenMode = ScreenModeTerminal;
  uint64_t frames = plat::PresentedFrames();
  EXPECT_EQ(FrameEndsAt(100), 100u);
  EXPECT_EQ(plat::PresentedFrames(), frames);
}

TEST_F(RunFrameTest, LeavingTheTerminalAbandonsAKeyRedefinition) {
  GraphicsReady = plat::kTrue;
  KeyCaptureStep = 3;
  ScreenMode = ScreenModeTerminal;
  RunFrame();
  EXPECT_EQ(KeyCaptureStep, 3);
  ScreenMode = ScreenModeGame;
  RunFrame();
  EXPECT_EQ(KeyCaptureStep, 0);
}

}  // namespace
}  // namespace shelltest
