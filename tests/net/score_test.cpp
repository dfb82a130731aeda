// The score link against a scripted score server on the hub.
#include "fixture.h"
#include "score_server.h"
#include "terminal/terminal.h"

#include <map>

namespace {

using net_test::NetSession;
using net_test::ScoreServer;

// Steps the game's score link and a scripted server in turn and keeps a timeline: ticks_ counts on
// across calls of Run, seen_ holds the first tick of each console line, and closedAt_ the first
// tick that found Joined off. A test that runs several servers clears seen_ between them, and
// ticks_ too when it checks absolute ticks.
class ScoreLinkTest : public NetSession {
 protected:
  // Runs the link for n ticks, the server stepped after each; the tick at which each console
  // line first showed.
  void Run(ScoreServer& server, int n) {
    // The i == 0 case lets one tick run even when Joined is already off, so closedAt_ still gets a
    // value; after that the loop ends with the tick that closes the link.
    for (int i = 0; i < n && (Joined == plat::kTrue || i == 0); ++i) {
      NetTick();
      server.Step();
      ++ticks_;
      if (Joined != plat::kTrue && closedAt_ < 0) closedAt_ = ticks_;
      for (const std::string& l : ConsoleLines)
        if (!l.empty() && !seen_.count(l)) seen_[l] = ticks_;
    }
  }
  int At(const std::string& line) const {
    auto it = seen_.find(line);
    return it == seen_.end() ? -1 : it->second;
  }
  int ticks_ = 0;
  int closedAt_ = -1;
  std::map<std::string, int> seen_;
};

}  // namespace

TEST_F(ScoreLinkTest, SubmitAScoreAndReadTheList) {
  ScoreServer server(hub, ScoreServer::Mode::Honest);
  Score = 1234;
  MenuState = MenuSubmitScore;
  ConnectScoreServer();
  EXPECT_TRUE(Console("Connecting..."));
  EXPECT_EQ(Joined, plat::kTrue);
  EXPECT_EQ(ScoreLink, plat::kTrue);
  Run(server, 200);
  // The server's answer ends with a second "x"; taken as a new greeting, it would bring another
  // score and a count above 1.
  ASSERT_EQ(server.scores.size(), 1u) << "one score for two greetings";
  EXPECT_EQ(server.scores[0], "Kim#1234");
  EXPECT_EQ(ConsoleCount("Connected to High Scores Server."), 1);
  EXPECT_EQ(ConsoleCount("Rank: 3"), 1);
  EXPECT_FALSE(Console("Rank: 1")) << "a second list is not shown";
  EXPECT_TRUE(Console("1. Ann"));
  EXPECT_TRUE(Console("10. Ivy"));
  EXPECT_TRUE(Console("       300"));
  const int list = At("Rank: 3");
  // The list shows in the tick that delivers it, the ninth tick counting that one says goodbye
  // and ten more close the link.
  EXPECT_EQ(At("Disconnecting..."), list + 8) << list;
  // With the list at tick 5, for example, the goodbye shows at 13 and the link is closed at 23.
  EXPECT_EQ(closedAt_, list + 18);
  EXPECT_EQ(Joined, 0);
  EXPECT_EQ(MenuState, MenuMainLoggedOn);
  EXPECT_EQ(ScoreLinkCloseTimer, 0);
}

TEST_F(ScoreLinkTest, TheHighScoreCheckSendsZero) {
  ScoreServer server(hub, ScoreServer::Mode::Honest);
  // A score other than zero, so that "Kim#0" below can only come from the check leaving it out.
  Score = 777;
  MenuState = MenuArcade;
  InputLine = "2";
  TerminalEnter();
  Run(server, 60);
  ASSERT_FALSE(server.scores.empty());
  EXPECT_EQ(server.scores[0], "Kim#0");
}

