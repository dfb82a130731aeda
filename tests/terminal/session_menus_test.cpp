// The network menus: the hack menu, hosting and joining, the lobbies, the class choice, the
// score offer, the arcade and graphics pages, the words that open them, and the session's marks
// on the terminal screen.
#include <filesystem>

#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/accounts.h"
#include "terminal/answers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "typing.h"

namespace {

// Builds on the typed-line fixture, which supplies the scratch folder, the save files and Enter.
// The session flags and the class are globals that outlive a test, so they are set to a known
// state before each one.
class SessionMenus : public TypedLines {
 protected:
  void SetUp() override {
    TypedLines::SetUp();
    std::error_code ec;
    // The error_code overload reports a failed link through ec instead of throwing out of SetUp.
    std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "missions", dir_ / "missions", ec);
    Hosting = Joined = 0;
    NetClass = 0;
    NetClassLabel.clear();
  }
  void TearDown() override {
    // Cleared here as well as in SetUp, because a fixture that does not reset these globals could
    // otherwise start inside a session with a client slot still taken.
    Hosting = Joined = 0;
    ClientPlayerId.fill(0);
    TypedLines::TearDown();
  }
  // Logs on by typing the command, so the tests start from the state a player would have; the
  // lower-case name also has to find the account. A failed ASSERT leaves only this helper, and the
  // calling test runs on.
  void LogOn() {
    ASSERT_TRUE(WriteNewAccountFile(2, "Mara"));
    Enter("connect mara");
    ASSERT_EQ(LoggedOn, plat::kTrue);
  }
  // Opens the menu without a typed line, so the result has no echo in front, unlike what Enter
  // returns. The console is cleared first to keep earlier lines out of it.
  Lines Show(int16_t menu) {
    ClearConsole();
    ShowTerminalMenu(menu);
    return NewLines();
  }
  // Sets each skill before a step that should clear them; without this NoSkills would hold even if
  // nothing had been cleared.
  void Skills() { SkillsLearned.fill(plat::kTrue); }
  static bool NoSkills() {
    for (int16_t s : SkillsLearned)
      if (s != 0) return false;
    return true;
  }
};

}  // namespace

TEST_F(SessionMenus, MenuZeroIsTheLobbyWhileASessionRuns) {
  LogOn();
  Hosting = plat::kTrue;
  // Starting on the terminal proves that the change to the game screen below comes from opening
  // the host's lobby.
  ScreenMode = ScreenModeTerminal;
  Skills();
  EXPECT_EQ(Show(MenuMain), (Lines{"", "### HACK SESSION ###", "", "1. Launch Session", "2. Choose Class []",
                                   "3. Edit Settings", "4. Terminate Session", ""}));
  EXPECT_EQ(MenuState, MenuHostLobby);
  EXPECT_EQ(ScreenMode, ScreenModeGame);
  EXPECT_EQ(ScreenFade, 100);
  EXPECT_TRUE(NoSkills());
  EXPECT_EQ(PlayerWeapon, 0) << "the host enters with the handgun";

  Hosting = 0;
  Joined = plat::kTrue;
  // Put back by hand, since the host's lobby left the game screen on; the client's lobby must
  // leave this value alone.
  ScreenMode = ScreenModeTerminal;
  EXPECT_EQ(Show(MenuMain),
            (Lines{"", "### HACK SESSION ###", "", "1. Choose Class []", "2. Edit Settings", "3. Terminate Session", ""}));
  EXPECT_EQ(MenuState, MenuClientLobby);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);

  // Joined is still set from the step above, so both flags are on here.
  Hosting = plat::kTrue;
  Show(MenuMain);
  EXPECT_EQ(MenuState, MenuClientLobby) << "the client's lobby wins";
}

