// The account, party, sector map and additions files: exact layout, round trips, and files
// that are missing, cut short, corrupt or cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "actors/state.h"
#include "play/party.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/files.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/map_check.h"
#include "world/state.h"

#include "../fixtures/save_state.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWriteFailed = "Write failed -- disk may be write protected.";

class SavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dm_saves_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "saves");
    std::error_code ec;
    fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir_ / "gfx", ec);
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
    AccountSlot = 3;
    ScreenMode = ScreenModeGame;
    Hosting = Joined = 0;
    JobActive = JobIsEscort = 0;
    for (auto& line : ConsoleLines) line.clear();
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / "saves" / name).string(); }
  std::string Read(const std::string& name) const { return plat::ReadFile(Path(name)).value_or("<missing>"); }
  // A plain write: the cut-file loops write thousands of files.
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << text;
  }
  fs::path dir_;
  std::string old_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The values the terminal gives a new account.
void FreshAccount() {
  UserName = "Mara";
  Episode = 0;
  Hardcore = 0;
  SetDefaultKeys();
  AppearanceParts = {1, 0, 0, 0};
  AppearanceSkin = AppearanceBody = AppearanceOccupation = 0;
  ListMissionIndex = 0;
  OutdoorX = OutdoorY = 8224;
  PlayerHealth = PlayerHealthKept = 99;
  Clock = 3000;
  Day = 1;
  HouseControl.fill(0);
  SwatStanding = RebelStanding = 5;
  MaskSwatStanding.fill(5);
  MaskRebelStanding.fill(5);
  SavedWeaponsOwned.fill(0);
  SavedWeaponsOwned[7] = -1;
  SavedAmmo.fill(0);
  SavedAmmo[7] = 8;
  Cash = 100;
  SavedSkills.fill(0);
  NoiseOn = SoundOn = -1;
  ControlStyle = 0;
  Progress.fill(0);
  Hunger = Fatigue = 3000;
}

// An account where every value differs from its neighbours.
void BusyAccount() {
  UserName = "Dr \"Quinn\" Ames";
  Episode = 2;
  Hardcore = -1;
  KeyForward = 87, KeyBackward = 83, KeyTurnLeft = 65, KeyTurnRight = 68, KeyAttack = 32, KeyMenu = 9,
  KeyQuickSpecial = 81;
  AppearanceParts = {17, 29, 8, 44};
  AppearanceSkin = 7, AppearanceBody = 31, AppearanceOccupation = 9;
  ListMissionIndex = 11;
  OutdoorX = 4321, OutdoorY = 12345;
  PlayerX = 4000, PlayerY = 5000;
  PlayerHealth = 63;
  Clock = 4999, Day = 17;
  for (size_t h = 0; h < kHouses; ++h) HouseControl[h] = static_cast<int16_t>(static_cast<int>(h % 7) - 3);
  SwatStanding = 44, RebelStanding = -31;
  for (size_t i = 0; i < 5; ++i) {
    MaskSwatStanding[i] = static_cast<int16_t>(-20 + 9 * i);
    MaskRebelStanding[i] = static_cast<int16_t>(30 - 7 * i);
  }
  for (size_t i = 0; i < 16; ++i) SavedWeaponsOwned[i] = (i % 3 == 0) ? -1 : 0;
  for (size_t i = 0; i < 20; ++i) SavedAmmo[i] = static_cast<int16_t>(i * 37 - 100);
  Cash = 1234567;
  for (size_t i = 0; i < 32; ++i) SavedSkills[i] = (i % 5 == 1) ? -1 : 0;
  NoiseOn = 0, SoundOn = -1, ControlStyle = 2;
  Progress = {1, 8, 1, 3};
  Hunger = -29000, Fatigue = 19999;
}

// Live values unlike any account written here.
void OtherLiveState() {
  FreshAccount();
  UserName = "live";
  ResumeX = ResumeY = 77;
  CurrentSector = 2;
  WornMask = 3;
  WeaponsOwned.fill(-1);
  Ammo.fill(5);
  SkillsLearned.fill(-1);
  PlayerAccessory = {9, 9, 9, 9};
  PlayerTorsoLook = PlayerLegsLook = PlayerHeadLook = 2;
}

}  // namespace

// ---- Account file ------------------------------------------------------------------------------

TEST_F(SavesTest, AFreshAccountIsWrittenExactlyAsTheTerminalCreatesIt) {
  FreshAccount();
  ASSERT_TRUE(WriteAccountFile());
  auto golden = plat::ReadFile(std::string(DM_FIXTURES) + "/saves/new_account.DMS");
  ASSERT_TRUE(golden.has_value());
  EXPECT_EQ(Read("KESTAV3.DMS"), *golden);
}

TEST_F(SavesTest, AccountRoundTripWithBothPreviews) {
  BusyAccount();
  ASSERT_TRUE(WriteAccountFile());
  // The save moved the start and resume points to the player, and kept the health.
  EXPECT_EQ(StartX, 4000);
  EXPECT_EQ(ResumeY, 5000);
  EXPECT_EQ(PlayerHealthKept, 63);
  EXPECT_NE(Read("KESTAV3.DMS").find("\"Dr Quinn Ames\"\r\n"), std::string::npos);

  OtherLiveState();
  ASSERT_TRUE(LoadAccount(0));
  EXPECT_EQ(UserName, "Dr Quinn Ames");
  EXPECT_EQ(Episode, 2);
  EXPECT_EQ(Hardcore, -1);
  EXPECT_EQ(KeyForward, 87);
  EXPECT_EQ(KeyQuickSpecial, 81);
  EXPECT_EQ(AppearanceParts, (std::array<int16_t, 4>{17, 29, 8, 44}));
  EXPECT_EQ(ListMissionIndex, 11);
  EXPECT_EQ(ResumeX, 4321);
  EXPECT_EQ(ResumeY, 12345);
  EXPECT_EQ(PlayerHealthKept, 63);
  EXPECT_EQ(PlayerHealth, 63);
  EXPECT_EQ(Clock, 4999);
  EXPECT_EQ(Day, 17);
  EXPECT_EQ(HouseControl[3], 0);
  EXPECT_EQ(HouseControl[6], 3);
  EXPECT_EQ(HouseControl[7], -3);
  // Standings of the own face, whatever the live pair was.
  EXPECT_EQ(SwatStanding, -20);
  EXPECT_EQ(RebelStanding, 30);
  EXPECT_EQ(MaskSwatStanding[4], 16);
  EXPECT_EQ(MaskRebelStanding[4], 2);
  EXPECT_EQ(WeaponsOwned, SavedWeaponsOwned);
  EXPECT_EQ(SavedWeaponsOwned[3], -1);
  EXPECT_EQ(SavedWeaponsOwned[4], 0);
  EXPECT_EQ(Ammo, SavedAmmo);
  EXPECT_EQ(SavedAmmo[0], -100);
  EXPECT_EQ(SavedAmmo[19], 603);
  EXPECT_EQ(Cash, 1234567);
  EXPECT_EQ(SkillsLearned, SavedSkills);
  EXPECT_EQ(SavedSkills[6], -1);
  EXPECT_EQ(SavedSkills[7], 0);
  EXPECT_EQ(NoiseOn, 0);
  EXPECT_EQ(SoundOn, -1);
  EXPECT_EQ(ControlStyle, 2);
  EXPECT_EQ(Progress, (std::array<int16_t, 4>{1, 8, 1, 3}));
  EXPECT_EQ(Hunger, -29000);
  EXPECT_EQ(Fatigue, 19999);
  EXPECT_EQ(CurrentSector, 0);
  EXPECT_EQ(WornMask, 0);
  EXPECT_EQ(PlayerAccessory, AppearanceParts);
  EXPECT_EQ(PlayerTorsoLook, 31);
  EXPECT_EQ(PlayerLegsLook, 9);
  EXPECT_EQ(PlayerHeadLook, 7);

  // Preview -1, asked for or forced by a network game: the loadout stays, the skills go.
  for (int mode = 0; mode < 2; ++mode) {
    OtherLiveState();
    const auto weapons = WeaponsOwned;
    const auto ammo = Ammo;
    if (mode == 0) {
      ASSERT_TRUE(LoadAccount(-1));
    } else {
      Joined = -1;
      ASSERT_TRUE(LoadAccount(0));
      Joined = 0;
    }
    EXPECT_EQ(WeaponsOwned, weapons);
    EXPECT_EQ(Ammo, ammo);
    for (int16_t s : SkillsLearned) EXPECT_EQ(s, 0);
    EXPECT_EQ(SavedSkills[6], -1);
    EXPECT_EQ(Cash, 1234567);
  }
}

