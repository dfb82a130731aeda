// The waves of dist/sfx: every file the game opens is there, in the format the sound bank
// creates its buffers with, clean, and the loops and the music fit how the game plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sound.h"

namespace {

namespace fs = std::filesystem;

const std::string kSfx = std::string(DM_DIST_DIR) + "/sfx/";

struct Wave {
  bool ok = false;
  std::string why;
  int channels = 0, rate = 0, byteRate = 0, align = 0, bits = 0, tag = 0;
  uint32_t dataBytes = 0;
  std::vector<int16_t> s;  // interleaved
  size_t frames() const { return s.size() / 2; }
  double seconds() const { return rate ? double(frames()) / rate : 0.0; }
  int16_t at(size_t frame, int ch) const { return s[frame * 2 + ch]; }
};

Wave Load(const std::string& path) {
  Wave w;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    w.why = "missing";
    return w;
  }
  in.seekg(0, std::ios::end);
  std::vector<uint8_t> d(size_t(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(d.data()), std::streamsize(d.size()));
  auto u32 = [&](size_t o) { return uint32_t(d[o]) | uint32_t(d[o + 1]) << 8 | uint32_t(d[o + 2]) << 16 | uint32_t(d[o + 3]) << 24; };
  auto u16 = [&](size_t o) { return uint16_t(d[o] | d[o + 1] << 8); };
  if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
    w.why = "not RIFF/WAVE";
    return w;
  }
  if (u32(4) + 8 != d.size()) {
    w.why = "RIFF size does not match the file";
    return w;
  }
  bool fmt = false;
  for (size_t p = 12; p + 8 <= d.size();) {
    std::string id(d.begin() + p, d.begin() + p + 4);
    uint32_t len = u32(p + 4);
    if (p + 8 + len > d.size()) {
      w.why = "chunk runs past the end";
      return w;
    }
    if (id == "fmt " && len >= 16) {
      w.tag = u16(p + 8);
      w.channels = u16(p + 10);
      w.rate = int(u32(p + 12));
      w.byteRate = int(u32(p + 16));
      w.align = u16(p + 20);
      w.bits = u16(p + 22);
      fmt = true;
    } else if (id == "data" && fmt) {
      w.dataBytes = len;
      w.s.resize(len / 2);
      std::memcpy(w.s.data(), d.data() + p + 8, w.s.size() * 2);  // little-endian host
      w.ok = true;
      return w;
    }
    p += 8 + len + (len & 1);
  }
  w.why = "no fmt and data chunks";
  return w;
}

// Every wave the game loads, with its rate.
const std::map<std::string, int>& Expected() {
  static const std::map<std::string, int> m = [] {
    std::map<std::string, int> e;
    auto add = [&](const std::string& s, int rate = 22050) { e[s] = rate; };
    auto family = [&](const std::string& s, int from, int to) {
      for (int i = from; i <= to; ++i) add(s + std::to_string(i));
    };
    for (const char* s : {"statk", "uzi", "handcan", "flare", "revol", "mp5", "zdie3", "bite1", "bite2",
                          "casing", "shell", "parafire", "shotgun", "fire", "zdie", "bhit", "inv", "choose",
                          "rico", "glass", "explode", "chopper", "rain1", "dark", "stab", "ghost2", "banshee",
                          "swing", "snap", "chainidle", "chainrun", "rifle", "cross", "enter", "hiss", "boot",
                          "type", "fciv", "rail", "silen", "tec9fire", "phone", "zdie2", "siren", "truck", "vorn"})
      add(s);
    add("step1", 11025);
    add("news1", 44100);
    add("news2", 44100);
    family("zomv", 1, 8);
    family("dog", 1, 2);
    family("sprite", 1, 3);
    family("swatv", 1, 4);
    family("hit", 1, 3);
    family("die", 1, 4);
    family("infect", 1, 3);
    family("fdie", 1, 2);
    family("zombies", 1, 2);
    family("idie", 1, 5);
    family("beat", 1, 9);
    return e;
  }();
  return m;
}

const Wave& Get(const std::string& stem) {
  static std::map<std::string, Wave> cache;
  auto it = cache.find(stem);
  if (it == cache.end()) it = cache.emplace(stem, Load(kSfx + stem + ".Wav")).first;
  return it->second;
}

