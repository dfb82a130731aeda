// The menu answers of the accounts, character creation, the main menu and the settings.
#include <algorithm>
#include <filesystem>

#include "typing.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/files.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "terminal/vkl.h"
#include "world/state.h"

namespace {

// Types lines into the terminal as a player would and checks the menu state, the globals and the
// save files that result. The tests share the program's global variables, so each sets the ones
// its path reads before it types. Enter sends one line and returns what was printed, starting with
// the echo. LoggedOnAccount puts a fresh account in a slot and loads it, and AccountInt reads
// single items back from the saved file, which tells a value that was saved from one that merely
// sits in memory.
class Answers : public TypedLines {
 protected:
  // Items are read in sequence, so item n is reached by skipping the n before it. The start value
  // -999 is one that no test expects.
  int AccountInt(int slot, int n) {
    ItemReader r(Read("saves/KESTAV" + std::to_string(slot) + ".DMS"));
    for (int i = 0; i < n; ++i) r.Skip();
    int16_t v = -999;
    r.Int16(v);
    return v;
  }
  // A logged-on fresh account in `slot`.
  void LoggedOnAccount(int slot, const std::string& name) {
    // A failed ASSERT in a helper leaves only the helper, and the calling test goes on. The slot
    // has to be set before LoadAccount, which takes no slot argument.
    ASSERT_TRUE(WriteNewAccountFile(slot, name));
    AccountSlot = static_cast<int16_t>(slot);
    ASSERT_TRUE(LoadAccount(0));
    // Flags follow the convention that -1 is true and 0 is false, so compare with -1 and not with
    // 1.
    LoggedOn = -1;
    MenuState = MenuMainLoggedOn;
  }
};

// Items of the account file: 0 name, 1 episode, 2 hardcore, 3..9 keys, 10..16 look.
constexpr int kItemEpisode = 1, kItemHardcore = 2, kItemKeys = 3, kItemControlStyle = 138;

}  // namespace

// Answers are matched as text and not parsed as numbers: "01", " 1" and "1 " are no answers at
// all. The number shown is the slot plus one, so "10" logs on slot 9, and "11" goes back to the
// main menu.
TEST_F(Answers, TheListsTakeOnlyTheExactNumbers) {
  WriteNewAccountFile(9, "Zed");
  struct Case {
    const char* typed;
    int16_t stateAfter;
    int16_t loggedOn;
  } cases[] = {
      {"01", 1, 0}, {" 1", 1, 0}, {"1 ", 1, 0}, {"12", 1, 0}, {"11", 0, 0}, {"10", 2, 0 - 1},
  };
  for (const Case& c : cases) {
    LoggedOn = 0;
    ShowTerminalMenu(MenuLoginList);
    // Each case shows the list anew, because "10" and "11" leave it and would otherwise send the
    // next line to another menu.
    Lines out = Enter(c.typed);
    EXPECT_EQ(MenuState, c.stateAfter) << c.typed;
    EXPECT_EQ(LoggedOn, c.loggedOn) << c.typed;
    if (c.stateAfter == 1) EXPECT_EQ(out, (Lines{c.typed})) << "no answer prints nothing";
  }
  // The "10" case comes last in the table, so its account is the one still loaded here.
  EXPECT_EQ(AccountSlot, 9);
  EXPECT_EQ(UserName, "Zed");
  LoggedOn = 0;
  ShowTerminalMenu(MenuLoginList);
  // An empty line is treated differently from a wrong answer: it prints the list again and stays
  // in it.
  Lines again = Enter("");
  EXPECT_TRUE(Has(again, "Select an account to login:"));
  EXPECT_EQ(MenuState, 1);
}

TEST_F(Answers, EmptySlotsAndDeletion) {
  WriteNewAccountFile(2, "Kai");
  // 7 is a marker: answer "1" means slot 0, so a changed AccountSlot would show that the empty
  // slot had been taken.
  AccountSlot = 7;
  ShowTerminalMenu(MenuLoginList);
  Lines empty = Enter("1");
  EXPECT_TRUE(Has(empty, "User account empty."));
  EXPECT_EQ(LoggedOn, 0);
  EXPECT_EQ(AccountSlot, 7) << "an empty slot is not taken";
  EXPECT_EQ(MenuState, 0);

  ShowTerminalMenu(MenuDeleteList);
  // The extra item 7 makes this empty file differ from the one that deletion writes, so the check
  // below can tell a rewrite from a file left alone.
  Write("saves/KESTAV0.DMS", "\"nil\",7\r\n");
  Lines emptyDel = Enter("1");
  EXPECT_TRUE(Has(emptyDel, "User Account empty."));
  EXPECT_EQ(Read("saves/KESTAV0.DMS"), "\"nil\"\r\n") << "rewritten even when it was empty";

  ShowTerminalMenu(MenuDeleteList);
  Lines del = Enter("3");
  EXPECT_TRUE(Has(del, "User [Kai] has been deleted."));
  EXPECT_EQ(Read("saves/KESTAV2.DMS"), "\"nil\"\r\n");
  EXPECT_EQ(MenuState, 0);
}