// A ghost can take over a charred body (torso -1) or one without a torso (head 8): the account
// saved with that look loads again.
TEST_F(SavesTest, AnAccountWithAPossessedBodysLookLoads) {
  for (auto [skin, body] : {std::pair<int16_t, int16_t>{8, 31}, {7, -1}, {8, -1}}) {
    SCOPED_TRACE(testing::Message() << "head " << skin << " torso " << body);
    BusyAccount();
    AppearanceSkin = skin, AppearanceBody = body;
    ASSERT_TRUE(WriteAccountFile());
    OtherLiveState();
    ASSERT_TRUE(LoadAccount(0));
    EXPECT_EQ(PlayerHeadLook, skin);
    EXPECT_EQ(PlayerTorsoLook, body);
  }
}

TEST_F(SavesTest, AnAccountWithSoundOffStopsTheSoundsThatAreLoaded) {
  const int16_t frames[8] = {};
  for (int16_t soundOn : {int16_t{-1}, int16_t{0}}) {
    SCOPED_TRACE(soundOn);
    FreshAccount();
    SoundOn = soundOn;
    ASSERT_TRUE(WriteAccountFile());
    SoundBuffer[3] = plat::CreateSoundFromPcm(frames, 4, 22050);
    ASSERT_NE(SoundBuffer[3], 0u);
    SoundLoaded[3] = 1;
    ASSERT_TRUE(LoadAccount(0));
    EXPECT_EQ(SoundLoaded[3], soundOn == 0 ? 0 : 1);
    if (SoundLoaded[3] != 0) plat::SoundRelease(SoundBuffer[3]);
    SoundBuffer[3] = 0;
    SoundLoaded[3] = 0;
  }
}

TEST_F(SavesTest, SavingFromThePausedTerminalStoresWherePlayStopped) {
  FreshAccount();
  ScreenMode = ScreenModeTerminal;
  OutdoorX = 0;
  PlayerX = 5000, PlayerY = 6000, PlayerHealth = 20;
  ResumeX = 1000, ResumeY = 2000, PlayerHealthKept = 70;
  ASSERT_TRUE(WriteAccountFile());
  const auto lines = Lines(Read("KESTAV3.DMS"));
  ASSERT_EQ(lines.size(), 118u);
  EXPECT_EQ(lines[6], "1000,2000");
  EXPECT_EQ(lines[7], "70");
  EXPECT_EQ(OutdoorX, 1000);
  EXPECT_EQ(StartY, 2000);
  EXPECT_EQ(PlayerHealth, 70);
}

TEST_F(SavesTest, AnAccountCutAtAnyLengthOrCorruptIsUnusableAndChangesNothing) {
  BusyAccount();
  ASSERT_TRUE(WriteAccountFile());
  const std::string full = Read("KESTAV3.DMS");
  OtherLiveState();
  const std::string live = AccountDump();

  // The last item is a single digit: every cut before it leaves an item missing.
  for (size_t len = 0; len + 2 < full.size(); ++len) {
    Write("KESTAV3.DMS", full.substr(0, len));
    ASSERT_FALSE(LoadAccount(0)) << len;
    ASSERT_EQ(AccountDump(), live) << len;
  }
  EXPECT_EQ(ConsoleLines[0].rfind("Save file KESTAV3.DMS is unusable: ", 0), 0u) << ConsoleLines[0];

  struct Corruption {
    size_t line;
    const char* text;
  };
  const Corruption bad[] = {
      {1, "3"},                          // episode
      {1, "-1"},                         // episode
      {3, "87,83,65,68,32,9,256"},       // key code
      {3, "87,83,65,-1,32,9,81"},        // key code
      {4, "17,29,8,45,7,31,9"},          // accessory page that does not exist
      {4, "17,29,8,44,9,31,9"},          // head
      {4, "17,29,8,44,7,-2,9"},          // torso
      {4, "17,29,8,44,7,32,9"},          // torso
      {4, "17,29,8,44,7,31,10"},         // legs
      {8, "4999,40000"},                 // not a 16-bit number
      {83, "12x"},                       // cash
      {116, "#TRUE#,\"on\",2"},          // a string for a truth value
      {5, "-1"},                         // mission index
      {6, "-1,12345"},                   // surface position off the map
      {6, "4321,16384"},
      {8, "5000,17"},                    // clock
      {8, "-1,17"},
      {116, "#FALSE#,#TRUE#,3"},         // control style
      {116, "#FALSE#,#TRUE#,-1"},
      {117, "1,8,1,3,-29000,19999,6"},   // sector
      {117, "1,8,1,3,-29000,19999,-1"},
  };
  auto lines = Lines(full);
  for (const Corruption& c : bad) {
    auto changed = lines;
    changed[c.line] = c.text;
    Write("KESTAV3.DMS", Join(changed));
    EXPECT_FALSE(LoadAccount(0)) << c.text;
    EXPECT_EQ(AccountDump(), live) << c.text;
  }

  // Random damage: whatever loads is whole, whatever does not changed nothing.
  std::mt19937 gen(12345);
  const std::string alphabet = "0123456789-,\"#TRUEFALS\r\n .x";
  for (int round = 0; round < 400; ++round) {
    std::string text = full;
    for (int k = 0; k < 1 + round % 4; ++k)
      text[gen() % text.size()] = alphabet[gen() % alphabet.size()];
    Write("KESTAV3.DMS", text);
    OtherLiveState();
    if (!LoadAccount(0)) ASSERT_EQ(AccountDump(), live) << round;
  }

  fs::remove(Path("KESTAV3.DMS"));
  OtherLiveState();
  EXPECT_FALSE(LoadAccount(0));
  EXPECT_EQ(AccountDump(), live);
}

