// The story's frame in one run of the real frame loop: a new account plays the intro into its
// city, the street's music follows the danger round the player, an exit mission ends the episode
// through the helicopter's approach, landing, fades and flight, the next episode starts in the
// rebuilt city, and the third episode's last fade rolls the credits and comes back. Every frame
// checks the NPC tables; the shots stay in the build's tests/play/episode.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../fixtures/scripted_run.h"
#include "actors/actors.h"
#include "actors/combat.h"
#include "music_steps.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/frame_parts.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/area.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/state.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "effects/state.h"
#include "net/state.h"
#include "world/state.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ConsoleHas(const std::string& line) {
  for (const auto& l : ConsoleLines)
    if (l == line) return true;
  return false;
}

class EpisodeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(DM_DIST_DIR) / "gfx" / "chopper.bmp")) GTEST_SKIP() << "no generated content";
    old_ = plat::ProgramDir();
    dir_ = scripted::MakeProgramFolder("dm_episode_run");
    std::string why;
    ASSERT_TRUE(scripted::OpenTestWindow(2626, closed_, &why)) << why;
    RegisterPlayScriptVerbs();
    RegisterStoryScriptVerbs();
    RegisterMissionScriptVerbs();
    RegisterStoryAreaVerbs();
    plat::OpenAudio();
    LoadMusicLoops();
    soundOn_ = SoundOn;
    // The terminal as the program starts it, whatever the tests before left.
    UserName.clear();
    ScreenMode = ScreenModeTerminal;
    OpenWorld = ArcadeMode = SessionPaused = EpisodeEnded = MiniGameActive = 0;
    Hosting = Joined = NetGame = 0;
    LoadGraphics();
    ShowTerminalMenu(0);
    GraphicsReady = plat::kTrue;
  }
  void TearDown() override {
    if (dir_.empty()) return;
    StopAllSounds();
    plat::CloseWindow();
    plat::UseTestClock(false);
    GraphicsReady = 0;
    OpenWorld = 0;
    ScreenMode = ScreenModeTerminal;
    MissionRunning = ScriptRunning = 0;
    EpisodeEndTimer = 0;
    ExitMission = 0;
    EpisodeEnded = 0;
    SessionResumable = 0;
    NpcActive.fill(0);
    NoiseOn = 0;
    SoundOn = soundOn_;
    UserName.clear();
    Episode = CurrentSector = MapStyle = 0;
    CurrentArea = PlayerArea = 0;
    JobActive = SiegeCount = HouseMenuOpen = ReturnToHouseMenu = FollowEffectKind = 0;
    SwatStanding = RebelStanding = 5;
    SpawnQuota = {};
    Progress.fill(0);
    PartyPresent.fill(0);
    SetGammaTint(0, 0, 0, 0, 0);
    // The shots stay beside the build's other test pictures.
    const fs::path keep = fs::path(DM_DIST_DIR) / ".." / "tests" / "play" / "episode";
    std::error_code ec;
    fs::create_directories(keep, ec);
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".png")
        fs::copy_file(e.path(), keep / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
  }
  // One frame of the real loop, its events and the NPC tables' check.
  static void Frame() {
    RunFrame();
    plat::PumpEvents();
    const auto faults = CheckNpcTables();
    ASSERT_TRUE(faults.empty()) << faults.front();
  }
  // Frames until the condition holds (at most `limit`); false when it never did.
  template <typename F>
  static bool FramesUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return done();
  }
  void Shot(const std::string& name) {
    std::string why;
    EXPECT_TRUE(plat::SaveScreenshot((dir_ / (name + ".png")).string(), &why)) << name << ": " << why;
  }
  std::string World(int sector) { return Slurp(dir_ / "saves" / ("MAP0" + std::to_string(sector) + ".DMD")); }

  fs::path dir_;
  std::string old_;
  bool closed_ = false;
  int16_t soundOn_ = 0;
};

