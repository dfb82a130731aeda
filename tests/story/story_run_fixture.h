// The real frame loop of a story game, driven by the script harness from inside a test: a
// program folder of its own with a fixture account (slot 0: a world from BuildWorld on a fixed
// seed, the intro seen, cash, items and one party member) whose story starts at the terminal,
// and the helpers that write the run's script. `keepVariable` names the environment variable
// whose folder keeps the shots and dumps.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "../fixtures/scripted_run.h"
#include "platform/time.h"
#include "play/frame_parts.h"
#include "play/play.h"
#include "play/state.h"
#include "say_fixture.h"
#include "shell/shell.h"
#include "story/area.h"
#include "story/house_menu.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/state.h"
#include "story/worldbuild.h"
#include "terminal/accounts.h"
#include "terminal/files.h"
#include "terminal/logon.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/city_map.h"
#include "world/state.h"

namespace storyrun {

namespace fs = std::filesystem;

using Values = std::map<std::string, long long>;

// A dump of "Name value" lines (texts read as 0).
inline Values ReadDump(const fs::path& p) {
  Values d;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) {
    const size_t sp = line.find(' ');
    if (sp != std::string::npos) d[line.substr(0, sp)] = std::atoll(line.c_str() + sp + 1);
  }
  return d;
}

// A house's door: the street cell in front of it and the key (Absolute control: world
// directions) that walks the player in.
struct Door {
  int x = 0, y = 0, key = 0;
};

inline Door DoorOf(int16_t house) {
  const int area = HouseBuilding[static_cast<size_t>(house)];
  const CellRect& r = AreaRect(area);
  const BuildingNumber b = BuildingOf(AreaId(area));
  const int x = BuildingDoorX[b], y = BuildingDoorY[b];
  if (y == r.top - 1) return {x, y, 40};                                    // north wall: walk south
  if (y == r.bottom && x >= r.left && x <= r.right) return {x, y + 1, 38};  // south wall: north
  if (x == r.left - 1) return {x, y, 39};                                   // west wall: east
  return {x + 1, y, 37};                                                    // east wall: west
}

class StoryRun : public ::testing::Test {
 protected:
  StoryRun(const char* folder, const char* keepVariable) : folder_(folder), keep_(keepVariable) {}

