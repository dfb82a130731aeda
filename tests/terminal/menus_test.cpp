/*
 * Prints the terminal's menus by number and compares both the console lines and the MenuState they
 * leave behind, which decides how the next typed line is taken. Show empties the console, prints
 * one menu and returns what was added; the last tests instead put text in InputLine and send it
 * through TerminalEnter. Account names come from slot files in the scratch folder, while logon,
 * sound and control settings are globals that a test sets first and puts back where later ones
 * depend on them.
 */
#include "folder.h"
#include "platform/sound.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "terminal/vkl.h"

namespace {

using Lines = std::vector<std::string>;

class Menus : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    LoggedOn = 0;
    MenuState = 0;
    VklGameRunning = 0;
    // This must follow the base SetUp, or the slot files would be made in the real program folder.
    ASSERT_TRUE(EnsureSaveFiles());
  }
  Lines Show(int16_t menu) {
    ClearConsole();
    ShowTerminalMenu(menu);
    return NewLines();
  }
  // The slot counts from 0 while the menus number from 1. The 0 after the name is a further item
  // that the lists must not show.
  void Name(int slot, const std::string& name) {
    Write("saves/KESTAV" + std::to_string(slot) + ".DMS", "\"" + name + "\",0\r\n");
  }
};

}  // namespace

TEST_F(Menus, EveryMenuIsFramedByEmptyLinesAndTwoSounds) {
  SoundOn = -1;
  // None of these numbers has a menu text, so only the frame is printed and MenuState keeps its 5.
  // The number 2 is the state of a logged-on main menu, which is shown through menu 0.
  for (int16_t menu : {2, 99, -1, 26}) {
    StopAllSounds();
    MenuState = 5;
    EXPECT_EQ(Show(menu), (Lines{"", ""})) << menu;
    EXPECT_EQ(MenuState, 5) << menu;
    EXPECT_GT(SoundLoaded[SoundBoot], 0) << menu;
    EXPECT_GT(SoundLoaded[SoundEnter], 0) << menu;
  }
  Lines skin = Show(20);
  EXPECT_EQ(skin, (Lines{"", "Select skin:", "", "1. Light", "2. Medium", "3. Dark", ""}));
  EXPECT_EQ(MenuState, 20);
}

TEST_F(Menus, TheMainMenuFollowsTheLogon) {
  TerminalBlink = 123;
  Lines off = Show(0);
  ASSERT_EQ(off.size(), 12u);
  EXPECT_EQ(off[1], "### WELCOME [NEW USER] ####");
  // Only the start of this line is compared, as the rest is not fixed by the test.
  EXPECT_EQ(off[2].rfind("< ", 0), 0u);
  EXPECT_EQ(Lines(off.begin() + 3, off.end()),
            (Lines{"? for Command List", "", "MAIN MENU", "Select an option: ", "1. New User",
                   "2. Login User", "3. Delete User", "4. Exit", ""}));
  EXPECT_EQ(MenuState, 0);
  // Reset while the menu prints; the closing empty line may redraw the terminal once.
  EXPECT_LE(TerminalBlink, 1);

  LoggedOn = -1;
  UserName = "Mara";
  Episode = 1;
  Hardcore = -1;
  TerminalBlink = 50;
  Lines on = Show(0);
  ASSERT_EQ(on.size(), 13u);
  EXPECT_EQ(on[1], "### WELCOME Mara ####");
  EXPECT_NE(on[2].find(" D[1] ## HC ##"), std::string::npos) << on[2];
  EXPECT_EQ(on[11], "5. Exit");
  EXPECT_EQ(MenuState, 2);
  EXPECT_GE(TerminalBlink, 50);
  Hardcore = 0;
  // The last five characters are " D[1]", so nothing follows the episode once Hardcore is off.
  EXPECT_EQ(Show(0)[2].substr(Show(0)[2].size() - 5), " D[1]");
  LoggedOn = 0;
  Episode = 0;
}

TEST_F(Menus, TheNewUserMenuTakesTheLowestFreeSlot) {
  for (int slot = 0; slot < kAccountSlots; ++slot)
    if (slot != 4 && slot != 7) Name(slot, "user" + std::to_string(slot));
  // Slots 4 and 7 are free; the lower one is stored as 4 and shown as 5.
  EXPECT_EQ(Show(3), (Lines{"", "### NEW USER: SLOT 5", "", "Enter User Name: ", ""}));
  EXPECT_EQ(MenuState, 3);
  EXPECT_EQ(NewAccountSlot, 4);

  Name(4, "Kai");
  Name(7, "Lin");
  // Starting from 3 shows that a full server really sends the user back to the main menu.
  MenuState = 3;
  EXPECT_EQ(Show(3), (Lines{"", "### SERVER FULL - CANNOT CREATE NEW USER ACCOUNT ###", ""}));
  EXPECT_EQ(MenuState, 0);
}

