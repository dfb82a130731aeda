// The screen fade and the player's death: the program unlocks by score with their file, the end
// of a story session, the fade-in clearing the street, the network respawn, and the picture's
// edges (a fade below 0, a roll of 0 rows).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "net/send.h"
#include "platform/device.h"
#include "platform/files.h"
#include "shell/shell.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "../fixtures/net_capture.h"

namespace fs = std::filesystem;
using namespace playtest;

namespace {

// Every test gets a program folder of its own under the temp directory, because the death code
// writes the unlock file there. The play state is global and outlives a test, so TearDown puts
// back what these tests switch.
struct Death : ::testing::Test {
  // Read when the fixture is constructed, before SetUp redirects the program folder, so TearDown
  // can restore the real one.
  std::string old_ = plat::ProgramDir();
  fs::path dir_;
  void SetUp() override {
    CleanPlayer();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("dm_death_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "saves");
    plat::SetProgramDir(dir_.string());
    ProgramUnlocked.fill(0);
    ConsoleLines.fill("");
    // The network test expects this name in the notice "ann died.".
    UserName = "ann";
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    fs::remove_all(dir_);
    ArcadeMode = 0;
    SessionPaused = 0;
    ScreenMode = ScreenModeTerminal;
  }
  // Runs the death fade to its end; the console lines after the session ended, oldest first.
  static std::vector<std::string> Die() {
    ScreenMode = ScreenModeGame;
    // Starting both at 3, the count of 33 calls fits a step of 3: 32 calls bring the timer to 99
    // and the next one ends the session.
    DeathFadeTimer = ScreenFade = 3;
    // The tilde marks lines the session end never wrote. An empty string could not do that, since
    // blank lines are part of the expected output.
    ConsoleLines.fill("~");
    int calls = 0;
    // The cap of 100 turns a fade that never ends into a failed count instead of a hang.
    while (ScreenMode == ScreenModeGame && calls < 100) {
      HandlePlayerDeath();
      ++calls;
    }
    EXPECT_EQ(calls, 33);
    std::vector<std::string> lines;
    // Index 0 holds the newest line, so walking down from the highest index gives the order of
    // printing.
    for (int i = kConsoleLines - 1; i >= 0; --i)
      if (ConsoleLines[static_cast<size_t>(i)] != "~") lines.push_back(ConsoleLines[static_cast<size_t>(i)]);
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }
};

TEST_F(Death, AnArcadeScoreUnlocksProgramsAboveTheirThresholds) {
  struct Case { int32_t score; int unlocked; };
  // The first two cases pin the threshold as exclusive: 10000 unlocks nothing, 10001 unlocks the
  // first program.
  for (Case c : {Case{10000, 0}, Case{10001, 1}, Case{350001, 6}, Case{1000001, 8}}) {
    ProgramUnlocked.fill(0);
    // A file left by the previous case could satisfy the reload check below even if this death
    // wrote nothing.
    fs::remove(dir_ / "saves" / "locos.dat");
    ConsoleLines.fill("");
    ArcadeMode = plat::kTrue;
    Score = c.score;
    const auto lines = Die();
    EXPECT_EQ(ScreenMode, ScreenModeTerminal);
    EXPECT_EQ(MenuState, MenuSubmitScore) << "the score offer waits for its answer";
    EXPECT_EQ(ArcadeMode, 0);
    EXPECT_TRUE(Has(lines, "### SESSION TERMINATED ###"));
    EXPECT_TRUE(Has(lines, "Final Score: " + std::to_string(c.score)));
    int shown = 0;
    for (int p = 0; p < 8; ++p) {
      // Programs unlock in index order, so a count describes the set: 350001 gives 6, meaning
      // programs 0 to 5 are announced and 6 and 7 are not.
      const bool want = p < c.unlocked;
      EXPECT_EQ(Has(lines, "# " + ProgramFileName(p) + " unlocked."), want) << c.score << " " << p;
      EXPECT_EQ(ProgramUnlocked[static_cast<size_t>(p)], want ? -1 : 0);
      shown += want;
    }
    EXPECT_EQ(Has(lines, "All programs unlocked!"), c.unlocked == 8);
    // The score offer comes last, after the final score.
    const auto offer = std::find(lines.begin(), lines.end(), "Submit score? (y/n) ");
    const auto final = std::find(lines.begin(), lines.end(), "Final Score: " + std::to_string(c.score));
    // Fatal, because the order checks that follow mean nothing without the offer line.
    ASSERT_NE(offer, lines.end());
    EXPECT_LT(final, offer);
    if (c.unlocked == 8) EXPECT_EQ(*(final - 1), "All programs unlocked!");
    // The unlocks are on disk.
    ProgramUnlocked.fill(0);
    // The flags were zeroed just above, so a -1 after this call can only have come from the file.
    LoadProgramLocks();
    EXPECT_EQ(ProgramUnlocked[0], c.unlocked > 0 ? -1 : 0);
  }
  // Programs already unlocked print nothing again.
  ConsoleLines.fill("");
  ArcadeMode = plat::kTrue;
  // The last case left its unlocks reloaded from disk, and this score is above every threshold
  // tried, so a repeated announcement would show here.
  Score = 2000000;
  const auto again = Die();
  EXPECT_FALSE(Has(again, "# vklgame.exe unlocked."));
  EXPECT_FALSE(Has(again, "All programs unlocked!"));
}

TEST_F(Death, AStorySessionEndsWithoutAFinalScore) {
  ArcadeMode = 0;
  OpenWorld = plat::kTrue;
  SessionPaused = plat::kTrue;
  // In arcade mode this score would unlock programs, since it is above 10000. Here it must change
  // nothing.
  Score = 50000;
  const auto lines = Die();
  EXPECT_EQ(lines, (std::vector<std::string>{"", "### SESSION TERMINATED ###", ""}));
  EXPECT_EQ(ProgramUnlocked[0], 0);
  EXPECT_EQ(SessionPaused, 0) << "nothing left to resume";
  OpenWorld = 0;
}

TEST_F(Death, AnUnwritableLocksFileIsReportedAndTheScoreStillShows) {
  fs::remove_all(dir_ / "saves");
  // A plain file takes the folder's name, so opening a file beneath it fails whatever rights the
  // test runs with.
  std::ofstream(dir_ / "saves") << "not a folder";
  ArcadeMode = plat::kTrue;
  // Enough for exactly the two programs named below, which are announced although saving them
  // fails.
  Score = 20001;
  const auto lines = Die();
  EXPECT_TRUE(Has(lines, "# vklgame.exe unlocked."));
  EXPECT_TRUE(Has(lines, "# asteroids.exe unlocked."));
  EXPECT_TRUE(Has(lines, "Write failed -- disk may be write protected."));
  EXPECT_TRUE(Has(lines, "Final Score: 20001"));
}

TEST_F(Death, TheFadeInClearsTheStreetButCiviliansFor25Frames) {
  OpenWorld = plat::kTrue;
  PartyPresent[1] = plat::kTrue;
  PartyX[1] = PartyY[1] = 100;
  // The fade-in takes 4 off per call, so 100 lasts 25 calls.
  ScreenFade = 100;
  int calls = 0;
  while (ScreenFade > 0) {
    // Both are revived before each call. Otherwise the zombie, gone after the first call, would
    // prove nothing about the later frames.
    NpcActive[0] = NpcActive[1] = plat::kTrue;
    NpcKind[0] = KindZombie;
    NpcKind[1] = KindCivilian;
    HandlePlayerDeath();
    ++calls;
    EXPECT_EQ(NpcActive[0], 0) << calls;
    EXPECT_EQ(NpcActive[1], plat::kTrue) << calls;
  }
  EXPECT_EQ(calls, 25);
  EXPECT_EQ(PartyX[1], PlayerX);
  EXPECT_EQ(PartyY[1], PlayerY);
  OpenWorld = 0;
}

TEST_F(Death, ANetworkDeathRespawns) {
  struct Case { int16_t hosting, netGame; bool announced; };
  // Both cases are hosts. Only the one with NetGame at 0 announces the death, while the other sets
  // the site state and picks a cell near the middle.
  for (Case c : {Case{-1, 0, true}, Case{-1, -1, false}}) {
    Hosting = c.hosting;
    NetGame = c.netGame;
    ServerSendLog().clear();
    PlayerHealth = 0;
    // Pixel 100 lies in cell 1, far from the respawn area round cell 64, so the position checks
    // pass only if the player was moved.
    PlayerX = PlayerY = 100;
    SiteState[3] = 0;
    ScreenMode = ScreenModeGame;
    DeathFadeTimer = ScreenFade = 3;
    for (int i = 0; i < 33; ++i) HandlePlayerDeath();
    EXPECT_EQ(ScreenMode, ScreenModeGame) << "no terminal in a network game";
    EXPECT_EQ(DeathFadeTimer, 0);
    EXPECT_EQ(PlayerHealth, 99);
    EXPECT_EQ(RespawnTimer, 100);
    EXPECT_EQ(Ammo[WeaponHandgun], 68);
    bool sent = false;
    for (const auto& m : ServerSendLog()) sent |= m.text == "ann died.";
    EXPECT_EQ(sent, c.announced) << c.netGame;
    if (c.netGame == -1) {
      EXPECT_EQ(SiteState[3], 2);
      // Dividing by 64 turns pixels into cells, so the distance is measured in cells from (64,
      // 64).
      EXPECT_LT(Dist(PlayerX / 64, PlayerY / 64, 64, 64), 19);
    } else {
      // The centre of cell 64: 64 * 64 + 32 = 4128.
      EXPECT_EQ(PlayerX, 4128);
    }
    // The fade-in follows.
    EXPECT_EQ(ScreenFade, 99);
  }
  // No free cell: the search gives up and uses the middle.
  for (int x = 40; x < 70; ++x)
    for (int y = 40; y < 70; ++y) CellObject(x, y, 0) = 1;
  // Goes straight to the call that respawns. NetGame is still -1 from the last case, so the cell
  // search is what runs.
  DeathFadeTimer = 99;
  HandlePlayerDeath();
  EXPECT_EQ(PlayerX, 4128);
  EXPECT_EQ(PlayerY, 4128);
  Hosting = NetGame = 0;
}

TEST_F(Death, ThePictureRollsUnderStatic) {
  SkipDrawing = 0;
  plat::SetProgramDir(DM_DIST_DIR);
  if (!fs::exists(std::string(DM_DIST_DIR) + "/gfx/fx.bmp")) GTEST_SKIP() << "no generated pictures";
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(BackSheet, "\\gfx\\back.bmp", false, 640, 480, false);
  struct Case { int16_t fade; size_t blits; bool dark; };
  // 50 - 4 = 46: 2116 Mod 480 = 196 rows; 4 - 4 = 0 rows: one blit; 2 - 4 below 0: no static.
  for (Case c : {Case{50, 2, false}, Case{4, 1, true}, Case{2, 2, true}}) {
    ScreenFade = c.fade;
    // With no death running, ScreenFade alone drives the call and the fade-in branch is drawn.
    DeathFadeTimer = 0;
    RecordBlits(true);
    plat::D3D().Record(true);
    HandlePlayerDeath();
    // A roll other than 0 splits the picture into two blits. Fade 2 drops to -2, whose square is
    // still 4 rows, so it needs two although its static is black.
    EXPECT_EQ(RecordedBlits().size(), c.blits) << c.fade;
    size_t quads = 0, lit = 0;
    for (const auto& r : plat::D3D().Records()) {
      if (r.texture != FxSheet.get()) continue;
      ++quads;
      // The mask drops the alpha byte, so a quad counts as lit only when its colour is not black.
      lit += (r.v[0].diffuse & 0xFFFFFF) != 0;
    }
    // The count is the same for every fade: dark static cells are still drawn, just in black.
    EXPECT_EQ(quads, 602u) << "two roll bars and 600 static cells";
    if (c.dark) EXPECT_EQ(lit, 2u) << "only the roll bars";
    else EXPECT_GT(lit, 300u);
  }
  RecordBlits(false);
  plat::D3D().Record(false);
  SkipDrawing = plat::kTrue;
}

}  // namespace
