// A small program folder for the shell's tests: every bitmap the loaders ask for as a 1x1
// picture whose colour tells which file it was, and every wave as a short silent sound whose
// length tells which file it was.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace shelltest {

// A colour per file name, never black (so no picture is colour keyed away).
inline uint32_t ColourOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return (h & 0x7F7F7F) | 0x808080;
}

inline void WriteBmp(const std::string& path, uint32_t rgb) {
  unsigned char b[58] = {'B', 'M'};
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(2, 58);
  put32(10, 54);
  put32(14, 40);
  put32(18, 1);
  put32(22, 1);
  b[26] = 1;
  b[28] = 24;
  put32(34, 4);
  b[54] = rgb & 255;
  b[55] = (rgb >> 8) & 255;
  b[56] = (rgb >> 16) & 255;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(b), sizeof b);
}

// Stereo 16-bit silence of `frames` frames at 22050 Hz.
inline void WriteWav(const std::string& path, uint32_t frames) {
  std::vector<unsigned char> w(44 + frames * 4, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) w[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  auto put16 = [&](int at, uint32_t v) {
    w[at] = v & 255;
    w[at + 1] = (v >> 8) & 255;
  };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, 36 + frames * 4);
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 2);
  put32(24, 22050);
  put32(28, 22050 * 4);
  put16(32, 4);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, frames * 4);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(w.data()), w.size());
}

inline std::vector<std::string> BitmapNames() {
  std::vector<std::string> n = {"back", "text", "fx", "sprite", "blah", "chopper", "truck", "map",
                                "pickups", "bike", "carl", "cbody", "banshee", "news", "intro1",
                                "intro2", "med"};
  auto family = [&](const std::string& stem, int count) {
    for (int i = 0; i < count; ++i) n.push_back(stem + std::to_string(i));
  };
  family("dog", 2);
  family("zlegs", 4);
  family("ztorso", 7);
  family("zheads", 2);
  family("guns", 5);
  family("heads", 3);
  family("blegs", 8);
  family("btorso", 8);
  family("legs", 9);
  family("torso", 28);
  family("haccs", 11);
  for (const char* p : {"", "z", "c", "x", "m"}) {
    std::string s = p;
    family(s + "scene", 10);
    family(s + "floor", 5);
    family(s + "wall", 6);
    n.push_back(s + "doors");
  }
  return n;
}

// Every sound file name (without the folder and extension) in a fixed order; a file's length
// is 2000 + 10 * its place in this list, so a test can tell which file a buffer holds.
inline std::vector<std::string> WaveNames() {
  std::vector<std::string> n;
  int16_t style = MapStyle;
  MapStyle = 0;  // id 39 is "rain1" here; "dark" comes at the end
  for (int id = -1; id <= 99; ++id) {
    std::string f = SoundFileName(static_cast<int16_t>(id));
    if (f.empty()) continue;
    std::string stem = f.substr(5, f.size() - 9);
    bool seen = false;
    for (auto& s : n) seen = seen || s == stem;
    if (!seen) n.push_back(stem);
  }
  MapStyle = style;
  n.push_back("dark");
  for (int i = 1; i <= 9; ++i) n.push_back("beat" + std::to_string(i));
  return n;
}

inline uint32_t WaveFrames(const std::string& stem) {
  auto n = WaveNames();
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == stem) return static_cast<uint32_t>(2000 + 10 * i);
  return 0;
}

// The shell's state back at its start values, plus the neighbours' flags it reads.
inline void ResetShellState() {
  ReleaseGraphics();
  ScreenMode = 0;
  GraphicsReady = MainLoopRunning = DisplayLost = SkipDrawing = 0;
  GammaSupported = plat::kTrue;
  SetDefaultKeys();
  ForwardHeld = BackwardHeld = TurnLeftHeld = TurnRightHeld = AttackHeld = MenuHeld = 0;
  QuickSpecialHeld = ShiftHeld = BackTapTimer = HudRingChoice = ChatOpen = 0;
  KeyCaptureStep = MouseHeld = GamePaused = 0;
  MouseX = MouseY = 0;
  InputLine.clear();
  for (auto& l : ConsoleLines) l.clear();
  ConsoleLineTimer = 0;
  QuadVertices = {};
  SrcRect = {};
  MiniGameActive = GemGameSelected = AppearanceEditorOpen = HoverMenuLine = MatrixMode = 0;
  SoundOn = plat::kTrue;
  UserName.clear();
  Hosting = Joined = 0;
  PlayerX = PlayerY = PlayerAngle = PlayerHealth = PlayerHealthKept = PlayerPose = 0;
  PlayerRiding = PlayerIsGhost = HudSlide = SectorFade = HouseMenuOpen = PerceptolTimer = 0;
  MapStyle = CurrentArea = Clock = OpenWorld = CityMapOpen = MatrixPhase = 0;
  ResumeX = ResumeY = 0;
  ResetEffectPool();
  plat::D3D().ResetStates();
  plat::D3D().Record(false);
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  plat::SetGammaRamp(plat::IdentityRamp());
  GammaOriginal = GammaRamp = plat::IdentityRamp();
}

// A test with the program folder laid out and the state reset.
class ShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = (std::filesystem::temp_directory_path() / ("dm_shell_" + std::to_string(::getpid())))
               .string();
    std::filesystem::create_directories(dir_ + "/gfx");
    std::filesystem::create_directories(dir_ + "/sfx");
    for (const auto& n : BitmapNames()) WriteBmp(dir_ + "/gfx/" + n + ".bmp", ColourOf(n));
    for (const auto& n : WaveNames()) WriteWav(dir_ + "/sfx/" + n + ".Wav", WaveFrames(n));
    plat::OpenAudio();
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }
  void SetUp() override {
    plat::SetProgramDir(dir_);
    plat::UseTestClock(true, 1000);
    ResetShellState();
  }
  void TearDown() override { ResetShellState(); }

  // The colour of pixel (0, 0) of a sheet, 0 when it is not loaded.
  static uint32_t Pixel(const Sheet& s) { return s ? s->GetPixel(0, 0) : 0; }
  static uint32_t Colour(const std::string& name) { return ColourOf(name); }

  static inline std::string dir_;
};

}  // namespace shelltest