TEST(SfxSound, EveryWaveIsThereInTheBanksFormat) {
  EXPECT_EQ(Expected().size(), 94u);
  for (const auto& [stem, rate] : Expected()) {
    SCOPED_TRACE(stem);
    const Wave& w = Get(stem);
    ASSERT_TRUE(w.ok) << w.why;
    EXPECT_EQ(w.tag, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.align, 4);
    EXPECT_EQ(w.rate, rate);
    EXPECT_EQ(w.byteRate, rate * 4);
    EXPECT_EQ(w.dataBytes % 4, 0u);
    EXPECT_GT(w.seconds(), 0.04);
    EXPECT_LT(w.seconds(), 70.0);
  }
  // No two sounds are the same recording (a family's members differ too).
  std::map<std::vector<int16_t>, std::string> seen;
  for (const auto& [stem, rate] : Expected()) {
    auto [it, fresh] = seen.emplace(Get(stem).s, stem);
    EXPECT_TRUE(fresh) << stem << " is the same as " << it->second;
  }
  // Nothing else lies in the folder under the game's extension.
  size_t waves = 0;
  for (const auto& e : fs::directory_iterator(kSfx))
    if (e.path().extension() == ".Wav") {
      ++waves;
      EXPECT_TRUE(Expected().count(e.path().stem().string())) << e.path();
    }
  EXPECT_EQ(waves, Expected().size());
}

TEST(SfxSound, WavesAreAudibleAndNeverClip) {
  for (const auto& [stem, rate] : Expected()) {
    SCOPED_TRACE(stem);
    const Wave& w = Get(stem);
    ASSERT_TRUE(w.ok);
    int peak = 0;
    size_t railed = 0;
    for (int16_t v : w.s) {
      peak = std::max(peak, std::abs(int(v)));
      if (v >= 32767 || v <= -32767) ++railed;
    }
    EXPECT_EQ(railed, 0u);
    EXPECT_GT(peak, 32768 / 16) << "too quiet to be heard";
    // One-shots start and end on (near) silence, so no click comes with them.
    bool loop = std::string("statk rain1 dark chopper chainidle chainrun hiss ghost2 vorn").find(stem) != std::string::npos ||
                stem.rfind("beat", 0) == 0;
    if (!loop) {
      for (int ch = 0; ch < 2; ++ch) {
        EXPECT_LT(std::abs(int(w.at(0, ch))), 1200);
        EXPECT_LT(std::abs(int(w.at(w.frames() - 1, ch))), 300);
      }
    }
  }
}

// The largest sample-to-sample step inside a wave, leaving out the rarest 0.1 %.
int TypicalStep(const Wave& w, int ch) {
  std::vector<int> d(w.frames() - 1);
  for (size_t i = 1; i < w.frames(); ++i) d[i - 1] = std::abs(int(w.at(i, ch)) - int(w.at(i - 1, ch)));
  auto k = d.begin() + long(d.size() * 0.999);
  std::nth_element(d.begin(), k, d.end());
  return *k;
}

// The same for the second difference (the bend of the curve).
double TypicalBend(const Wave& w, int ch) {
  std::vector<double> d(w.frames() - 2);
  for (size_t i = 2; i < w.frames(); ++i)
    d[i - 2] = std::fabs(double(w.at(i, ch)) - 2.0 * w.at(i - 1, ch) + w.at(i - 2, ch));
  auto k = d.begin() + long(d.size() * 0.999);
  std::nth_element(d.begin(), k, d.end());
  return *k;
}

TEST(SfxSound, LoopsJoinWithoutAStep) {
  for (std::string stem : {"statk", "rain1", "dark", "chopper", "chainidle", "chainrun", "hiss", "ghost2", "vorn",
                           "beat1", "beat2", "beat3", "beat4", "beat5", "beat6", "beat7", "beat8", "beat9"}) {
    SCOPED_TRACE(stem);
    const Wave& w = Get(stem);
    ASSERT_TRUE(w.ok);
    size_t n = w.frames();
    for (int ch = 0; ch < 2; ++ch) {
      int seam = std::abs(int(w.at(n - 1, ch)) - int(w.at(0, ch)));
      EXPECT_LE(seam, std::max(TypicalStep(w, ch), 330)) << "channel " << ch;
      // Nor a kink: the bend across the seam is no sharper than the wave's own bends.
      auto x = [&](long i) { return double(w.at(size_t((i + long(n)) % long(n)), ch)); };
      double bendA = std::fabs(x(-2) - 2 * x(-1) + x(0)), bendB = std::fabs(x(-1) - 2 * x(0) + x(1));
      EXPECT_LE(std::max(bendA, bendB), std::max(TypicalBend(w, ch), 330.0)) << "channel " << ch;
    }
  }
}