// ---- Write failures ------------------------------------------------------------------------------

TEST_F(SavesTest, AReadOnlyAccountFileIsNotReplaced) {
  // A player may make a save read-only to keep it: the save then fails the way a full disk
  // does, and the file stays as it was.
  FreshAccount();
  ASSERT_TRUE(WriteAccountFile());
  const std::string kept = Read("KESTAV3.DMS");
  fs::permissions(Path("KESTAV3.DMS"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  UserName = "Changed";
  EXPECT_FALSE(WriteAccountFile());
  EXPECT_EQ(ConsoleLines[0], kWriteFailed);
  EXPECT_NE(ConsoleLines[1].find("KESTAV3.DMS"), std::string::npos) << ConsoleLines[1];
  EXPECT_EQ(Read("KESTAV3.DMS"), kept);
  EXPECT_EQ(fs::status(Path("KESTAV3.DMS")).permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SavesTest, EveryWriterReportsAFailedWriteAndTheGameGoesOn) {
  // Root may write into any folder, so the saves folder is made a plain file instead.
  fs::remove_all(dir_ / "saves");
  std::ofstream(dir_ / "saves") << "not a folder";
  FreshAccount();
  MapStyle = MapStyleSurface;
  struct Writer {
    const char* name;
    bool (*write)();
  };
  const Writer writers[] = {
      {"account", [] { return WriteAccountFile(); }},
      {"party", [] { return SaveParty(); }},
      {"additions", [] { return SaveAdd(); }},
      {"sector map", [] { return SaveSectorMap(0); }},
  };
  for (const Writer& w : writers) {
    ConsoleLines[0].clear();
    ConsoleLines[1].clear();
    EXPECT_FALSE(w.write()) << w.name;
    EXPECT_EQ(ConsoleLines[0], kWriteFailed) << w.name;
    EXPECT_FALSE(ConsoleLines[1].empty()) << w.name;
  }
  ConsoleLines[0].clear();
  OutdoorX = 0;
  PlayerX = 4000, PlayerY = 5000, PlayerHealth = 20;
  ResumeX = ResumeY = StartX = StartY = 300;
  PlayerHealthKept = 90;
  SaveAccount();
  EXPECT_EQ(ConsoleLines[0], kWriteFailed);
  EXPECT_EQ(UserName, "Mara");
  // Nothing was stored, so the marks of the last save still stand.
  EXPECT_EQ(OutdoorX, 0);
  EXPECT_EQ(OutdoorY, 8224);
  EXPECT_EQ(ResumeX, 300);
  EXPECT_EQ(StartY, 300);
  EXPECT_EQ(PlayerHealthKept, 90);
  EXPECT_EQ(PlayerHealth, 20);
}

// ---- Maps, party and additions -------------------------------------------------------------------

namespace {

void SomeHouses(int salt) {
  for (size_t h = 0; h < kHouses; ++h) {
    const int v = static_cast<int>(h) + salt;
    HouseBuilding[h] = 0;
    HouseFaction[h] = static_cast<int16_t>(v % 3 - 1);
    HousePriceHardware[h] = static_cast<int16_t>(5 + v % 90);
    HousePriceElectronics[h] = static_cast<int16_t>(6 + v % 80);
    HousePriceChemicals[h] = static_cast<int16_t>(7 + v % 70);
    HousePriceFood[h] = static_cast<int16_t>(8 + v % 60);
    HouseReserveA[h] = static_cast<int16_t>(v % 8 + 2);
    HouseReserveB[h] = static_cast<int16_t>(v % 8 + 3);
    HouseStrength[h] = static_cast<int16_t>(v % 10 + 2);
    LeaderHeadLook[h] = static_cast<int16_t>(v % 8);
    LeaderLegsLook[h] = static_cast<int16_t>(v % 10);
    LeaderTorsoLook[h] = static_cast<int16_t>(v % 32);
    LeaderAccessory[h] = {static_cast<int16_t>(v % 45), 6, 33, 21};
    HouseName[h] = "Name" + std::to_string(v);
  }
}

// A map with no building: what ValidateMap accepts at the least.
void EmptyMap() {
  ResetGameState(0);
  ClearMap();
  MapStyle = MapStyleSurface;
  SiteCount = -1;
  for (int16_t& e : ExitBuildings) e = -1;
  BuildingRect.v.fill(CellRect{});
}

// A building of area id `area` over the rectangle, as the generators leave one.
void PutBuilding(int16_t area, int left, int top, int right, int bottom) {
  if (BuildingKind.Last() < area - 2) BuildingKind.ResizeTo(area - 2);
  BuildingRect[AreaId(area)] = CellRect{left, top, right, bottom};
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) {
      CellBuilding(x, y) = area;
      Roof(x, y) = 0;
      RoofHeight(x, y) = 192;
      Ground(x, y, 0) = -1;
      Ground(x, y, 1) = 16;
      WallX(x, y, 1) = 3;
      CellObject(x, y, 1) = 40;
    }
}

void GenerateCity(uint64_t seed) {
  setenv("DREDMOOR_SEED", std::to_string(seed).c_str(), 1);
  plat::SeedRnd(seed);
  Hosting = NetGame = 0;
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, -1, 0, -1);
}

void ReplaceItem(std::vector<std::string>& lines, size_t line, size_t item, const std::string& value) {
  std::vector<std::string> items;
  std::stringstream ss(lines[line]);
  for (std::string it; std::getline(ss, it, ',');) items.push_back(it);
  ASSERT_LT(item, items.size());
  items[item] = value;
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) joined += (i ? "," : "") + items[i];
  lines[line] = joined;
}

constexpr size_t kFirstCellLine = 64 + 1 + 4;
constexpr size_t CellLine(int x, int y) { return kFirstCellLine + 2 * static_cast<size_t>(x * 256 + y); }
constexpr size_t kFirstBuildingLine = kFirstCellLine + 2 * 65536;

}  // namespace

