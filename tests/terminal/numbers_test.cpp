/*
 * Checks by table how two parsers turn the start of a text into a 16-bit number: where the number
 * ends, and how a value out of range stops at -32768 or 32767.
 */
#include "terminal/numbers.h"

#include <gtest/gtest.h>

TEST(MenuNumber, ReadsTheLeadingDecimalBeforeTheFirstPoint) {
  // A line that does not start with a number gives 0, the same as a written zero.
  struct Case {
    const char* line;
    int16_t number;
  } cases[] = {
      {"3. Delete User", 3},
      {"11. Cancel", 11},
      {"### USER LIST ###", 0},
      {"Select an option: ", 0},
      {"3000 zombies walk in", 3000},
      {"  7. Indented", 7},
      {"70000", 32767},  // an echoed number saturates
      {"99999999999999999999. Huge", 32767},
      {"-70000", -32768},
      {"-3. Minus", -3},
      {"&H10. Hex", 0},
      {"1E4", 1},  // no exponent form
      {"12abc", 12},
      {"", 0},
      {".5", 0},
      {"4.5", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(MenuNumber(c.line), c.number) << c.line;
}

TEST(LeadingNumber, ReadsPastPointsAsTheirOwnEnd) {
  EXPECT_EQ(LeadingNumber("42"), 42);
  EXPECT_EQ(LeadingNumber("+5"), 5);
  EXPECT_EQ(LeadingNumber("32767"), 32767);
  EXPECT_EQ(LeadingNumber("32768"), 32767);
  EXPECT_EQ(LeadingNumber("-32768"), -32768);
  EXPECT_EQ(LeadingNumber("1 2"), 1);
}
