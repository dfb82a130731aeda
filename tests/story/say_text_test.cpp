// The say text: placeholders and the wrap into four lines at the speaker's width.
#include "say_fixture.h"

namespace {

using saytest::QuietGame;

std::string Chars(int n, char c = 'a') { return std::string(static_cast<size_t>(n), c); }

TEST(FormatSayText, PlaceholdersOutsideAndInsideAMission) {
  QuietGame();
  Speaker = -1;
  std::string text = "Ask % about the @ ^.";
  FormatSayText(text);
  EXPECT_EQ(text, "Ask Joe about the room .");
  EXPECT_EQ(SayLines[0], text);

  // In a mission the names and the objective's room word; "%@" both, whatever the first adds.
  HouseName[3] = "Amanda";
  HouseName[7] = "Bo";
  MissionHouse = 3;
  ObjectiveTarget = 7;
  MissionRunning = -1;
  BuildingKind.ResizeTo(10);
  struct Room {
    int16_t style, kind;
    const char* word;
  };
  const Room rooms[] = {
      {0, 0, "house"},  {0, 5, "church"},           {0, 6, "building"},      {3, 3, "bar"},
      {1, 3, "room"},   {1, 4, "pump control room"}, {2, 0, "office room"}, {2, 4, "network administration room"},
      {2, 5, "room"},   {4, 1, "room"},
  };
  for (const Room& r : rooms) {
    MapStyle = r.style;
    BuildingKind[BuildingNumber(6)] = r.kind;
    Objective = 8;  // building number 6
    text = "%@^";
    FormatSayText(text);
    EXPECT_EQ(text, std::string("Bo") + r.word + "Amanda") << r.style << " " << r.kind;
  }
  Objective = 2000;  // no building: the room word is "room"
  text = "@";
  FormatSayText(text);
  EXPECT_EQ(text, "room");
  Objective = 40;  // a building past the kind list counts as another kind
  MapStyle = 0;
  text = "@";
  FormatSayText(text);
  EXPECT_EQ(text, "building");
}

TEST(FormatSayText, ANameHoldingAPlaceholderStaysAsItIs) {
  QuietGame();
  MissionRunning = -1;
  MissionHouse = 0;
  ObjectiveTarget = 1;
  HouseName[0] = "100%";
  HouseName[1] = "^@%";
  std::string text = "^ and %";
  FormatSayText(text);
  EXPECT_EQ(text, "100% and ^@%");
}

TEST(FormatSayText, LinesHoldTheSpeakersWidthAndBreakAtTheLastSpace) {
  // 'a' advances 8 px, 'r' 6 and the space 16 when text is laid out.
  ASSERT_EQ(CharAdvance('a'), 8);
  ASSERT_EQ(CharAdvance('r'), 6);
  ASSERT_EQ(CharAdvance(' '), 16);
  auto fill = [](int px) { return Chars(px / 8) + (px % 8 == 6 ? "r" : ""); };
  struct Case {
    int16_t speaker;
    int width;
  };
  for (const Case& c : {Case{-1, 600}, Case{0, 536}, Case{41, 536}, Case{-2, 350}, Case{-3, 350},
                        Case{42, 600}, Case{-4, 600}}) {
    QuietGame();
    Speaker = c.speaker;
    // Exactly the width fits; one character more breaks at the space before the word.
    const std::string first = fill(c.width - 32);
    const std::string exact = first + " " + Chars(2);
    FormatSayText(exact);
    EXPECT_EQ(SayLines[0], exact) << c.speaker;
    EXPECT_EQ(SayLines[1], "") << c.speaker;
    const std::string over = first + " " + Chars(3);
    FormatSayText(over);
    EXPECT_EQ(SayLines[0], first) << c.speaker;  // the space is not shown
    EXPECT_EQ(SayLines[1], Chars(3)) << c.speaker;
  }
}

TEST(FormatSayText, FiveLinesLoseTheFifthAndALongWordBreaksInside) {
  QuietGame();
  Speaker = -2;  // 350 px: 43 'a' a line
  std::string five;
  for (int i = 0; i < 5; ++i) five += Chars(40, "abcde"[i]) + " ";
  FormatSayText(five);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SayLines[static_cast<size_t>(i)], Chars(40, "abcde"[i]));

  // A word wider than the line breaks before the character that overflows, never behind the
  // line's start.
  const std::string word = Chars(100);
  FormatSayText(word);
  EXPECT_EQ(SayLines[0], Chars(43));
  EXPECT_EQ(SayLines[1], Chars(43));
  EXPECT_EQ(SayLines[2], Chars(14));
  const std::string mixed = "go " + Chars(50) + " on";
  FormatSayText(mixed);
  EXPECT_EQ(SayLines[0], "go");
  EXPECT_EQ(SayLines[1], Chars(43));
  EXPECT_EQ(SayLines[2], Chars(7) + " on");
  EXPECT_EQ(WrapSayText(Chars(1000), 350).size(), 24u);
}

}  // namespace