// A file that fails to load must leave the user logged off and the earlier AccountSlot in place,
// whether it is picked from the list or named in a command.
TEST_F(Answers, ARefusedAccountFileIsNotLoggedOn) {
  LoggedOnAccount(1, "Mara");
  LoggedOn = 0;
  MenuState = 0;
  // Short, and a look that no body page has.
  Write("saves/KESTAV4.DMS", "\"Broken\",0\r\n#FALSE#\r\n");
  // The look is seven numbers, items 10 to 16. The replacement has the same 13 characters' worth
  // of text to remove, and puts 99 in the sixth number, item 15, which is the body.
  std::string bad = Read("saves/KESTAV1.DMS");
  bad.replace(bad.find("1,0,0,0,0,0,0"), 13, "1,0,0,0,0,99,0");
  // Everything from the first line break on is kept, so apart from the name this file differs from
  // a valid one only in the body number.
  Write("saves/KESTAV5.DMS", "\"Odd\"" + bad.substr(bad.find("\r\n")));
  // Answers 5 and 6 stand for slots 4 and 5, the two files written above.
  for (const char* typed : {"5", "6"}) {
    ShowTerminalMenu(MenuLoginList);
    Lines out = Enter(typed);
    EXPECT_EQ(LoggedOn, 0) << typed;
    EXPECT_EQ(AccountSlot, 1) << typed;
    EXPECT_EQ(MenuState, 0) << typed;
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) { return l.find("unusable") != std::string::npos; }))
        << typed;
  }
  // The name matches slot 4 without regard to case, so this reaches the same short file by way of
  // the command.
  Enter("connect broken");
  EXPECT_EQ(LoggedOn, 0);
  EXPECT_EQ(AccountSlot, 1);
}

TEST_F(Answers, ANewUserGetsTheFreshFileItsWorldAndTheCreationSteps) {
  // Slots 0 to 2 are filled so that the first free one is 3, which then shows in every file name
  // below.
  for (int slot = 0; slot < 3; ++slot) WriteNewAccountFile(slot, "u" + std::to_string(slot));
  // Leftovers of an earlier player: the new account must clear them and not inherit them.
  PartyPresent.fill(-1);
  Inventory.fill(5);
  Enter("1");
  ASSERT_EQ(MenuState, MenuNewUser);
  ASSERT_EQ(NewAccountSlot, 3);
  // "connect" is a command word, but a name is never taken for one.
  Lines out = Enter("Mara");
  // The whole file is compared with the fixture, so any change to the order or format of the
  // account items fails here.
  EXPECT_EQ(Read("saves/KESTAV3.DMS"), *plat::ReadFile(std::string(DM_FIXTURES) + "/saves/new_account.DMS"));
  for (const char* f : {"PARTY3.ONN", "MAP30.DMD", "MAP31.DMD", "MAP32.DMD", "ADD3.DMD"})
    EXPECT_TRUE(std::filesystem::exists(dir_ / "saves" / f)) << f;
  EXPECT_EQ(std::count(PartyPresent.begin(), PartyPresent.end(), 0), 4);
  // The progress lines of the three sectors, then the creation message and the gender menu.
  Lines expected{"Mara"};
  // Each sector prints 21 lines, and sector 0 one more, "CONTACTS SET.", which makes 64. With the
  // echoed name and the nine closing lines the full list has 74.
  for (int s = 0; s < 3; ++s) {
    const std::string n = std::to_string(s);
    for (std::string l : {"BUILDING SECTOR " + n + "...", "SECTOR " + n + " BUILT.", std::string("SOURCES SET."),
                          std::string("EXITS SET.")})
      expected.push_back(l);
    if (s == 0) expected.push_back("CONTACTS SET.");
    expected.push_back("CONTACTS DEFINED.");
    for (const char* p : {"000", "006", "013", "019", "025", "031", "038", "044", "050", "056", "063", "069",
                          "075", "082", "088", "094"})
      expected.push_back("SECTOR " + n + ": (" + p + ") WRITTEN.");
  }
  for (const char* l : {"", "User [Mara] Created.", "", "", "Select gender:", "", "1. Male", "2. Female", ""})
    expected.push_back(l);
  // The console keeps its newest lines only.
  ASSERT_EQ(out.size(), static_cast<size_t>(kConsoleLines));
  // Only the tail of the expected list can be compared, so the oldest progress lines are built
  // above but drop out here.
  EXPECT_EQ(out, Lines(expected.end() - kConsoleLines, expected.end()));
  EXPECT_EQ(LoggedOn, -1);
  EXPECT_EQ(UserName, "Mara");
  EXPECT_EQ(AccountSlot, 3);
  EXPECT_EQ(MenuState, MenuGender);
  // The starting weapon is in the live arrays, not just in the file, so creation also loads the
  // account it wrote.
  EXPECT_EQ(WeaponsOwned[7], -1);
  EXPECT_EQ(Ammo[7], 8);
  // Zero here means that the intro has still to run. The story start looks at this value.
  EXPECT_EQ(Progress[2], 0);
}

