// Distance and field splitting.
#include "fixture.h"

namespace shelltest {
namespace {

TEST(Dist, EuclideanEitherWay) {
  EXPECT_FLOAT_EQ(Dist(0, 0, 3, 4), 5.0f);
  EXPECT_FLOAT_EQ(Dist(3, 4, 0, 0), 5.0f);
  // The square of 16000 is 256,000,000, so the sum has to be formed in something wider than
  // int16_t.
  EXPECT_FLOAT_EQ(Dist(16000, 0, 0, 0), 16000.0f);
}

// Fields count from 1: an n of 0, below 0 or past the last field gives an empty string. The second
// field of "a,,b" comes out as ",b", not as an empty one.
TEST(GetField, Fields) {
  struct Case {
    const char* text;
    int16_t n;
    const char* delim;
    const char* field;
  } cases[] = {
      {"a,b,c", 2, ",", "b"}, {"a,b,c", 1, ",", "a"},   {"a,b,c", 3, ",", "c"},
      {"a,b,c", 4, ",", ""},  {"a,b,c", 0, ",", ""},    {"a,b,c", -3, ",", ""},
      {"a,", 2, ",", ""},     {"a,,b", 2, ",", ",b"},   {"abc", 1, ",", "abc"},
      {"abc", 2, ",", ""},    {"", 1, ",", ""},         {"g#12#40", 3, "#", "40"},
      {"x;y/z", 2, ";", "y/z"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetField(c.text, c.n, c.delim), c.field) << c.text << " " << c.n;
}

TEST(GetField, AnEmptyDelimiterIsAComma) {
  // A named string rather than a literal, because the call writes the comma back into it.
  std::string delim;
  EXPECT_EQ(GetField("a,b", 2, delim), "b");
  EXPECT_EQ(delim, ",");
}

TEST(CreateNewGuid, BracedHexFormAndNewEachTime) {
  std::string a = CreateNewGuid(), b = CreateNewGuid();
  // 32 hex digits, 4 hyphens and 2 braces make 38; the opening brace shifts the hyphens to 9, 14,
  // 19 and 24.
  ASSERT_EQ(a.size(), 38u) << a;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (i == 0) EXPECT_EQ(c, '{');
    else if (i == 37) EXPECT_EQ(c, '}');
    else if (i == 9 || i == 14 || i == 19 || i == 24) EXPECT_EQ(c, '-') << a;
    else EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << a;
  }
  EXPECT_NE(a, b);
  // Not drawn from the game's generator: seeded sequences stay as they were.
  uint64_t draws = plat::RndDraws();
  CreateNewGuid();
  EXPECT_EQ(plat::RndDraws(), draws);
}

}  // namespace
}  // namespace shelltest
