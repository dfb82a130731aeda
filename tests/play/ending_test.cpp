// The episode ending: the helicopter's wait indoors, its placing and approach, the tints, the
// flight, its sound by distance, and the end step into the next episode or the credits.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "fixture.h"
#include "platform/files.h"
#include "shell/shell.h"
#include "terminal/files.h"
#include "actors/actors.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/surface.h"

using namespace playtest;

namespace {

struct Ending : ::testing::Test {
  std::string old_ = plat::ProgramDir();
  std::filesystem::path dir_;
  void SetUp() override {
    CleanPlayer();
    dir_ = std::filesystem::temp_directory_path() / ("dm_ending_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "saves");
    std::error_code ec;
    for (const char* d : {"sfx", "gfx"})
      std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / d, dir_ / d, ec);
    plat::SetProgramDir(dir_.string());
    SoundOn = 0;
    CurrentArea = 0;
    ExitMission = 1;
    MissionNight = MissionTint = 0;
    SkipDrawing = plat::kTrue;
    EpisodeEnded = 0;
    ScreenMode = ScreenModeGame;
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    std::filesystem::remove_all(dir_);
    EpisodeEndTimer = 0;
    ExitMission = 0;
    ScreenMode = ScreenModeTerminal;
    SetGammaTint(0, 0, 0, 0, 0);
  }
  // Runs calls until the timer reaches t (the call that makes it t included).
  static void RunTo(int16_t t) {
    for (int guard = 0; EpisodeEndTimer < t && guard < 5000; ++guard) RunEpisodeEnding();
  }
};

TEST_F(Ending, TheHelicopterWaitsIndoorsThenComesFromAheadAndLands) {
  CurrentArea = 3;
  EpisodeEndTimer = 200;
  for (int i = 0; i < 20; ++i) RunEpisodeEnding();
  EXPECT_EQ(EpisodeEndTimer, 200) << "held while the player is inside";

  struct Case {
    int16_t angle, dx, dy;
  } cases[] = {{0, 1000, 0}, {90, 0, 1000}, {180, -1000, 0}, {270, 0, -1000}};
  for (const Case& c : cases) {
    CurrentArea = 0;
    PlayerAngle = c.angle;
    EpisodeEndTimer = 200;
    RunEpisodeEnding();  // t = 201: placed, then it moves one step closer
    const double speed = 1000 / 100.0 + 1;
    EXPECT_NEAR(ChopperX, PlayerX + c.dx - (c.dx > 0 ? speed : c.dx < 0 ? -speed : 0), 5) << c.angle;
    EXPECT_NEAR(ChopperY, PlayerY + c.dy - (c.dy > 0 ? speed : c.dy < 0 ? -speed : 0), 5) << c.angle;
  }

  // From 1000 px it lands in about 200 frames.
  PlayerAngle = 0;
  EpisodeEndTimer = 200;
  int frames = 0;
  while (EpisodeEndTimer < 1500 && frames < 1000) RunEpisodeEnding(), ++frames;
  EXPECT_EQ(EpisodeEndTimer, 1500);
  EXPECT_GT(frames, 150);
  EXPECT_LT(frames, 260);
  EXPECT_LT(Dist(ChopperX, ChopperY, PlayerX, PlayerY), 50);
}

TEST_F(Ending, TintsFollowTheTimer) {
  struct Case {
    int16_t t;
    int v;  // the tint of red, green and blue
    bool night = false, overcast = false;
  } cases[] = {{1501, -37}, {1509, -93}, {1510, -100}, {1514, -100}, {1515, -100}, {1524, -37},
               {1525, 0},   {1525, -35, true},          {1525, -25, false, true},   {1866, -32},
               {1899, -98}, {1900, -100}};
  ExitMission = 0;  // the tints alone
  for (const Case& c : cases) {
    MissionNight = c.night ? plat::kTrue : int16_t{0};
    MissionTint = c.overcast ? plat::kTrue : int16_t{0};
    SetGammaTint(0, 0, 0, 0, 0);
    EpisodeEndTimer = static_cast<int16_t>(c.t - 1);
    RunEpisodeEnding();
    const plat::GammaRamp got = GammaRamp;
    SetGammaTint(0, 0, 0, 0, 0);
    if (c.overcast) SetGammaTint(-25, -25, 0, 0, 0);
    else SetGammaTint(c.v, c.v, c.v, 0, 0);
    EXPECT_EQ(got.red[200], GammaRamp.red[200]) << c.t;
    EXPECT_EQ(got.blue[200], GammaRamp.blue[200]) << c.t;
  }
}

TEST_F(Ending, TheFlightTakesThePlayerAndLeavesTheParty) {
  PartyX.fill(3000);
  EpisodeEndTimer = 1512;
  RunEpisodeEnding();
  EXPECT_EQ(ChopperX, 12000 - 30);
  EXPECT_EQ(ChopperY, 8192 + 5);
  EXPECT_EQ(PlayerX, ChopperX - 128);
  EXPECT_EQ(PartyX[2], -1);
  RunEpisodeEnding();
  EXPECT_EQ(PlayerX, 12000 - 60 - 128);

  // A script ending an exit mission past the flight's first frame: the player does not jump.
  EpisodeEndTimer = 100;  // a new placement: no flight under way
  RunEpisodeEnding();
  PlayerX = PlayerY = 5000;
  EpisodeEndTimer = 1870;
  RunEpisodeEnding();
  EXPECT_EQ(PlayerX, 5000 - 30);
  EXPECT_EQ(PlayerY, 5000 + 5);

  // The engine's volume by distance.
  // Each starts a little further off: the call first moves the helicopter closer, to 100, 200
  // and 314 px.
  struct Loud {
    int16_t distance;
    int volume;
  } loud[] = {{102, 0}, {203, -110}, {318, -10000}};
  SoundOn = plat::kTrue;
  for (const Loud& l : loud) {
    EpisodeEndTimer = 1000;
    PlayerX = PlayerY = 6000;
    ChopperX = static_cast<int16_t>(6000 + l.distance), ChopperY = 6000;
    RunEpisodeEnding();
    // The call moved it a little closer before the volume was taken.
    const plat::SoundRef b = SoundBufferOf(SoundChopper);
    if (b == 0) GTEST_SKIP() << "no helicopter sound in the test folder";
    EXPECT_EQ(plat::SoundGetVolume(b), l.volume) << l.distance;
  }
}

TEST_F(Ending, TheEndStepAdvancesTheEpisodeOrRollsTheCredits) {
  ASSERT_TRUE(EnsureSaveFiles());
  struct Case {
    int16_t episode;
    const char* line;
    int16_t episodeAfter, screenMode;
  } cases[] = {{0, "1. To Continue on Episode 2", 1, ScreenModeTerminal},
               {1, "1. To Continue on Episode 3", 2, ScreenModeTerminal},
               {2, nullptr, 2, ScreenModeCredits}};
  for (const Case& c : cases) {
    for (auto& l : ConsoleLines) l.clear();
    Episode = c.episode;
    ScreenMode = ScreenModeGame;
    MissionRunning = plat::kTrue;
    HouseControl.fill(2);
    Ammo.fill(7);
    EpisodeEndTimer = 1949;
    RunEpisodeEnding();
    EXPECT_EQ(Episode, c.episodeAfter) << c.episode;
    EXPECT_EQ(ScreenMode, c.screenMode) << c.episode;
    EXPECT_EQ(ConsoleLines[0], "ENTER for more options");
    if (c.line) EXPECT_EQ(ConsoleLines[1], c.line);
    EXPECT_EQ(MissionRunning, 0);
    EXPECT_EQ(MenuState, MenuMainLoggedOn);
    EXPECT_EQ(HouseControl[31], 0);
    EXPECT_EQ(SavedAmmo[18], 7);
    EXPECT_EQ(PlayerX, 8192);
    EXPECT_EQ(SessionResumable, -1);
    EXPECT_EQ(EpisodeEndTimer, 0) << "the sequence is over";
    EXPECT_EQ(EpisodeEnded, -1);
  }
  SessionResumable = 0;
}

}  // namespace