// Quotes and control characters are dropped, while blanks stay even at the ends: a quote inside a
// name would break the quoted item in the account file. The name "dir" shows that the prompt goes
// before the command words.
TEST_F(Answers, TypedNamesKeepCapitalsAndBlanksButNoQuotesOrControls) {
  struct Case {
    std::string typed, name;
  } cases[] = {{"Night Owl", "Night Owl"}, {" De \"Rox\"\x07 ", " De Rox "}, {"dir", "dir"}};
  // Every pass creates an account, so the first free slot moves up by one each time and ends at 3.
  int16_t slot = 0;
  for (const Case& c : cases) {
    Enter("1");
    ASSERT_EQ(NewAccountSlot, slot);
    Lines out = Enter(c.typed);
    EXPECT_TRUE(Has(out, "User [" + c.name + "] Created.")) << c.typed;
    EXPECT_EQ(UserName, c.name);
    EXPECT_EQ(ReadAccountName(slot), c.name);
    EXPECT_FALSE(Has(out, "total 370:")) << "a name is no command";
    // Creation leaves the user logged on in the gender menu. Both values are put back so that the
    // next "1" opens the new user prompt again.
    LoggedOn = 0;
    MenuState = 0;
    ++slot;
  }
  // Nothing left of the name: the prompt is cancelled as by an empty line.
  for (const char* typed : {"", "\"\""}) {
    Enter("1");
    Lines out = Enter(typed);
    EXPECT_EQ(MenuState, 0) << typed;
    // The slot after the three created ones must still be free, since a cancelled prompt writes no
    // name.
    EXPECT_EQ(ReadAccountName(slot), "nil");
  }
}

TEST_F(Answers, AFailedNewUserWriteCreatesNothing) {
  // A folder where the account file would go cannot be replaced by a file.
  std::filesystem::remove(dir_ / "saves/KESTAV0.DMS");
  std::filesystem::create_directories(dir_ / "saves/KESTAV0.DMS");
  Enter("1");
  Lines out = Enter("Mara");
  EXPECT_TRUE(Has(out, "Write failed -- disk may be write protected."));
  // The account file is written before the sectors, so its failure ends the creation before any
  // sector is built.
  EXPECT_FALSE(Has(out, "BUILDING SECTOR 0..."));
  EXPECT_FALSE(Has(out, "User [Mara] Created."));
  EXPECT_EQ(LoggedOn, 0);
  EXPECT_EQ(MenuState, 0);

  // A sector that cannot be written gives the slot back.
  std::filesystem::remove_all(dir_ / "saves/KESTAV0.DMS");
  // The folder that blocked the path is gone, and this puts the empty save files back so that slot
  // 0 is free again.
  EnsureSaveFiles();
  // The digits are slot and sector, so this blocks the last sector of slot 0. By then the account
  // file and two sectors have been written, which is the case that needs undoing.
  std::filesystem::create_directories(dir_ / "saves/MAP02.DMD");
  Enter("1");
  out = Enter("Mara");
  EXPECT_TRUE(Has(out, "Write failed -- disk may be write protected."));
  EXPECT_FALSE(Has(out, "User [Mara] Created."));
  // Without this step back, the failed attempt would occupy the slot with a half-built world.
  EXPECT_EQ(ReadAccountName(0), "nil");
  EXPECT_EQ(LoggedOn, 0);
  EXPECT_EQ(MenuState, 0);
}

