// The game frame: its order, the sector change with its saves, the loop sounds, the neighbours'
// small routines and the map reset's share of the player.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "play/reset.h"
#include "shell/shell.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/mapfiles.h"
#include "world/map.h"

namespace fs = std::filesystem;
using namespace playtest;

namespace {

// Drives the game frame and its neighbouring routines with real global state, and checks the exact
// counters they leave behind. A test first calls CleanPlayer, since the game's variables outlive a
// test, then sets the few that matter and runs a whole frame or a single step. The sector tests
// save small maps into a temporary program folder and run the fade over them, so account, map and
// party files take part. The loop sound tests put plain waves into the sound slots and read
// status, position and frequency back after a latch, flags and update sequence.
TEST(GameFrame, RunsTheEffectsTheStreetViewThenTheArcadeRoundAndTheFade) {
  CleanPlayer();
  ArcadeMode = plat::kTrue;
  ScreenFade = 50;
  ResetEffectPool();
  // The effect starts with a life of 9 in the pool just emptied, so it takes slot 0, and one frame
  // must leave 8 there.
  SpawnEffect(4000, 4000, 100, 0, 0, 0, 60, 9, 0, 0);
  FoundItemsTimer = 5;
  const int32_t before = GameFrames;
  RunGameFrame();
  FoundItemsTimer = 0;
  EXPECT_EQ(GameFrames, before + 1);
  EXPECT_EQ(EffectLife[0], 8) << "the effects ran";
  EXPECT_EQ(RoundTimer, 1) << "the arcade round ran";
  // The fade drops by 4 a frame: 50 becomes 46.
  EXPECT_EQ(ScreenFade, 46) << "and the fade";
}

TEST(GameFrame, TheRadarCountsDownAndTheChatAndGlowOnlyInNetworkPlay) {
  CleanPlayer();
  // Three frames against a timer of 2: the third shows that the count stops at 0 and does not go
  // negative.
  GpsTimer = 2;
  RunGameFrame();
  RunGameFrame();
  RunGameFrame();
  EXPECT_EQ(GpsTimer, 0) << "counted down while the radar shows";
  // The chat lines count their scroll timer down once a frame.
  ConsoleLineTimer = 50;
  RunGameFrame();
  EXPECT_EQ(ConsoleLineTimer, 50) << "only in network play";
  // Hosting alone is enough to count as network play. The same frame that left the timer at 50 now
  // takes it to 49, and NetActivity goes from 1 to 0.
  Hosting = plat::kTrue;
  NetActivity = 1;
  RunGameFrame();
  Hosting = 0;
  EXPECT_EQ(NetActivity, 0);
  EXPECT_EQ(ConsoleLineTimer, 49);
}

TEST(GameFrame, ATalkScriptGivesTheHouseMenuBackWhenItsTimerRunsOut) {
  CleanPlayer();
  HeldLeaderHouse = 0;
  ReturnToHouseMenu = plat::kTrue;
  // With 2 on the timer the first frame only counts down, and the second reaches 0 and opens the
  // menu.
  ReturnToHouseMenuTimer = 2;
  RunGameFrame();
  EXPECT_EQ(HouseMenuOpen, 0);
  RunGameFrame();
  // The menu came back and ran in the same frame: it is still up in house 0.
  EXPECT_EQ(HouseMenuOpen, plat::kTrue);
  EXPECT_EQ(ReturnToHouseMenu, 0);
  // The menu is closed and the house given up before the second half, so that the next frame deals
  // with the script delay alone.
  HouseMenuOpen = 0;
  HeldLeaderHouse = -1;
  ScriptRunning = plat::kTrue;
  ScriptDelay = 3;
  RunGameFrame();
  EXPECT_EQ(ScriptDelay, 2);  // the script waited one frame
  ScriptRunning = 0;
}

TEST(GameFrame, TheEpisodePreludeCountsToNinetyNineAndStops) {
  CleanPlayer();
  EpisodeEndTimer = 1;
  ChopperBob = 358;
  int calls = 0;
  // The limit of 500 calls turns a timer that fails to return to 0 into a failed count instead of
  // an endless loop.
  while (EpisodeEndTimer > 0 && calls < 500) {
    RunEpisodeEnding();
    ++calls;
  }
  EXPECT_EQ(calls, 198);
  // The bob advances by one degree a call and wraps at 360: 358 + 198 = 556, which leaves 196.
  EXPECT_EQ(ChopperBob, (358 + 198) % 360);
  // A timer that already stands at 199 when the call begins is not sent back to 0; it moves on to
  // 200.
  EpisodeEndTimer = 199;
  RunEpisodeEnding();
  EXPECT_EQ(EpisodeEndTimer, 200);
}

// The day has 5000 ticks and begins at 9:40 PM, so a tick is 0.288 minutes and the result is
// rounded to the nearest minute. Tick 485 is 139.68 minutes, which rounds to 140 and gives
// midnight; cutting the fraction off would give 11:59 PM. Tick 4999 rounds to a full 1440 minutes
// and shows the starting time again.
TEST(Neighbours, FormatClock) {
  EXPECT_EQ(FormatClock(0), "9:40 PM");
  EXPECT_EQ(FormatClock(485), "12:00 AM");
  EXPECT_EQ(FormatClock(486), "12:00 AM");
  EXPECT_EQ(FormatClock(3000), "12:04 PM");
  EXPECT_EQ(FormatClock(4999), "9:40 PM");
  EXPECT_EQ(FormatClock(1000), "2:28 AM");
}

TEST(Neighbours, RollRandomMissionFlagsDrawsInOrderAndForgetsASewerStyle) {
  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    CleanPlayer();
    plat::SeedRnd(seed);
    const float r1 = plat::Rnd(), r2 = plat::Rnd(), r3 = plat::Rnd();
    // Seeding again rewinds the generator, so the routine draws the same r1, r2 and r3 that were
    // just read. The expectations below can then be worked out from the draws, whatever the seed
    // gives.
    plat::SeedRnd(seed);
    MapStyle = MapStyleSewers;
    StageKills = 40;
    MissionSupplied = MissionScientists = plat::kTrue;
    // The weather flags start out set, so a flag that the routine forgets to clear shows up as
    // well as one that it fails to set.
    Rain = Fog = ExtraWeather = Overcast = NightMission = plat::kTrue;
    for (int i = 0; i < SpawnQuotaTable::kEntries; ++i) SpawnQuota[i] = 5;
    SpawnQuota.Kills = 17;
    WeaponsOwned[4] = plat::kTrue;
    const uint64_t draws = plat::RndDraws();
    RollRandomMissionFlags();
    // The number of draws matters as much as their values: an extra draw would shift the random
    // numbers of whatever runs next from the same seed.
    EXPECT_EQ(plat::RndDraws() - draws, 3u);
    EXPECT_EQ(MapStyle, 0);
    EXPECT_EQ(StageKills, 0);
    EXPECT_EQ(MissionSupplied, 0);
    EXPECT_EQ(MissionScientists, 0);
    // Overcast and night share the first draw and so exclude each other: 0.25 gives overcast, 0.35
    // gives night and 0.5 gives neither. Rain and the extra weather share the third draw in the
    // same way, while fog has the second to itself.
    EXPECT_EQ(Overcast, r1 < 0.3 ? -1 : 0) << seed;
    EXPECT_EQ(NightMission, r1 >= 0.3 && r1 < 0.4 ? -1 : 0) << seed;
    EXPECT_EQ(Fog, r2 < 0.8 ? -1 : 0) << seed;
    EXPECT_EQ(Rain, r3 < 0.4 ? -1 : 0) << seed;
    EXPECT_EQ(ExtraWeather, r3 >= 0.4 && r3 < 0.6 ? -1 : 0) << seed;
    // The quotas were filled with 5, so the 3 here is written by the routine and is not a
    // leftover.
    EXPECT_EQ(SpawnQuota.Zombies, 3);
    for (int16_t q : {SpawnQuota.Dogs, SpawnQuota.Humans, SpawnQuota.Soldiers, SpawnQuota.Bodies,
                      SpawnQuota.Infected, SpawnQuota.Zombie2, SpawnQuota.Carl, SpawnQuota.Biters,
                      SpawnQuota.Banshees})
      EXPECT_EQ(q, 0);
    EXPECT_EQ(SpawnQuota.Kills, 17) << "the kills word keeps its value";
    EXPECT_EQ(WeaponsOwned[4], 0);
    EXPECT_EQ(PlayerWeapon, WeaponKnife);
  }
}