TEST_F(ScoreLinkTest, ForgedRepliesAndGameCommandsChangeNothing) {
  for (ScoreServer::Mode mode : {ScoreServer::Mode::GameCommands, ScoreServer::Mode::Binary, ScoreServer::Mode::ListFirst,
                                 ScoreServer::Mode::ChatFirst}) {
    ScoreServer server(hub, mode);
    ClearConsole();
    seen_.clear();
    MapDownload = 0;
    ScreenMode = ScreenModeTerminal;
    Score = 55;
    // GameCommands sends "g#5#5" before its greeting; the -1 put here must still stand after the
    // run.
    CellObject(5, 5, 0) = -1;
    ConnectScoreServer();
    Run(server, 200);
    const int m = static_cast<int>(mode);
    EXPECT_EQ(server.scores.size(), 1u) << m;
    // ListFirst sends the same list before the greeting and again after the score, so a count of 1
    // means that one of the two was ignored.
    EXPECT_EQ(ConsoleCount("Rank: 3"), 1) << m;
    EXPECT_EQ(ScreenMode, ScreenModeTerminal) << m;
    EXPECT_EQ(OwnSlot, 0) << m;
    EXPECT_EQ(CellObject(5, 5, 0), -1) << m;
    EXPECT_FALSE(Console("Server Initialized Game.")) << m;
    EXPECT_FALSE(Console("Rally successful!")) << m;
    if (mode == ScoreServer::Mode::ChatFirst) EXPECT_TRUE(Console("Welcome to the board."));
    EXPECT_EQ(Joined, 0) << m;
    StopClient();
  }
}

TEST_F(ScoreLinkTest, ASilentServerTimesOut) {
  for (ScoreServer::Mode mode : {ScoreServer::Mode::Silent, ScoreServer::Mode::GreetOnly, ScoreServer::Mode::Drops}) {
    ScoreServer server(hub, mode);
    ClearConsole();
    seen_.clear();
    ticks_ = 0;
    ConnectScoreServer();
    Run(server, 400);
    const int m = static_cast<int>(mode);
    if (mode == ScoreServer::Mode::Silent) {
      EXPECT_EQ(At("Server Timed Out."), 102) << m;
      EXPECT_TRUE(server.scores.empty()) << "no score without a greeting";
    } else {
      // At gives -1 for a line that never showed, so this also proves that the time-out came. With
      // Drops, the closed link does not end the wait early.
      EXPECT_GT(At("Server Timed Out."), 100) << m;
    }
    EXPECT_EQ(Joined, 0) << m;
    EXPECT_EQ(MenuState, MenuMainLoggedOn) << m;
  }
}

TEST_F(ScoreLinkTest, AShortListPrintsEmptyPlaces) {
  // The text "Bob####Cy" leaves Bob's score and both fields of place 3 empty, and the text ends
  // long before place 10; the numbered lines print all the same.
  ScoreServer server(hub, ScoreServer::Mode::ShortList);
  ConnectScoreServer();
  Run(server, 60);
  EXPECT_TRUE(Console("Rank: 7"));
  EXPECT_TRUE(Console("1. Ann"));
  EXPECT_TRUE(Console("2. Bob"));
  EXPECT_TRUE(Console("3. "));
  EXPECT_TRUE(Console("10. "));
  EXPECT_FALSE(Console("3. #"));
  EXPECT_FALSE(Console("       #"));
}

TEST_F(ScoreLinkTest, RefusalsAndTheServerHost) {
  LoggedOn = 0;
  ClearConsole();
  ConnectScoreServer();
  EXPECT_EQ(ConsoleLines[1], "No User Logged On.");
  EXPECT_EQ(Joined, 0);
  LoggedOn = plat::kTrue;
  Hosting = plat::kTrue;
  ConnectScoreServer();
  EXPECT_EQ(ConsoleLines[1], "Already in net session.");
  // Left on, the flag would get the connection below refused as well.
  Hosting = 0;
  // A list's fields lose their control characters and stop at 24 characters.
  ScoreServer server(hub, ScoreServer::Mode::Honest);
  server.list = std::string("y#1#Ann\x01\x1b[2J#9000#") + std::string(40, 'Z') + "#1";
  ConnectScoreServer();
  Run(server, 60);
  EXPECT_TRUE(Console("1. Ann[2J"));
  EXPECT_TRUE(Console("2. " + std::string(24, 'Z')));
}
