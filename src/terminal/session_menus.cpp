// The terminal's network menus: the session list, hosting and joining a hack session, the two
// lobbies and the class choice, the score offer, the arcade menu and the graphics page.
#include <algorithm>

#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "terminal/accounts.h"
#include "terminal/answers.h"
#include "terminal/numbers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

void Print(const std::string& line) { TerminalPrint(line); }
void PrintLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) Print(line);
}

// The last entry of the session list: the account's next mission, but never past the end of the
// standard list (an account from a longer list would read past it).
int SessionListLast() {
  // With ten names and a mission index of 12 the result is 9, the last valid index. An empty list
  // gives -1: the list's loop then prints nothing and Cancel becomes entry 1.
  const int entries = static_cast<int>(NameList.size());
  return std::min<int>(ListMissionIndex, entries - 1);
}

// The typed number may carry a fraction, so it is rounded before it selects a map: 2.4 selects 2.
int16_t MissionNumber(double n) { return plat::S16(plat::Near(n)); }

// SessionListLast reads both the mission index and NameList, so the account and the list are
// loaded before it is called.
void ShowSessionList() {
  PrintLines({"### SESSION LIST ###", ""});
  LoadAccount(0);
  LoadMissionList(0);
  const int last = SessionListLast();
  for (int i = 0; i <= last; ++i) Print(std::to_string(i + 1) + ". " + NameList[static_cast<size_t>(i)]);
  Print("");
  // The index is zero-based while the entries count from 1, so Cancel is last + 2: with last = 4
  // the maps are 1 to 5 and Cancel is 6. SessionList tests the answer with the same sum, so the
  // two must change together.
  Print(std::to_string(last + 2) + ". Cancel");
  MenuState = MenuSessionList;
}

// Unlike the session list, this one offers every name in NameList, whatever the account's mission
// index. HostSession takes its limit from the size of the same list, so NameList must stay
// unchanged until the answer.
void ShowHostSession() {
  PrintLines({"### HOST HACK SESSION ###", "", "Select a map:", ""});
  LoadMissionList(-1);
  const int last = static_cast<int>(NameList.size()) - 1;
  for (int i = 0; i <= last; ++i) Print(std::to_string(i + 1) + ". " + NameList[static_cast<size_t>(i)]);
  Print("");
  Print(std::to_string(last + 2) + ". Cancel");
  MenuState = MenuHostSession;
}

// Does more than print: showing this menu also puts the host into the game view and resets skills
// and arsenal, so each redisplay, such as after an empty answer in HostLobby, does that again.
void ShowHostLobby() {
  ClearSkills();
  PrintLines({"### HACK SESSION ###", "", "1. Launch Session"});
  Print("2. Choose Class [" + NetClassLabel + "]");
  PrintLines({"3. Edit Settings", "4. Terminate Session"});
  MenuState = MenuHostLobby;
  // The host plays while its clients join: the lobby is its input state in the game.
  ScreenMode = ScreenModeGame;
  ScreenFade = 100;
  ResetPlayerArsenal(plat::kTrue);
}

void ShowClientLobby() {
  ClearSkills();
  PrintLines({"### HACK SESSION ###", ""});
  Print("1. Choose Class [" + NetClassLabel + "]");
  PrintLines({"2. Edit Settings", "3. Terminate Session"});
  MenuState = MenuClientLobby;
}

// The limit is worked out again from NameList and the mission index rather than remembered from
// the display, so neither may change between showing the list and answering it.
Answer SessionList(const std::string& line) {
  const int last = SessionListLast();
  if (line.empty()) ShowTerminalMenu(MenuSessionList);
  const double n = LeadingDecimal(line);
  if (n > 0 && n < last + 2) {
    TerminalPrintForced(0, "UPLOADING...");
    // The highest map entry takes a different path from the others: with last = 4, answer 5
    // generates map 0 and loads the party, while answer 3 generates map 3 and loads no party.
    if (n == last + 1) {
      GenerateMap(0, 0, 0, 0, 0, 0);
      LoadParty();
    } else {
      GenerateMap(MissionNumber(n), 0, 0, 0, 0, 0);
    }
    OpenWorld = plat::kTrue;
    ScreenMode = ScreenModeGame;
    ScreenFade = 100;
  }
  // The range test above stops short of last + 2, so one answer can't both start a map and cancel.
  if (n == last + 2) ShowTerminalMenu(MenuMain);
  return Answer::Continue;
}

