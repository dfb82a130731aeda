/*
 * Tests the startup splash from its parts up to the whole run. The volume, the zoom and the layers
 * are worked out from a frame number between 0 and 300, so they are called directly; the layers
 * also draw random numbers and therefore need a seed. The full runs and the sound timeline use a
 * test clock, which makes elapsed time exact and keeps started sounds playing until they are
 * looked at. Clock, mouse and sound state are global, so the fixtures set them up and put the
 * clock back.
 */
#include "terminal/splash.h"

#include <map>
#include <set>

#include "folder.h"
#include "platform/display.h"
#include "platform/time.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/terminal.h"

TEST(Splash, TheStaticFadesInWithTheZoomAndOutAtTheEnd) {
  // The volumes are negative squares: -9801 is 99 squared at frame 101, and -625 is 25 squared at
  // frames 200 and 290. At frame 200 the layers decide: with 15 showing the static is heard, with
  // 5 and 6 it is silent at -10000.
  struct Case {
    int16_t f, layer0, layer1;
    int32_t volume;
  } cases[] = {
      {50, 11, 11, -10000},  {100, 11, 15, -10000}, {101, 11, 11, -9801}, {200, 4, 15, -625},
      {200, 5, 6, -10000},   {260, 7, 11, -16},     {280, 11, 11, -1},    {290, 11, 11, -625},
      {300, 11, 11, -10000}, {250, 7, 11, -39},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplashStaticVolume(c.f, c.layer0, c.layer1), c.volume) << c.f;
  EXPECT_EQ(SplashZoom(0), 0.0f);
  EXPECT_FLOAT_EQ(SplashZoom(100), 1.0f);
  // 308.915776 is 2.6 to the sixth power, from 260 / 100. The same power gives 1 at frame 100, so
  // the added 1 comes in only after that.
  EXPECT_FLOAT_EQ(SplashZoom(260), 308.915776f + 1.0f);
}

