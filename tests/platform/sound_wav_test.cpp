/*
 * Builds WAVE files byte by byte, writes them to a temporary folder and checks what the sound
 * loader makes of them. Valid files are checked for length and rate, and one test renders them
 * through the mixer to compare samples. Damaged ones, made by cutting a valid file short or
 * overwriting header fields, must give handle 0 and an error text. The fixture keeps the handles
 * it loads and releases them when the test ends, so nothing plays on into another test's render.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF files store numbers: 0x1234 becomes 34 12. Bits above the lower 16 are
// dropped.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, which is why the fmt tag is passed with a
// trailing space.
void PutTag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

struct Format {
  uint16_t tag;  // 1 PCM, 3 float, 0xFFFE extensible (over PCM)
  // The width is that of one sample in one channel, so 16 bits in stereo make a frame of 4 bytes.
  uint16_t bits, channels;
};

// A WAVE file of the given samples in [-1, 1] (interleaved for stereo), with a LIST chunk of odd
// size (and its pad byte) before the data.
Bytes MakeWav(Format f, const std::vector<double>& samples, uint32_t rate = 22050) {
  Bytes data;
  for (double x : samples) {
    if (f.tag == 3 && f.bits == 32) {
      float v = static_cast<float>(x);
      uint32_t u;
      std::memcpy(&u, &v, 4);
      Put32(data, u);
    } else if (f.tag == 3) {
      // A float format of any width but 32 is written as an eight-byte double, low half first.
      uint64_t u;
      std::memcpy(&u, &x, 8);
      Put32(data, static_cast<uint32_t>(u));
      Put32(data, static_cast<uint32_t>(u >> 32));
    } else if (f.bits == 8) {
      // 8-bit PCM is unsigned with silence at 128: 1.0 gives 255, -1.0 gives 1 and 0.5 gives 192.
      data.push_back(static_cast<uint8_t>(128 + std::lrint(x * 127)));
    } else {
      // Full scale is the largest positive value, so in 16 bits 1.0 becomes 32767 and -1.0 becomes
      // -32767, not -32768. The loop then writes the low bytes first, three of them for 24 bits.
      int64_t full = std::llrint(x * (std::pow(2.0, f.bits - 1) - 1));
      for (int i = 0; i < f.bits / 8; ++i) data.push_back(static_cast<uint8_t>(full >> (8 * i)));
    }
  }
  Bytes fmt;
  uint16_t align = f.channels * f.bits / 8;
  Put16(fmt, f.tag);
  Put16(fmt, f.channels);
  Put32(fmt, rate);
  Put32(fmt, rate * align);
  Put16(fmt, align);
  Put16(fmt, f.bits);
  if (f.tag == 0xFFFE) {
    // 22 is the count of bytes after this field: 2 for the valid bits, 4 for the channel mask and
    // 16 for the identifier. The fmt body grows from 16 to 40 bytes.
    Put16(fmt, 22);
    Put16(fmt, f.bits);
    Put32(fmt, f.channels == 2 ? 3 : 4);
    const uint8_t pcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), pcmGuid, pcmGuid + 16);
  }
  Bytes w;
  PutTag(w, "RIFF");
  // Holds the place of the RIFF size, which is filled in once the whole length is known.
  Put32(w, 0);
  PutTag(w, "WAVE");
  PutTag(w, "fmt ");
  Put32(w, static_cast<uint32_t>(fmt.size()));
  w.insert(w.end(), fmt.begin(), fmt.end());
  PutTag(w, "LIST");
  // The size leaves out the pad byte. A reader that moved on by just 3 would land on the pad and
  // miss the data tag.
  Put32(w, 3);
  w.insert(w.end(), {'a', 'b', 'c', 0});
  PutTag(w, "data");
  Put32(w, static_cast<uint32_t>(data.size()));
  w.insert(w.end(), data.begin(), data.end());
  uint32_t riff = static_cast<uint32_t>(w.size() - 8);
  std::memcpy(&w[4], &riff, 4);
  return w;
}

class Wav : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dm_wav_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (SoundRef s : made_) SoundRelease(s);
    fs::remove_all(dir_);
  }
  // The default name is reused, so a later call replaces the earlier file; the cut-file test looks
  // for it in the error text.
  std::string Write(const Bytes& b, const std::string& name = "t.wav") {
    std::string p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    return p;
  }
  SoundRef Load(const Bytes& b, std::string* err) {
    SoundRef s = CreateSoundFromWav(Write(b), err);
    if (s) made_.push_back(s);
    return s;
  }
  // Setting 44100 makes each source frame one output frame, so samples can be compared without
  // interpolation. The sound keeps that rate afterwards.
  std::vector<int16_t> Frames(SoundRef s, size_t frames) {
    std::vector<int16_t> out(2 * frames);
    SoundSetFrequency(s, 44100);
    SoundPlay(s, false);
    RenderAudio(out.data(), frames);
    SoundStop(s);
    return out;
  }
  fs::path dir_;
  std::vector<SoundRef> made_;
};

TEST_F(Wav, EverySampleFormatBecomesStereo16) {
  const std::vector<double> mono = {0.5, -0.25, 1.0, -1.0};
  // An 8-bit step is worth 256 in 16 bits: 1.0 is stored as 127 steps above silence, and 127 * 256
  // = 32512 is 255 short of 32767. The wider formats must come within 1.
  struct { Format f; int tolerance; } cases[] = {
      {{1, 8, 1}, 300},  {{1, 8, 2}, 300},  {{1, 16, 1}, 1}, {{1, 16, 2}, 1},     {{1, 24, 2}, 1},
      {{1, 32, 1}, 1},   {{3, 32, 2}, 1},   {{3, 64, 1}, 1}, {{0xFFFE, 24, 2}, 1},
  };
  for (auto c : cases) {
    std::vector<double> samples;
    for (double x : mono) {
      samples.push_back(x);
      // The right channel gets its own values, so swapped or doubled channels would show.
      if (c.f.channels == 2) samples.push_back(-x / 2);
    }
    std::string err;
    SoundRef s = Load(MakeWav(c.f, samples, 11025), &err);
    ASSERT_NE(s, 0u) << c.f.tag << "/" << c.f.bits << "/" << c.f.channels << ": " << err;
    EXPECT_TRUE(err.empty());
    // Four frames of 16-bit stereo take 16 bytes whatever the width or channel count in the file.
    EXPECT_EQ(SoundLengthBytes(s), 16u);
    auto out = Frames(s, 4);
    EXPECT_EQ(SoundGetFrequency(s), 44100);
    for (size_t i = 0; i < 4; ++i) {
      double right = c.f.channels == 2 ? -mono[i] / 2 : mono[i];
      EXPECT_NEAR(out[2 * i], mono[i] * 32767, c.tolerance) << c.f.bits << " frame " << i;
      EXPECT_NEAR(out[2 * i + 1], right * 32767, c.tolerance) << c.f.bits << " frame " << i;
    }
  }
}

TEST_F(Wav, KeepsTheFileRate) {
  for (uint32_t rate : {11025u, 22050u, 44100u}) {
    std::string err;
    SoundRef s = Load(MakeWav({1, 16, 2}, std::vector<double>(20, 0.1), rate), &err);
    ASSERT_NE(s, 0u) << err;
    EXPECT_EQ(SoundGetFrequency(s), static_cast<int>(rate));
    EXPECT_EQ(SoundLengthBytes(s), 40u);
  }
}

// Tries each length from the empty file to one byte short, so cuts inside the tags, the sizes, the
// LIST chunk and the samples are all covered.
TEST_F(Wav, EveryCutOfAValidFileIsAnError) {
  Bytes full = MakeWav({1, 16, 2}, std::vector<double>(24, 0.3));
  for (size_t len = 0; len < full.size(); ++len) {
    std::string err;
    SoundRef s = Load(Bytes(full.begin(), full.begin() + len), &err);
    EXPECT_EQ(s, 0u) << len;
    EXPECT_NE(err.find("t.wav: "), std::string::npos) << len << ": " << err;
    EXPECT_GT(err.size(), 7u) << len;
  }
  // A successful load must clear text left from an earlier error.
  std::string err = "stale";
  EXPECT_NE(Load(full, &err), 0u);
  EXPECT_EQ(err, "");
}

TEST_F(Wav, CorruptHeadersAreErrors) {
  const Bytes good = MakeWav({1, 16, 2}, std::vector<double>(8, 0.3));
  // Offsets in the file above: fmt body at 20, LIST at 36, data tag at 48, data size at 52.
  auto at = [](Bytes b, size_t off, std::vector<uint8_t> v) {
    // The copy b is changed and returned, so good stays intact for the next case. The new bytes
    // overwrite old ones and never lengthen the file.
    std::copy(v.begin(), v.end(), b.begin() + off);
    return b;
  };
  struct { const char* what; Bytes file; const char* expect; } cases[] = {
      {"magic", at(good, 0, {'R', 'I', 'F', 'X'}), "not a RIFF WAVE"},
      {"wave", at(good, 8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE"},
      {"fmt size 14", at(good, 16, {14, 0, 0, 0}), ""},
      {"fmt size huge", at(good, 16, {0xF0, 0xFF, 0xFF, 0xFF}), "runs past the end"},
      {"adpcm", at(good, 20, {2, 0}), "encoding"},
      {"no channels", at(good, 22, {0, 0}), "channel"},
      {"three channels", at(good, 22, {3, 0}), "channel"},
      {"rate 0", at(good, 24, {0, 0, 0, 0}), "rate"},
      {"rate huge", at(good, 24, {0, 0, 0, 0x10}), "rate"},
      {"align", at(good, 32, {2, 0}), "alignment"},
      {"12 bits", at(good, 34, {12, 0}), "bits"},
      {"float 16", at(at(good, 20, {3, 0}), 34, {16, 0}), "bits"},
      {"no data", at(good, 48, {'j', 'u', 'n', 'k'}), "no data"},
      {"data size huge", at(good, 52, {0xFF, 0xFF, 0xFF, 0xFF}), "runs past the end"},
      {"data empty", at(good, 52, {0, 0, 0, 0}), "no samples"},
      {"data under a frame", at(good, 52, {3, 0, 0, 0}), "no samples"},
  };
  // The 14-byte fmt case expects an empty string, which find matches in any text; the last check
  // still demands some message.
  for (auto& c : cases) {
    std::string err;
    EXPECT_EQ(Load(c.file, &err), 0u) << c.what;
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    EXPECT_FALSE(err.empty()) << c.what;
  }
  std::string err;
  EXPECT_EQ(CreateSoundFromWav((dir_ / "missing.wav").string(), &err), 0u);
  EXPECT_NE(err.find("missing.wav"), std::string::npos);
  EXPECT_EQ(CreateSoundFromWav(dir_.string(), nullptr), 0u);  // a folder, no error text wanted
}

}  // namespace
