// A scratch program folder for the terminal's tests, and readers of the console lines.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/rt.h"
#include "shell/state.h"
#include "terminal/state.h"

// A derived fixture must call this SetUp before its own work, because Write needs dir_ and the
// tested code needs the program folder set here.
class ProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // Process id, suite and test name together keep tests that run in parallel out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("dm_terminal_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left a folder of the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
    plat::SeedRnd(7);
    // A missing wave would print its error among the lines under test.
    for (const char* name : {"hiss", "boot", "enter", "statk", "news1", "news2", "zomv1"})
      Write(std::string("sfx/") + name + ".Wav", TinyWave());
    ClearConsole();
    SoundOn = 0;
    ScreenMode = ScreenModeTerminal;
    InputLine.clear();
  }
  void TearDown() override {
    plat::SetProgramDir(old_);
    std::filesystem::remove_all(dir_);
  }

  // The fallback text makes a comparison fail readably when the file does not exist.
  std::string Read(const std::string& rel) {
    return plat::ReadFile((dir_ / rel).string()).value_or("<missing>");
  }
  // A failed ASSERT leaves only this helper; the calling test carries on with the failure
  // recorded.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((dir_ / rel).parent_path());
    ASSERT_TRUE(plat::WriteFileAtomic((dir_ / rel).string(), text));
  }

  // 0.01 s of silence as 16-bit mono PCM.
  static std::string TinyWave() {
    // WAVE numbers are little-endian: 22050 is 0x5622 and becomes the bytes 22 56 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data(2 * 220, '\0');
    return "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(data.size()) + data;
  }

  // The marker differs from an empty string, so NewLines can tell printed empty lines from
  // untouched ones.
  static void ClearConsole() {
    for (auto& line : ConsoleLines) line = "\x01";
  }
  // Every line added since the last ClearConsole, oldest first.
  static std::vector<std::string> NewLines() {
    std::vector<std::string> out;
    for (const auto& line : ConsoleLines) {
      if (line == "\x01") break;
      // Element 0 is the newest line, so inserting at the front turns the order round.
      out.insert(out.begin(), line);
    }
    return out;
  }

  std::filesystem::path dir_;
  std::string old_;
};