TEST(Splash, EachWindowShowsItsOwnLayers) {
  // Per window: what layer 0 and layer 1 may show.
  struct Window {
    // Both ends are inclusive, and the windows join without a gap from 0 to 300.
    int16_t first, last;
    std::set<int16_t> layer0, layer1;
  } windows[] = {
      {0, 124, {11}, {11, 15}},           {125, 174, {4, 5, 6}, {4, 5, 6, 11, 15}},
      {175, 179, {11, 7}, {11, 15}},      {180, 234, {0, 1, 2, 3}, {0, 1, 2, 3, 11, 15}},
      {235, 239, {11, 7}, {11, 15}},      {240, 279, {7}, {11, 15}},
      {280, 300, {11}, {11, 15}},
  };
  // The layers are drawn at random, so twenty rounds give the rarer choices a chance to appear;
  // the fixed seed makes a failure repeatable.
  plat::SeedRnd(12345);
  for (int round = 0; round < 20; ++round) {
    for (const Window& w : windows) {
      for (int16_t f = w.first; f <= w.last; ++f) {
        // No set holds -1, so a layer that was left unset fails the checks below.
        int16_t a = -1, b = -1;
        SplashLayers(f, a, b);
        EXPECT_TRUE(w.layer0.count(a)) << f << ": " << a;
        EXPECT_TRUE(w.layer1.count(b)) << f << ": " << b;
        // Odd frames never switch layer 1 to the other static.
        if (f % 2 != 0 && (f < 125 || f > 234 || (f > 174 && f < 180))) {
          // Frames 125 to 174 and 180 to 234 are left out, because layer 1 may show other pictures
          // there on any frame.
          EXPECT_EQ(b, 11) << f;
        }
      }
    }
  }
  // The same seed gives the same splash.
  auto run = [] {
    // Seeding inside the lambda starts both runs from the same random state.
    plat::SeedRnd(99);
    std::vector<int16_t> out;
    for (int16_t f = 0; f <= 300; ++f) {
      int16_t a, b;
      SplashLayers(f, a, b);
      out.push_back(a);
      out.push_back(b);
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

namespace {

// Copies the built pictures into the scratch folder and skips the test when one is missing, since
// the splash cannot be judged without them.
class SplashRun : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (const char* name : {"news.bmp", "fx.bmp", "sprite.bmp"}) {
      std::string bytes = plat::ReadFile(std::string(DM_DIST_DIR) + "/gfx/" + name).value_or("");
      if (bytes.empty()) GTEST_SKIP() << "the built pictures are missing";
      Write(std::string("gfx/") + name, bytes);
    }
    plat::UseTestClock(true, 1000);
    ScreenMode = ScreenModeGame;
  }
  void TearDown() override {
    plat::UseTestClock(false);
    MouseHeld = 0;
    ProgramFolder::TearDown();
  }
};

}  // namespace

TEST_F(SplashRun, AClickSkipsToTheLastSixFrames) {
  // Held before the splash starts, so the skip happens at once and only the closing frames are
  // presented.
  MouseHeld = -1;
  uint64_t frames = plat::PresentedFrames();
  uint32_t start = plat::Tick();
  PlayStartupSplash();
  EXPECT_EQ(plat::PresentedFrames() - frames, 6u);
  EXPECT_EQ(SoundOn, -1);
  // Six frames of 24 ms each, and the music's target is down to 0 at the last.
  EXPECT_EQ(plat::Tick() - start, 6u * 25);
  EXPECT_EQ(MusicTarget[0], 0);
  EXPECT_EQ(SoundBufferOf(SoundStatic), 0u);
}

TEST_F(SplashRun, PlaysAllItsFramesAtTheirPace) {
  uint64_t frames = plat::PresentedFrames();
  uint32_t start = plat::Tick();
  PlayStartupSplash();
  EXPECT_EQ(plat::PresentedFrames() - frames, 301u);
  // 241 slow frames and 60 fast ones make up the 301 frames from 0 to 300: 12291 + 1500 = 13791
  // ms.
  EXPECT_EQ(plat::Tick() - start, 241u * 51 + 60u * 25);
  EXPECT_EQ(SoundLoaded[SoundHiss], 0);  // everything is stopped and released at the end
}

namespace {

class SplashSoundTimeline : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    for (int v = 2; v <= 8; ++v) Write("sfx/zomv" + std::to_string(v) + ".Wav", TinyWave());
    // The clock stands still, so a sound started at a frame is still playing when looked at.
    plat::UseTestClock(true, 1000);
    ScreenMode = ScreenModeGame;
    SoundOn = -1;
  }
  void TearDown() override {
    // Sounds are stopped while the test clock is still in force, before the folder goes away.
    StopAllSounds();
    plat::UseTestClock(false);
    ProgramFolder::TearDown();
  }
};

}  // namespace

TEST_F(SplashSoundTimeline, NewsHissAndZombieVoicesStartOnTheirFrames) {
  // What starts at each frame: the sound id and whether it loops.
  std::map<int, std::pair<int, bool>> expected = {{126, {63, false}}, {130, {SoundHiss, true}},
                                                  {181, {64, false}}};
  // Eight frames, 240 to 275, use eight ids in turn: 240 / 5 = 48 leaves 0 and gives 6, and 275 /
  // 5 = 55 leaves 7 and gives 13.
  for (int f = 240; f <= 279; f += 5) expected[f] = {6 + (f / 5) % 8, false};
  for (int16_t f = 0; f <= 300; ++f) {
    // Silences the frame before, so whatever plays after SplashSounds was started by this frame.
    StopAllSounds();
    SplashSounds(f);
    std::vector<std::pair<int, bool>> started;
    // Looks through all the slots, so a sound that should not have started is found as well as a
    // missing one.
    for (int id = 0; id < kSoundSlots; ++id) {
      int status = plat::SoundStatus(SoundBuffer[id]);
      if (status != plat::kStatusStopped) started.push_back({id, (status & plat::kStatusLooping) != 0});
    }
    auto want = expected.find(f);
    if (want == expected.end()) {
      // The message is evaluated only when the check fails, so started[0] is not read from an
      // empty list.
      EXPECT_TRUE(started.empty()) << f << ": sound " << started[0].first;
    } else {
      ASSERT_EQ(started.size(), 1u) << f;
      EXPECT_EQ(started[0], want->second) << f;
    }
  }
}