double Rms(const Wave& w, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) s += 0.5 * (double(w.at(i, 0)) * w.at(i, 0) + double(w.at(i, 1)) * w.at(i, 1));
  return std::sqrt(s / double(std::max<size_t>(1, to - from)));
}

TEST(SfxSound, ChainsawRunHasItsJumpPointsAndTail) {
  const Wave& w = Get("chainrun");
  ASSERT_TRUE(w.ok);
  EXPECT_GE(w.dataBytes, 60000u);
  const size_t tail = 38874 / 4;
  ASSERT_GT(w.frames(), tail);
  double tailSeconds = double(w.frames() - tail) / w.rate;
  EXPECT_GE(tailSeconds, 0.3);
  EXPECT_LE(tailSeconds, 0.7);
  // A steady note up to the tail: every 50 ms window within 3 dB of the whole.
  double engine = Rms(w, 0, tail);
  const size_t win = w.rate / 20;
  for (size_t a = 0; a + win <= tail; a += win) {
    double r = Rms(w, a, a + win);
    EXPECT_GT(r, engine * 0.7) << "at frame " << a;
    EXPECT_LT(r, engine * 1.41) << "at frame " << a;
  }
  // The tail winds down to silence.
  EXPECT_LT(Rms(w, w.frames() - win, w.frames()), engine * 0.05);
  EXPECT_GT(Rms(w, tail, tail + win), engine * 0.4);
  // Where the game jumps to (the rumble points, the tail and the loop's start), a firing cycle
  // begins: the wave is near its rest there, so a jump lands without a crack.
  int peak = 0;
  for (int16_t v : w.s) peak = std::max(peak, std::abs(int(v)));
  for (size_t f : {size_t(0), size_t(21735 / 4), size_t(31406 / 4), tail}) {
    for (int ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(int(w.at(f, ch))), peak / 10) << "frame " << f;
  }
}

TEST(SfxSound, MusicLayersShareOneLengthAndMixCleanly) {
  const Wave& first = Get("beat1");
  ASSERT_TRUE(first.ok);
  std::vector<double> sum(first.s.size(), 0.0);
  for (int i = 1; i <= 9; ++i) {
    const Wave& w = Get("beat" + std::to_string(i));
    ASSERT_TRUE(w.ok);
    ASSERT_EQ(w.frames(), first.frames()) << "beat" << i;
    for (size_t j = 0; j < w.s.size(); ++j) sum[j] += w.s[j];
  }
  // All nine at full volume together (the start-up splash asks for that) still fit.
  double peak = 0;
  for (double v : sum) peak = std::max(peak, std::fabs(v));
  EXPECT_LT(peak, 32767.0);
  EXPECT_GT(first.seconds(), 8.0);
  const Wave& credits = Get("vorn");
  ASSERT_TRUE(credits.ok);
  EXPECT_GT(credits.seconds(), 58.0);
  EXPECT_LT(credits.seconds(), 66.0);
}

// Sounds that the game restarts while they still play (automatic fire every few frames, the
// truck every frame) are heard only for their first stretch: it must carry the sound.
TEST(SfxSound, RepeatedSoundsSpeakAtOnce) {
  struct Case {
    const char* stem;
    double restart;  // seconds between restarts
  };
  for (Case c : {Case{"fire", 0.096}, {"tec9fire", 0.096}, {"parafire", 0.120}, {"mp5", 0.144}, {"uzi", 0.216},
                 {"truck", 0.024}}) {
    SCOPED_TRACE(c.stem);
    const Wave& w = Get(c.stem);
    ASSERT_TRUE(w.ok);
    size_t n = size_t(c.restart * w.rate);
    double head = Rms(w, 0, n), whole = Rms(w, 0, w.frames());
    EXPECT_GT(head, 0.7 * whole) << "no slow swell at the start";
    EXPECT_GT(head, 32768 * 0.08);
  }
}

TEST(SfxSound, NewsClipsLastAboutTwoAndAHalfSeconds) {
  for (const char* stem : {"news1", "news2"}) {
    const Wave& w = Get(stem);
    ASSERT_TRUE(w.ok);
    EXPECT_GE(w.seconds(), 2.2) << stem;
    EXPECT_LE(w.seconds(), 3.0) << stem;
  }
}