TEST_F(SavesTest, AGeneratedCitySectorComesBackFromItsMapFile) {
  GenerateCity(11);
  SomeHouses(3);
  HouseBuilding[0] = CellBuilding(128, 128) > 1 ? CellBuilding(128, 128) : 2;
  RebelHqX = 60, RebelHqY = 70, SwatHqX = 190, SwatHqY = 180;
  for (size_t i = 0; i < 4; ++i) {
    ZombieSourceX[i] = static_cast<int16_t>(100 + i), ZombieSourceY[i] = static_cast<int16_t>(50 + i);
    InfectionSourceX[i] = static_cast<int16_t>(156 - i), InfectionSourceY[i] = static_cast<int16_t>(206 - i);
  }
  ExitBuildings[0] = 5, ExitBuildings[1] = -1, ExitBuildings[2] = 9, ExitBuildings[3] = 12;
  const int last = BuildingKind.Last();
  ASSERT_GT(last, 20);
  const auto doorsX = BuildingDoorX.v, doorsY = BuildingDoorY.v;
  // The load empties the start cell; the player stands there.
  CellObject(128, 128, 0) = CellObject(128, 128, 1) = -1;
  ResumeX = ResumeY = 128 * 64 + 32;
  BuildingKind.ResizeTo(512);
  const auto map = MapDump();
  BuildingKind.ResizeTo(last);
  const std::string houses = HouseDump();
  ASSERT_TRUE(SaveSectorMap(0));
  const std::string text = Read("MAP30.DMD");
  ASSERT_EQ(Lines(text).size(), 64u + 1 + 4 + 131072 + 513);

  GenerateCity(99);
  SomeHouses(8);
  MissionRunning = -1;
  CurrentSector = 0;
  ASSERT_TRUE(LoadMap());
  EXPECT_TRUE(MapDump() == map);
  EXPECT_EQ(BuildingKind.Last(), 512);
  EXPECT_EQ(HouseDump(), houses);
  EXPECT_EQ(RebelHqX, 60);
  EXPECT_EQ(SwatHqY, 180);
  EXPECT_EQ(ZombieSourceX[3], 103);
  EXPECT_EQ(InfectionSourceY[1], 205);
  EXPECT_EQ(MapStyle, MapStyleSurface);
  EXPECT_EQ(MissionRunning, 0);
  EXPECT_EQ(SiteCount, -1);
  EXPECT_EQ(PlayerX, 128 * 64 + 32);
  for (int n = 1; n <= last; ++n) {
    EXPECT_EQ(BuildingDoorX.v[n], doorsX[n]) << n;
    EXPECT_EQ(BuildingDoorY.v[n], doorsY[n]) << n;
  }
  EXPECT_TRUE(ValidateMap().empty());

  // A cut or damaged map file is refused whole: the map in play stays as it is.
  const std::string inPlay = HouseDump();
  auto lines = Lines(text);
  std::vector<size_t> cuts = {0, 1, 40, 2000, text.size() - 3};
  for (int k = 1; k < 6; ++k) cuts.push_back(text.size() * k / 6 + 13 * k);
  for (size_t len : cuts) {
    Write("MAP30.DMD", text.substr(0, len));
    ASSERT_FALSE(LoadMap()) << len;
    ASSERT_TRUE(MapDump() == map) << len;
  }
  int16_t usedArea = 0;
  for (int x = 0; x < 256 && usedArea == 0; ++x)
    if (CellBuilding(x, 128) > 1) usedArea = CellBuilding(x, 128);
  ASSERT_GT(usedArea, 1);
  struct Damage {
    size_t line, item;
    std::string value;
  };
  const Damage damage[] = {
      {CellLine(10, 10), 1, "99"},        // ground code
      {CellLine(10, 11), 0, "600"},       // area id
      {CellLine(200, 3), 3, "200"},       // object code
      {CellLine(3, 200), 7, "-2"},        // wall code
      {CellLine(40, 40) + 1, 3, "600"},   // entrance of no building
      {CellLine(40, 41) + 1, 3, "-4"},    // entrance
      {CellLine(40, 42) + 1, 5, "-1"},    // edge area
      {CellLine(40, 43) + 1, 3, "511"},   // entrances past the last building the tables hold
      {CellLine(40, 44) + 1, 3, "512"},
      {64, 0, "256"},                     // headquarters off the map
      {64, 3, "-1"},
      {65, 1, "300"},                     // zombie source
      {68, 2, "-1"},                      // infection source
      {kFirstBuildingLine + 7, 3, "9"},   // building kind
      {kFirstBuildingLine + static_cast<size_t>(usedArea), 4, "-5"},  // rectangle off the grid
      {kFirstBuildingLine + 3, 0, "red"}, // tint
      {0, 0, "1"},                        // house in no building
      {2, 1, "2"},                        // faction
      {3, 6, "40"},                       // leader's torso
      {65, 4, "600"},                     // exit building
  };
  for (const Damage& d : damage) {
    auto changed = lines;
    ReplaceItem(changed, d.line, d.item, d.value);
    Write("MAP30.DMD", Join(changed));
    EXPECT_FALSE(LoadMap()) << d.line << ":" << d.item;
    EXPECT_TRUE(MapDump() == map) << d.line << ":" << d.item;
    EXPECT_EQ(HouseDump(), inPlay);
  }
  // The sector names the map's style: a file of a sector no style has is not used.
  Write("MAP37.DMD", text);
  CurrentSector = 7;
  EXPECT_FALSE(LoadMap());
  EXPECT_TRUE(MapDump() == map);
  CurrentSector = 0;
  fs::remove(Path("MAP30.DMD"));
  EXPECT_FALSE(LoadMap());
  EXPECT_TRUE(MapDump() == map);
}

TEST_F(SavesTest, TheKeySectorIsGeneratedWithoutAFile) {
  CurrentSector = 5;
  ASSERT_TRUE(LoadMap());
  EXPECT_EQ(CurrentSector, 0);
  EXPECT_TRUE(plat::ListDir((dir_ / "saves").string()).empty());
}