  void SetUp() override {
    if (!saytest::HaveContent()) GTEST_SKIP() << "no generated content";
    dir_ = scripted::MakeProgramFolder(folder_);
    std::string why;
    ASSERT_TRUE(scripted::OpenTestWindow(3030, closed_, &why)) << why;
    RegisterStoryScriptVerbs();
    RegisterStoryAreaVerbs();
    RegisterHouseMenuScriptVerbs();
    RegisterMissionScriptVerbs();
    RegisterPlayScriptVerbs();
    RegisterWorldScriptVerbs();
    SoundOn = 0;
    LoadGraphics();
    GraphicsReady = plat::kTrue;
  }
  void TearDown() override {
    if (dir_.empty()) return;
    plat::CloseWindow();
    plat::UseTestClock(false);
    unsetenv("DREDMOOR_SEED");
    GraphicsReady = 0;
    OpenWorld = 0;
    ScreenMode = ScreenModeTerminal;
    SessionPaused = 0;
    LoggedOn = 0;
    ScriptRunning = ScriptLock = 0;
    HouseMenuOpen = 0;
    CityMapOpen = 0;
    SiegeCount = 0;
    JobActive = 0;
    MissionRunning = 0;
    StageCount = 0;
    Objective = 0;
    PartyPresent.fill(0);
    if (const char* keep = std::getenv(keep_))
      for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().extension() == ".png" || e.path().extension() == ".txt")
          fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::remove_all(dir_);
  }

  // The account of slot 0 and its world, not saved yet: every house run by its leader.
  void BuildAccount() {
    ASSERT_TRUE(EnsureSaveFiles());
    AccountSlot = 0;
    UserName = "Tester";
    Episode = 0;
    Hardcore = 0;
    SetDefaultKeys();
    ControlStyle = 1;
    AppearanceParts = {1, 0, 0, 0};
    AppearanceSkin = 0, AppearanceBody = 0, AppearanceOccupation = 0;
    Progress = {0, 0, 1, 0};
    ListMissionIndex = 0;
    Clock = 3000;
    Day = 1;
    MaskSwatStanding.fill(5);
    MaskRebelStanding.fill(5);
    SwatStanding = RebelStanding = 5;
    SavedWeaponsOwned.fill(0);
    SavedWeaponsOwned[7] = plat::kTrue;
    SavedAmmo.fill(0);
    SavedAmmo[7] = 8;
    SavedAmmo[15] = 10;  // medkits enough: the Medkit row reads "(empty)"
    SavedSkills.fill(0);
    Cash = 20000;
    NoiseOn = SoundOn = 0;
    Hunger = Fatigue = 15000;  // rested and fed, without the slow motion of an overrested body
    PlayerHealth = PlayerHealthKept = 99;
    CurrentSector = 0;
    OpenWorld = plat::kTrue;
    ScreenMode = ScreenModeGame;
    plat::SeedRnd(3030);
    ASSERT_TRUE(BuildWorld(-1));
    HouseControl.fill(0);
    Inventory.fill(ItemNone);
    Inventory[0] = ItemEnergyBar;
    Inventory[1] = ItemCigarettes;
    Inventory[2] = ItemGps;
    Inventory[3] = ItemPipeBomb;
    PartyPresent.fill(0);
    PartyPresent[0] = plat::kTrue;
    PartyLegsLook[0] = 1, PartyTorsoLook[0] = 16, PartyHeadLook[0] = 2;
    PartyAccessory[0] = {0, 0, 0, 0};
    PartyWeapon[0] = 0;
    PartyAmmo[0] = 500;
    PartyFirstName[0] = "Dana", PartyJob[0] = "Nurse", PartyHomeTown[0] = "Elmira";
    PartyCourage[0] = 30, PartyReaction[0] = 10, PartyChatInterval[0] = 600;
    MapStyle = MapStyleSurface;
  }

  // Saves the account with its surface position at the cell's centre, and the party.
  void SaveAt(int cx, int cy) {
    OutdoorX = PlayerX = static_cast<int16_t>(cx * 64 + 32);
    OutdoorY = PlayerY = static_cast<int16_t>(cy * 64 + 32);
    ScreenMode = ScreenModeGame;
    SaveAccount();
    ASSERT_TRUE(SaveParty());
  }

  // The logged-on main menu, from which "1" starts the story.
  void AtTheTerminal() {
    ScreenMode = ScreenModeTerminal;
    SessionPaused = 0;
    OpenWorld = 0;
    // The HUD panel slides only with a weapon ring: the knife's, as the rings would show it.
    if (WeaponRing.size() == 1 && WeaponRing[0] == -1) WeaponRing = {7};
    ASSERT_TRUE(LogOnSlot(0));
    ShowTerminalMenu(MenuMain);
  }

  // Script writing: frame numbers count from the run's start.
  void At(const std::string& line) { script_ += "at " + std::to_string(f_) + " " + line + "\n"; }
  void Wait(int n) { f_ += n; }
  // One key down for one frame, as a flag the game consumes.
  void Press(int vk) {
    At("down " + std::to_string(vk));
    Wait(1);
    At("up " + std::to_string(vk));
    Wait(2);
  }
  void Keys(int vk, int times) {
    for (int i = 0; i < times; ++i) Press(vk);
  }
  void Attack() { Press(17); }
  void Dump(const std::string& verb, const std::string& name) {
    At("dump " + verb + " " + P(name));
    Wait(1);
  }
  void Shot(const std::string& name) {
    At("shot " + P(name));
    Wait(1);
  }
  void StartStory() {
    f_ = 5;
    At("type 1");
    Wait(1);
    At("key 13");
    Wait(60);
  }
  void Run() {
    scripted::Run(dir_, script_, closed_, static_cast<unsigned long long>(f_ + 1));
    script_.clear();
  }

  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  Values D(const std::string& name) const { return ReadDump(dir_ / name); }

  const char* folder_;
  const char* keep_;
  fs::path dir_;
  bool closed_ = false;
  std::string script_;
  int f_ = 0;
};

}  // namespace storyrun
