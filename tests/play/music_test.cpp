// The adaptive music: the danger rating and its bands, the targets' decay, the layers' fades,
// starts in step with layer 0 and stops, the snap, and the Noise switch.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "actors/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/state.h"
#include "actors/actors.h"
#include "fixture.h"
#include "music_steps.h"

namespace {

size_t U(int i) { return static_cast<size_t>(i); }

struct Music : ::testing::Test {
  void SetUp() override {
    // Nine short loops of different lengths, so a position taken from layer 0 is seen.
    for (int s = 0; s < 9; ++s) {
      std::vector<int16_t> pcm(2 * (4000 + 100 * s), 100);
      MusicLoops[U(s)] = plat::CreateSoundFromPcm(pcm.data(), pcm.size() / 2, 22050);
    }
    NpcActive.fill(0);
    MusicLevel.fill(0);
    MusicTarget.fill(0);
    MusicRateCountdown = 0;
    NoiseOn = plat::kTrue;
    PlayerX = 1000, PlayerY = 1000;
    plat::UseTestClock(true, 1000);
  }
  void TearDown() override {
    for (auto& m : MusicLoops) plat::SoundRelease(m), m = 0;
    NpcActive.fill(0);
    NoiseOn = 0;
    plat::UseTestClock(false);
  }
  static void Npc(int slot, int16_t kind, int16_t dx) {
    NpcActive[U(slot)] = plat::kTrue;
    NpcKind[U(slot)] = kind;
    NpcX[U(slot)] = static_cast<int16_t>(PlayerX + dx);
    NpcY[U(slot)] = PlayerY;
  }
  // A rating call with the targets cleared first, so only this rating's rules show.
  static void Rate() {
    MusicTarget.fill(0);
    MusicRateCountdown = 1;
    UpdateMusic(0);
  }
};

TEST_F(Music, TheDangerScoreFollowsDistanceAndABossFillsIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<int16_t, int16_t>> npcs;  // kind, distance
    int danger;
  } cases[] = {
      {"nobody", {}, 0},
      {"two zombies at 100 px", {{KindZombie, 100}, {KindZombie, 100}}, 24},
      {"one at 450 px", {{KindZombie, 450}}, 2},
      {"one at 500 px", {{KindZombie, 500}}, 0},
      {"one at the feet", {{KindZombie, 0}}, 15},
      {"a boss far off", {{KindBoss, 3000}}, 5000},
      {"a boss after a zombie", {{KindZombie, 0}, {KindBoss, 3000}}, 5000},
  };
  for (const Case& c : cases) {
    NpcActive.fill(0);
    int slot = 10;
    for (auto [kind, d] : c.npcs) Npc(slot++, kind, d);
    Rate();
    EXPECT_EQ(MusicDanger, c.danger) << c.what;
    EXPECT_EQ(MusicRateCountdown, 25) << c.what;
  }
  // A boss in slot 40, alive or a body still in its slot, keeps the fullest band.
  NpcActive.fill(0);
  Npc(40, KindBoss, 0);
  plat::ScriptRnd({0.1f, 0.3f, 0.5f, 0.7f});
  Rate();
  EXPECT_EQ(MusicTarget[0], 100);
  EXPECT_EQ(MusicTarget[1], 100);
  EXPECT_EQ(MusicTarget[5], 100);
  EXPECT_EQ(MusicTarget[7], 100);
}

