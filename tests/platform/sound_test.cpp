#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "platform/window.h"

using namespace plat;

namespace {

// Buffers made by one test, released at its end so no voice plays into the next test's render.
class Mixer : public ::testing::Test {
 protected:
  void TearDown() override {
    for (SoundRef s : made_) SoundRelease(s);
  }
  SoundRef Make(const std::vector<int16_t>& stereo, int rate) {
    SoundRef s = CreateSoundFromPcm(stereo.data(), stereo.size() / 2, rate);
    EXPECT_NE(s, 0u);
    made_.push_back(s);
    return s;
  }
  // Every frame the same value on both channels.
  SoundRef Constant(int16_t value, size_t frames, int rate = 44100) {
    return Make(std::vector<int16_t>(2 * frames, value), rate);
  }
  // Left rises by 100 a frame, right falls by 100: every frame is distinct.
  SoundRef Ramp(size_t frames, int rate = 44100) {
    std::vector<int16_t> d(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
      d[2 * i] = static_cast<int16_t>(100 * i);
      d[2 * i + 1] = static_cast<int16_t>(-100 * static_cast<int>(i));
    }
    return Make(d, rate);
  }
  static std::vector<int16_t> Render(size_t frames, int rate = 44100) {
    std::vector<int16_t> out(2 * frames, 12345);
    RenderAudio(out.data(), frames, rate);
    return out;
  }
  std::vector<SoundRef> made_;
};

TEST_F(Mixer, VolumeAndPanGains) {
  struct { int volume, pan; double left, right; } cases[] = {
      {0, 0, 1.0, 1.0},          {-600, 0, 0.501, 0.501},  {-2000, 0, 0.1, 0.1},
      {-10000, 0, 0.0, 0.0},     {0, 10000, 0.0, 1.0},     {0, -10000, 1.0, 0.0},
      {0, 600, 0.501, 1.0},      {0, -2000, 1.0, 0.1},     {-600, 600, 0.251, 0.501},
      {500, 20000, 0.0, 1.0},    // clamped to 0 and 10000
  };
  for (auto c : cases) {
    SoundRef s = Constant(20000, 64);
    SoundSetVolume(s, c.volume);
    SoundSetPan(s, c.pan);
    SoundPlay(s, true);
    auto out = Render(16);
    SoundStop(s);
    EXPECT_NEAR(out[20], 20000 * c.left, 20000 * 0.001 + 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[21], 20000 * c.right, 20000 * 0.001 + 1) << c.volume << " " << c.pan;
    EXPECT_EQ(SoundGetVolume(s), std::clamp(c.volume, -10000, 0));
    EXPECT_EQ(SoundGetPan(s), std::clamp(c.pan, -10000, 10000));
  }
}

TEST_F(Mixer, VoicesAddAndSaturate) {
  SoundRef a = Constant(20000, 64), b = Constant(20000, 64), c = Constant(-3000, 64);
  SoundPlay(a, true);
  SoundPlay(c, true);
  EXPECT_EQ(Render(4)[0], 17000);
  SoundPlay(b, true);
  auto out = Render(4);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], 32767);
}

TEST_F(Mixer, LoopWrapsWithoutGap) {
  SoundRef s = Ramp(100);
  SoundPlay(s, true);
  EXPECT_EQ(SoundStatus(s), kStatusPlaying | kStatusLooping);
  EXPECT_EQ(SoundStatus(s), 5);
  auto out = Render(250);
  for (size_t i = 0; i < 250; ++i) {
    ASSERT_EQ(out[2 * i], static_cast<int16_t>(100 * (i % 100))) << i;
    ASSERT_EQ(out[2 * i + 1], static_cast<int16_t>(-100 * static_cast<int>(i % 100))) << i;
  }
  EXPECT_EQ(SoundGetPosition(s), 50u * 4);
  EXPECT_EQ(SoundStatus(s), 5);
}

