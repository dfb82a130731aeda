// The session's players panel and the chat lines over the game.
#include <gtest/gtest.h>

#include "net/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

// The drawing functions take their input from globals, so a test sets those first and passes just
// the function. The texts are copied before recording is switched off.
std::vector<TextRecord> Drawn(void (*draw)()) {
  RecordTexts(true);
  draw();
  std::vector<TextRecord> texts = RecordedTexts();
  RecordTexts(false);
  return texts;
}

bool Shows(const std::vector<TextRecord>& texts, const std::string& text) {
  for (const TextRecord& t : texts)
    if (t.text == text) return true;
  return false;
}

// The destructor also runs when an ASSERT leaves the test early, so the next test does not inherit
// a session, a client or an open chat input.
struct LobbyReset {
  int16_t blink = TerminalBlink;
  ~LobbyReset() {
    TerminalBlink = blink;
    ConsoleLines.fill("");
    Hosting = Joined = 0;
    ClientPlayerId.fill(0);
    ClientSilence.fill(0);
    ChatInputOpen = 0;
  }
};

}  // namespace

TEST(LobbyPanel, ASilentClientBlinksAndTheHostNever) {
  LobbyReset reset;
  Hosting = plat::kTrue;
  PartyFirstName = {"Host", "Ann", "Bob", "Cy"};
  ClientPlayerId = {11, 12, 13};
  ClientName = {"Ann", "Bob", "Cy"};
  // The rows stand on both sides of each change: the name is drawn at 25, gone from 26 to 34, back
  // from 35 to 45, gone again from 46 to 54 and back at 55.
  struct Case {
    int16_t silence;
    bool shown;
  } cases[] = {{0, true},   {19, true},  {20, true},  {25, true},  {26, false}, {34, false},
               {35, true},  {45, true},  {46, false}, {54, false}, {55, true}};
  for (const Case& c : cases) {
    // Client arrays leave out the host, so element 0 here belongs to PartyFirstName[1], Ann. Bob's
    // counter stays at 0 and his name must not blink with hers.
    ClientSilence = {c.silence, 0, 0};
    auto texts = Drawn(DrawLobbyPanel);
    EXPECT_EQ(Shows(texts, "Ann"), c.shown) << c.silence;
    EXPECT_TRUE(Shows(texts, "Host")) << c.silence;
    EXPECT_TRUE(Shows(texts, "Bob")) << c.silence;
  }
  // A freed slot's names go, so they are gone from the next frame on.
  ClientSilence = {0, 0, 0};
  // An id of 0 marks a free slot. The first draw still shows Bob and clears his name in both
  // arrays; the second has nothing left to show.
  ClientPlayerId = {11, 0, 13};
  EXPECT_TRUE(Shows(Drawn(DrawLobbyPanel), "Bob"));
  EXPECT_EQ(PartyFirstName[2], "");
  EXPECT_EQ(ClientName[1], "");
  EXPECT_FALSE(Shows(Drawn(DrawLobbyPanel), "Bob"));
}

TEST(LobbyPanel, AClientShowsAllFourInRosterOrder) {
  LobbyReset reset;
  Joined = plat::kTrue;
  PartyFirstName = {"Host", "Ann", "Me", "Cy"};
  ClientSilence = {40, 40, 40};  // the host's counters mean nothing here
  auto texts = Drawn(DrawLobbyPanel);
  std::vector<std::string> names;
  // The names stand in the column at x 510, in rows 18 apart; other texts of the panel are passed
  // over.
  for (const TextRecord& t : texts)
    if (t.x == 510) names.push_back(t.text + "@" + std::to_string(t.y));
  EXPECT_EQ(names, (std::vector<std::string>{"Host@42", "Ann@60", "Me@78", "Cy@96"}));
}

TEST(ChatLines, TheFourNewestLinesInTheirColours) {
  LobbyReset reset;
  ConsoleLines.fill("");
  auto none = Drawn(DrawChatLines);
  EXPECT_TRUE(none.empty()) << "four empty lines draw nothing";
  ConsoleLines.fill("");
  // Element 3 is the oldest of the four and is drawn on top. The empty element 2 takes up no row,
  // so the three texts stand at 0, 18 and 36, not down to 54. A leading ">" goes with the bluer
  // colour.
  ConsoleLines[3] = ">Ann: hi";
  ConsoleLines[2] = "";
  ConsoleLines[1] = "Bob is ready.";
  ConsoleLines[0] = ">Bob: yo";
  ConsoleLineTimer = 50;
  auto texts = Drawn(DrawChatLines);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, ">Ann: hi");
  EXPECT_EQ(texts[0].y, 0);
  EXPECT_EQ(texts[0].blue, 0.8f);
  EXPECT_EQ(texts[1].text, "Bob is ready.");
  EXPECT_EQ(texts[1].y, 18);
  EXPECT_EQ(texts[1].red, 0.1f);
  EXPECT_EQ(texts[2].text, ">Bob: yo");
  EXPECT_EQ(texts[2].y, 36);
  EXPECT_EQ(texts[2].blue, 0.8f);
  EXPECT_EQ(ConsoleLineTimer, 49);
  // Without new lines one scrolls away every 101 frames.
  ConsoleLineTimer = 0;
  // At 0 the draw pushes in an empty line and sets the timer to 100. A hundred draws count it down
  // to 0 and one more scrolls, which makes 101.
  DrawChatLines();
  EXPECT_EQ(ConsoleLines[0], "");
  EXPECT_EQ(ConsoleLines[1], ">Bob: yo");
  EXPECT_EQ(ConsoleLineTimer, 100);
}

TEST(ChatLines, TheChatInputBlinksItsCursor) {
  LobbyReset reset;
  ConsoleLines.fill("");
  ChatInputOpen = plat::kTrue;
  InputLine = "hello";
  // The "<" is on for counts 0 to 4, off for 5 to 9 and on again at 10. At 100 the count wraps to
  // 0; a negative count hides the cursor and still goes up by one.
  struct Case {
    int16_t blink;
    const char* text;
    int16_t next;
  } cases[] = {{0, "say: hello<", 1}, {4, "say: hello<", 5}, {5, "say: hello", 6},
               {9, "say: hello", 10}, {10, "say: hello<", 11}, {100, "say: hello<", 0}, {-7, "say: hello", -6}};
  for (const Case& c : cases) {
    TerminalBlink = c.blink;
    auto texts = Drawn(DrawChatLines);
    ASSERT_EQ(texts.size(), 1u) << c.blink;
    EXPECT_EQ(texts[0].text, c.text) << c.blink;
    EXPECT_EQ(texts[0].y, 75);
    EXPECT_EQ(TerminalBlink, c.next) << c.blink;
  }
  // LobbyReset does not cover the input line, so it is cleared by hand.
  InputLine.clear();
}
