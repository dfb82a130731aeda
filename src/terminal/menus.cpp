// The terminal's numbered menus and the order of work for every typed line.
#include <algorithm>

#include "platform/rt.h"
#include "platform/time.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/answers.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "terminal/vkl.h"

namespace {

void Print(const std::string& line) { TerminalPrint(line); }

// Adding 32 turns 'Q' (81) into 'q' (113). Bytes outside A to Z, accented letters included, stay
// as they are.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return s;
}

void PrintSlotList() {
  for (int slot = 0; slot < kAccountSlots; ++slot) {
    // An empty slot reads back as the name "nil". Slots count from 0 but are listed from 1, so
    // slot 0 appears as "1.".
    std::string name = ReadAccountName(slot);
    Print(std::to_string(slot + 1) + ". " + (name == "nil" ? "::Empty Account::" : name));
  }
  // The number is fixed and fits ten slots; it has to move if kAccountSlots changes.
  Print("11. Cancel");
}

// Both forms are reached through MenuMain. The login state decides which list is printed and which
// MenuState is left, and with that which function answers the next line.
void PrintMainMenu() {
  if (LoggedOn == plat::kTrue) {
    Print("### WELCOME " + UserName + " ####");
    // Closes the bracket opened around the episode: episode 2 shows as "D[2]", or as "D[2] ## HC
    // ##" in hardcore.
    std::string mark = Hardcore == plat::kTrue ? "] ## HC ##" : "]";
    Print("< " + plat::DateText() + ": " + plat::TimeText() + " D[" + std::to_string(Episode) + mark);
  } else {
    Print("### WELCOME [NEW USER] ####");
    Print("< " + plat::DateText() + ": " + plat::TimeText());
  }
  Print("? for Command List");
  Print("");
  Print("MAIN MENU");
  Print("Select an option: ");
  if (LoggedOn == plat::kTrue) {
    for (const char* line : {"1. Story Session", "2. Arcade Session", "3. Settings", "4. Logout", "5. Exit"})
      Print(line);
    MenuState = MenuMainLoggedOn;
  } else {
    for (const char* line : {"1. New User", "2. Login User", "3. Delete User", "4. Exit"}) Print(line);
    MenuState = MenuMain;
    TerminalBlink = 0;
  }
}

void PrintLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) Print(line);
}

// Besides printing, a menu must set MenuState, because AnswerByState picks the answering function
// by it. A menu that left it alone would have its answer read by the menu before it.
void PrintMenuBody(int16_t menu) {
  switch (menu) {
    case MenuMain:
      // The ten account slots must exist before anything reads them.
      EnsureSaveFiles();
      PrintMainMenu();
      return;
    case MenuLoginList:
      PrintLines({"### USER LIST ###", "", "Select an account to login:"});
      PrintSlotList();
      MenuState = MenuLoginList;
      return;
    case MenuNewUser: {
      int16_t slot = LowestFreeSlot();
      // With no free slot the state goes back to the main menu, but its lines are not printed
      // again.
      if (slot < 0) {
        Print("### SERVER FULL - CANNOT CREATE NEW USER ACCOUNT ###");
        MenuState = MenuMain;
        return;
      }
      Print("### NEW USER: SLOT " + std::to_string(slot + 1));
      PrintLines({"", "Enter User Name: "});
      // Keeps the slot counted from 0, while the line above shows it counted from 1: free slot 0
      // is announced as "SLOT 1".
      NewAccountSlot = slot;
      MenuState = MenuNewUser;
      return;
    }
    case MenuDeleteList:
      PrintLines({"### USER LIST ###", "", "### WARNING: DELETION IS PERMANENT ###",
                  "Select an account to delete:"});
      PrintSlotList();
      MenuState = MenuDeleteList;
      return;
    case MenuSettings:
      PrintLines({"### MODIFY SETTINGS ###", "", "1. Sound", "2. Controls", "3. Cancel"});
      MenuState = MenuSettings;
      return;
    case MenuAppearance:
      PrintLines({"Loading R_EDIT.EXE in Shell...", "", "### MODIFY APPEARANCE ###", "",
                  "Arrow keys to change:", "-  Left/Right to select area.", "-  Up/Down to change.",
                  "", "Press return to confirm."});
      MenuState = MenuAppearance;
      AppearanceEditorOpen = plat::kTrue;
      return;
    case MenuSound:
      PushConsoleLine("### SOUND ###");
      Print("");
      Print(NoiseOn != 0 ? "1. Noise [On]" : "1. Noise [Off]");
      Print(SoundOn != 0 ? "2. Sound [On]" : "2. Sound [Off]");
      Print("3. Go Back");
      MenuState = MenuSound;
      return;
    case MenuGameplay:
      PushConsoleLine("### GAMEPLAY ###");
      Print("");
      // Styles 0 to 2 have a line; any other value leaves option 1 out of the list.
      if (ControlStyle == 0) Print("1. Control Style [Relative]");
      if (ControlStyle == 1) Print("1. Control Style [Absolute]");
      if (ControlStyle == 2) Print("1. Control Style [Absolute + Mouse]");
      PrintLines({"2. Redefine Keys", "3. Go Back"});
      MenuState = MenuGameplay;
      return;
    case MenuGender:
      PrintLines({"Select gender:", "", "1. Male", "2. Female"});
      MenuState = MenuGender;
      return;
    case MenuSkin:
      PrintLines({"Select skin:", "", "1. Light", "2. Medium", "3. Dark"});
      MenuState = MenuSkin;
      return;
    case MenuOccupation:
      // Replaces the live houses, bombed buildings and inventory with those of the account's
      // additions file. If the file is refused, its console line appears and the menu is still
      // shown.
      LoadAdd();
      PrintLines({"Select occupation:", "", "1. Doctor", "     Revolver + Healing",
                  "     Self Sustaining Soldier", "2. Tech", "     Tec 9 + EMPs",
                  "     Fully Automatic Hacker", "3. Clerk", "     Fast + Handgun + Ski Mask",
                  "     Master of Thieves", "4. Bartender", "     Handcannon + Molotovs",
                  "     Instant Blitzkreig Machine", "5. Hunter", "     Rifle + Crossbow",
                  "     Long Range Survivalist", "6. Salesman", "     Flare Gun + Storage",
                  "     Post Apocalyptic Trader"});
      MenuState = MenuOccupation;
      return;
    case MenuAlliance:
      PrintLines({"Select alliance:", "", "1. Neutral", "2. SWAT", "3. Rebel"});
      MenuState = MenuAlliance;
      return;
    case MenuVklGames:
      PrintLines({"VKL Games:", ""});
      for (size_t i = 0; i < NameList.size(); ++i) Print(std::to_string(i + 1) + ". " + NameList[i]);
      // Cancel follows the last name: three games make it 4, an empty list makes it 1.
      Print(std::to_string(NameList.size() + 1) + ". Cancel");
      MenuState = MenuVklGames;
      return;
    case MenuEpisode:
      PrintLines({"Select Episode:", "", "1. A Rude Awakening", "2. Terror Strikes", "3. Dead By Dawn"});
      MenuState = MenuEpisode;
      return;
    case MenuDifficulty:
      PrintLines({"Select Difficulty:", "", "1. Normal", "2. Hardcore (Death is Final)"});
      MenuState = MenuDifficulty;
      return;
    default:
      // The session, hack-session and score menus have rules of their own; every other number
      // prints only the framing.
      ShowSessionMenu(menu);
      return;
  }
}

