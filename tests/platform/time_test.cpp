#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "platform/time.h"

namespace {

struct TestClock : ::testing::Test {
  void TearDown() override { plat::UseTestClock(false); }
};

// A frame loop paces itself with WaitPast(frameStart, 24): with the fake clock time moves by
// exactly what the wait needs, also across the 32-bit wrap and when the frame overran.
TEST_F(TestClock, WaitPastJumpsJustPastTheTarget) {
  struct Case {
    uint32_t start, base, span, expect;
  } cases[] = {
      {1000, 1000, 24, 1025},                   // a whole frame still to wait
      {1010, 1000, 24, 1025},                   // part of it already spent drawing
      {1024, 1000, 24, 1025},                   // exactly at the target is not yet past it
      {1025, 1000, 24, 1025},                   // already past: no wait
      {1300, 1000, 24, 1300},                   // frame overran: time never goes back
      {0xFFFFFFF0u, 0xFFFFFFF0u, 24, 0x00000009u},  // the target lies beyond the wrap
      {0x00000003u, 0xFFFFFFF0u, 24, 0x00000009u},  // base before the wrap, now after it
      {0x00000020u, 0xFFFFFFF0u, 24, 0x00000020u},  // past across the wrap
  };
  for (const auto& c : cases) {
    plat::UseTestClock(true, c.start);
    plat::WaitPast(c.base, c.span);
    EXPECT_EQ(plat::Tick(), c.expect) << "start " << c.start << " base " << c.base;
    EXPECT_GT(static_cast<uint32_t>(plat::Tick() - c.base), c.span);
  }
}

TEST_F(TestClock, OnlyMovesWhenTold) {
  plat::UseTestClock(true, 5);
  EXPECT_TRUE(plat::FastClock());
  EXPECT_EQ(plat::Tick(), 5u);
  plat::AdvanceTestClock(10);
  plat::SleepMs(7);
  EXPECT_EQ(plat::Tick(), 22u);
  plat::UseTestClock(true, 0xFFFFFFFFu);
  plat::AdvanceTestClock(2);
  EXPECT_EQ(plat::Tick(), 1u);
}

// The real wait must end past the target and must not burn a core doing it.
TEST(RealClock, WaitPastSleepsInsteadOfSpinning) {
  plat::UseTestClock(false);
  uint32_t base = plat::Tick();
  std::clock_t cpu0 = std::clock();
  plat::WaitPast(base, 40);
  double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  EXPECT_GT(static_cast<uint32_t>(plat::Tick() - base), 40u);
  EXPECT_LT(cpuMs, 20.0);
}

TEST(WallClock, TextsAndSecondsAreWellFormed) {
  EXPECT_TRUE(std::regex_match(plat::DateText(), std::regex(R"(\d\d/\d\d/\d{4})"))) << plat::DateText();
  EXPECT_TRUE(std::regex_match(plat::TimeText(), std::regex(R"(\d\d:\d\d:\d\d)"))) << plat::TimeText();
  float s = plat::SecondsSinceMidnight();
  EXPECT_GE(s, 0.0f);
  EXPECT_LT(s, 86401.0f);
}

}  // namespace