// Checks the full outfit of each occupation for both genders. Skills, items and weapons depend on
// the answer alone, while legs, torso and accessories may also depend on the gender.
TEST_F(Answers, SixOccupations) {
  struct Case {
    const char* answer;
    bool female;
    // Skills are the indexes set to -1. Items are listed in inventory order, and repeats count:
    // three 12s fill three places.
    std::vector<int> skills, items;
    // Pairs of weapon index and ammunition. Answer 5 gives {8, 12} and {9, 12}, two weapons with
    // 12 each.
    std::vector<std::pair<int, int>> weapons;
    int legs, torso;
    std::array<int16_t, 4> acc;
  } cases[] = {
      {"1", true, {1, 5, 20}, {24, 25, 26, 20, 21}, {{3, 24}}, 1, 26, {17, 6, 0, 0}},
      {"1", false, {1, 5, 20}, {24, 25, 26, 20, 21}, {{3, 24}}, 7, 7, {4, 24, 6, 0}},
      {"2", true, {0, 7, 16}, {12, 12, 12, 28, 21, 21, 21}, {{13, 100}}, 5, 15, {36, 25, 0, 0}},
      {"2", false, {0, 7, 16}, {12, 12, 12, 28, 21, 21, 21}, {{13, 100}}, 6, 6, {34, 29, 0, 0}},
      {"3", true, {6, 13, 19}, {0, 1, 15, 20, 20, 21, 21}, {{0, 34}}, 1, 17, {17, 0, 0, 9}},
      {"3", false, {6, 13, 19}, {0, 1, 15, 20, 20, 21, 21}, {{0, 34}}, 1, 4, {1, 0, 0, 9}},
      {"4", true, {4, 12}, {11, 11, 11, 20, 21, 30}, {{1, 24}}, 4, 25, {19, 29, 0, 0}},
      {"4", false, {4, 12}, {11, 11, 11, 20, 21, 30}, {{1, 24}}, 4, 13, {3, 21, 0, 0}},
      {"5", true, {2, 3, 21}, {27, 28, 20, 20, 21}, {{8, 12}, {9, 12}}, 5, 15, {18, 0, 0, 8}},
      {"5", false, {2, 3, 21}, {27, 28, 20, 20, 21}, {{8, 12}, {9, 12}}, 5, 1, {2, 23, 0, 8}},
      {"6", true, {11, 14, 16, 18}, {22, 20, 21}, {{2, 15}}, 3, 25, {20, 6, 0, 0}},
      {"6", false, {11, 14, 16, 18}, {22, 20, 21}, {{2, 15}}, 3, 10, {2, 22, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.female ? " female" : " male"));
    // Cleared for each case, so that anything found afterwards came from this occupation and not
    // from the one before.
    SavedSkills.fill(0);
    SavedWeaponsOwned.fill(0);
    SavedAmmo.fill(0);
    Inventory.fill(-1);
    MenuState = MenuGender;
    Enter(c.female ? "2" : "1");
    // This answers the skin menu, which lies between gender and occupation.
    Enter("1");
    ASSERT_EQ(MenuState, MenuOccupation);
    Enter(c.answer);
    EXPECT_EQ(MenuState, MenuAlliance);
    std::vector<int> skills, items;
    for (int i = 0; i < 32; ++i)
      if (SavedSkills[static_cast<size_t>(i)] == -1) skills.push_back(i);
    for (int16_t item : Inventory)
      if (item >= 0) items.push_back(item);
    EXPECT_EQ(skills, c.skills);
    EXPECT_EQ(items, c.items);
    // The place after the last item must be empty. A negative entry marks an empty place.
    EXPECT_EQ(Inventory[items.size()], -1);
    for (int w = 0; w < 16; ++w) {
      // Weapons missing from the case must be unowned and have no ammunition, so extra gifts fail
      // as well as missing ones.
      auto it = std::find_if(c.weapons.begin(), c.weapons.end(), [&](auto& p) { return p.first == w; });
      EXPECT_EQ(SavedWeaponsOwned[static_cast<size_t>(w)], it != c.weapons.end() ? -1 : 0) << w;
      EXPECT_EQ(SavedAmmo[static_cast<size_t>(w)], it != c.weapons.end() ? it->second : 0) << w;
    }
    EXPECT_EQ(PlayerLegsLook, c.legs);
    EXPECT_EQ(PlayerTorsoLook, c.torso);
    EXPECT_EQ(PlayerAccessory, c.acc);
  }
}