TEST(Reset, ThePlayersShareOfTheMapReset) {
  // Runs the reset with keep off and on. Most fields are cleared either way; the round, its timer
  // and the party survive only when keep is set.
  for (int16_t keep : {0, -1}) {
    CleanPlayer();
    // Odd nonzero values go in first, because CleanPlayer leaves most of these at 0 and an
    // untouched field would then pass as a reset one.
    MirrorTimer = MirrorReturnScene = RedCrystalTimer = InterrogationActive = LeaderTaped = 7;
    CigaretteTimer = PowerUpKind = PendingPowerUp = DeathFadeTimer = FoundItemsTimer = 7;
    ArmorHits = LaserSightTimer = SpeedTimer = AdrenalineTimer = GpsTimer = 7;
    ForwardHeld = BackwardHeld = TurnLeftHeld = TurnRightHeld = AttackHeld = -1;
    MenuHeld = QuickSpecialHeld = -1;
    PowerUpTimer = 300;
    Round = 4;
    RoundTimer = 900;
    PartyPresent.fill(-1);
    EffectUpper = 4;
    EffectLife.fill(9);
    FlareTime = FollowEffectKind = TruckMode = 3;
    ResetGameState(keep);
    for (int16_t v : {MirrorTimer, MirrorReturnScene, RedCrystalTimer, InterrogationActive, LeaderTaped,
                      CigaretteTimer, PowerUpKind, PendingPowerUp, DeathFadeTimer, FoundItemsTimer,
                      ArmorHits, LaserSightTimer, SpeedTimer, AdrenalineTimer, GpsTimer, ForwardHeld,
                      BackwardHeld, TurnLeftHeld, TurnRightHeld, AttackHeld, FlareTime,
                      FollowEffectKind, TruckMode})
      EXPECT_EQ(v, 0);
    // The menu and quick special keys and the power-up timer are left alone by the reset, unlike
    // the movement and attack keys and the power-up kind.
    EXPECT_EQ(MenuHeld, -1);
    EXPECT_EQ(QuickSpecialHeld, -1);
    EXPECT_EQ(PowerUpTimer, 300);
    EXPECT_EQ(Round, keep ? 4 : 0);
    EXPECT_EQ(RoundTimer, keep ? 900 : 0);
    EXPECT_EQ(PartyPresent[2], keep ? -1 : 0);
    EXPECT_EQ(EffectUpper, 0);
    EXPECT_EQ(EffectLife[0], 0);
  }
}