TEST_F(SavesTest, PartyRoundTripLeavesARunningEscortBehind) {
  EmptyMap();
  SomeHouses(1);
  ASSERT_TRUE(SaveSectorMap(0));
  for (size_t m = 0; m < 4; ++m) {
    const int16_t v = static_cast<int16_t>(m);
    PartyPresent[m] = -1;
    PartyLegsLook[m] = static_cast<int16_t>(v + 1), PartyTorsoLook[m] = static_cast<int16_t>(v + 25);
    PartyHeadLook[m] = static_cast<int16_t>(v + 3);
    PartyAccessory[m] = {static_cast<int16_t>(v + 17), 29, 0, static_cast<int16_t>(40 + v)};
    PartyWeapon[m] = static_cast<int16_t>(v * 4);
    PartyAmmo[m] = static_cast<int16_t>(500 + 250 * v);
    PartyFirstName[m] = "Member" + std::to_string(m);
    PartyJob[m] = "tax attorney";
    PartyHomeTown[m] = "Burnt Glenn";
    PartyCourage[m] = static_cast<int16_t>(10 + v), PartyReaction[m] = static_cast<int16_t>(5 + v);
    PartyChatInterval[m] = static_cast<int16_t>(250 + 100 * v);
    PartyAffinity[m] = {static_cast<int16_t>(v), -3, 7, static_cast<int16_t>(-v)};
  }
  PartyFirstName[1] = "Jo \"Ace\"";  // a quote cannot be stored
  JobActive = -1;
  JobIsEscort = 1;
  ASSERT_TRUE(SaveParty());
  EXPECT_NE(Read("ADD3.DMD"), "<missing>");

  for (size_t m = 0; m < 4; ++m) {
    PartyPresent[m] = 0;
    PartyLegsLook[m] = PartyTorsoLook[m] = PartyHeadLook[m] = PartyWeapon[m] = PartyAmmo[m] = 0;
    PartyAccessory[m].fill(0);
    PartyAffinity[m].fill(0);
    PartyAcquaintance[m].fill(0);
    PartyFirstName[m] = PartyJob[m] = PartyHomeTown[m] = "";
    PartyHealth[m] = 12, PartyInfection[m] = 500;
  }
  PlayerX = 700, PlayerY = 900;
  ResumeX = ResumeY = 8224;
  CurrentSector = 0;
  ASSERT_TRUE(LoadParty());
  for (size_t m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    const int16_t v = static_cast<int16_t>(m);
    EXPECT_EQ(PartyLegsLook[m], v + 1);
    EXPECT_EQ(PartyTorsoLook[m], v + 25);
    EXPECT_EQ(PartyHeadLook[m], v + 3);
    EXPECT_EQ(PartyAccessory[m][3], 40 + v);
    EXPECT_EQ(PartyWeapon[m], v * 4);
    EXPECT_EQ(PartyAmmo[m], 500 + 250 * v);
    EXPECT_EQ(PartyJob[m], "tax attorney");
    EXPECT_EQ(PartyHomeTown[m], "Burnt Glenn");
    EXPECT_EQ(PartyCourage[m], 10 + v);
    EXPECT_EQ(PartyReaction[m], 5 + v);
    EXPECT_EQ(PartyChatInterval[m], 250 + 100 * v);
    EXPECT_EQ(PartyAffinity[m][3], -v);
    if (m < 3) {
      EXPECT_EQ(PartyPresent[m], -1);
      EXPECT_EQ(PartyHealth[m], 99);
      EXPECT_EQ(PartyInfection[m], 0);
      EXPECT_EQ(PartyX[m], 700);
      EXPECT_EQ(PartyY[m], 900);
    } else {
      EXPECT_EQ(PartyPresent[m], 0);
      EXPECT_EQ(PartyX[m], 0);
      EXPECT_EQ(PartyY[m], 0);
    }
    for (int16_t a : PartyAcquaintance[m]) EXPECT_EQ(a, 2);
  }
  EXPECT_EQ(PartyFirstName[0], "Member0");
  EXPECT_EQ(PartyFirstName[1], "Jo Ace");
  EXPECT_EQ(PlayerX, 8224);

  // Empty name fields stay empty through any number of saves and loads.
  PartyFirstName[0] = "", PartyJob[0] = "", PartyHomeTown[0] = "";
  PartyFirstName[1] = "Ida", PartyJob[1] = "", PartyHomeTown[1] = "Ash Hill";
  PartyFirstName[2] = "", PartyJob[2] = "medic", PartyHomeTown[2] = "";
  ASSERT_TRUE(SaveParty());
  const std::string saved = Read("PARTY3.ONN");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(LoadParty());
    EXPECT_EQ(PartyFirstName[0] + "|" + PartyJob[0] + "|" + PartyHomeTown[0], "||");
    EXPECT_EQ(PartyFirstName[1] + "|" + PartyJob[1] + "|" + PartyHomeTown[1], "Ida||Ash Hill");
    EXPECT_EQ(PartyFirstName[2] + "|" + PartyJob[2] + "|" + PartyHomeTown[2], "|medic|");
    ASSERT_TRUE(SaveParty());
    EXPECT_EQ(Read("PARTY3.ONN"), saved);
  }

  // Cut at any length, or with a look or weapon out of range: nothing of it is applied.
  const std::string full = Read("PARTY3.ONN");
  PartyLegsLook[0] = 4;
  PartyFirstName[2] = "kept";
  for (size_t len = 0; len + 2 < full.size(); ++len) {
    Write("PARTY3.ONN", full.substr(0, len));
    LoadParty();
    ASSERT_EQ(PartyLegsLook[0], 4) << len;
    ASSERT_EQ(PartyFirstName[2], "kept") << len;
  }
  auto lines = Lines(full);
  // legs, torso, head, accessory, weapon
  const std::pair<size_t, std::string> bad[] = {{1, "10"}, {2, "32"}, {3, "8"}, {3, "-1"}, {6, "45"}, {8, "23"}, {8, "-1"}};
  for (const auto& [item, value] : bad) {
    auto changed = lines;
    ReplaceItem(changed, 2, item, value);
    Write("PARTY3.ONN", Join(changed));
    EXPECT_FALSE(LoadParty()) << item;
    EXPECT_EQ(PartyLegsLook[0], 4);
  }
  // A party whose sector map is gone is not loaded either.
  Write("PARTY3.ONN", full);
  fs::remove(Path("MAP30.DMD"));
  EXPECT_FALSE(LoadParty());
  EXPECT_EQ(PartyFirstName[2], "kept");
}

