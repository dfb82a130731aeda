// The command words of the terminal: log-on by name, the directory, the unlockable programs,
// the weather switches, the credits and the cheat codes.
#include <algorithm>
#include <string>

#include "actors/state.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/accounts.h"
#include "terminal/answers.h"
#include "terminal/files.h"
#include "terminal/logon.h"
#include "terminal/numbers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

namespace {

void Print(const std::string& line) { TerminalPrint(line); }
void PrintLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) Print(line);
}

// Indices into ProgramUnlocked. They follow the order of kProgramInfo in files.cpp, so a program
// added or moved there must be added or moved here too.
constexpr int kVklGame = 0, kAsteroids = 1, kGemGame = 2, kREdit = 3, kLaser = 4, kRevive = 5, kCheats = 6,
              kDisturbed = 7;

// The unlock file is read afresh before every test, so a program unlocked by a game over is
// there at once.
bool Unlocked(int program) {
  LoadProgramLocks();
  return ProgramUnlocked[static_cast<size_t>(program)] == plat::kTrue;
}

bool IsOneOf(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s == w) return true;
  return false;
}

// Sets up a fresh round before the mode switches. GemGameSelected is cleared because the gem game
// shares MiniGameX, MiniGameY and MiniGameActive with this one, and MiniGamePausedGame records
// whether a story session was paused when the round began.
void StartAsteroids() {
  GemGameSelected = 0;
  MiniGameX = 640.0f, MiniGameY = 480.0f;
  ShipVX = ShipVY = 0.0f;
  ShipAngle = 90;
  RockGameScore = 0;
  ShipSafeTimer = 50;
  ShipLives = 3;
  RockSize.fill(0);
  MiniGamePausedGame = SessionPaused;
  MiniGameActive = plat::kTrue;
  ScreenMode = ScreenModeGame;
}

// Works only after a hardcore death and with nobody logged on. It makes the dead account's slot
// current, loads it, restores the health and writes it back.
void Revive() {
  if (HardcoreDead != plat::kTrue || LoggedOn != 0) {
    PushConsoleLine("Must be used after HARDCORE DEATH.");
    return;
  }
  // The slot that died, whichever account was logged on since.
  const int16_t previous = AccountSlot;
  AccountSlot = HardcoreDeadSlot;
  // On a failed load the former slot comes back and HardcoreDead stays set, so the command can be
  // tried again.
  if (!LoadAccount(0)) {
    AccountSlot = previous;
    return;
  }
  UserName = HardcoreDeadName;
  PlayerHealthKept = PlayerHealth = 99;
  HardcoreDead = 0;
  SaveAccount();
  PushConsoleLine(HardcoreDeadName + " successfully revived.");
}

void REdit() {
  if (LoggedOn == plat::kTrue) {
    ShowTerminalMenu(MenuAppearance);
    return;
  }
  PrintLines({"Loading R_EDIT.EXE in Shell...", "", "### CRITICAL ERROR: NO USER LOGGED ON ###", "Bailing..."});
  ShowTerminalMenu(MenuMain);
}

// connect, login, logon, open, run and play: the account named by the second word, in any
// capitals; run then starts its story, play an arcade game.
Answer LogOnByName(const std::string& word, const std::string& line) {
  // An account that is already logged on must be logged off first; the command never switches
  // accounts by itself.
  if (LoggedOn == plat::kTrue) {
    Print("Already logged on. Use [logout] or the Main Menu to log off.");
    return Answer::Continue;
  }
  EnteredUserName = GetField(line, 2, " ");
  int16_t slot = -1;
  // The loop does not stop at a match, so of two accounts with the same name the higher slot wins.
  // "nil" is excluded because it marks a free slot. Taking over the stored name gives the capitals
  // it was saved with, and later comparisons still hold because both sides are lowered.
  for (int16_t s = 0; s < kAccountSlots; ++s) {
    const std::string name = ReadAccountName(s);
    if (LowerText(name) == LowerText(EnteredUserName) && LowerText(name) != "nil") {
      slot = s;
      EnteredUserName = name;
    }
  }
  if (slot < 0) {
    Print("User [" + EnteredUserName + "] not on database.");
    return Answer::Continue;
  }
  // UserName is set only once the slot has logged on; a failure goes back to the main menu with
  // the old name in place.
  if (!LogOnSlot(slot)) {
    ShowTerminalMenu(MenuMain);
    return Answer::Continue;
  }
  UserName = EnteredUserName;
  Print("User [" + UserName + "] now logged on.");
  Print("");
  if (word == "run") {
    // An account with no progress here sees the intro first. Stop travels up through RunWord, so
    // RunCommandWords does not go on to RunWhole.
    if (Progress[2] == 0) {
      ScreenMode = ScreenModeIntro;
      return Answer::Stop;
    }
    TerminalPrintForced(0, "UPLOADING...");
    SectorFade = 0;
    // The screen switches to the game only when the world loaded; otherwise the screen mode is
    // left alone.
    if (LoadStoryWorld()) {
      ScreenMode = ScreenModeGame;
      ScreenFade = 100;
    }
  } else if (word == "play") {
    StartArcadeGame();
  } else {
    ShowTerminalMenu(MenuMain);
  }
  return Answer::Continue;
}