TEST_F(Music, BandsSetTheirLayers) {
  struct Case {
    int zombiesAtFeet;  // each adds 15
    std::array<int16_t, 9> targets;
  } cases[] = {
      {0, {50, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {50, 25, 0, 0, 0, 0, 0, 10, 0}},
      {4, {100, 75, 0, 0, 0, 20, 10, 30, 0}},
  };
  for (const Case& c : cases) {
    NpcActive.fill(0);
    for (int i = 0; i < c.zombiesAtFeet; ++i) Npc(i, KindZombie, 0);
    Rate();
    EXPECT_EQ(MusicTarget, c.targets) << c.zombiesAtFeet;
  }
  // 20..49: the one draw decides layer 8.
  NpcActive.fill(0);
  Npc(0, KindZombie, 0), Npc(1, KindZombie, 0);
  plat::ScriptRnd({0.4f});
  Rate();
  EXPECT_EQ(MusicTarget[8], 25);
  // Accents by their draws: 150..199 takes two.
  NpcActive.fill(0);
  for (int i = 0; i < 11; ++i) Npc(i, KindZombie, 0);
  plat::ScriptRnd({0.1f, 0.7f});
  Rate();
  EXPECT_EQ(MusicDanger, 165);
  EXPECT_EQ(MusicTarget[2], 30);
  EXPECT_EQ(MusicTarget[6], 30);
  EXPECT_EQ(MusicTarget[3], 0);
  EXPECT_EQ(MusicTarget[5], 50);
  EXPECT_EQ(MusicTarget[7], 60);

  // Raising never lowers; the targets decay by 2 at a rating.
  NpcActive.fill(0);
  Npc(0, KindZombie, 0);
  MusicTarget.fill(0);
  MusicTarget[1] = 60;
  MusicRateCountdown = 1;
  UpdateMusic(0);
  EXPECT_EQ(MusicTarget[1], 58);
}

TEST_F(Music, LayersFadeStartInStepAndStop) {
  MusicTarget.fill(0);
  MusicTarget[0] = 3;
  MusicRateCountdown = 100;  // no rating in this test
  UpdateMusic(0);
  EXPECT_EQ(plat::SoundStatus(MusicLoops[0]), plat::kStatusPlaying | plat::kStatusLooping);
  EXPECT_EQ(MusicLevel[0], 1);
  EXPECT_EQ(plat::SoundGetVolume(MusicLoops[0]), MusicVolume(1));
  for (auto [level, volume] : {std::pair<int16_t, int>{100, 0}, {90, -1}, {50, -625}, {1, -9606}})
    EXPECT_EQ(MusicVolume(level), volume) << level;

  // A joining layer starts where layer 0 is.
  plat::SoundSetPosition(MusicLoops[0], 4 * 1234);
  MusicTarget[4] = 10;
  UpdateMusic(0);
  EXPECT_EQ(plat::SoundGetPosition(MusicLoops[4]), 4u * 1234u);
  EXPECT_EQ(MusicLevel[4], 1);

  // A snap jumps rising layers but lets falling ones fall by one.
  MusicTarget[4] = 60;
  MusicLevel[2] = 30, MusicTarget[2] = 10;
  plat::SoundPlay(MusicLoops[2], true);
  UpdateMusic(plat::kTrue);
  EXPECT_EQ(MusicLevel[4], 60);
  EXPECT_EQ(MusicLevel[2], 29);

  // Down to 0 stops the layer.
  MusicTarget[4] = 0;
  MusicLevel[4] = 1;
  UpdateMusic(0);
  EXPECT_EQ(MusicLevel[4], 0);
  EXPECT_EQ(plat::SoundStatus(MusicLoops[4]), plat::kStatusStopped);

  // StopAllSounds stops the layers; the next call starts those with a target again.
  StopAllSounds();
  EXPECT_EQ(plat::SoundStatus(MusicLoops[0]), plat::kStatusStopped);
  UpdateMusic(0);
  EXPECT_EQ(plat::SoundStatus(MusicLoops[0]), plat::kStatusPlaying | plat::kStatusLooping);
  EXPECT_EQ(plat::SoundStatus(MusicLoops[2]), plat::kStatusPlaying | plat::kStatusLooping);
  EXPECT_EQ(MusicLevel[2], 1) << "a restarted layer comes in from silence";

  // With Noise off nothing changes, not even the countdown.
  NoiseOn = 0;
  const auto levels = MusicLevel;
  const int16_t countdown = MusicRateCountdown;
  UpdateMusic(plat::kTrue);
  EXPECT_EQ(MusicLevel, levels);
  EXPECT_EQ(MusicRateCountdown, countdown);
}

}  // namespace

namespace {

// The mixer as the game frame runs it, on an open street: the band follows the NPCs round the
// player, and every playing layer keeps layer 0's place.
TEST_F(Music, TheGameFrameRatesTheStreet) {
  playtest::CleanPlayer();
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);  // the NPCs' pictures
  music_steps::RateTheSurroundings(RunGameFrame);
  plat::SetProgramDir(old);
}

}  // namespace