// The base is the male clerk with legs 1 and accessories 1, 0, 0, 9. Answer 2 changes only the
// legs, to 2, and answer 3 only the fourth accessory, from 9 to 12. The standings are opposite for
// these two and equal for answer 1.
TEST_F(Answers, AllianceEpisodeAndDifficulty) {
  struct Case {
    const char* answer;
    int16_t swat, rebel, legs;
    std::array<int16_t, 4> acc;
  } cases[] = {
      {"1", 5, 5, 1, {1, 0, 0, 9}},
      {"2", 20, -20, 2, {1, 0, 0, 9}},
      {"3", -20, 20, 1, {1, 0, 0, 12}},
  };
  for (const Case& c : cases) {
    LoggedOnAccount(4, "Ana");
    MenuState = MenuGender;
    Enter("1");
    Enter("3");
    Enter("3");  // the clerk's fourth accessory is the ski mask, 9
    Lines out = Enter(c.answer);
    EXPECT_EQ(MenuState, MenuEpisode) << c.answer;
    EXPECT_EQ(SwatStanding, c.swat) << c.answer;
    EXPECT_EQ(RebelStanding, c.rebel) << c.answer;
    EXPECT_EQ(PlayerLegsLook, c.legs) << c.answer;
    // AppearanceOccupation holds the legs look and not the occupation number: with answer 2 it is
    // 2, although occupation 3 was chosen.
    EXPECT_EQ(AppearanceOccupation, c.legs) << c.answer;
    EXPECT_EQ(PlayerAccessory, c.acc) << c.answer;
    EXPECT_EQ(AppearanceParts, c.acc) << c.answer;
    EXPECT_EQ(AppearanceSkin, 4) << c.answer;
    // Saved: the look and the identity-0 standings are in the file.
    LoadAccount(0);
    // LoadAccount has just overwritten the globals from the file, so these values prove that the
    // alliance step saved them.
    EXPECT_EQ(SwatStanding, c.swat) << c.answer;
    EXPECT_EQ(PlayerAccessory, c.acc) << c.answer;
  }
  // The last case left the episode menu open. The stored episode is the answer less one.
  Enter("3");
  EXPECT_EQ(Episode, 2);
  EXPECT_EQ(MenuState, MenuDifficulty);
  EXPECT_EQ(AccountInt(4, kItemEpisode), 0) << "the episode waits for the difficulty step";
  // A key other than the default, so that the 38 read back below shows the difficulty step
  // resetting the keys before it saves.
  KeyForward = 87;
  Lines out = Enter("2");
  EXPECT_EQ(MenuState, MenuMainLoggedOn);
  EXPECT_EQ(AccountInt(4, kItemEpisode), 2);
  EXPECT_EQ(AccountInt(4, kItemHardcore), -1);
  EXPECT_EQ(AccountInt(4, kItemKeys), 38) << "the default keys";
  EXPECT_TRUE(Has(out, "### WELCOME Ana ####"));
}

// A command typed during creation still runs, but the step is not lost: the menu is printed first,
// then the command's output, and MenuState stays.
TEST_F(Answers, CreationMenusReshowAndStillRunCommands) {
  LoggedOnAccount(0, "Ana");
  struct Case {
    int16_t menu;
    const char* lastLine;
  } cases[] = {{MenuGender, "2. Female"},
               {MenuSkin, "3. Dark"},
               {MenuOccupation, "     Post Apocalyptic Trader"},
               {MenuAlliance, "3. Rebel"},
               {MenuEpisode, "3. Dead By Dawn"},
               {MenuDifficulty, "2. Hardcore (Death is Final)"}};
  for (const Case& c : cases) {
    const int16_t menu = c.menu;
    MenuState = menu;
    Lines out = Enter("dir");
    EXPECT_EQ(MenuState, menu);
    auto shown = std::find(out.begin(), out.end(), c.lastLine);
    auto listed = std::find(out.begin(), out.end(), "total 370:");
    // Both lines have to be found before their order is compared, since a missing one would give
    // the end iterator.
    EXPECT_TRUE(shown != out.end() && listed != out.end() && shown < listed) << menu;
    Lines empty = Enter("");
    EXPECT_GT(empty.size(), 3u) << "an empty line re-shows menu " << menu;
  }
}