// The generator makes the same bytes every run, whatever thread makes which sound.
TEST(SfxSound, GeneratorIsDeterministic) {
  fs::path gen = fs::path(DM_DIST_DIR).parent_path() / "content" / "sfx" / "dm_sfxgen";
  if (!fs::exists(gen)) GTEST_SKIP() << "no generator at " << gen;
  fs::path tmp = fs::temp_directory_path() / ("dm_sfx_test_" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  std::string cmd = gen.string() + " " + tmp.string() + " uzi zomv3 rain1 swatv2 news1 beat7 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* stem : {"uzi", "zomv3", "rain1", "swatv2", "news1", "beat7"}) {
    auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(tmp / (std::string(stem) + ".Wav")), read(kSfx + stem + ".Wav")) << stem;
  }
  fs::remove_all(tmp);
}

// The mixer takes every wave as the bank would: each one loads into a buffer of its own
// length and rate.
TEST(SfxSound, EveryWaveLoadsIntoTheMixer) {
  for (const auto& [stem, rate] : Expected()) {
    SCOPED_TRACE(stem);
    std::string err;
    plat::SoundRef s = plat::CreateSoundFromWav(kSfx + stem + ".Wav", &err);
    ASSERT_NE(s, 0u) << err;
    EXPECT_EQ(plat::SoundLengthBytes(s), Get(stem).dataBytes);
    EXPECT_EQ(plat::SoundGetFrequency(s), rate);
    plat::SoundRelease(s);
  }
}

struct Rendered {
  std::vector<int16_t> s;
  int peak(size_t from, size_t to) const {
    int p = 0;
    for (size_t i = 2 * from; i < std::min(s.size(), 2 * to); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
  }
};
Rendered Render(size_t frames) {
  Rendered r;
  r.s.resize(frames * 2);
  // In device-sized pieces, as the audio callback would ask for them.
  for (size_t at = 0; at < frames; at += 512) plat::RenderAudio(r.s.data() + 2 * at, std::min<size_t>(512, frames - at), 44100);
  return r;
}

TEST(SfxSound, AShotSoundsOnceAndEnds) {
  plat::SoundRef s = plat::CreateSoundFromWav(kSfx + "shotgun.Wav");
  ASSERT_NE(s, 0u);
  plat::SoundPlay(s, false);
  size_t len = size_t(Get("shotgun").seconds() * 44100);
  Rendered r = Render(len + 4410);
  EXPECT_GT(r.peak(0, 441), 16000) << "the blast is loud from its start";
  EXPECT_EQ(plat::SoundStatus(s), plat::kStatusStopped);
  EXPECT_EQ(r.peak(len + 10, len + 4410), 0);
  plat::SoundRelease(s);
}

TEST(SfxSound, LoopsPlayOnThroughTheirSeamAtAnyRate) {
  // The rain at its own rate, and the run loop as the bike plays it: slow and fast.
  for (auto [stem, hz] : {std::pair<const char*, int>{"rain1", 22050}, {"chainrun", 7500}, {"chainrun", 52500}}) {
    SCOPED_TRACE(std::string(stem) + " at " + std::to_string(hz));
    plat::SoundRef s = plat::CreateSoundFromWav(kSfx + stem + ".Wav");
    ASSERT_NE(s, 0u);
    plat::SoundSetFrequency(s, hz);
    plat::SoundPlay(s, true);
    size_t period = size_t(Get(stem).frames() * 44100.0 / hz);
    Rendered r = Render(period + 44100 / 5);
    EXPECT_EQ(plat::SoundStatus(s), plat::kStatusPlaying | plat::kStatusLooping);
    // Around the wrap the output moves no more sharply than elsewhere.
    std::vector<int> steps;
    for (size_t i = 1; i < r.s.size() / 2; ++i) steps.push_back(std::abs(int(r.s[2 * i]) - int(r.s[2 * i - 2])));
    int seam = *std::max_element(steps.begin() + long(period) - 8, steps.begin() + long(period) + 8);
    auto k = steps.begin() + long(steps.size() * 0.999);
    std::nth_element(steps.begin(), k, steps.end());
    EXPECT_LE(seam, std::max(*k, 330));
    plat::SoundRelease(s);
  }
}

}  // namespace