// An empty line prints the menu again; other unknown input is ignored and the menu state stays, so
// the next line is still answered here.
Answer HackMenu(const std::string& lower) {
  if (lower == "1") ShowTerminalMenu(MenuHostSession);
  else if (lower == "2") ShowTerminalMenu(MenuJoinSession);
  else if (lower == "3") ShowTerminalMenu(MenuMain);
  else if (lower.empty()) ShowTerminalMenu(MenuHack);
  return Answer::Continue;
}

// The order matters: skills, arsenal and the two mode flags are reset before the network game
// starts, and the map is generated only once Hosting confirms the start.
Answer HostSession(const std::string& line) {
  const int last = static_cast<int>(NameList.size()) - 1;
  if (line.empty()) ShowTerminalMenu(MenuHack);
  const double n = LeadingDecimal(line);
  if (n > 0 && n < last + 2) {
    TerminalPrintForced(0, "UPLOADING...");
    ClearSkills();
    ResetPlayerArsenal(plat::kTrue);
    ArcadeMode = 0;
    OpenWorld = 0;
    StartNetGame(plat::kTrue, "");
    // A refused start (nobody logged on, a session or score link open) printed why; nothing
    // is built or announced then.
    if (Hosting != plat::kTrue) return Answer::Continue;
    GenerateMap(MissionNumber(n), -1, 0, 0, 0, 0);
    // The state is set directly instead of through ShowHostLobby, so the lobby's text isn't
    // printed here; an empty line in the lobby brings it up.
    MenuState = MenuHostLobby;
    ScreenMode = ScreenModeGame;
    ScreenFade = 100;
    ResetPlayerArsenal(plat::kTrue);
  }
  if (n == last + 2) ShowTerminalMenu(MenuHack);
  return Answer::Continue;
}

// The same StartNetGame call serves both sides: HostSession passes true and no address, this
// passes 0 and the typed line as it stands. The menu state isn't changed here.
Answer JoinSession(const std::string& line) {
  if (line.empty()) ShowTerminalMenu(MenuHack);
  else StartNetGame(0, line);
  return Answer::Continue;
}

// Answer 1 first puts the host's own screen, skills and arsenal in their starting state, then
// sends the command to the clients and leaves the script mark. The server keeps running until
// answer 4 stops it.
Answer HostLobby(const std::string& lower) {
  if (lower == "1") {
    ScreenMode = ScreenModeGame;
    ScreenFade = 100;
    ClearSkills();
    ResetPlayerArsenal(plat::kTrue);
    ServerSend("b", NetCommand, 0);
    plat::ScriptMark("netgame");
  } else if (lower == "2") {
    ShowTerminalMenu(MenuChooseClass);
  } else if (lower == "3") {
    ShowTerminalMenu(MenuAppearance);
  } else if (lower == "4") {
    StopServer();
    ShowTerminalMenu(MenuHack);
  } else if (lower.empty()) {
    ShowTerminalMenu(MenuHostLobby);
  }
  return Answer::Continue;
}

// A client has no launch entry, so each number is one lower than its match in the host's lobby: 1
// chooses the class here, 2 does there.
Answer ClientLobby(const std::string& lower) {
  if (lower == "1") ShowTerminalMenu(MenuChooseClass);
  else if (lower == "2") ShowTerminalMenu(MenuAppearance);
  else if (lower == "3") {
    StopClient();
    ShowTerminalMenu(MenuHack);
  } else if (lower.empty()) {
    ShowTerminalMenu(MenuClientLobby);
  }
  return Answer::Continue;
}

Answer ChooseClass(const std::string& lower) {
  static const char* const kLabels[] = {"Tech", "Doctor", "Bartender"};
  if (lower == "1" || lower == "2" || lower == "3") {
    // The digit becomes a zero-based class and also picks the label: "2" gives class 1 and
    // "Doctor". The label is what both lobbies print in brackets, so the two are set together.
    NetClass = static_cast<int16_t>(lower[0] - '1');
    NetClassLabel = kLabels[NetClass];
    // MenuMain is named even during a session; SessionMenuFor is the function that turns it into
    // the right lobby.
    ShowTerminalMenu(MenuMain);
  } else if (lower == "4") {
    ShowTerminalMenu(MenuMain);
  } else if (lower.empty()) {
    ShowTerminalMenu(MenuChooseClass);
  }
  // Runs for every answer, including Cancel and unknown input, not only after a new class was
  // picked.
  ClearSkills();
  return Answer::Continue;
}