// ---- The logged-on main menu and the settings ------------------------------------------------

TEST_F(Answers, StoryAndArcadeResumeOnlyTheirOwnGame) {
  LoggedOnAccount(0, "Mara");
  struct Case {
    int16_t paused, openWorld, arcade;
    const char* answer;
    bool resumed;
  } cases[] = {
      {-1, -1, 0, "1", true},
      {-1, 0, -1, "2", true},
      {0, -1, 0, "1", false},
      {-1, 0, -1, "1", false},
  };
  for (const Case& c : cases) {
    ScreenMode = ScreenModeTerminal;
    MenuState = MenuMainLoggedOn;
    // A game is resumed only if it is paused and of the kind asked for. The last case has a paused
    // arcade game and asks for the story, which must not resume it.
    SessionPaused = c.paused, OpenWorld = c.openWorld, ArcadeMode = c.arcade;
    Progress[2] = 0;
    // The line is set and sent by hand because the test checks what remains in InputLine
    // afterwards.
    InputLine = c.answer;
    TerminalEnter();
    if (c.resumed) {
      EXPECT_EQ(ScreenMode, ScreenModeGame) << c.answer;
      EXPECT_EQ(InputLine, "");
    } else {
      // The account's intro has not run: it starts, and the line is left for it.
      EXPECT_EQ(ScreenMode, ScreenModeIntro) << c.answer;
      EXPECT_EQ(InputLine, c.answer);
    }
  }
}

TEST_F(Answers, TheStoryStartsFromTheSavedAccount) {
  LoggedOnAccount(0, "Mara");
  PartyPresent.fill(0);
  ASSERT_TRUE(SaveParty());
  // With a value other than 0 the intro is passed over, so the start gets as far as reading the
  // sectors.
  Progress[2] = 1;
  SaveAccount();
  // Damages sector 0 of slot 0 after the good saves, so this file is the only obstacle to the
  // start.
  Write("saves/MAP00.DMD", "\"broken\"");
  Lines out = Enter("1");
  EXPECT_EQ(ScreenMode, ScreenModeTerminal) << "an unusable sector stops the start";
  EXPECT_EQ(OpenWorld, 0);
}

TEST_F(Answers, SettingsSaveAfterEveryAnswer) {
  LoggedOnAccount(0, "Mara");
  Enter("3");
  ASSERT_EQ(MenuState, MenuSettings);
  Enter("1");
  ASSERT_EQ(MenuState, MenuSound);
  Enter("2");
  EXPECT_EQ(SoundOn, 0);
  // Overwrites the account on disk. If the name is back after the empty line, the file must have
  // been written again from memory.
  Write("saves/KESTAV0.DMS", "\"nil\"\r\n");
  Lines out = Enter("");
  EXPECT_TRUE(Has(out, "2. Sound [Off]"));
  EXPECT_EQ(ReadAccountName(0), "Mara") << "an empty line saves too";
  Enter("3");
  EXPECT_EQ(MenuState, MenuSettings);
  Enter("2");
  ASSERT_EQ(MenuState, MenuGameplay);
  // Control styles go round from 2 to 0. The answer after that moves on to 1, which is then read
  // from the file as item 138.
  ControlStyle = 2;
  out = Enter("1");
  EXPECT_EQ(ControlStyle, 0);
  EXPECT_TRUE(Has(out, "1. Control Style [Relative]"));
  Enter("1");
  EXPECT_EQ(AccountInt(0, kItemControlStyle), 1);
}