TEST_F(SessionMenus, HackHostAndJoinMenus) {
  LogOn();
  EXPECT_EQ(Enter("hack"), (Lines{"hack", "", "### HACK ###", "", "1. Host Session", "2. Join Session", "3. Cancel", ""}));
  EXPECT_EQ(MenuState, MenuHack);
  Lines host = Enter("1");
  ASSERT_GE(host.size(), 6u);
  EXPECT_EQ(Lines(host.begin(), host.begin() + 6), (Lines{"1", "", "### HOST HACK SESSION ###", "", "Select a map:", ""}));
  EXPECT_EQ(MenuState, MenuHostSession);
  const int entries = static_cast<int>(NameList.size());
  ASSERT_GE(entries, 3);
  // Six lines come before the first map: the echo, an empty line, the heading, an empty line, the
  // prompt and another empty line.
  EXPECT_EQ(host[6], "1. " + NameList[0]);
  // The menu closes with an empty line, so Cancel is the last but one. Its number follows the
  // list: three maps would make it "4. Cancel".
  EXPECT_EQ(host[host.size() - 2], std::to_string(entries + 1) + ". Cancel");
  // One past Cancel is no answer; Cancel goes back.
  EXPECT_EQ(Enter(std::to_string(entries + 2)).size(), 1u);
  EXPECT_EQ(MenuState, MenuHostSession);
  EXPECT_TRUE(Has(Enter(std::to_string(entries + 1)), "### HACK ###"));
  Enter("2");
  EXPECT_EQ(MenuState, MenuJoinSession);
  // An empty address goes back and starts nothing.
  EXPECT_TRUE(Has(Enter(""), "### HACK ###"));
  EXPECT_EQ(Joined, 0);
  EXPECT_TRUE(Has(Enter("3"), "MAIN MENU"));
  EXPECT_EQ(MenuState, MenuMainLoggedOn);
}

TEST_F(SessionMenus, AHostingThatDidNotStartBuildsNothing) {
  // Logged off, the session start refuses: no map, no lobby state, no game screen.
  MenuState = MenuHostSession;
  // Filled by hand because the menu was never opened. With three names "1" is a valid choice, so
  // only the missing logon can stop the session.
  NameList = {"a", "b", "c"};
  Enter("1");
  EXPECT_EQ(Hosting, 0);
  EXPECT_EQ(MenuState, MenuHostSession);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
}

TEST_F(SessionMenus, LobbyAnswersAndTheClassChoice) {
  LogOn();
  // The flag and the menu are set directly, so the lobby's answers are tested without a
  // connection.
  Joined = plat::kTrue;
  MenuState = MenuClientLobby;
  EXPECT_TRUE(Has(Enter("1"), "### CHOOSE CLASS ###"));
  // A value other than the 0 from SetUp, so that a cancel which reset the class would be noticed.
  NetClass = 2;
  Skills();
  Lines cancel = Enter("4");
  EXPECT_EQ(NetClass, 2) << "cancel keeps the class";
  EXPECT_TRUE(NoSkills()) << "and still clears the skills";
  // The lobby prints NetClassLabel, which setting NetClass by hand does not touch, so the brackets
  // stay empty although the class is 2.
  EXPECT_TRUE(Has(cancel, "1. Choose Class []"));
  struct Case {
    const char* answer;
    int16_t cls;
    const char* line;
  } cases[] = {{"1", 0, "1. Choose Class [Tech]"}, {"2", 1, "1. Choose Class [Doctor]"},
               {"3", 2, "1. Choose Class [Bartender]"}};
  // A choice leads back to the lobby and clears the skills, so both are set again on each pass.
  // Answers count from 1 and classes from 0: "3" gives class 2.
  for (const Case& c : cases) {
    MenuState = MenuChooseClass;
    Skills();
    Lines out = Enter(c.answer);
    EXPECT_EQ(NetClass, c.cls) << c.answer;
    EXPECT_TRUE(Has(out, c.line)) << c.answer;
    EXPECT_TRUE(NoSkills()) << c.answer;
    EXPECT_EQ(MenuState, MenuClientLobby) << c.answer;
  }
  MenuState = MenuChooseClass;
  EXPECT_TRUE(Has(Enter(""), "### CHOOSE CLASS ###"));
  // A size of 1 means the echo alone: a wrong number prints nothing, while the empty line above
  // shows the menu again.
  EXPECT_EQ(Enter("9").size(), 1u);
  EXPECT_EQ(MenuState, MenuChooseClass);
  // The appearance editor leads back to the lobby.
  MenuState = MenuClientLobby;
  Enter("2");
  EXPECT_EQ(MenuState, MenuAppearance);
  Lines back = Enter("");
  EXPECT_TRUE(Has(back, "Exiting R_EDIT.EXE"));
  EXPECT_EQ(MenuState, MenuClientLobby);
}