TEST_F(Mixer, OneShotEndsStoppedAtTheStart) {
  SoundRef s = Ramp(100);
  SoundSetPosition(s, 40 * 4);
  SoundPlay(s, false);
  EXPECT_EQ(SoundStatus(s), kStatusPlaying);
  auto out = Render(59);
  EXPECT_EQ(out[0], 4000);
  EXPECT_EQ(SoundStatus(s), 1);
  EXPECT_EQ(SoundGetPosition(s), 99u * 4);
  out = Render(10);
  EXPECT_EQ(out[0], 9900);
  for (size_t i = 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;  // nothing after the end
  EXPECT_EQ(SoundStatus(s), kStatusStopped);
  EXPECT_EQ(SoundGetPosition(s), 0u);
  // Playing again starts from the beginning.
  SoundPlay(s, false);
  EXPECT_EQ(Render(1)[0], 0);
  EXPECT_EQ(Render(1)[0], 100);
}

TEST_F(Mixer, FrequencySetsTheDuration) {
  // 1000 frames recorded at 22050 Hz, mixed at 44100 Hz.
  struct { int hz; size_t outFrames; } cases[] = {
      {22050, 2000}, {44100, 1000}, {11025, 4000}, {88200, 500}, {33000, 1337}};
  for (auto c : cases) {
    SoundRef s = Constant(1000, 1000, 22050);
    EXPECT_EQ(SoundGetFrequency(s), 22050);
    SoundSetFrequency(s, c.hz);
    EXPECT_EQ(SoundGetFrequency(s), c.hz);
    SoundPlay(s, false);
    Render(c.outFrames - 1);
    EXPECT_EQ(SoundStatus(s), 1) << c.hz;
    Render(1);
    EXPECT_EQ(SoundStatus(s), 0) << c.hz;
  }
  SoundRef s = Constant(1, 10);
  SoundSetFrequency(s, 50);
  EXPECT_EQ(SoundGetFrequency(s), 100);
  SoundSetFrequency(s, 250000);
  EXPECT_EQ(SoundGetFrequency(s), 100000);
}

TEST_F(Mixer, ResamplingInterpolatesAndFollowsFrequencyChanges) {
  SoundRef s = Ramp(100, 22050);
  SoundPlay(s, true);
  auto out = Render(6);  // half a source frame per output frame
  int16_t want[] = {0, 50, 100, 150, 200, 250};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], want[i], 1) << i;
  EXPECT_EQ(SoundGetPosition(s), 3u * 4);
  SoundSetFrequency(s, 88200);  // now two source frames per output frame, while playing
  out = Render(3);
  EXPECT_EQ(out[0], 300);
  EXPECT_EQ(out[2], 500);
  EXPECT_EQ(out[4], 700);
}

TEST_F(Mixer, PositionsAlignDownAndWrap) {
  SoundRef s = Ramp(100);  // 400 bytes
  EXPECT_EQ(SoundLengthBytes(s), 400u);
  struct { uint32_t set, get; } cases[] = {{0, 0},     {3, 0},     {5, 4},      {399, 396},
                                           {400, 0},   {401, 0},   {405, 4},    {1000, 200},
                                           {38874, 72}, {0xFFFFFFFFu, 92}};
  for (auto c : cases) {
    SoundSetPosition(s, c.set);
    EXPECT_EQ(SoundGetPosition(s), c.get) << c.set;
  }
}

TEST_F(Mixer, StopKeepsThePositionAndPlayResumes) {
  SoundRef s = Ramp(100);
  SoundPlay(s, false);
  Render(10);
  SoundStop(s);
  EXPECT_EQ(SoundStatus(s), 0);
  EXPECT_EQ(SoundGetPosition(s), 40u);
  auto out = Render(5);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(SoundGetPosition(s), 40u);
  SoundPlay(s, false);
  EXPECT_EQ(Render(1)[0], 1000);
}

TEST_F(Mixer, PlayWhilePlayingKeepsGoingAndTakesTheNewLoopFlag) {
  SoundRef s = Ramp(100);
  SoundPlay(s, true);
  Render(150);
  SoundPlay(s, true);
  EXPECT_EQ(SoundGetPosition(s), 200u);
  // Switching a loop to once lets it run out at the end instead of wrapping.
  SoundPlay(s, false);
  EXPECT_EQ(SoundStatus(s), 1);
  EXPECT_EQ(SoundGetPosition(s), 200u);
  Render(49);
  EXPECT_EQ(SoundStatus(s), 1);
  Render(1);
  EXPECT_EQ(SoundStatus(s), 0);
  // And a one-shot switched to a loop wraps.
  SoundPlay(s, false);
  Render(90);
  SoundPlay(s, true);
  Render(20);
  EXPECT_EQ(SoundStatus(s), 5);
  EXPECT_EQ(SoundGetPosition(s), 40u);
}