namespace {

// The whole flight through the game frame: the carried player leaves the map's west edge
// before the end step, and no lookup of the frame may go outside the map for it.
TEST_F(Ending, TheFlightRunsThroughTheGameFrameToTheEnd) {
  ASSERT_TRUE(EnsureSaveFiles());
  Episode = 0;
  EpisodeEndTimer = 1500;
  int frames = 0;
  while (ScreenMode == ScreenModeGame && frames < 600) {
    RunGameFrame();
    ++frames;
    if (EpisodeEndTimer > 1910 && EpisodeEndTimer < 1950) EXPECT_LT(PlayerX, 0);
  }
  EXPECT_EQ(frames, 450);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(Episode, 1);
  EXPECT_EQ(PlayerX, 8192);
}

TEST_F(Ending, PictureOfTheHelicopterWithItsPassenger) {
  const std::string dist = DM_DIST_DIR;
  if (!std::filesystem::exists(dist + "/gfx/chopper.bmp")) GTEST_SKIP() << "no generated pictures";
  plat::SetProgramDir(dist);
  LoadSheet(ChopperSheet, "\\gfx\\chopper.bmp", false, 256, 256, true);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  SkipDrawing = 0;
  const std::string dir = dist + "/../tests/play/ending";
  std::filesystem::create_directories(dir);
  for (int16_t bob : {0, 45}) {
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(60, 64, 60));
    ChopperBob = bob;
    PlayerAngle = 7;
    PlayerPose = 4;
    DrawHuman(0, 100 + 112, 150 + 56, 0);
    DrawChopper(100, 150);
    plat::D3D().EndScene();
    const std::string name = dir + "/ending-chopper-" + std::to_string(bob) + ".png";
    ASSERT_TRUE(plat::SavePng(name, plat::BackBuffer().Pixels(), 640, 480)) << name;
  }
  SkipDrawing = plat::kTrue;
}

}  // namespace