TEST_F(EpisodeRun, TheIntroTheCityTheEndingAndTheNextEpisodes) {
  // A new user, a neutral character, the story start: the intro plays, then the city.
  std::string lines;
  int f = 10;
  auto at = [&](int frame, const std::string& what) { lines += "at " + std::to_string(frame) + " " + what + "\n"; };
  auto line = [&](const std::string& text) {
    f += 30;
    at(f, "type " + text);
    at(++f, "key 13");
  };
  at(f, "type 1");
  at(++f, "key 13");
  at(++f, "type Wren");
  at(++f, "key 13");
  f += 300;
  for (const char* a : {"2", "3", "1", "1", "1", "1", "1"}) line(a);
  lines += "at intro+801 shot " + (dir_ / "intro-upload.png").string() + "\n";
  scripted::Run(dir_, lines, closed_, static_cast<unsigned long long>(f + 900));
  ASSERT_EQ(ScreenMode, ScreenModeGame);
  ASSERT_EQ(OpenWorld, plat::kTrue);
  EXPECT_EQ(CurrentSector, 0);
  EXPECT_EQ(Progress[2], 1);
  Shot("story-city");

  // The music on the city's street.
  {
    SCOPED_TRACE("music on the city");
    music_steps::RateTheSurroundings([] { Frame(); }, true);
  }
  NoiseOn = plat::kTrue;
  NpcActive.fill(0);

  const std::string map0 = World(0), map1 = World(1), map2 = World(2);
  ASSERT_FALSE(map0.empty());

  // The exit mission of the first episode: its one stage a building, reached and left.
  Episode = 0;
  Progress[0] = 6;
  ASSERT_TRUE(LoadStoryMission(0));
  EXPECT_EQ(ExitMission, 1);
  ASSERT_TRUE(FramesUntil([] { return ScriptRunning == 0; }, 2000));
  ASSERT_GE(Objective, 2);
  const CellRect goal = BuildingRect[AreaId(Objective)];
  PlayerX = static_cast<int16_t>((goal.left + (goal.right - goal.left) / 2) * 64 + 32);
  PlayerY = static_cast<int16_t>((goal.top + (goal.bottom - goal.top) / 2) * 64 + 32);
  ASSERT_TRUE(FramesUntil([] { return CurrentStage == 1; }, 10));
  EXPECT_EQ(Objective, ObjectiveKills);

  // Its last stage, the kills, finished outdoors with a party member beside the player: the
  // helicopter comes, lands, the screen goes black, and it flies off with the player, leaving
  // the party.
  bool outside = false;
  for (int r = 2; r < 12 && !outside; ++r)
    for (int dx = -r; dx <= r && !outside; ++dx) {
      const int cx = goal.left + dx, cy = goal.top - r;
      if (cx < 1 || cy < 1 || cx > 254 || CellBuilding(cx, cy) != 0 || CellObject(cx, cy, 0) >= 0) continue;
      PlayerX = static_cast<int16_t>(cx * 64 + 32);
      PlayerY = static_cast<int16_t>(cy * 64 + 32);
      outside = true;
    }
  ASSERT_TRUE(outside);
  PartyPresent[0] = plat::kTrue;
  PartyX[0] = static_cast<int16_t>(PlayerX + 60);
  PartyY[0] = PlayerY;
  PartyHealth[0] = 99;
  ASSERT_TRUE(FramesUntil([] { return CurrentArea == 0; }, 10));
  const bool ended = FramesUntil(
      [] {
        for (int i = 0; i < kNpcSlots; ++i) {
          const auto s = static_cast<size_t>(i);
          if (NpcActive[s] != 0 && NpcHealth[s] > 0 && NpcState[s] != StateDying && NpcKind[s] == KindZombie)
            DamageActor(static_cast<int16_t>(i), NpcHealth[s] + 1000, 0, 0, 0, 0, 0);
        }
        PlayerHealth = 99;
        return EpisodeEndTimer >= 200;
      },
      3000);
  ASSERT_TRUE(ended) << "Objective " << Objective << " stage " << CurrentStage << " kills " << StageKills
                     << " script " << ScriptRunning << " area " << CurrentArea;
  EXPECT_EQ(MissionRunning, 0);
  EXPECT_EQ(CurrentArea, 0);
  ASSERT_TRUE(FramesUntil([] { return EpisodeEndTimer > 200; }, 10));
  for (int i = 0; i < 60; ++i) Frame();
  Shot("ending-approach");
  EXPECT_LT(EpisodeEndTimer, 1500);
  ASSERT_TRUE(FramesUntil([] { return EpisodeEndTimer >= 1500; }, 400));
  EXPECT_LT(Dist(ChopperX, ChopperY, PlayerX, PlayerY), 50);
  Shot("ending-landed");
  ASSERT_TRUE(FramesUntil([] { return EpisodeEndTimer >= 1512; }, 30));
  Shot("ending-black");
  EXPECT_EQ(GammaRamp.red[255], 0);
  ASSERT_TRUE(FramesUntil([] { return EpisodeEndTimer >= 1560; }, 80));
  Shot("ending-flight");
  EXPECT_EQ(PlayerX, ChopperX - 128);
  EXPECT_EQ(PartyX[0], -1) << "the party stays behind";
  ASSERT_TRUE(FramesUntil([] { return EpisodeEndTimer >= 1890; }, 400));
  Shot("ending-fade");
  ASSERT_TRUE(FramesUntil([] { return ScreenMode != ScreenModeGame; }, 100));
  Frame();
  Shot("ending-complete");
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_TRUE(ConsoleHas("### SESSION COMPLETE ###"));
  EXPECT_TRUE(ConsoleHas("1. To Continue on Episode 2"));
  EXPECT_TRUE(ConsoleHas("ENTER for more options"));
  EXPECT_EQ(Episode, 1);
  EXPECT_EQ(EpisodeEnded, plat::kTrue);
  EXPECT_NE(World(0), map0) << "the city is built anew";
  EXPECT_EQ(World(1), map1);
  EXPECT_EQ(World(2), map2);

  // "1": the second episode in the rebuilt city.
  scripted::Run(dir_, "at 5 type 1\nat 6 key 13\n", closed_, 120);
  EXPECT_EQ(ScreenMode, ScreenModeGame);
  EXPECT_EQ(Episode, 1);
  EXPECT_EQ(CurrentSector, 0);
  EXPECT_EQ(EpisodeEnded, 0);
  Shot("episode2-city");

  // The third episode: a script's fademe ends it, the credits roll and the terminal comes back;
  // the world files stay as they are.
  Episode = 2;
  const std::string before0 = World(0), before1 = World(1), before2 = World(2);
  PendingScript = "fademe;";
  StartScript(-1);
  ASSERT_TRUE(FramesUntil([] { return EpisodeEndTimer >= 1870; }, 400))
      << "timer " << EpisodeEndTimer << " script " << ScriptRunning << " delay " << ScriptDelay << " lock " << ScriptLock
      << " mode " << ScreenMode;
  const int16_t x = PlayerX;
  Frame();
  EXPECT_LE(std::abs(PlayerX - x), 40) << "a late flight does not make the player jump";
  ASSERT_TRUE(FramesUntil([] { return ScreenMode == ScreenModeCredits; }, 200));
  Frame();  // the whole roll in one call
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(Episode, 2);
  EXPECT_EQ(World(0), before0);
  EXPECT_EQ(World(1), before1);
  EXPECT_EQ(World(2), before2);
}

}  // namespace
