// A terminal waiting for typed lines in a scratch program folder: the lines typed, what they
// printed, and the program-unlock file.
#pragma once
#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "folder.h"
#include "play/state.h"
#include "shell/state.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

using Lines = std::vector<std::string>;

class TypedLines : public ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    LoggedOn = 0;
    MenuState = 0;
    VklGameRunning = 0;
    SessionPaused = 0;
    OpenWorld = 0;
    ArcadeMode = 0;
    KeyCaptureStep = 0;
    AppearanceEditorOpen = 0;
    ASSERT_TRUE(EnsureSaveFiles());
    // The world builder's maps load the automap picture.
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "gfx", dir_ / "gfx", ec);
  }
  void TearDown() override {
    LoggedOn = 0;
    SessionPaused = 0;
    MiniGameActive = 0;
    ScreenMode = ScreenModeTerminal;
    ProgramFolder::TearDown();
  }
  // Types a line and presses Enter; the lines it added, oldest first (the echo included).
  Lines Enter(const std::string& text) {
    ClearConsole();
    InputLine = text;
    TerminalEnter();
    return NewLines();
  }
  static bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The unlock file with these programs unlocked.
  void Locks(std::initializer_list<int> unlocked) {
    std::string text;
    for (int i = 0; i < 8; ++i)
      text += std::find(unlocked.begin(), unlocked.end(), i) != unlocked.end() ? "#TRUE#\r\n" : "#FALSE#\r\n";
    Write("saves/locos.dat", text);
  }
};