// "msg" and "say": the rest of the line after the word and its blank, as this player's chat line.
void SayInSession(const std::string& line) {
  if (Hosting != plat::kTrue && Joined != plat::kTrue) {
    PushConsoleLine("No net session");
    return;
  }
  // A bare "msg" or "say" is three characters and sends nothing. The text starts at index 4, after
  // the word and one blank: "say hi" from Ann becomes ">Ann: hi".
  if (line.size() <= 3) return;
  const std::string text = ">" + UserName + ": " + line.substr(std::min<size_t>(4, line.size()));
  if (Hosting == plat::kTrue) ServerSend(text, 0, 0);
  if (Joined == plat::kTrue) ClientSend(text, 0);
}

// The words that open the network menus, the score server's and the graphics page.
void OpenNetworkMenu(const std::string& word) {
  if (LoggedOn != plat::kTrue) {
    PrintLines({"No User Logged On.", ""});
    return;
  }
  // A running session, hosted or joined, restricts the words differently: "hack" leads to the main
  // menu instead, "graphics" still opens, and "sessions" and "arcade" are refused.
  const bool inSession = Hosting == plat::kTrue || Joined == plat::kTrue;
  if (word == "hack") {
    ShowTerminalMenu(inSession ? MenuMain : MenuHack);
  } else if (word == "graphics") {
    ShowTerminalMenu(MenuGraphics);
  } else if (inSession) {
    PrintLines({"Already in net session.", ""});
  } else {
    ShowTerminalMenu(word == "sessions" ? MenuSessionList : MenuArcade);
  }
}

// Returns Stop when the line started the intro.
Answer RunWord(const std::string& word, const std::string& line, int16_t n) {
  // Dispatches on the first word alone, so extra words after "dir" or "asteroids" are ignored. A
  // word not listed here changes nothing and leaves the line to RunWhole.
  if (word == "creditme") {
    ScreenMode = ScreenModeCredits;
  } else if (word == "dir") {
    ShowDirectoryListing();
  } else if (word == "vklgame") {
    if (!Unlocked(kVklGame)) Print("Access denied.");
    else if (BuildVklFileList() == plat::kTrue) ShowTerminalMenu(MenuVklGames);
    else PrintLines({"", "No VKL Files Present.", ""});
  } else if (word == "gemgame") {
    if (!Unlocked(kGemGame)) {
      Print("Access denied.");
    } else {
      // The board and pieces are reset before MiniGameActive is set, so the first frame already
      // has a new game to draw.
      InitGemGame();
      MiniGamePausedGame = SessionPaused;
      ScreenMode = ScreenModeGame;
      MiniGameActive = plat::kTrue;
      GemGameSelected = plat::kTrue;
    }
  } else if (word == "asteroids") {
    if (!Unlocked(kAsteroids)) Print("Access denied.");
    else StartAsteroids();
  } else if (word == "r_fog") {
    // Only the number 1 switches the weather on: "r_fog 1" sets it and "r_fog 2" clears it. The
    // same holds for r_rain.
    Fog = n == 1 ? plat::kTrue : int16_t{0};
  } else if (word == "r_rain") {
    Rain = n == 1 ? plat::kTrue : int16_t{0};
  } else if (word == "msg" || word == "say") {
    SayInSession(line);
  } else if (word == "revive" || word == "revive.exe") {
    if (!Unlocked(kRevive)) PushConsoleLine("Access denied.");
    else Revive();
  } else if (word == "laser" || word == "laser.exe") {
    if (!Unlocked(kLaser)) {
      PushConsoleLine("Access denied.");
    } else {
      PushConsoleLine("Laser Initialized.");
      // The weapon and its ammunition share the index 11, so both arrays must be set together.
      WeaponsOwned[11] = plat::kTrue;
      Ammo[11] = 999;
    }
  } else if (word == "r_edit.exe" || word == "r_edit") {
    if (!Unlocked(kREdit)) Print("Access denied.");
    else REdit();
  } else if (IsOneOf(word, {"logoff", "logout", "disconnect", "close"})) {
    if (LoggedOn == plat::kTrue) LogOff();
    else Print("Already logged off.");
  } else if (IsOneOf(word, {"connect", "login", "logon", "open", "run", "play"})) {
    return LogOnByName(word, line);
  } else if (IsOneOf(word, {"hack", "sessions", "arcade", "graphics"})) {
    OpenNetworkMenu(word);
  }
  return Answer::Continue;
}

// One switchable cheat: the spellings that trigger it, the variable it flips, whether switching it
// on needs the cheats program unlocked, and the line printed for each direction.
struct Cheat {
  std::initializer_list<const char*> codes;
  int16_t* flag;
  bool gated;
  const char* on;
  const char* off;
};