TEST_F(SessionMenus, ArcadeGraphicsAndScoreMenus) {
  LogOn();
  Lines arcade = Enter("arcade");
  EXPECT_EQ(arcade, (Lines{"arcade", "", "### ARCADE MODE ###", "", "1. Start Session", "2. Check High Scores", "3. Cancel", ""}));
  // Here any unknown answer shows the page again, unlike the class choice. "1 " with its trailing
  // space must not count as "1", or it would start a session.
  for (const char* other : {"", "4", "y", "1 "}) {
    EXPECT_TRUE(Has(Enter(other), "### ARCADE MODE ###")) << other;
    EXPECT_EQ(MenuState, MenuArcade) << other;
  }
  EXPECT_TRUE(Has(Enter("3"), "MAIN MENU"));
  Lines graphics = Enter("graphics");
  EXPECT_EQ(graphics, (Lines{"graphics", "", "### GRAPHICS ###", "", "1. Go Back", ""}));
  for (const char* other : {"", "3", "x"}) EXPECT_TRUE(Has(Enter(other), "### GRAPHICS ###")) << other;
  EXPECT_TRUE(Has(Enter("2"), "### MODIFY SETTINGS ###"));
  // Opened directly, since no game has been played that would lead to the offer.
  EXPECT_EQ(Show(MenuSubmitScore), (Lines{"", "Submit score? (y/n) ", "", ""}));
  EXPECT_EQ(MenuState, MenuSubmitScore);
  EXPECT_TRUE(Has(Enter(""), "Submit score? (y/n) "));
  EXPECT_EQ(Enter("maybe").size(), 1u);
  // The capital letter shows that the answer is taken in either case; declining goes to the main
  // menu.
  EXPECT_TRUE(Has(Enter("N"), "MAIN MENU"));
}

TEST_F(SessionMenus, TheFourWordsLoggedOffOnAndInASession) {
  // This loop has to run before LogOn, as the refusal depends on nobody being logged on.
  for (const char* word : {"hack", "sessions", "arcade", "graphics"})
    EXPECT_EQ(Enter(word), (Lines{word, "No User Logged On.", ""})) << word;
  LogOn();
  EXPECT_TRUE(Has(Enter("sessions"), "### SESSION LIST ###"));
  EXPECT_EQ(MenuState, MenuSessionList);
  // From here the words part ways: the session list and the arcade are refused, hack opens the
  // lobby instead of its own menu, and graphics still works.
  Joined = plat::kTrue;
  for (const char* word : {"sessions", "arcade"})
    EXPECT_EQ(Enter(word), (Lines{word, "Already in net session.", ""})) << word;
  EXPECT_TRUE(Has(Enter("HACK"), "### HACK SESSION ###"));
  EXPECT_EQ(MenuState, MenuClientLobby);
  EXPECT_TRUE(Has(Enter("graphics"), "### GRAPHICS ###"));
  // In a session the chat words send instead of refusing.
  EXPECT_FALSE(Has(Enter("msg hello"), "No net session"));
  Joined = 0;
  // (the graphics page re-shows itself for any line; the word runs after it)
  EXPECT_EQ(Enter("msg hello").back(), "No net session");
  Lines help = Enter("?");
  // Guards the iterator arithmetic below, since stepping back five from the end of a shorter list
  // is undefined.
  ASSERT_GE(help.size(), 5u);
  EXPECT_EQ(Lines(help.end() - 5, help.end()),
            (Lines{"- hack           Hack session menu", "- sessions       Session list",
                   "- arcade         Arcade menu, high scores", "- graphics       Graphics menu", ""}));
}