TEST_F(Mixer, CallsOnReleasedOrUnknownHandlesDoNothing) {
  SoundRef gone = CreateSoundFromPcm(std::vector<int16_t>(200, 7).data(), 100, 22050);
  ASSERT_NE(gone, 0u);
  SoundPlay(gone, true);
  SoundRelease(gone);
  SoundRef live = Constant(500, 100);  // likely takes the released slot
  for (SoundRef h : {gone, SoundRef{0}, SoundRef{0xFFFFFFFFu}, live + 1, live ^ (1u << 20)}) {
    SoundPlay(h, true);
    SoundSetVolume(h, -5000);
    SoundSetPan(h, 3000);
    SoundSetFrequency(h, 1000);
    SoundSetPosition(h, 40);
    SoundStop(h);
    SoundRelease(h);
    EXPECT_EQ(SoundStatus(h), 0);
    EXPECT_EQ(SoundGetPosition(h), 0u);
    EXPECT_EQ(SoundLengthBytes(h), 0u);
  }
  EXPECT_EQ(SoundStatus(live), 0);
  EXPECT_EQ(SoundGetVolume(live), 0);
  EXPECT_EQ(SoundGetPan(live), 0);
  EXPECT_EQ(SoundGetFrequency(live), 44100);
  EXPECT_EQ(SoundGetPosition(live), 0u);
  EXPECT_EQ(SoundLengthBytes(live), 400u);
  EXPECT_EQ(Render(4)[0], 0);  // the released loop is gone from the mix
}

TEST_F(Mixer, AStaleHandleNeverReachesALaterBufferOfItsSlot) {
  const std::vector<int16_t> pcm(8, 5);
  const SoundRef stale = CreateSoundFromPcm(pcm.data(), 4, 44100);
  ASSERT_NE(stale, 0u);
  SoundRelease(stale);
  // More create-release cycles of the one free slot than an 18-bit generation could count.
  SoundRef latest = 0;
  for (int i = 0; i < (1 << 18) + 3; ++i) {
    latest = CreateSoundFromPcm(pcm.data(), 4, 44100);
    ASSERT_NE(latest, stale) << i;
    if (i + 1 < (1 << 18) + 3) SoundRelease(latest);
  }
  made_.push_back(latest);
  SoundPlay(stale, true);
  EXPECT_EQ(SoundStatus(stale), 0);
  EXPECT_EQ(SoundStatus(latest), 0);
  EXPECT_EQ(SoundLengthBytes(stale), 0u);
  EXPECT_EQ(SoundLengthBytes(latest), 16u);
}

TEST_F(Mixer, BadPcmIsRefused) {
  int16_t d[4] = {};
  EXPECT_EQ(CreateSoundFromPcm(nullptr, 2, 22050), 0u);
  EXPECT_EQ(CreateSoundFromPcm(d, 0, 22050), 0u);
  EXPECT_EQ(CreateSoundFromPcm(d, 2, 0), 0u);
  EXPECT_EQ(CreateSoundFromPcm(d, 2, 200000), 0u);
}

// Without a device (the dummy driver here) positions and status follow the game's clock.
TEST_F(Mixer, NullDeviceAdvancesWithTheClock) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  UseTestClock(true, 5000);
  OpenAudio();
  EXPECT_TRUE(AudioIsNull());
  SoundRef once = Constant(1, 22050, 22050);  // one second
  SoundRef loop = Constant(1, 22050, 22050);
  SoundRef fast = Constant(1, 22050, 22050);
  SoundSetFrequency(fast, 44100);
  SoundPlay(once, false);
  SoundPlay(loop, true);
  SoundPlay(fast, false);
  AdvanceTestClock(500);
  EXPECT_EQ(SoundGetPosition(once), 11025u * 4);
  EXPECT_EQ(SoundStatus(once), 1);
  EXPECT_EQ(SoundStatus(fast), 0);
  AdvanceTestClock(750);
  EXPECT_EQ(SoundStatus(once), 0);
  EXPECT_EQ(SoundGetPosition(once), 0u);
  EXPECT_EQ(SoundStatus(loop), 5);
  EXPECT_EQ(SoundGetPosition(loop), 5512u * 4);  // 1.25 s into a 1 s loop
  SoundStop(loop);
  AdvanceTestClock(300);
  EXPECT_EQ(SoundGetPosition(loop), 5512u * 4);
  CloseAudio();
  UseTestClock(false);
}

