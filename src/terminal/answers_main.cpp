// The other half of the menu answers: the logged-on main menu, the settings with sound,
// controls and keys, the appearance editor's confirmation and the list of text adventures.
#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "terminal/accounts.h"
#include "terminal/answers.h"
#include "terminal/logon.h"
#include "terminal/numbers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "terminal/vkl.h"
#include "world/state.h"

namespace {

void Print(const std::string& line) { TerminalPrint(line); }

int16_t Not(int16_t v) { return v == 0 ? plat::kTrue : int16_t{0}; }

// Answer 1: resumes a paused story, plays the intro of an account that never saw it, or
// starts the story from the saved account.
Answer StoryAnswer() {
  // An ended episode is never resumed: its next one starts from the files just written.
  if (EpisodeEnded == plat::kTrue) {
    StartStoryFromSaves();
    return Answer::Continue;
  }
  if (SessionPaused == plat::kTrue && OpenWorld == plat::kTrue && ArcadeMode == 0) {
    ScreenMode = ScreenModeGame;
    return Answer::Continue;
  }
  if (Progress[2] == 0) {
    ScreenMode = ScreenModeIntro;
    return Answer::Stop;
  }
  StartStoryFromSaves();
  return Answer::Continue;
}

}  // namespace

Answer AnswerLoggedOnMenu(const std::string&, const std::string& lower) {
  if (lower == "1") return StoryAnswer();
  if (lower == "2") ArcadeAnswer();
  else if (lower == "3") ShowTerminalMenu(MenuSettings);
  else if (lower == "4") LogOff();
  else if (lower == "5") EndIt();
  else if (lower.empty()) ShowTerminalMenu(MenuMain);
  return Answer::Continue;
}

Answer AnswerSettings(const std::string&, const std::string& lower) {
  if (lower == "1") ShowTerminalMenu(MenuSound);
  else if (lower == "2") ShowTerminalMenu(MenuGameplay);
  else if (lower == "3") ShowTerminalMenu(MenuMain);
  else if (lower.empty()) ShowTerminalMenu(MenuSettings);
  return Answer::Continue;
}

Answer AnswerSound(const std::string&, const std::string& lower) {
  if (lower == "1") {
    NoiseOn = Not(NoiseOn);
    ShowTerminalMenu(MenuSound);
  } else if (lower == "2") {
    SoundOn = Not(SoundOn);
    ShowTerminalMenu(MenuSound);
  } else if (lower == "3") {
    ShowTerminalMenu(MenuSettings);
  } else {
    ShowTerminalMenu(MenuSound);
  }
  SaveAccount();
  return Answer::Continue;
}

Answer AnswerGameplay(const std::string&, const std::string& lower) {
  if (lower == "1") {
    ControlStyle = static_cast<int16_t>(ControlStyle + 1 > 2 ? 0 : ControlStyle + 1);
    ShowTerminalMenu(MenuGameplay);
  } else if (lower == "2") {
    // The keys pressed next are taken as the seven bindings, in the order of their prompts.
    Print("");
    Print("Enter New Keys:");
    Print("");
    Print("Forward: ");
    KeyCaptureStep = 1;
  } else if (lower == "3") {
    ShowTerminalMenu(MenuSettings);
  } else {
    ShowTerminalMenu(MenuGameplay);
  }
  SaveAccount();
  return Answer::Continue;
}

Answer AnswerAppearance(const std::string&, const std::string&) {
  // While a game can be resumed the new look waits in memory for that game's next save.
  if (SessionPaused == 0) SaveAccount();
  AppearanceEditorOpen = 0;
  Print("Exiting R_EDIT.EXE");
  ShowTerminalMenu(MenuMain);
  return Answer::Continue;
}

Answer AnswerVklList(const std::string& line, const std::string&) {
  const double n = LeadingDecimal(line);
  const int last = static_cast<int>(NameList.size()) - 1;
  if (n > 0 && n <= last + 1) {
    const int32_t index = plat::Near(n - 1);
    if (index >= 0 && index <= last) LoadVklGame(NameList[static_cast<size_t>(index)]);
  }
  if (n == last + 2) ShowTerminalMenu(MenuMain);
  if (n == 0) ShowTerminalMenu(MenuVklGames);
  return Answer::Continue;
}
