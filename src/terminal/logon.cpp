/*
 * Logs account slots on and off and takes the player from the terminal into the saved story. The
 * slot, sector and mode globals are set before a load and put back if it is refused.
 */
#include "terminal/logon.h"

#include <algorithm>

#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "story/missions.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/accounts.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

// Only A to Z change, by adding 32: 'Q' (81) becomes 'q' (113). Bytes above 127 pass through
// whatever the locale.
std::string LowerText(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return s;
}

bool LogOnSlot(int16_t slot) {
  const int16_t previous = AccountSlot;
  AccountSlot = slot;
  // The next save writes this slot from the live state, so a file that could not be read must
  // not be logged on.
  if (!LoadAccount(0)) {
    AccountSlot = previous;
    return false;
  }
  LoggedOn = plat::kTrue;
  return true;
}

void LogOff() {
  TerminalPrint("User [" + UserName + "] now logged off.");
  TerminalPrint("");
  LoggedOn = 0;
  SessionPaused = 0;
  // A session never outlives its account.
  if (Joined == plat::kTrue) StopClient();
  if (Hosting == plat::kTrue) StopServer();
  ShowTerminalMenu(MenuMain);
}

bool LoadStoryWorld() {
  const int16_t openWorld = OpenWorld, sector = CurrentSector;
  OpenWorld = plat::kTrue;
  CurrentSector = 0;
  if (LoadParty()) return true;
  // After a refused party the caller stays in the terminal, so the old place must stand again.
  OpenWorld = openWorld;
  CurrentSector = sector;
  return false;
}

void StartStoryFromSaves() {
  if (!LoadAccount(0)) return;
  EpisodeEnded = 0;
  SectorFade = 0;
  TerminalPrintForced(0, "UPLOADING...");
  // Kept here because LoadStoryWorld restores only OpenWorld and CurrentSector.
  const int16_t arcade = ArcadeMode;
  ArcadeMode = 0;
  if (!LoadStoryWorld()) {
    ArcadeMode = arcade;
    return;
  }
  EnterArea(0, plat::kTrue);
  ScreenMode = ScreenModeGame;
  ScreenFade = 100;
}