// A real device (SDL's file-writing driver): the callback mixes on SDL's thread and moves status
// and position on; what it writes is our mix.
TEST_F(Mixer, DeviceCallbackPlaysBuffersOut) {
  std::string file = ::testing::TempDir() + "dm_mixer_out_" + std::to_string(::getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  OpenAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (AudioIsNull()) GTEST_SKIP() << "no file-writing audio driver in this SDL";
  SoundRef s = Constant(1234, 4410);  // 0.1 s
  SoundSetPan(s, 10000);
  SoundPlay(s, false);
  uint32_t waited = 0;
  while (SoundStatus(s) != 0 && waited < 3000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    waited += 5;
  }
  EXPECT_EQ(SoundStatus(s), 0);
  EXPECT_EQ(SoundGetPosition(s), 0u);
  CloseAudio();
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> pcm;
  int16_t v;
  while (in.read(reinterpret_cast<char*>(&v), 2)) pcm.push_back(v);
  size_t playedFrames = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    if (pcm[i + 1] == 1234) ++playedFrames;
    EXPECT_EQ(pcm[i], 0) << i;  // panned hard right
  }
  EXPECT_EQ(playedFrames, 4410u);
  std::remove(file.c_str());
}

// A device that goes away (a headset unplugged) arrives through the window's event pump: the
// default device plays on in its place, or, when there is none, the null device; the voices
// keep playing with their settings.
TEST_F(Mixer, ARemovedDeviceIsReplacedAndTheVoicesKept) {
  ASSERT_TRUE(OpenWindow("sound test"));
  const std::string file = ::testing::TempDir() + "dm_mixer_removed_" + std::to_string(::getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  OpenAudio();
  if (AudioIsNull()) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GTEST_SKIP() << "no file-writing audio driver in this SDL";
  }
  SoundRef loop = Constant(1000, 44100);
  SoundSetVolume(loop, -600);
  SoundSetPan(loop, 2500);
  SoundPlay(loop, true);

  ASSERT_TRUE(detail::PostAudioDeviceRemoved());
  PumpEvents();
  EXPECT_FALSE(AudioIsNull()) << "the default device is opened again";
  EXPECT_EQ(SoundStatus(loop), 5);
  EXPECT_EQ(SoundGetVolume(loop), -600);
  EXPECT_EQ(SoundGetPan(loop), 2500);

  // No device left to open: the null device goes on by the clock.
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/dm_no_device.raw", 1);
  ASSERT_TRUE(detail::PostAudioDeviceRemoved());
  PumpEvents();
  EXPECT_TRUE(AudioIsNull());
  EXPECT_EQ(SoundStatus(loop), 5);
  EXPECT_EQ(SoundGetVolume(loop), -600);
  UseTestClock(true, 1000);
  const uint32_t before = SoundGetPosition(loop);
  AdvanceTestClock(250);
  EXPECT_EQ((SoundGetPosition(loop) - before + 44100 * 4) % (44100 * 4), 11025u * 4);
  UseTestClock(false);
  CloseAudio();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::remove(file.c_str());
}

// The callback mixes on its own thread while the game creates, plays and releases buffers.
TEST_F(Mixer, MixingWhileBuffersComeAndGo) {
  std::atomic<bool> stop{false};
  std::atomic<int> renders{0};
  std::thread mixer([&] {
    std::vector<int16_t> out(2 * 256);
    while (!stop) {
      RenderAudio(out.data(), 256);
      ++renders;
    }
  });
  std::vector<int16_t> pcm(2 * 300, 1000);
  std::vector<SoundRef> live;
  for (int i = 0; i < 3000 || (renders < 300 && i < 1000000); ++i) {
    SoundRef s = CreateSoundFromPcm(pcm.data(), 100 + i % 200, 11025 + 97 * (i % 300));
    ASSERT_NE(s, 0u);
    SoundSetPan(s, (i * 37) % 20001 - 10000);
    SoundSetPosition(s, i * 4);
    SoundPlay(s, i % 3 == 0);
    live.push_back(s);
    if (live.size() > 40) {
      SoundRelease(live[i % live.size()]);
      live.erase(live.begin() + i % live.size());
    }
  }
  stop = true;
  mixer.join();
  for (SoundRef s : live) SoundRelease(s);
}

}  // namespace