TEST_F(Answers, RedefinedKeysTakeEnterAsAKey) {
  LoggedOnAccount(0, "Mara");
  MenuState = MenuGameplay;
  Lines out = Enter("2");
  EXPECT_EQ(out, (Lines{"2", "", "Enter New Keys:", "", "Forward: "}));
  EXPECT_EQ(KeyCaptureStep, 1);
  EXPECT_EQ(MenuState, MenuGameplay);
  // In the order of the prompts: the third is turn left and gets 13, the Enter key, and the sixth
  // is the menu key and gets 9, Tab.
  const int16_t codes[7] = {87, 83, 13, 68, 32, 9, 81};
  for (int16_t code : codes) {
    Form_KeyDown(code, 0);
    Form_KeyUp(code, 0);
  }
  EXPECT_EQ(KeyCaptureStep, 0);
  EXPECT_EQ(KeyTurnLeft, 13);
  EXPECT_EQ(MenuState, MenuGameplay) << "Enter did not enter a line";
  // Index 0 is the newest line. With the message there, the seventh key is at 1, the sixth at 2
  // and the third at 5.
  EXPECT_EQ(ConsoleLines[0], "New Config Saved.");
  EXPECT_EQ(ConsoleLines[5], "Turn Left: # 13 # \r");
  EXPECT_EQ(ConsoleLines[2], "Menu: # 9 # Tab");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(AccountInt(0, kItemKeys + i), codes[i]) << i;
}

TEST_F(Answers, LeavingTheEditorSavesOnlyWithoutAResumableGame) {
  LoggedOnAccount(0, "Mara");
  // The paused case must come first: it expects the fresh body 0 in the file, and the other case
  // then saves 22 over it.
  for (int16_t paused : {-1, 0}) {
    MenuState = MenuAppearance;
    AppearanceEditorOpen = -1;
    SessionPaused = paused;
    AppearanceBody = 22;
    Lines out = Enter("");
    EXPECT_TRUE(Has(out, "Exiting R_EDIT.EXE"));
    EXPECT_EQ(AppearanceEditorOpen, 0);
    EXPECT_EQ(AccountInt(0, 15), paused == -1 ? 0 : 22) << paused;
  }
}

// Numbers are rounded to the nearest entry, so "2.5" loads the third file, c, and "0.4" loads
// none. With four files, 5 is the way back. A number past that, even one too large for 16 bits,
// loads nothing and stays in the menu.
TEST_F(Answers, TheVklListReadsDecimalNumbers) {
  for (const char* f : {"a", "b", "c", "d"})
    Write(std::string("data/") + f + ".vkl", std::string("\"<start>Page ") + f + ".<options><q=start></options></start>\"");
  ASSERT_EQ(BuildVklFileList(), -1);
  struct Case {
    const char* typed;
    const char* loaded;  // nullptr: none
    int16_t stateAfter;
  } cases[] = {
      {"2.5", "c", MenuVklGames}, {"1", "a", MenuVklGames},  {" 4", "d", MenuVklGames}, {"0", nullptr, MenuVklGames},
      {"text", nullptr, MenuVklGames}, {"0.4", nullptr, MenuVklGames}, {"5", nullptr, 0},
      {"6", nullptr, MenuVklGames}, {"-1", nullptr, MenuVklGames}, {"70000", nullptr, MenuVklGames},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that the flag and the text can only come from the line typed now.
    VklGameRunning = 0;
    VklText.clear();
    ShowTerminalMenu(MenuVklGames);
    Lines out = Enter(c.typed);
    EXPECT_EQ(VklGameRunning, c.loaded ? -1 : 0) << c.typed;
    if (c.loaded) EXPECT_NE(VklText.find(std::string("Page ") + c.loaded), std::string::npos) << c.typed;
    EXPECT_EQ(MenuState, c.stateAfter) << c.typed;
    const bool reshown = Has(out, "VKL Games:");
    // Only a value of zero shows the list again, and text without a number counts as zero. "0.4"
    // is not zero, so it prints no list although it selects nothing.
    EXPECT_EQ(reshown, std::string(c.typed) == "0" || std::string(c.typed) == "text") << c.typed;
  }
  VklGameRunning = 0;
}

// Menu answer 4 and the "logout" command must both clear SessionPaused, or the next user could
// resume the game of the one who left.
TEST_F(Answers, LoggingOffEndsTheResumableGame) {
  LoggedOnAccount(0, "Mara");
  SessionPaused = -1;
  Lines out = Enter("4");
  EXPECT_TRUE(Has(out, "User [Mara] now logged off."));
  EXPECT_EQ(LoggedOn, 0);
  EXPECT_EQ(SessionPaused, 0);
  EXPECT_EQ(MenuState, 0);
  // The first part logged the user off, so the account is set up again before the command is
  // tried.
  LoggedOnAccount(0, "Mara");
  SessionPaused = -1;
  out = Enter("logout");
  EXPECT_EQ(SessionPaused, 0);
  EXPECT_EQ(LoggedOn, 0);
  out = Enter("logout");
  EXPECT_TRUE(Has(out, "Already logged off."));
}
