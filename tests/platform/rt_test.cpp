#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/rt.h"

using namespace plat;

TEST(Numbers, NearRoundsHalvesToEven) {
  struct { double in; int out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
  for (auto c : cases) EXPECT_EQ(Near(c.in), c.out) << c.in;
}

TEST(Numbers, FloorDivModAndSaturation) {
  EXPECT_EQ(Floor(-0.5), -1);
  EXPECT_EQ(Floor(1.99), 1);
  EXPECT_EQ(IDiv(-7, 2), -3);
  EXPECT_EQ(IDiv(7, -2), -3);
  EXPECT_EQ(IDiv(5, 0), 0);
  EXPECT_EQ(Mod(-7, 3), -1);
  EXPECT_EQ(Mod(7, -3), 1);
  EXPECT_EQ(S16(70000), 32767);
  EXPECT_EQ(S16(-70000), -32768);
  EXPECT_EQ(N16(32767.6), 32767);
  EXPECT_EQ(Near(std::nan("")), 0);
}

TEST(Random, SeededSequenceRepeatsAndCountsDraws) {
  SeedRnd(42);
  float a[5];
  for (float& v : a) v = Rnd();
  EXPECT_EQ(RndDraws(), 5u);
  SeedRnd(42);
  for (float v : a) EXPECT_EQ(Rnd(), v);
  SeedRnd(43);
  EXPECT_NE(Rnd(), a[0]);
  for (int i = 0; i < 100000; ++i) {
    float v = Rnd();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
  }
}

TEST(Random, ScriptedDrawsComeFirstThenTheSeededStream) {
  SeedRnd(42);
  float a = Rnd();
  float b = Rnd();
  SeedRnd(42);
  ScriptRnd({0.25f, 1.5f, -1.0f});
  EXPECT_EQ(Rnd(), 0.25f);
  EXPECT_LT(Rnd(), 1.0f);  // clamped into [0, 1)
  EXPECT_EQ(Rnd(), 0.0f);
  EXPECT_EQ(ScriptedRndLeft(), 0u);
  EXPECT_EQ(Rnd(), a);  // the stream goes on where it was
  EXPECT_EQ(Rnd(), b);
  EXPECT_EQ(RndDraws(), 5u);
  ScriptRnd({0.5f, 0.75f});
  EXPECT_EQ(Rnd(), 0.5f);
  Randomize();  // the game's clock reseed keeps what is left
  EXPECT_EQ(ScriptedRndLeft(), 1u);
  EXPECT_EQ(Rnd(), 0.75f);
  ScriptRnd({0.5f});
  SeedRnd(1);  // a reseed by value drops the script
  EXPECT_EQ(ScriptedRndLeft(), 0u);
}

// DREDMOOR_SEED=n turns every clock reseed into a reseed with n, so a whole run repeats;
// without it each reseed takes a new seed from the clock.
TEST(Random, SeedFromTheEnvironmentReplacesEveryClockReseed) {
  auto draws = [] {
    std::vector<float> v(4);
    for (float& x : v) x = Rnd();
    return v;
  };
  SeedRnd(7);
  const std::vector<float> seven = draws();
  setenv("DREDMOOR_SEED", "7", 1);
  Randomize();
  EXPECT_EQ(RndDraws(), 0u);
  EXPECT_EQ(draws(), seven);
  Randomize();
  EXPECT_EQ(draws(), seven);
  unsetenv("DREDMOOR_SEED");
  Randomize();
  const std::vector<float> a = draws();
  Randomize();
  EXPECT_NE(draws(), a);
}