// ---- Sector change on saves of a test program folder ----------------------------------------

class SectorChange : public ::testing::Test {
 protected:
  // Builds a program folder with maps for sectors 0 to 2, an account and a party file, then leaves
  // the player in sector 0. The order counts: the folder must be set before anything is saved, and
  // the account slot before the files that carry its number.
  void SetUp() override {
    CleanPlayer();
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("dm_play_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "saves");
    std::error_code ec;
    // The error code overload keeps a failed link from throwing.
    fs::create_directory_symlink(fs::path(DM_DIST_DIR) / "gfx", dir_ / "gfx", ec);
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
    for (auto& line : ConsoleLines) line.clear();
    GammaSupported = plat::kTrue;
    // An identity ramp as the original makes the expected tint depend on the percentage alone.
    GammaOriginal = plat::IdentityRamp();
    ScreenMode = ScreenModeGame;
    AccountSlot = 4;
    UserName = "Wren";
    OpenWorld = plat::kTrue;
    SoundOn = 0;
    // Sector 1: an exit building (area 3) at cells 40..44 x 60..62, and sector 0 with none.
    for (int16_t sector : {int16_t{0}, int16_t{1}, int16_t{2}}) {
      EmptyMap();
      if (sector == 1) PutBuilding(3, 40, 60, 44, 62);
      if (sector == 2) PutBuilding(4, 100, 100, 103, 101);
      ExitBuildings[0] = sector == 1 ? 3 : -1;
      ExitBuildings[1] = sector == 2 ? 4 : -1;
      ASSERT_TRUE(SaveSectorMap(sector));
    }
    ASSERT_TRUE(SaveAdd());
    EmptyMap();
    CurrentSector = 0;
    ASSERT_TRUE(WriteAccountFile());
    ASSERT_TRUE(SaveParty());
    // The party is set last, because EmptyMap calls ResetGameState(0), which takes its members
    // away.
    PartyPresent.fill(0);
    PartyPresent[1] = plat::kTrue;
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
    OpenWorld = 0;
    UserName.clear();
  }
  // Leaves a surface map with no sites, exits or building rectangles. The exits and rectangles are
  // wiped by hand, so one sector's building cannot leak into the next map saved by SetUp.
  static void EmptyMap() {
    ResetGameState(0);
    ClearMap();
    MapStyle = MapStyleSurface;
    SiteCount = -1;
    for (int16_t& e : ExitBuildings) e = -1;
    BuildingRect.v.fill(CellRect{});
  }
  static void PutBuilding(int16_t area, int left, int top, int right, int bottom) {
    // Area numbers run 2 ahead of the index in BuildingKind: area 3 needs index 1. The table only
    // grows here, so a later building with a lower number does not cut it short.
    if (BuildingKind.Last() < area - 2) BuildingKind.ResizeTo(area - 2);
    BuildingRect[AreaId(area)] = CellRect{left, top, right, bottom};
    // Both edges belong to the building: 40..44 by 60..62 covers 5 by 3 cells.
    for (int x = left; x <= right; ++x)
      for (int y = top; y <= bottom; ++y) {
        CellBuilding(x, y) = area;
        Roof(x, y) = 0;
        RoofHeight(x, y) = 192;
        Ground(x, y, 0) = -1;
        Ground(x, y, 1) = 16;
      }
  }
  // Runs the fade from step 1 to its end; the tint of every step.
  std::vector<int> RunFade() {
    std::vector<int> tints;
    SectorFade = 1;
    // A full fade takes 30 steps; the limit of 40 ends the loop if SectorFade never returns to 0,
    // and the size of the result then gives it away.
    for (int i = 0; i < 40 && SectorFade > 0; ++i) {
      SectorFadeStep();
      // The top entry of the red ramp stands for the whole tint, and is read after the step has
      // set it.
      tints.push_back(static_cast<int>(GammaRamp.red[255]));
    }
    return tints;
  }
  fs::path dir_;
  std::string old_;
};

// Follows one complete change from sector 0 to sector 1. What the player carries must come through
// the street reset and the saves, while the NPCs of the old street must go.
TEST_F(SectorChange, TheFadeTintsClearsTheStreetAndKeepsWhatThePlayerCarries) {
  NextSector = 1;
  NextSectorEntry = 0;
  PlayerHealth = 41;
  ArmorHits = 6;
  Inventory.fill(-1);
  Inventory[0] = ItemCigarettes;
  Inventory[5] = ItemGps;
  Arm(WeaponSmg, 30);
  PartyHealth = {10, 20, 30, 40};
  PartyAmmo = {100, 200, 300, 400};
  NpcActive.fill(-1);
  const std::vector<int> tints = RunFade();
  ASSERT_EQ(tints.size(), 30u);
  for (int c = 1; c <= 30; ++c) {
    // Ten percent darker a step down to black, black through step 19, then back up: step 5 gives
    // -50, step 20 still -100, step 24 gives -60 and step 30 the original ramp.
    int pct = c <= 9 ? -10 * c : c <= 19 ? -100 : c <= 29 ? 10 * c - 300 : 0;
    EXPECT_EQ(tints[static_cast<size_t>(c - 1)], TintEntry(GammaOriginal.red[255], pct)) << c;
  }
  EXPECT_EQ(SectorFade, 0);
  EXPECT_EQ(CurrentSector, 1);
  EXPECT_EQ(MapStyle, 1);
  // The exit building's centre: (40 + 4 \ 2) * 64 + 32, (60 + 2 \ 2) * 64 + 32.
  EXPECT_EQ(ResumeX, 42 * 64 + 32);
  EXPECT_EQ(ResumeY, 61 * 64 + 32);
  EXPECT_EQ(PlayerX, ResumeX);
  EXPECT_EQ(PlayerHealth, 41);
  EXPECT_EQ(PlayerHealthKept, 41);
  EXPECT_EQ(ArmorHits, 6);
  EXPECT_EQ(PlayerWeapon, WeaponSmg);
  EXPECT_EQ(Inventory[0], ItemCigarettes);
  EXPECT_EQ(Inventory[5], ItemGps);
  EXPECT_EQ(PartyHealth, (std::array<int16_t, 4>{10, 20, 30, 40}));
  EXPECT_EQ(PartyAmmo, (std::array<int16_t, 4>{100, 200, 300, 400}));
  for (int16_t a : NpcActive) EXPECT_EQ(a, 0);
  EXPECT_EQ(PartyX[1], PlayerX) << "party members stand on the player";
  EXPECT_EQ(SavedWeaponsOwned[WeaponSmg], plat::kTrue);
}

// SetUp's loop saves no map for sector 5, yet the change goes through, and NextSector is left at 1
// instead of 5.
TEST_F(SectorChange, ToTheKeySectorLeavesSectorFiveAndTheSewerStyleBehind) {
  NextSector = 5;
  NextSectorEntry = 0;
  RunFade();
  EXPECT_EQ(CurrentSector, 5);
  EXPECT_EQ(NextSector, 1);
  EXPECT_EQ(MapStyle, 1);
}

TEST_F(SectorChange, MinusOneFadesWithoutSavingAndStillClearsTheStreet) {
  NextSector = -1;
  const auto before = plat::ReadFile((dir_ / "saves" / "KESTAV4.DMS").string());
  // With the party file removed, any save during the fade would bring it back, so its absence
  // afterwards proves that none was made.
  fs::remove(dir_ / "saves" / "PARTY4.ONN");
  PlayerX = 777;
  NpcActive.fill(-1);
  RunFade();
  EXPECT_EQ(plat::ReadFile((dir_ / "saves" / "KESTAV4.DMS").string()), before);
  EXPECT_FALSE(fs::exists(dir_ / "saves" / "PARTY4.ONN"));
  EXPECT_EQ(PlayerX, 777);
  EXPECT_EQ(CurrentSector, 0);
  for (int16_t a : NpcActive) EXPECT_EQ(a, 0);
}

// An objective of 1000 plus a sector number asks for that sector. Entering sector 1 with 1001
// moves the mission on to stage 4; with 1002 the mission stops and keeps its stage and objective.
TEST_F(SectorChange, AMissionAdvancesOnlyWhenThisSectorIsItsGoal) {
  for (int16_t objective : {1001, 1002}) {
    NextSector = 1;
    NextSectorEntry = 0;
    // The first pass ends in sector 1, so the start is set again for the second.
    CurrentSector = 0;
    MissionRunning = plat::kTrue;
    Objective = objective;
    CurrentStage = 3;
    // Stage 4 asks for the surface: entering it sets that objective.
    StageCount = 10;
    StageType.fill(0);
    StageKillsNeeded.fill(0);
    StageType[4] = 5;
    RunFade();
    if (objective == 1001) {
      EXPECT_EQ(MissionRunning, plat::kTrue);
      EXPECT_EQ(CurrentStage, 4);
      EXPECT_EQ(Objective, 1000);
    } else {
      EXPECT_EQ(MissionRunning, 0);
      EXPECT_EQ(CurrentStage, 3);
      EXPECT_EQ(Objective, 1002);
    }
  }
  // CleanPlayer does not set these two itself, so they are put back here for the tests that
  // follow.
  MissionRunning = 0;
  StageCount = 0;
}

// In arcade play, as host and as guest, a single frame must drop the pending fade to 0 and leave
// the sector as it was, with no fade steps in between.
TEST_F(SectorChange, NoChangeInArcadeOrNetworkPlay) {
  for (int mode = 0; mode < 3; ++mode) {
    ArcadeMode = mode == 0 ? plat::kTrue : 0;
    Hosting = mode == 1 ? plat::kTrue : 0;
    Joined = mode == 2 ? plat::kTrue : 0;
    NextSector = 1;
    SectorFade = 1;
    RunGameFrame();
    EXPECT_EQ(SectorFade, 0);
    EXPECT_EQ(CurrentSector, 0);
  }
  ArcadeMode = Hosting = Joined = 0;
}

TEST_F(SectorChange, AnExitThatNamesNoBuildingFallsBackToAreaThreeThenTheMiddle) {
  struct Case {
    int16_t sector, entry;
    int16_t x, y;
  };
  // Sector 1 has area 3 only (entry 1 names nothing there); sector 2 has no area 3; the key
  // sector's entry holds 0.
  const Case cases[] = {
      {1, 1, 42 * 64 + 32, 61 * 64 + 32},
      {1, 7, 42 * 64 + 32, 61 * 64 + 32},
      {1, -2, 42 * 64 + 32, 61 * 64 + 32},
      {2, 1, 101 * 64 + 32, 100 * 64 + 32},
      {2, 0, 8192, 8192},
  };
  for (const Case& c : cases) {
    NextSector = c.sector;
    NextSectorEntry = c.entry;
    // Each case starts from sector 0, since the one before has moved the player on.
    CurrentSector = 0;
    RunFade();
    EXPECT_EQ(CurrentSector, c.sector);
    EXPECT_EQ(ResumeX, c.x) << c.sector << " entry " << c.entry;
    EXPECT_EQ(ResumeY, c.y) << c.sector << " entry " << c.entry;
  }
}

// A map that cannot be read must cost the player nothing: position, sector and account file stay
// as they were, the screen still comes back from black, and the console names the file.
TEST_F(SectorChange, AnUnusableMapFileCallsTheChangeOff) {
  std::ofstream(dir_ / "saves" / "MAP41.DMD", std::ios::trunc) << "\"broken\"\r\n";
  const auto account = plat::ReadFile((dir_ / "saves" / "KESTAV4.DMS").string());
  NextSector = 1;
  NextSectorEntry = 0;
  PlayerX = 1234;
  PlayerY = 2345;
  const std::vector<int> tints = RunFade();
  EXPECT_EQ(tints.size(), 30u) << "the fade completes";
  EXPECT_EQ(SectorFade, 0);
  EXPECT_EQ(CurrentSector, 0);
  EXPECT_EQ(PlayerX, 1234);
  EXPECT_EQ(PlayerY, 2345);
  EXPECT_EQ(plat::ReadFile((dir_ / "saves" / "KESTAV4.DMS").string()), account);
  EXPECT_NE(ConsoleLines[0].find("MAP41.DMD"), std::string::npos) << ConsoleLines[0];
}

// ---- The loop sounds ------------------------------------------------------------------------

class LoopSounds : public ::testing::Test {
 protected:
  // Puts a known wave into both loop slots, so positions and lengths can be checked to the byte.
  // Sound is turned on last because CleanPlayer turns it off.
  void SetUp() override {
    CleanPlayer();
    // A 2 s stereo wave stands in for both loops.
    std::vector<int16_t> pcm(2 * 22050 * 2, 100);
    for (int16_t id : {SoundChainIdle, SoundChainRun}) {
      // Whatever the slot held is released before the new buffer takes its place.
      ReleaseSound(id);
      SoundBuffer[static_cast<size_t>(id)] = plat::CreateSoundFromPcm(pcm.data(), 44100, 22050);
      SoundLoaded[static_cast<size_t>(id)] = 1;
    }
    SoundOn = plat::kTrue;
  }
  void TearDown() override {
    for (int16_t id : {SoundChainIdle, SoundChainRun}) ReleaseSound(id);
    SoundOn = 0;
  }
  static plat::SoundRef Run() { return SoundBuffer[static_cast<size_t>(SoundChainRun)]; }
  static plat::SoundRef Idle() { return SoundBuffer[static_cast<size_t>(SoundChainIdle)]; }
  // The loop step of one frame in which the drawer saw the saw cutting, idle, or neither.
  static void Frame(bool cutting, bool idle) {
    // The latch runs while the flags still hold the last frame's values. Setting the new flags
    // first would lose the difference between frames, on which starting a loop and jumping to its
    // tail depend.
    LatchLoopFlags();
    ChainsawRunning = cutting ? plat::kTrue : 0;
    ChainsawIdle = idle ? plat::kTrue : 0;
    UpdateLoopSounds();
  }
};

TEST_F(LoopSounds, TheRunLoopStartsNearItsBeginningAndStopsIntoItsTailOnce) {
  Frame(true, false);
  // Status 5 is a looping sound, 1 one that plays to its end and 0 a silent one.
  EXPECT_EQ(plat::SoundStatus(Run()), 5);
  EXPECT_LE(plat::SoundGetPosition(Run()), 1000u);
  EXPECT_EQ(plat::SoundGetFrequency(Run()), 24000);
  for (int i = 0; i < 30; ++i) Frame(true, false);
  EXPECT_EQ(plat::SoundStatus(Run()), 5);
  Frame(false, false);
  EXPECT_EQ(plat::SoundStatus(Run()), 1) << "played once";
  EXPECT_EQ(plat::SoundGetPosition(Run()), 38872u) << "the frame that holds byte 38874";
  // The position is moved by hand so that a second jump to the tail would be seen as a return to
  // 38872.
  plat::SoundSetPosition(Run(), 40000);
  Frame(false, false);
  EXPECT_EQ(plat::SoundGetPosition(Run()), 40000u) << "the tail is jumped to once";
  Frame(true, false);
  EXPECT_EQ(plat::SoundStatus(Run()), 5);
  EXPECT_LE(plat::SoundGetPosition(Run()), 1000u) << "re-pressing restarts near the beginning";
}

TEST_F(LoopSounds, TheIdleLoopRunsOutWhenTheSawIsPutAway) {
  Frame(false, true);
  EXPECT_EQ(plat::SoundStatus(Idle()), 5);
  Frame(false, false);
  EXPECT_EQ(plat::SoundStatus(Idle()), 1);
}

// Speed 20 gives 15000 + 5000 = 20000, times 1.5 is 30000. The saw's own rate is 24000, so the
// frequency also tells which of the two set the loop.
TEST_F(LoopSounds, TheBikeEngineFollowsTheSpeedInTheOpenWorld) {
  OpenWorld = plat::kTrue;
  PlayerRiding = plat::kTrue;
  PlayerVelX = 20;
  PlayerVelY = 0;
  Frame(true, false);  // riding: the saw's flags are not heard
  EXPECT_EQ(plat::SoundStatus(Run()), 5);
  EXPECT_EQ(plat::SoundGetFrequency(Run()), 30000);  // Round(20 / 40 * 30000 + 5000) * 1.5
  EXPECT_EQ(plat::SoundGetVolume(Run()), -1000);
  OpenWorld = 0;
  PlayerRiding = 0;
}

// Neither the saw nor the bike may start a loop while sound is off, so both are tried.
TEST_F(LoopSounds, SilentWithSoundOff) {
  SoundOn = 0;
  for (int i = 0; i < 5; ++i) Frame(true, true);
  EXPECT_EQ(plat::SoundStatus(Run()), 0);
  EXPECT_EQ(plat::SoundStatus(Idle()), 0);
  OpenWorld = PlayerRiding = plat::kTrue;
  Frame(false, false);
  EXPECT_EQ(plat::SoundStatus(Run()), 0);
  OpenWorld = PlayerRiding = 0;
}

// The wave has 5000 frames of 4 bytes, so the usual tail at 38872 lies past its end. The position
// is held at the last whole frame, 20000 - 4 = 19996.
TEST_F(LoopSounds, AShortWaveHoldsTheTailPositionAtItsEnd) {
  std::vector<int16_t> pcm(2 * 5000, 100);  // 20000 bytes
  ReleaseSound(SoundChainRun);
  SoundBuffer[static_cast<size_t>(SoundChainRun)] = plat::CreateSoundFromPcm(pcm.data(), 5000, 22050);
  SoundLoaded[static_cast<size_t>(SoundChainRun)] = 1;
  Frame(true, false);
  Frame(false, false);
  EXPECT_EQ(plat::SoundGetPosition(Run()), 19996u);
}

}  // namespace