// Input other than y, n or an empty line is ignored and leaves the question open.
Answer SubmitScore(const std::string& lower) {
  if (lower == "y") ConnectScoreServer();
  else if (lower == "n") ShowTerminalMenu(MenuMain);
  else if (lower.empty()) ShowTerminalMenu(MenuSubmitScore);
  return Answer::Continue;
}

Answer ArcadeMenu(const std::string& lower) {
  if (lower == "1") {
    ArcadeAnswer();
  } else if (lower == "2") {
    // The score offer makes the same connection with Score as it stands; here it is zeroed first,
    // so the old score is gone afterwards.
    Score = 0;
    ConnectScoreServer();
  } else if (lower == "3") {
    ShowTerminalMenu(MenuMain);
  } else {
    ShowTerminalMenu(MenuArcade);
  }
  return Answer::Continue;
}

Answer GraphicsMenu(const std::string& lower) {
  if (lower == "1" || lower == "2") ShowTerminalMenu(MenuSettings);
  else ShowTerminalMenu(MenuGraphics);
  return Answer::Continue;
}

}  // namespace

// Returns false for a menu that isn't one of these, leaving it to the caller. Each menu handled
// here also sets MenuState, which decides where AnswerSessionMenus sends the next typed line; a
// new menu needs a case in both.
bool ShowSessionMenu(int16_t menu) {
  switch (menu) {
    case MenuSessionList: ShowSessionList(); return true;
    case MenuHack:
      PrintLines({"### HACK ###", "", "1. Host Session", "2. Join Session", "3. Cancel"});
      MenuState = MenuHack;
      return true;
    case MenuHostSession: ShowHostSession(); return true;
    case MenuJoinSession:
      PrintLines({"### JOIN HACK SESSION ###", "", "Enter a valid IP Address:"});
      MenuState = MenuJoinSession;
      return true;
    case MenuHostLobby: ShowHostLobby(); return true;
    case MenuClientLobby: ShowClientLobby(); return true;
    case MenuChooseClass:
      PrintLines({"### CHOOSE CLASS ###", "", "1. Tech", "2. Doctor", "3. Bartender", "", "4. Cancel"});
      MenuState = MenuChooseClass;
      return true;
    case MenuSubmitScore:
      PushConsoleLine("Submit score? (y/n) ");
      PushConsoleLine("");
      MenuState = MenuSubmitScore;
      return true;
    case MenuArcade:
      PushConsoleLine("### ARCADE MODE ###");
      PrintLines({"", "1. Start Session", "2. Check High Scores", "3. Cancel"});
      MenuState = MenuArcade;
      return true;
    case MenuGraphics:
      PushConsoleLine("### GRAPHICS ###");
      PrintLines({"", "1. Go Back"});
      MenuState = MenuGraphics;
      return true;
    default: return false;
  }
}

// Redirects only the main menu, so that during a session it becomes the lobby. Joined is tested
// first and wins if both flags are set; any other menu passes through unchanged.
int16_t SessionMenuFor(int16_t menu) {
  if (menu != MenuMain) return menu;
  if (Joined == plat::kTrue) return MenuClientLobby;
  if (Hosting == plat::kTrue) return MenuHostLobby;
  return menu;
}

// Takes the typed line in two forms: the numbered lists and the address entry get it unaltered,
// the fixed choices get the lower-case copy so that "Y" counts as "y".
Answer AnswerSessionMenus(const std::string& line, const std::string& lower) {
  switch (MenuState) {
    case MenuSessionList: return SessionList(line);
    case MenuHack: return HackMenu(lower);
    case MenuHostSession: return HostSession(line);
    case MenuJoinSession: return JoinSession(line);
    case MenuHostLobby: return HostLobby(lower);
    case MenuClientLobby: return ClientLobby(lower);
    case MenuChooseClass: return ChooseClass(lower);
    case MenuSubmitScore: return SubmitScore(lower);
    case MenuArcade: return ArcadeMenu(lower);
    case MenuGraphics: return GraphicsMenu(lower);
    default: return Answer::Continue;
  }
}
