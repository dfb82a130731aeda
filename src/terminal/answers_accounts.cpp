// The account half of the menu answers: the logged-off main menu, the account lists, the new
// user and the six steps of character creation.
#include <algorithm>
#include <vector>

#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "story/worldbuild.h"
#include "terminal/accounts.h"
#include "terminal/answers.h"
#include "terminal/files.h"
#include "terminal/logon.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

namespace {

void Print(const std::string& line) { TerminalPrint(line); }

// "1" .. "10" as typed (no blanks, no leading zero): the slot 0..9, else -1.
int16_t ListSlot(const std::string& lower) {
  for (int16_t s = 0; s < kAccountSlots; ++s)
    if (lower == std::to_string(s + 1)) return s;
  return -1;
}

// Double quotes cannot be stored in the account file and control characters cannot be shown,
// so the name that is used everywhere is the typed one without them.
std::string CleanName(const std::string& typed) {
  std::string name;
  for (char c : typed)
    if (c != '"' && static_cast<unsigned char>(c) >= 32 && c != 127) name += c;
  return name;
}

struct Look {
  int16_t legs, torso;
  std::array<int16_t, 4> acc;
};
struct Kit {
  int16_t weapon, rounds;
};
struct Occupation {
  std::vector<int16_t> skills, items;
  std::vector<Kit> weapons;
  Look female, male;
};

const Occupation& OccupationOf(int answer) {
  static const Occupation kOccupations[6] = {
      // Doctor
      {{1, 5, 20}, {24, 25, 26, 20, 21}, {{3, 24}}, {1, 26, {17, 6, 0, 0}}, {7, 7, {4, 24, 6, 0}}},
      // Tech
      {{0, 7, 16}, {12, 12, 12, 28, 21, 21, 21}, {{13, 100}}, {5, 15, {36, 25, 0, 0}}, {6, 6, {34, 29, 0, 0}}},
      // Clerk
      {{6, 13, 19}, {0, 1, 15, 20, 20, 21, 21}, {{0, 34}}, {1, 17, {17, 0, 0, 9}}, {1, 4, {1, 0, 0, 9}}},
      // Bartender
      {{4, 12}, {11, 11, 11, 20, 21, 30}, {{1, 24}}, {4, 25, {19, 29, 0, 0}}, {4, 13, {3, 21, 0, 0}}},
      // Hunter: the chainsaw and the rifle, whatever the menu line says
      {{2, 3, 21}, {27, 28, 20, 20, 21}, {{8, 12}, {9, 12}}, {5, 15, {18, 0, 0, 8}}, {5, 1, {2, 23, 0, 8}}},
      // Salesman
      {{11, 14, 16, 18}, {22, 20, 21}, {{2, 15}}, {3, 25, {20, 6, 0, 0}}, {3, 10, {2, 22, 0, 0}}},
  };
  return kOccupations[answer - 1];
}

// The digit answers "1" .. "count" of a menu: 1..count, else 0.
int Choice(const std::string& lower, int count) {
  for (int k = 1; k <= count; ++k)
    if (lower == std::to_string(k)) return k;
  return 0;
}

void StoreLook() {
  AppearanceParts = PlayerAccessory;
  AppearanceBody = PlayerTorsoLook;
  AppearanceOccupation = PlayerLegsLook;
  AppearanceSkin = PlayerHeadLook;
}

// The live state of a fresh account, as its file holds it.
void FreshLiveState() {
  SetDefaultKeys();
  PlayerHealth = PlayerHealthKept = 99;
  SkillsLearned.fill(0);
  MaskSwatStanding.fill(5);
  MaskRebelStanding.fill(5);
  WeaponsOwned.fill(0);
  WeaponsOwned[7] = plat::kTrue;
  Ammo.fill(0);
  Ammo[7] = 8;
  Progress[2] = 0;
  ListMissionIndex = 0;
}

}  // namespace

Answer AnswerLoggedOffMenu(const std::string&, const std::string& lower) {
  if (lower == "1") ShowTerminalMenu(MenuNewUser);
  else if (lower == "2") ShowTerminalMenu(MenuLoginList);
  else if (lower == "3") ShowTerminalMenu(MenuDeleteList);
  else if (lower == "4") EndIt();
  else if (lower.empty()) ShowTerminalMenu(MenuMain);
  return Answer::Continue;
}

Answer AnswerLoginList(const std::string&, const std::string& lower) {
  const int16_t slot = ListSlot(lower);
  if (slot >= 0) {
    UserName = ReadAccountName(slot);
    if (UserName == "nil") Print("User account empty.");
    else if (LogOnSlot(slot)) Print("User [" + UserName + "] now logged on.");
    Print("");
    ShowTerminalMenu(MenuMain);
  } else if (lower == "11") {
    ShowTerminalMenu(MenuMain);
  } else if (lower.empty()) {
    ShowTerminalMenu(MenuLoginList);
  }
  return Answer::Continue;
}