TEST_F(SavesTest, AdditionsRoundTripWithRubbleInsideTheGrid) {
  EmptyMap();
  PutBuilding(5, 0, 0, 3, 3);          // the map's top-left corner
  PutBuilding(6, 252, 250, 255, 255);  // its bottom-right corner
  PutBuilding(8, 90, 90, 120, 120);    // holds building 7
  PutBuilding(7, 100, 100, 104, 104);
  const auto untouched = MapDump();
  SomeHouses(5);
  BombedBuildings.fill(-1);
  BombedBuildings[0] = 5, BombedBuildings[1] = 6, BombedBuildings[2] = 7;
  BombedBuildings[3] = 0, BombedBuildings[4] = 1;
  Inventory.fill(-1);
  for (size_t i = 0; i < 41; ++i) Inventory[i] = static_cast<int16_t>(40 - i);
  const std::string stored = HouseDump();
  ASSERT_TRUE(SaveAdd());
  const std::string text = Read("ADD3.DMD");
  EXPECT_EQ(Lines(text).size(), 64u + 32 + 64);

  // Not on the city surface: nothing is written and nothing is razed.
  MapStyle = MapStyleSewers;
  SomeHouses(9);
  Inventory.fill(3);
  ASSERT_TRUE(SaveAdd());
  EXPECT_EQ(Read("ADD3.DMD"), text);
  ASSERT_TRUE(LoadAdditions());
  EXPECT_EQ(HouseDump(), stored);
  EXPECT_TRUE(MapDump() == untouched);

  MapStyle = MapStyleSurface;
  SomeHouses(9);
  ASSERT_TRUE(LoadAdditions());
  EXPECT_EQ(HouseDump(), stored);
  for (int x = 0; x <= 3; ++x)
    for (int y = 0; y <= 3; ++y) {
      EXPECT_EQ(CellBuilding(x, y), 0);
      EXPECT_EQ(Ground(x, y, 0), 61);
      EXPECT_EQ(Roof(x, y), -1);
      EXPECT_EQ(WallX(x, y, 1), -1);
    }
  EXPECT_EQ(CellBuilding(255, 255), 0);
  EXPECT_EQ(Ground(252, 250, 0), 61);
  // Inside another building the rubble is that building's floor.
  EXPECT_EQ(CellBuilding(102, 102), 8);
  EXPECT_EQ(Ground(102, 102, 1), 61);
  EXPECT_EQ(Roof(102, 102), 0);
  EXPECT_EQ(CellBuilding(110, 110), 8);
  EXPECT_EQ(Ground(110, 110, 1), 16);

  // Entries -1, 0 and 1 raze nothing.
  EmptyMap();
  PutBuilding(5, 0, 0, 3, 3);
  BombedBuildings.fill(-1);
  BombedBuildings[3] = 0, BombedBuildings[4] = 1;
  ASSERT_TRUE(SaveAdd());
  const auto before = MapDump();
  ASSERT_TRUE(LoadAdditions());
  EXPECT_TRUE(MapDump() == before);
}