// Any nonzero flag counts as on. The lock file is therefore read only when a gated cheat is about
// to be switched on.
void Toggle(const Cheat& c) {
  if (*c.flag != 0) {
    // Switching a cheat off never needs the unlock.
    Print(c.off);
    *c.flag = 0;
  } else if (!c.gated || Unlocked(kCheats)) {
    Print(c.on);
    *c.flag = plat::kTrue;
  } else {
    Print("Access denied.");
  }
}

// Unlike the table's cheats this has no off state: entering it again simply refills the ammunition
// to 999.
void AllWeapons() {
  if (!Unlocked(kCheats)) {
    Print("Access denied.");
    return;
  }
  Print("Quinta Immortal! (all weapons)");
  // Index 12 is absent from the list, so that weapon keeps whatever ownership and ammunition it
  // had.
  for (size_t w : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14}) {
    WeaponsOwned[w] = plat::kTrue;
    Ammo[w] = 999;
  }
}

// Compares the entire lowered line, which lets codes contain blanks, as "mango plank" does. A code
// followed by extra words therefore matches nothing.
void RunWhole(const std::string& whole) {
  static const Cheat kCheatsTable[] = {
      {{"pyrrhic"}, &MolotovCheat, true, "Vodka tonics for all! (molotov cheat enabled)",
       "The fall of the party! (molotov cheat disabled)"},
      {{"lambent"}, &PlayerRiding, true, "Gas powered shopping cart! (constant cart enabled)",
       "Go home! (constant cart disabled)"},
      {{"vesper"}, &UnlimitedResources, true, "Unlimited wives! (unlimited resources mode enabled)",
       "Back to the ration book! (unlimited resources mode disabled)"},
      {{"flint"}, &NoClip, true, "Fear and Loathing! (no clip mode enabled)",
       "Solid as a brick! (no clip mode disabled)"},
      {{"bodkin"}, &UnlimitedAmmo, true, "Hardcore British bitch! (unlimited ammo enabled)",
       "Out to the pub, pints for a quid! (unlimited ammo disabled)"},
      {{"gallowby"}, &GodMode, true, "Jeepers Creepers! (god mode enabled)",
       "Don't quote me on this! (god mode disabled)"},
      {{"quarrelsome badger", "quarrelsomebadger", "quarrelsome badge", "quarrelsomebadge"}, &FastRunning, false,
       "Holy crip he's a crapple! (fast running enabled)", "Out of puff! (fast running disabled)"},
      {{"mango plank", "mangoplank"}, &MatrixMode, false, "There is no spoon! (matrix mode enabled)",
       "Only human! (matrix mode disabled)"},
  };
  // The unlock is tested before the flip, so this mode needs it in both directions, whereas Toggle
  // lets a cheat be switched off freely.
  if (whole == "disturbed" || whole == "disturbed.exe") {
    if (!Unlocked(kDisturbed)) {
      Print("Access denied.");
      return;
    }
    DisturbedMode = DisturbedMode == 0 ? plat::kTrue : int16_t{0};
    Print("");
    Print(DisturbedMode == plat::kTrue ? "Disturbance Mode Initialized..." : "Disturbance Mode Terminated.");
    Print("");
  } else if (whole == "cheats" || whole == "cheats.exe") {
    if (!Unlocked(kCheats)) {
      Print("Access denied.");
      return;
    }
    PrintLines({"", "### CHEATS LIST ###", " < pyrrhic - molotov cheat", " < quinta - all weapons",
                " < lambent - constant cart", " < vesper - unlimited resources", " < flint - no clip mode",
                " < bodkin - unlimited ammo", " < gallowby - god mode", ""});
  } else if (whole == "guid") {
    Print("GUID: " + CreateNewGuid());
  } else if (whole == "?") {
    PrintLines({"", "### COMMAND LIST ###", "- connect x      Logs on user x", "- open x         Logs on user x",
                "- run x          Logs on user x, resumes session", "- play x         Logs on user x, arcade session",
                "- logout         Logs off active user", "- ?              Shows command list",
                "- dir            File list", "- hack           Hack session menu",
                "- sessions       Session list", "- arcade         Arcade menu, high scores",
                "- graphics       Graphics menu", ""});
  } else if (whole == "quinta") {
    AllWeapons();
  } else {
    // Looks through the table last, after the fixed words. The first entry holding the line is
    // toggled, and a line found nowhere does nothing and prints nothing.
    for (const Cheat& c : kCheatsTable)
      if (IsOneOf(whole, c.codes)) {
        Toggle(c);
        return;
      }
  }
}

}  // namespace

// Tries the line twice: by its first word with a number from the second, then as a whole. For
// "r_fog 1" the word is "r_fog" and n is 1, and RunWhole then finds no match for the full line. A
// new command must not be listed in both places, or it would run twice.
Answer RunCommandWords(const std::string& line, const std::string& lower) {
  const std::string word = LowerText(GetField(line, 1, " "));
  const int16_t n = plat::S16(plat::Near(LeadingDecimal(GetField(line, 2, " "))));
  if (RunWord(word, line, n) == Answer::Stop) return Answer::Stop;
  RunWhole(lower);
  return Answer::Continue;
}