Answer AnswerDeleteList(const std::string&, const std::string& lower) {
  const int16_t slot = ListSlot(lower);
  if (slot >= 0) {
    const std::string name = ReadAccountName(slot);
    UserName = name;
    // The slot is written empty even when it was; a failed write is reported and deletes nothing.
    if (WriteDeletedAccountFile(slot)) Print(name != "nil" ? "User [" + name + "] has been deleted." : "User Account empty.");
    Print("");
    ShowTerminalMenu(MenuMain);
  } else if (lower == "11") {
    ShowTerminalMenu(MenuMain);
  } else if (lower.empty()) {
    ShowTerminalMenu(MenuDeleteList);
  }
  return Answer::Continue;
}

Answer AnswerNewUserName(const std::string& line, const std::string&) {
  EnteredUserName = CleanName(line);
  if (EnteredUserName.empty()) {
    ShowTerminalMenu(MenuMain);
    return Answer::Continue;
  }
  FreshLiveState();
  if (!WriteNewAccountFile(NewAccountSlot, EnteredUserName)) {
    ShowTerminalMenu(MenuMain);
    return Answer::Continue;
  }
  PartyPresent.fill(0);
  Inventory.fill(-1);
  BombedBuildings.fill(-1);
  AccountSlot = NewAccountSlot;
  // An account without its world could be logged on but never played: a failed write of the
  // party or of any sector gives the slot back.
  const bool partySaved = SaveParty();
  if (!partySaved || !BuildWorld(0)) {
    WriteDeletedAccountFile(NewAccountSlot);
    ShowTerminalMenu(MenuMain);
    return Answer::Continue;
  }
  Print("");
  Print("User [" + EnteredUserName + "] Created.");
  const bool loggedOn = LogOnSlot(NewAccountSlot);
  UserName = EnteredUserName;
  Print("");
  ShowTerminalMenu(loggedOn ? MenuGender : MenuMain);
  return Answer::Continue;
}

Answer AnswerGender(const std::string&, const std::string& lower) {
  const int k = Choice(lower, 2);
  if (k == 0) {
    ShowTerminalMenu(MenuGender);
    return Answer::Continue;
  }
  PlayerTorsoLook = k == 1 ? 0 : 16;
  ShowTerminalMenu(MenuSkin);
  return Answer::Continue;
}

Answer AnswerSkin(const std::string&, const std::string& lower) {
  static constexpr int16_t kHeads[3] = {0, 3, 4};
  const int k = Choice(lower, 3);
  if (k == 0) {
    ShowTerminalMenu(MenuSkin);
    return Answer::Continue;
  }
  PlayerHeadLook = kHeads[k - 1];
  ShowTerminalMenu(MenuOccupation);
  return Answer::Continue;
}

Answer AnswerOccupation(const std::string&, const std::string& lower) {
  const int k = Choice(lower, 6);
  if (k == 0) {
    ShowTerminalMenu(MenuOccupation);
    return Answer::Continue;
  }
  const Occupation& o = OccupationOf(k);
  for (int16_t skill : o.skills) SavedSkills[static_cast<size_t>(skill)] = plat::kTrue;
  for (size_t i = 0; i < o.items.size(); ++i) Inventory[i] = o.items[i];
  for (const Kit& kit : o.weapons) {
    SavedWeaponsOwned[static_cast<size_t>(kit.weapon)] = plat::kTrue;
    SavedAmmo[static_cast<size_t>(kit.weapon)] = kit.rounds;
  }
  const Look& look = IsFemaleLook(PlayerTorsoLook) ? o.female : o.male;
  PlayerLegsLook = look.legs;
  PlayerTorsoLook = look.torso;
  PlayerAccessory = look.acc;
  ShowTerminalMenu(MenuAlliance);
  return Answer::Continue;
}

Answer AnswerAlliance(const std::string&, const std::string& lower) {
  const int k = Choice(lower, 3);
  if (k == 0) {
    ShowTerminalMenu(MenuAlliance);
    return Answer::Continue;
  }
  StoreLook();
  MapStyle = MapStyleSurface;
  SaveAccount();
  SaveParty();
  if (k == 1) {
    SwatStanding = 5, RebelStanding = 5;
  } else if (k == 2) {
    SwatStanding = MaskSwatStanding[0] = 20;
    RebelStanding = MaskRebelStanding[0] = -20;
    PlayerLegsLook = AppearanceOccupation = 2;
  } else {
    SwatStanding = MaskSwatStanding[0] = -20;
    RebelStanding = MaskRebelStanding[0] = 20;
    PlayerAccessory[3] = AppearanceParts[3] = 12;
  }
  SaveAccount();
  ShowTerminalMenu(MenuEpisode);
  return Answer::Continue;
}

Answer AnswerEpisode(const std::string&, const std::string& lower) {
  const int k = Choice(lower, 3);
  if (k == 0) {
    ShowTerminalMenu(MenuEpisode);
    return Answer::Continue;
  }
  // Saved with the difficulty, the next step.
  Episode = static_cast<int16_t>(k - 1);
  ShowTerminalMenu(MenuDifficulty);
  return Answer::Continue;
}

Answer AnswerDifficulty(const std::string&, const std::string& lower) {
  const int k = Choice(lower, 2);
  if (k == 0) {
    ShowTerminalMenu(MenuDifficulty);
    return Answer::Continue;
  }
  Hardcore = k == 2 ? plat::kTrue : 0;
  SetDefaultKeys();
  SaveAccount();
  ShowTerminalMenu(MenuMain);
  return Answer::Continue;
}
