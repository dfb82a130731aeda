/*
 * Runs the built test card as a separate program and judges it by what it leaves behind. The
 * headless tests write a script into a scratch folder, start the card there and look at its exit
 * code, its error text and the picture it saved. The last test drives a real window on a virtual X
 * display and compares the card's event log with the keys and clicks sent. Each test has a folder
 * of its own, which carries the script in and the results out.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../../tools/testcard.h"

namespace fs = std::filesystem;

namespace {

// A decoded PNG as three bytes a pixel, rows from the top. The pixels may be read only after Load
// has returned true.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set between the two read calls: the first fills in the file's own format, and asking for RGB
    // makes libpng convert. The buffer size depends on the format, so the resize has to come after
    // it.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // A row stride of 0 asks for rows without padding, which the offset in At relies on.
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  }
  // There is no range check, so x and y must lie inside the picture. In a picture 640 wide, (4, 4)
  // is at byte (4 * 640 + 4) * 3 = 7692.
  std::array<int, 3> At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

struct TestCard : ::testing::Test {
  std::string dir;
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = (fs::temp_directory_path() / ("dm_card_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    // Process ids are reused, so a folder left by an earlier run may carry the same name; an old
    // picture in it could make a test pass wrongly.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs the card headless with a script; returns the exit code, stderr in *err.
  int Run(const std::string& script, std::string* err) {
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // on disk before the card starts.
    std::ofstream(dir + "/script.txt") << script;
    // Changing into the folder first makes the script's relative paths land there. The variables
    // are set for this one command and do not reach the test's own environment.
    std::string cmd = "cd '" + dir + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 " +
                      "DREDMOOR_SCRIPT=script.txt '" DM_DIST_DIR "/dredmoor-testcard' 2> err.txt";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir + "/err.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    *err = ss.str();
    // A shell that did not exit normally gives -1, which cannot be mistaken for an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Blue as the card's gamma ramp presents it: lifted from the floor, red and green unchanged.
int Lifted(int b) { return testcard::kBlueFloor + (b * (255 - testcard::kBlueFloor) + 127) / 255; }

TEST_F(TestCard, ScriptedHeadlessRunSavesTheFrameAsPresented) {
  std::string err;
  ASSERT_EQ(Run("# shot relative to the current folder\nat 5 shot card.png\nat 6 quit\n", &err), 0) << err;
  Picture pic;
  ASSERT_TRUE(pic.Load(dir + "/card.png"));
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 480);

  using testcard::kColumnX;
  using testcard::kRowY;
  const int c = testcard::kCell;
  // Expected colours at single points inside each shape. Lifted(255) is 255 whatever the floor, so
  // full blue is written plainly, while Lifted(0) is the floor itself. The ramp has steps 32
  // pixels wide, sampled 16 in; each is 17 brighter than the last, so step 9 is 153 and step 15 is
  // 255.
  struct Point {
    const char* what;
    int x, y, r, g, b;
  } points[] = {
      {"background", 4, 4, 0, 0, Lifted(0)},
      {"checker white", kColumnX[1] + 4, kRowY[0] + 4, 255, 255, 255},
      {"checker grey", kColumnX[1] + 20, kRowY[0] + 4, 64, 64, Lifted(64)},
      {"letter bar", kColumnX[2] + 28, kRowY[0] + 64, 255, 255, 255},
      {"letter ground", kColumnX[2] + 100, kRowY[0] + 64, 255, 128, Lifted(0)},
      {"mirrored bar", kColumnX[3] + c - 28, kRowY[0] + 64, 255, 255, 255},
      {"mirrored ground", kColumnX[3] + 28, kRowY[0] + 64, 255, 128, Lifted(0)},
      {"under the alpha quad", kColumnX[1] + 30, kRowY[1] + 64, 255, 255, 255},
      {"half red over white", kColumnX[1] + 100, kRowY[1] + 64, 255, 127, Lifted(127)},
      {"additive red", kColumnX[2] + 20, kRowY[1] + 20, 255, 0, Lifted(0)},
      {"additive red and green", kColumnX[2] + 64, kRowY[1] + 64, 255, 255, Lifted(0)},
      {"additive green", kColumnX[2] + 110, kRowY[1] + 110, 0, 255, Lifted(0)},
      {"keyed hole", kColumnX[3] + 64, kRowY[1] + 64, 0, 0, 255},
      {"ring", kColumnX[3] + 64, kRowY[1] + 24, 255, 255, 255},
      {"factor: half white over yellow", kColumnX[0] + 4, kRowY[2] + 4, 255, 255, Lifted(127)},
      {"tinted checker", kColumnX[2] + 4, kRowY[2] + 4, 0, 255, 255},
      {"point-sampled corner", kColumnX[3] + 4, kRowY[2] + 4, 255, 0, Lifted(0)},
      {"ramp step 0", testcard::kRampX + 16, testcard::kRampY + 33, 0, 0, Lifted(0)},
      {"ramp step 9", testcard::kRampX + 9 * 32 + 16, testcard::kRampY + 33, 153, 153, Lifted(153)},
      {"ramp step 15", testcard::kRampX + 15 * 32 + 16, testcard::kRampY + 33, 255, 255, 255},
  };
  for (const auto& p : points) {
    auto got = pic.At(p.x, p.y);
    // The margin of 3 allows for rounding in blending: half of 255 may come out as 127 or 128.
    EXPECT_NEAR(got[0], p.r, 3) << p.what;
    EXPECT_NEAR(got[1], p.g, 3) << p.what;
    EXPECT_NEAR(got[2], p.b, 3) << p.what;
  }
  // Gouraud shading: red in its first corner, white in its last.
  auto red = pic.At(kColumnX[0] + 1, kRowY[0] + 1);
  // One pixel in from the cell's last one, where the colour is already slightly mixed, hence the
  // loose limits: red and green together must pass 480 of 510. Blue is left out of these checks.
  auto white = pic.At(kColumnX[0] + c - 2, kRowY[0] + c - 2);
  EXPECT_GT(red[0], 240);
  EXPECT_LT(red[1], 15);
  EXPECT_GT(white[0] + white[1], 480);
}

TEST_F(TestCard, MalformedScriptEndsTheRunNamingTheLine) {
  std::string err;
  // The first line is valid and asks for a picture at 5, yet none may exist afterwards: the bad
  // second line has to end the run before that.
  EXPECT_NE(Run("at 5 shot card.png\nat 6 qiut\n", &err), 0);
  EXPECT_NE(err.find("script.txt:2:"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir + "/card.png"));
}

TEST_F(TestCard, ShotThatCannotBeWrittenFailsTheRun) {
  std::string err;
  EXPECT_NE(Run("at 2 shot no/such/folder/card.png\nat 3 quit\n", &err), 0);
  EXPECT_NE(err.find("script.txt:1:"), std::string::npos) << err;
}

}  // namespace

namespace {

// The shell's command -v exits with 0 only when it finds the tool. The name goes into the command
// unquoted, so it has to be a plain word.
bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// On a real (virtual) X display: full screen at 1280x1024 shows the frame at scale 2 between
// bars of 32 pixels, so the screen's middle is the frame's (320, 240); keys arrive as the
// game's key codes with their typed characters.
TEST_F(TestCard, RealDisplayDeliversKeysAndFrameCoordinates) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  // The card runs in the background while xdotool waits for its window and then sends the input.
  // Escape ends the card, and the closing wait passes the card's exit status on as the script's
  // own, so the ASSERT on the command covers a failing card too.
  std::ofstream(dir + "/drive.sh") << // The X and D-Bus client libraries keep allocations until exit, which a leak-checking
                                      // sanitizer build would report as the card's own.
                                      "export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}\n"
                                      "SDL_AUDIODRIVER=dummy '" DM_DIST_DIR "/dredmoor-testcard' > events.txt &\n"
                                      "pid=$!\n"
                                      "timeout 20 xdotool search --sync --onlyvisible --name 'Dredmoor test card' >/dev/null\n"
                                      // Generous pauses: on a loaded machine the window takes a
                                      // while to get the pointer and the focus.
                                      "sleep 1.5\n"
                                      "xdotool mousemove 640 512\n"
                                      "sleep 1\n"
                                      "xdotool click 3 key a shift+1 F1 bracketleft\n"
                                      "sleep 1\n"
                                      "xdotool key Escape\n"
                                      "wait $pid\n";
  // A dummy video driver inherited from the caller would keep the card off the X display, so the
  // variable is removed. The -a option picks a free display number, and the outer timeout bounds a
  // run that hangs.
  std::string cmd = "cd '" + dir + "' && unset SDL_VIDEODRIVER && timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                    "bash drive.sh > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir + "/events.txt");
  std::vector<std::string> got;
  for (std::string line; std::getline(in, line);) got.push_back(line);
  // The pointer is sent to (640, 512): 640 / 2 = 320 and (512 - 32) / 2 = 240. Shift and 1 give
  // code 49 but the character 33, an exclamation mark, while F1 types nothing and so has no press
  // line.
  std::vector<std::string> want = {"move 0 320 240", "mousedown 2 320 240", "mouseup 2 320 240",
                                   "down 65 0",      "press 97",            "up 65 0",
                                   "down 16 1",      "down 49 1",           "press 33",
                                   "down 112 0",     "up 112 0",            "down 219 0",
                                   "press 91",       "up 219 0",            "down 27 0",
                                   "press 27"};
  // In order, with nothing lost (key-up order of a chord is the tool's affair).
  size_t at = 0;
  // Moves on only when the next wanted line turns up, so extra lines in between are passed over
  // but a missing or misplaced one stops the count.
  for (const auto& line : got)
    if (at < want.size() && line == want[at]) ++at;
  // The range test in the message keeps want[at] from being read past the end when all lines were
  // found.
  EXPECT_EQ(at, want.size()) << "missing from the event log: " << (at < want.size() ? want[at] : "");
}

}  // namespace