// Goes by MenuState alone, not by what is on the screen. Continue lets TerminalEnter try the line
// as a command word; Stop ends the work on it.
Answer AnswerByState(const std::string& line, const std::string& lower) {
  switch (MenuState) {
    case MenuMain: return AnswerLoggedOffMenu(line, lower);
    case MenuLoginList: return AnswerLoginList(line, lower);
    case MenuMainLoggedOn: return AnswerLoggedOnMenu(line, lower);
    case MenuNewUser: return AnswerNewUserName(line, lower);
    case MenuDeleteList: return AnswerDeleteList(line, lower);
    case MenuSettings: return AnswerSettings(line, lower);
    case MenuAppearance: return AnswerAppearance(line, lower);
    case MenuSound: return AnswerSound(line, lower);
    case MenuGameplay: return AnswerGameplay(line, lower);
    case MenuGender: return AnswerGender(line, lower);
    case MenuSkin: return AnswerSkin(line, lower);
    case MenuOccupation: return AnswerOccupation(line, lower);
    case MenuAlliance: return AnswerAlliance(line, lower);
    case MenuVklGames: return AnswerVklList(line, lower);
    case MenuEpisode: return AnswerEpisode(line, lower);
    case MenuDifficulty: return AnswerDifficulty(line, lower);
    default:
      // States 7 to 15 and 17 share one function. Any other state without a case, 16 among them,
      // gives Continue, so command words still work there.
      if ((MenuState >= 7 && MenuState <= 15) || MenuState == 17) return AnswerSessionMenus(line, lower);
      return Answer::Continue;
  }
}

}  // namespace

void ShowTerminalMenu(int16_t menu) {
  // The number may be exchanged before anything is printed, so the body can belong to another menu
  // than the one asked for.
  menu = SessionMenuFor(menu);
  Print("");
  PlaySound(SoundBoot, 0, 0, plat::kTrue);
  PrintMenuBody(menu);
  Print("");
  PlaySound(SoundEnter, 0, 0, plat::kTrue);
}

void TerminalEnter() {
  // A running game takes the input itself: no echo, no menu answer, no command words, and
  // InputLine is left to the game.
  if (VklGameRunning == plat::kTrue) {
    VklGameInput();
    return;
  }
  // A copy, because the work started by an answer can clear InputLine, as RunIntro does, while the
  // line is still needed.
  std::string line = InputLine;
  std::string lower = Lower(line);
  // Messages and speech are not echoed.
  std::string head = lower.substr(0, 3);
  // Compares just the first three letters in lower case, so "Say hello" is not echoed, and neither
  // is "sayonara". Lines shorter than three letters are simply taken whole.
  if (head != "msg" && head != "say") Print(line);
  // A new user may be named after a command word: the line that answers the name prompt is
  // never a command, also when the account it created moved on to the next menu.
  const bool nameLine = MenuState == MenuNewUser;
  // Stop also skips the clearing at the end, so InputLine stays as the answering function left it.
  if (AnswerByState(line, lower) == Answer::Stop) return;
  // The menu answers first and command words come second. nameLine covers the state before the
  // answer, and the second test the state after it: a line that has just opened the name prompt is
  // not run as a command either.
  if (!nameLine && MenuState != MenuNewUser && RunCommandWords(line, lower) == Answer::Stop) return;
  // Reached when neither the menu nor a command word stopped the line.
  InputLine = "";
}