TEST_F(SavesTest, ACityWithBombedBuildingsPassesTheMapChecksAgain) {
  // The rubble of the additions file must leave a map that the checks of every loaded or
  // received map accept: a later save, or a peer, checks it again.
  GenerateCity(23);
  ASSERT_TRUE(ValidateMap().empty());
  ASSERT_GT(BuildingKind.Last(), 40);
  BombedBuildings.fill(-1);
  for (size_t i = 0; i < kBombedSlots; ++i) BombedBuildings[i] = static_cast<int16_t>(2 + i);
  SomeHouses(1);
  Inventory.fill(-1);
  ASSERT_TRUE(SaveAdd());
  ASSERT_TRUE(LoadAdditions());
  EXPECT_EQ(ValidateMap(), std::vector<std::string>{});
  for (size_t i = 0; i < kBombedSlots; ++i) {
    const CellRect r = BuildingRect[AreaId(BombedBuildings[i])];
    EXPECT_EQ(Ground((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0), 61) << i;
  }
}

TEST_F(SavesTest, AdditionsCutOrCorruptChangeNothing) {
  EmptyMap();
  PutBuilding(5, 10, 10, 20, 20);
  SomeHouses(2);
  BombedBuildings.fill(-1);
  BombedBuildings[0] = 5;
  Inventory.fill(-1);
  Inventory[0] = ItemGps;
  ASSERT_TRUE(SaveAdd());
  const std::string full = Read("ADD3.DMD");
  SomeHouses(4);
  BombedBuildings.fill(-1);
  Inventory.fill(ItemCatalyst);
  const std::string live = HouseDump();
  const auto map = MapDump();
  for (size_t len = 0; len + 3 < full.size(); ++len) {
    Write("ADD3.DMD", full.substr(0, len));
    ASSERT_FALSE(LoadAdditions()) << len;
    ASSERT_EQ(HouseDump(), live) << len;
  }
  auto lines = Lines(full);
  const std::tuple<size_t, size_t, std::string> bad[] = {
      {64 + 32, 0, "41"},   // inventory code
      {64 + 40, 0, "-2"},   // inventory code
      {64, 0, "600"},       // bombed building off the tables
      {64 + 5, 0, "-7"},    // bombed building
      {6, 0, "1"},          // house building
      {6, 1, "-2"},         // faction
      {7, 1, "45"},         // accessory
  };
  for (const auto& [line, item, value] : bad) {
    auto changed = lines;
    ReplaceItem(changed, line, item, value);
    Write("ADD3.DMD", Join(changed));
    EXPECT_FALSE(LoadAdditions()) << line;
    EXPECT_EQ(HouseDump(), live) << line;
  }
  EXPECT_TRUE(MapDump() == map);
  fs::remove(Path("ADD3.DMD"));
  LoadAdd();
  EXPECT_EQ(HouseDump(), live);
  EXPECT_EQ(ConsoleLines[0].rfind("Save file ADD3.DMD is unusable: ", 0), 0u) << ConsoleLines[0];
}

TEST_F(SavesTest, SewersAndCompoundKeepTheirDoorsThroughTheirMapFiles) {
  for (int16_t sector : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(sector);
    setenv("DREDMOOR_SEED", "21", 1);
    plat::SeedRnd(21);
    MapStyle = sector;
    GenerateMap(0, 0, 0, -1, 0, -1);
    const int last = BuildingKind.Last();
    const auto doorsX = BuildingDoorX.v, doorsY = BuildingDoorY.v;
    CellObject(128, 128, 0) = CellObject(128, 128, 1) = -1;
    ResumeX = ResumeY = 128 * 64 + 32;
    BuildingKind.ResizeTo(512);
    ExitBuildings[4] = -1;  // not stored; the loader keeps what the table holds
    const auto map = MapDump();
    ASSERT_TRUE(SaveSectorMap(sector));
    EmptyMap();
    CurrentSector = sector;
    ASSERT_TRUE(LoadMap());
    EXPECT_TRUE(MapDump() == map);
    EXPECT_EQ(MapStyle, sector);
    int wrong = 0;
    for (int n = 1; n <= last; ++n)
      if (BuildingDoorX.v[n] != doorsX[n] || BuildingDoorY.v[n] != doorsY[n]) ++wrong;
    EXPECT_EQ(wrong, 0) << "of " << last;
  }
}

// Round trips cannot see two items swapped in both the writer and the reader: the items of
// each kind of line are checked in their places.
TEST_F(SavesTest, EveryLineHoldsItsItemsInTheirPlaces) {
  EmptyMap();
  SomeHouses(0);
  const size_t h = 1;
  HouseBuilding[h] = 7, HouseFaction[h] = -1, HousePriceHardware[h] = 11, HousePriceElectronics[h] = 12;
  HousePriceChemicals[h] = 13, HousePriceFood[h] = 14, HouseStrength[h] = 15, HouseReserveA[h] = 16;
  HouseReserveB[h] = 17, LeaderHeadLook[h] = 4, LeaderAccessory[h] = {18, 29, 8, 22};
  LeaderLegsLook[h] = 6, LeaderTorsoLook[h] = 27, HouseName[h] = "Nolan";
  // Cell (1, 2) with every field its own value; building area 7 with its own tints and kind.
  PutBuilding(7, 1, 2, 3, 4);
  CellBuilding(1, 2) = 7;
  Ground(1, 2, 0) = 21, Ground(1, 2, 1) = 22, CellObject(1, 2, 0) = 23, CellObject(1, 2, 1) = 24;
  WallY(1, 2, 0) = 5, WallY(1, 2, 1) = 6, WallX(1, 2, 0) = 7, WallX(1, 2, 1) = 8;
  Roof(1, 2) = 2, WallHeightX(1, 2) = 31, WallHeightY(1, 2) = 32, Entrance(1, 2) = 5;
  RoofHeight(1, 2) = 33, EdgeBuildingY(1, 2) = 7, EdgeBuildingX(1, 2) = 0;
  BuildingTintR[AreaId(7)] = 0.25f, BuildingTintG[AreaId(7)] = 0.5f, BuildingTintB[AreaId(7)] = 1.0f;
  BuildingKind.ResizeTo(7);
  BuildingKind[BuildingNumber(7)] = 3;
  RebelHqX = 60, RebelHqY = 70, SwatHqX = 190, SwatHqY = 180;
  ZombieSourceX[2] = 41, ZombieSourceY[2] = 42, InfectionSourceX[2] = 43, InfectionSourceY[2] = 44;
  ExitBuildings[2] = 9;
  ASSERT_TRUE(SaveSectorMap(0));
  const auto map = Lines(Read("MAP30.DMD"));
  ASSERT_EQ(map.size(), kFirstBuildingLine + 513);
  EXPECT_EQ(map[2], "7,-1,11,13,12,14,15,17,16");  // Chemicals before Electronics; B before A
  EXPECT_EQ(map[3], "4,18,29,8,22,6,27,\"Nolan\"");
  EXPECT_EQ(map[64], "60,70,190,180");
  EXPECT_EQ(map[67], "41,42,43,44,9");
  EXPECT_EQ(map[CellLine(1, 2)], "7,21,22,23,24,5,6,7,8");
  EXPECT_EQ(map[CellLine(1, 2) + 1], "2,31,32,5,33,7,0");
  EXPECT_EQ(map[CellLine(2, 1)].substr(0, 2), "0,");  // y is the inner loop
  EXPECT_EQ(map[kFirstBuildingLine + 7], "0.25,0.5,1,3,1,2,3,4");

  // The party file: one member line of 14 items and one of the four affinities.
  PartyPresent = {-1, 0, 0, -1};
  PartyLegsLook[0] = 3, PartyTorsoLook[0] = 16, PartyHeadLook[0] = 4, PartyAccessory[0] = {19, 25, 0, 21};
  PartyWeapon[0] = 9, PartyAmmo[0] = 1500, PartyFirstName[0] = "Irene", PartyJob[0] = "waitress";
  PartyHomeTown[0] = "Troy", PartyCourage[0] = 42, PartyReaction[0] = 17, PartyChatInterval[0] = 812;
  PartyAffinity[0] = {0, 4, -2, 9};
  JobActive = -1, JobIsEscort = 1;
  BombedBuildings.fill(-1);
  BombedBuildings[1] = 7;
  Inventory.fill(-1);
  Inventory[0] = ItemStimulyte, Inventory[63] = ItemBroodwich;
  ASSERT_TRUE(SaveParty());
  const auto party = Lines(Read("PARTY3.ONN"));
  ASSERT_EQ(party.size(), 8u);
  EXPECT_EQ(party[0], "#TRUE#,3,16,4,19,25,0,21,9,1500,\"Irene#waitress#Troy\",42,17,812");
  EXPECT_EQ(party[1], "0,4,-2,9");
  EXPECT_EQ(party[6].substr(0, 8), "#FALSE#,");  // the running escort

  // The additions file the party save wrote: houses, bombed buildings, inventory.
  const auto add = Lines(Read("ADD3.DMD"));
  ASSERT_EQ(add.size(), 64u + 32 + 64);
  EXPECT_EQ(add[2], map[2]);
  EXPECT_EQ(add[3], map[3]);
  EXPECT_EQ(add[64], "-1");
  EXPECT_EQ(add[65], "7");
  EXPECT_EQ(add[96], "34");
  EXPECT_EQ(add[159], "40");
}

// Rubble next to other buildings: their walls along the razed building come back as walls of
// code 0, and the rubble objects fall by one draw per inner cell, x outer and y inner.
TEST_F(SavesTest, RubbleKeepsTheNeighboursWallsAndDrawsItsObjectsInCellOrder) {
  EmptyMap();
  PutBuilding(5, 10, 10, 12, 12);  // razed; the street lies beyond its far corner
  PutBuilding(6, 7, 8, 9, 14);     // west neighbour
  PutBuilding(9, 10, 7, 12, 9);    // north neighbour
  for (int x = 7; x <= 12; ++x)
    for (int y = 7; y <= 14; ++y) WallY(x, y, 0) = WallX(x, y, 0) = 4, EdgeBuildingX(x, y) = EdgeBuildingY(x, y) = 3;
  SomeHouses(0);
  BombedBuildings.fill(-1);
  BombedBuildings[6] = 5;
  ASSERT_TRUE(SaveAdd());

  plat::SeedRnd(77);
  std::vector<bool> debris;
  for (int k = 0; k < 9; ++k) debris.push_back(plat::Rnd() < 0.3);
  ASSERT_NE(std::count(debris.begin(), debris.end(), true), 0);
  ASSERT_NE(std::count(debris.begin(), debris.end(), false), 0);
  plat::SeedRnd(77);
  ASSERT_TRUE(LoadAdditions());
  EXPECT_EQ(plat::RndDraws(), 9u);
  for (int x = 10; x <= 12; ++x)
    for (int y = 10; y <= 12; ++y) {
      SCOPED_TRACE(x * 100 + y);
      EXPECT_EQ(CellBuilding(x, y), 0);
      EXPECT_EQ(Roof(x, y), -1);
      EXPECT_EQ(Ground(x, y, 0), 61);
      EXPECT_EQ(CellObject(x, y, 0), debris[static_cast<size_t>((x - 10) * 3 + (y - 10))] ? 70 : -1);
      EXPECT_EQ(CellObject(x, y, 1), -1);
      EXPECT_EQ(WallX(x, y, 0), -1);
      EXPECT_EQ(WallY(x, y, 1), -1);
      EXPECT_EQ(EdgeBuildingX(x, y), 0);
    }
  for (int y = 10; y <= 12; ++y) {
    EXPECT_EQ(WallX(9, y, 0), 0) << y;  // the west neighbour's east wall
    EXPECT_EQ(WallX(9, y, 1), 0) << y;
    EXPECT_EQ(WallY(9, y, 0), -1) << y;
  }
  for (int x = 10; x <= 12; ++x) {
    EXPECT_EQ(WallY(x, 9, 0), 0) << x;  // the north neighbour's south wall
    EXPECT_EQ(WallX(x, 9, 0), -1) << x;
    EXPECT_EQ(EdgeBuildingY(x, 9), 0) << x;
  }
  // The corner cell of the frame is cleared but gets no wall; cells beyond the frame keep theirs.
  EXPECT_EQ(WallX(9, 9, 0), -1);
  EXPECT_EQ(WallY(9, 9, 0), -1);
  EXPECT_EQ(WallX(8, 11, 0), 4);
  EXPECT_EQ(WallY(11, 8, 0), 4);
  EXPECT_EQ(WallY(9, 13, 0), 4);
  EXPECT_EQ(EdgeBuildingX(9, 13), 3);
}

namespace {

// What the party's rules change reaches the party file and comes back; what they keep only for
// the map (health, infection, timers, topics) does not.
TEST_F(SavesTest, ThePartyAsItsRulesLeftItLoadsTheSame) {
  EmptyMap();
  SomeHouses(2);
  CurrentSector = 0;
  ASSERT_TRUE(SaveSectorMap(0));
  OpenWorld = -1;
  UserName = "Nell";
  for (size_t m = 0; m < 4; ++m) {
    PartyPresent[m] = -1;
    PartyX[m] = static_cast<int16_t>(4100 + 30 * m), PartyY[m] = 4100;
    PartyHealth[m] = 99, PartyInfection[m] = 0, PartyAmmo[m] = 500, PartyCourage[m] = 45;
    PartyLegsLook[m] = 1, PartyTorsoLook[m] = 3, PartyHeadLook[m] = 0;
    PartyAccessory[m] = {1, 0, 0, 0};
    PartyFirstName[m] = std::string("Ann Bob Cy Dee").substr(4 * m, 3);
    PartyJob[m] = "cook", PartyHomeTown[m] = "Troy";
    PartyAffinity[m].fill(0);
    EquipWeapon(m == 1 ? 5 : 0, static_cast<int16_t>(m + 1), 0);
  }
  PartyFirstName[3] = "Dee";
  // Member 0 mourns in grief (45 -> 22), member 1 in madness (60 -> 100): Dee is gone.
  PartyPresent[3] = 0;
  PartyAffinity[0][3] = PartyAffinity[1][3] = 4;
  PartyCourage[1] = 60;
  PartyTopic[0] = 20;
  plat::ScriptRnd({0.2f, 0.2f});
  BuildPartyLine(0);
  PartyTopic[1] = 20;
  plat::ScriptRnd({0.7f, 0.2f});
  BuildPartyLine(1);
  ASSERT_EQ(PartyCourage[0], 22);
  ASSERT_EQ(PartyCourage[1], 100);
  // A bold answer to a timid line, and a relationship line clamped from 20.
  PartyCourage[2] = 40;
  PartyAffinity[2][0] = PartyAffinity[0][2] = -2;
  ASSERT_TRUE(AnswerPartyTopic(2, 0, 3));
  PartyAffinity[2][1] = 20;
  PartyTopic[2] = 16, PartyAddressee[2] = 1;
  BuildPartyLine(2);
  ASSERT_EQ(PartyAffinity[2][0], -3);
  ASSERT_EQ(PartyAffinity[2][1], 15);
  // The shotgun fired dry; quiet mode put a Silencer into member 2's hands.
  PartyAmmo[1] = 0;
  QuietMode = -1;
  EquipWeapon(12, 3, 0);
  ASSERT_TRUE(SaveParty());

  for (size_t m = 0; m < 4; ++m) {
    PartyCourage[m] = PartyAmmo[m] = PartyWeapon[m] = 0;
    PartyAffinity[m].fill(0);
    PartyFirstName[m].clear();
    PartyHealth[m] = 12, PartyInfection[m] = 2500, PartyTopic[m] = 4;
  }
  PlayerX = PlayerY = ResumeX = ResumeY = 4128;
  PlayerPose = 0;
  FormationX.fill(0);
  CurrentSector = 0;
  ASSERT_TRUE(LoadParty()) << ConsoleLines[0];
  EXPECT_EQ(PartyCourage[0], 22);
  EXPECT_EQ(PartyCourage[1], 100);
  EXPECT_EQ(PartyAffinity[2][0], -3);
  EXPECT_EQ(PartyAffinity[2][1], 15);
  EXPECT_EQ(PartyAffinity[0][3], 0) << "mourned once";
  EXPECT_EQ(PartyAmmo[1], 0);
  EXPECT_EQ(PartyWeapon[2], 12);
  EXPECT_EQ(PartyPresent[3], 0);
  EXPECT_EQ(PartyFirstName[3], "Dee") << "the gone keep their names";
  EXPECT_EQ(PartyHealth[0], 99);
  EXPECT_EQ(PartyInfection[0], 0);
  // The formation points are laid round the player at once.
  for (size_t m = 0; m < 4; ++m) EXPECT_NEAR(Dist(FormationX[m], FormationY[m], PlayerX, PlayerY), 75, 1.5) << m;
  // Out of quiet mode the handgun comes back; the friend of the gone one still mourns him.
  QuietMode = 0;
  for (int16_t& t : PartyTopic) t = 0;
  PartyTalkTimer = 0;
  PartyAffinity[2][3] = 2;
  NpcActive.fill(0);
  PartyChatTimer.fill(30000);
  PartyChatTimer[2] = 1;
  Progress[1] = 8;  // no tutorial comes first
  // The interval, four addressee draws (none), 14's, 29's, 10's; then the grief and its line.
  plat::ScriptRnd({0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.2f});
  UpdatePartyTalk();
  EXPECT_EQ(PartyWeapon[2], 0);
  EXPECT_EQ(PartyTopic[2], 20);
  EXPECT_EQ(PartySpeech[2], "I can't believe Dee is gone...");
  OpenWorld = 0;
  QuietMode = 0;
  PartyTopic.fill(0);
  PartyTalkTimer = 0;
}

}  // namespace