TEST_F(Menus, TheSlotListsShowTheNamesTheFilesHoldNow) {
  Name(0, "Mara");
  Lines login = Show(1);
  ASSERT_EQ(login.size(), 16u);
  EXPECT_EQ(login[1], "### USER LIST ###");
  EXPECT_EQ(login[4], "1. Mara");
  EXPECT_EQ(login[5], "2. ::Empty Account::");
  EXPECT_EQ(login[14], "11. Cancel");
  EXPECT_EQ(MenuState, 1);

  Name(1, "Kai");
  Lines del = Show(4);
  ASSERT_EQ(del.size(), 17u);
  EXPECT_EQ(del[3], "### WARNING: DELETION IS PERMANENT ###");
  EXPECT_EQ(del[6], "2. Kai");
  EXPECT_EQ(MenuState, 4);
}

TEST_F(Menus, OptionMenusShowTheSettings) {
  NoiseOn = -1;
  SoundOn = 0;
  EXPECT_EQ(Show(16), (Lines{"", "### SOUND ###", "", "1. Noise [On]", "2. Sound [Off]", "3. Go Back", ""}));
  // Style 7 has no name, so its line is left out, yet the remaining options keep their numbers 2
  // and 3.
  struct Case {
    int16_t style;
    Lines lines;
  } cases[] = {
      {0, {"", "### GAMEPLAY ###", "", "1. Control Style [Relative]", "2. Redefine Keys", "3. Go Back", ""}},
      {2, {"", "### GAMEPLAY ###", "", "1. Control Style [Absolute + Mouse]", "2. Redefine Keys", "3. Go Back", ""}},
      {7, {"", "### GAMEPLAY ###", "", "2. Redefine Keys", "3. Go Back", ""}},
  };
  for (const Case& c : cases) {
    ControlStyle = c.style;
    EXPECT_EQ(Show(18), c.lines) << c.style;
  }
  ControlStyle = 0;
  NoiseOn = 0;
}

TEST_F(Menus, TheVklMenuNumbersTheList) {
  Write("data/b.vkl", "\"\"");
  Write("data/a.vkl", "\"\"");
  Write("data/notes.txt", "");
  // The menu prints NameList, so the list has to be built first. Cancel takes the number after the
  // last game, here 3.
  ASSERT_EQ(BuildVklFileList(), -1);
  EXPECT_EQ(Show(23), (Lines{"", "VKL Games:", "", "1. a.vkl", "2. b.vkl", "3. Cancel", ""}));
  EXPECT_EQ(MenuState, 23);
}

TEST_F(Menus, ATypedLineIsEchoedUnlessItIsAMessage) {
  // "Msg" and "SAY" are recognised in any mix of case, and without a session the notice replaces
  // the echo. "ms" is too short to be a command, and an empty line is echoed as an empty one.
  struct Case {
    const char* typed;
    Lines echoed;
  } cases[] = {{"hello", {"hello"}},
               {"Msg all", {"No net session"}},
               {"SAY hi", {"No net session"}},
               {"ms", {"ms"}},
               {"", {""}}};
  for (const Case& c : cases) {
    // A state that answers nothing, so only the echo and the command words are seen.
    MenuState = 99;
    ClearConsole();
    InputLine = c.typed;
    TerminalEnter();
    EXPECT_EQ(NewLines(), c.echoed) << c.typed;
    EXPECT_EQ(InputLine, "") << c.typed;
  }
}

TEST_F(Menus, ARunningAdventureTakesTheLine) {
  // The only option leads back to its own page, so the adventure is still running after the
  // answer.
  Write("data/a.vkl", "\"<start>Hi.<options><go=start></options></start>\"");
  LoadVklGame("a.vkl");
  // Loading has already printed the page once; clearing leaves just the reply to the typed line.
  ClearConsole();
  InputLine = "go";
  TerminalEnter();
  // No echo: the adventure prints an empty line and the page again.
  EXPECT_EQ(NewLines(), (Lines{"", "Hi.", "", "   < go"}));
  EXPECT_EQ(InputLine, "");
  // A game left running would take the lines that later tests type.
  VklGameRunning = 0;
}
