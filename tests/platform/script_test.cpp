/*
 * Checks that a text script of timed lines turns into the window events the game would get. Each
 * test writes a script to a temporary file, loads it and steps through frames by number. The
 * handlers installed for the test turn what arrives into strings in one shared log, which is
 * compared with the expected list. Events reach the handlers when they are pumped, so each frame
 * step is followed by a pump. The last test covers refused scripts and their error texts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/internal.h"
#include "platform/script.h"
#include "platform/window.h"

namespace {

struct Script : ::testing::Test {
  std::vector<std::string> log;
  std::string path;
  void SetUp() override {
    // The process id and the test's name go into the file name, so test processes running at once
    // don't write over each other's script.
    path = (std::filesystem::temp_directory_path() /
            ("dm_script_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt"))
               .string();
    plat::WindowHandlers h;
    h.keyDown = [this](int vk, int s) { log.push_back("down " + std::to_string(vk) + " " + std::to_string(s)); };
    h.keyUp = [this](int vk, int s) { log.push_back("up " + std::to_string(vk)); };
    h.keyPress = [this](int c) { log.push_back(std::string("press ") + char(c)); };
    h.mouseDown = [this](int b, int, int x, int y) { log.push_back("mdown " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y)); };
    h.mouseUp = [this](int b, int, int, int) { log.push_back("mup " + std::to_string(b)); };
    h.mouseMove = [this](int b, int, int x, int y) { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
    h.close = [this] { log.push_back("close"); };
    plat::SetWindowHandlers(h);
  }
  void TearDown() override {
    // Events still queued are drained while this test's handlers are in place, or they could turn
    // up in the next test's log. The handlers capture this fixture, so they have to be replaced
    // before it is destroyed.
    plat::PumpEvents();
    plat::SetWindowHandlers({});
    // The loaded script stays hooked to Flip: a later test's frames would run it to its end
    // and find its close waiting.
    plat::detail::SetFrameHook(nullptr);
    std::filesystem::remove(path);
  }
  bool Load(const std::string& text, std::string* error = nullptr) {
    // The temporary stream closes at the end of this statement, so the whole text is written
    // before LoadScript opens the file. Binary mode keeps line ends and odd bytes as the test gave
    // them.
    std::ofstream(path, std::ios::binary) << text;
    return plat::LoadScript(path, error);
  }
  // What the game sees after frame n is presented and the events are pumped.
  std::vector<std::string> After(unsigned long long n) {
    // Emptied first, so the result holds what this call brought and nothing from earlier frames.
    log.clear();
    plat::ScriptOnFrame(n);
    plat::PumpEvents();
    return log;
  }
};

TEST_F(Script, EventsArriveAfterTheirFrameInFileOrder) {
  ASSERT_TRUE(Load("# a comment\n"
                   "\n"
                   "at 3 key 27   # Esc\r\n"
                   "at 2 down 17\n"
                   "   at 2 move 100 200   \n"
                   "at 3 up 17\n"
                   "  # indented comment\n"
                   "at 5 click 639 479#bottom right\n"
                   "at 7 quit\n"));
  EXPECT_TRUE(plat::ScriptActive());
  using V = std::vector<std::string>;
  EXPECT_EQ(After(1), V{});
  EXPECT_EQ(After(2), (V{"down 17 2", "move 100,200"}));
  // The key 27 line comes first in the file but waits for frame 3. Its state is 2 because key 17
  // has been down since frame 2 and is released by a later line of this frame.
  EXPECT_EQ(After(3), (V{"down 27 2", "press \x1b", "up 27", "up 17"}));
  // Frames passed over (a frame number reached only late) still run their steps, in order.
  EXPECT_EQ(After(9), (V{"move 639,479", "mdown 1 639,479", "mup 1", "close"}));
  EXPECT_EQ(After(10), V{});
}

// A click presses and releases within one frame; mdown leaves the button down until a mup. Both
// first move the pointer to their own point, so a drag can end somewhere else.
TEST_F(Script, MdownAndMupHoldTheButtonAcrossFrames) {
  ASSERT_TRUE(Load("at 1 mdown 10 20\nat 4 mup 30 40\n"));
  using V = std::vector<std::string>;
  EXPECT_EQ(After(1), (V{"move 10,20", "mdown 1 10,20"}));
  EXPECT_EQ(After(2), V{});
  EXPECT_EQ(After(4), (V{"move 30,40", "mup 1"}));
}

// The second number logged for a key down is the modifier state, 1 while key 16 is held. H gives
// 16 down, 72 down, the character, then both keys up in reverse order; i needs no shift and uses
// 73 alone. The space at the end of the second line is typed too.
TEST_F(Script, TypeUsesShiftWhereAUsLayoutNeedsIt) {
  ASSERT_TRUE(Load("at 1 type Hi !\nat 2 type #1 # \n"));
  using V = std::vector<std::string>;
  EXPECT_EQ(After(1), (V{"down 16 1", "down 72 1", "press H", "up 72", "up 16",
                         "down 73 0", "press i", "up 73",
                         "down 32 0", "press  ", "up 32",
                         "down 16 1", "down 49 1", "press !", "up 49", "up 16"}));
  // A type's text keeps its '#': no comment there.
  EXPECT_EQ(After(2), (V{"down 16 1", "down 51 1", "press #", "up 51", "up 16",
                         "down 49 0", "press 1", "up 49",
                         "down 32 0", "press  ", "up 32",
                         "down 16 1", "down 51 1", "press #", "up 51", "up 16",
                         "down 32 0", "press  ", "up 32"}));
}

TEST_F(Script, AScriptWithoutQuitEndsTheRunAFrameAfterItsLastLine) {
  ASSERT_TRUE(Load("\xEF\xBB\xBF" "at 2 key 65\nat 4 move 1 2\n"));  // a byte-order mark first
  using V = std::vector<std::string>;
  EXPECT_EQ(After(2), (V{"down 65 0", "press a", "up 65"}));
  // The capture spans all three frames, so the notice is found whichever of them prints it. gtest
  // allows one stderr capture at a time, so this one must be fetched before the next begins.
  testing::internal::CaptureStderr();
  EXPECT_EQ(After(4), V{"move 1,2"});
  EXPECT_EQ(After(5), V{"close"});
  EXPECT_EQ(After(6), V{});  // once
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("without a quit"), std::string::npos) << said;
  EXPECT_NE(said.find(path), std::string::npos) << said;
  // An empty script ends after the first frame.
  ASSERT_TRUE(Load("# nothing\n"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(After(1), V{"close"});
  testing::internal::GetCapturedStderr();
}

TEST_F(Script, DumpCallsTheRegisteredVerbWithItsArguments) {
  std::vector<std::string> got;
  plat::RegisterScriptVerb("terminal", [&](const std::vector<std::string>& args) { got = args; });
  ASSERT_TRUE(Load("at 4 dump terminal out.txt 2\n"));
  // The verb must not run before its frame: got is still empty after 3 and filled after 4. The
  // verb's name is not among the arguments, and the 2 arrives as text.
  After(3);
  EXPECT_TRUE(got.empty());
  After(4);
  EXPECT_EQ(got, (std::vector<std::string>{"out.txt", "2"}));
}

TEST_F(Script, MalformedLinesAreRefusedNamingTheLine) {
  struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"key 27", "expected"},
      {"at x key 27", "not a frame number"},
      {"at -1 key 27", "not a frame number"},
      {"at 1 key", "one key code"},
      {"at 1 key 0", "not a key code"},
      {"at 1 key 300", "not a key code"},
      {"at 1 key 2x", "not a key code"},
      {"at 1 move 640 10", "640x480"},
      {"at 1 click 1", "X and Y"},
      {"at 1 mdown 640 10", "not a point"},
      {"at 1 type", "takes a text"},
      {"at 1 type caf\xc3\xa9", "no key types"},
      {"at 1 shot", "one file name"},
      {"at 1 quit now", "quit takes nothing"},
      {"at 1 dump", "takes a name"},
      {"at 1 jump 3", "unknown verb \"jump\""},
  };
  for (auto c : cases) {
    std::string error;
    EXPECT_FALSE(Load("# fine\nat 1 key 65\n" + std::string(c.line) + "\n", &error)) << c.line;
    EXPECT_NE(error.find(path + ":3: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A binary line is shown escaped, never raw.
  std::string error;
  EXPECT_FALSE(Load(std::string("at 1 key 65\n\x01\xff\x1b[2J\n"), &error));
  EXPECT_NE(error.find(":2: "), std::string::npos) << error;
  EXPECT_NE(error.find("\\x01\\xff\\x1b[2J"), std::string::npos) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  // LoadScript is called directly here, since Load would create the file first.
  EXPECT_FALSE(plat::LoadScript(path + ".missing", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