TEST_F(SessionMenus, TheSessionListShowsOnlyEntriesThatExist) {
  LogOn();
  // The index counts from 0 and names the last entry shown, so 1 lists two entries and puts Cancel
  // at 3.
  ListMissionIndex = 1;
  SaveAccount();
  Lines two = Enter("sessions");
  EXPECT_TRUE(Has(two, "1. " + NameList[0]));
  EXPECT_TRUE(Has(two, "2. " + NameList[1]));
  EXPECT_TRUE(Has(two, "3. Cancel"));
  EXPECT_FALSE(Has(Enter("4"), "MAIN MENU")) << "past Cancel is no answer";
  EXPECT_TRUE(Has(Enter("3"), "MAIN MENU"));
  // Far past the end of the list: the menu has to stop at the last name, with Cancel directly
  // after it.
  ListMissionIndex = 400;
  SaveAccount();
  Lines all = Enter("sessions");
  const size_t entries = NameList.size();
  EXPECT_TRUE(Has(all, std::to_string(entries) + ". " + NameList.back()));
  EXPECT_TRUE(Has(all, std::to_string(entries + 1) + ". Cancel"));
  EXPECT_FALSE(Has(all, std::to_string(entries + 2) + ". Cancel"));
}

TEST_F(SessionMenus, TheTerminalScreenShowsThePendingLineAndThePanel) {
  SkipDrawing = 0;
  Hosting = plat::kTrue;
  PendingConsoleLine = "Server Player Created ID: 7";
  PartyFirstName = {"Host", "Bob", "", ""};
  // A slot with an id of 0 is free. Slot 0 belongs to Bob, whose name stands one place later in
  // PartyFirstName because the host comes first; slot 1 is free but still holds "Old", which
  // drawing must clear.
  ClientPlayerId = {5, 0, 0};
  ClientName = {"Bob", "Old", ""};
  ClientSilence = {0, 0, 0};
  RecordTexts(true);
  DrawTerminal();
  const std::vector<TextRecord> texts = RecordedTexts();
  RecordTexts(false);
  // Drawing moves the pending line to the newest console line and empties it, so a second draw
  // cannot add it again.
  EXPECT_EQ(ConsoleLines[0], "Server Player Created ID: 7");
  EXPECT_TRUE(PendingConsoleLine.empty());
  bool title = false, host = false, bob = false;
  // Other texts are recorded too and their order does not matter, so each wanted text is looked
  // for in the whole record. The names stand 18 pixels apart, at 42 and 60.
  for (const TextRecord& t : texts) {
    title |= t.text == "Hack Session" && t.x == 505 && t.y == 22;
    host |= t.text == "Host" && t.x == 510 && t.y == 42;
    bob |= t.text == "Bob" && t.x == 510 && t.y == 60;
  }
  EXPECT_TRUE(title && host && bob);
  EXPECT_EQ(ClientName[1], "") << "a free slot's name is cleared";
  // The appearance editor hides the panel.
  AppearanceEditorOpen = plat::kTrue;
  RecordTexts(true);
  DrawTerminal();
  const std::vector<TextRecord> hidden = RecordedTexts();
  RecordTexts(false);
  AppearanceEditorOpen = 0;
  // Without this check the loop below would also pass if nothing at all had been drawn.
  EXPECT_FALSE(hidden.empty());
  for (const TextRecord& t : hidden) EXPECT_NE(t.text, "Hack Session");
}
