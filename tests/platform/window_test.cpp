#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/internal.h"
#include "platform/window.h"

namespace {

using plat::detail::InputEvent;

// Every handler writes one line, so a test compares the whole sequence the game would see.
struct Recorder : ::testing::Test {
  std::vector<std::string> log;
  plat::WindowHandlers Handlers() {
    plat::WindowHandlers h;
    h.keyDown = [this](int vk, int s) { log.push_back("down " + std::to_string(vk) + " " + std::to_string(s)); };
    h.keyUp = [this](int vk, int s) { log.push_back("up " + std::to_string(vk) + " " + std::to_string(s)); };
    h.keyPress = [this](int c) { log.push_back("press " + std::to_string(c)); };
    h.mouseDown = [this](int b, int s, int x, int y) { log.push_back("mdown " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y)); };
    h.mouseUp = [this](int b, int s, int x, int y) { log.push_back("mup " + std::to_string(b)); };
    h.mouseMove = [this](int b, int s, int x, int y) { log.push_back("move " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y)); };
    h.close = [this] { log.push_back("close"); };
    h.paint = [this] { log.push_back("paint"); };
    return h;
  }
  void SetUp() override { plat::SetWindowHandlers(Handlers()); }
  void TearDown() override {
    plat::PumpEvents();
    plat::SetWindowHandlers({});
  }
  static void Key(bool down, int vk, int key = 0) {
    InputEvent e;
    e.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
    e.vk = vk;
    e.key = key ? key : vk;
    plat::detail::QueueEvent(e);
  }
  static void Simple(InputEvent::Kind kind, int button = 0, int x = 0, int y = 0) {
    InputEvent e;
    e.kind = kind;
    e.button = button;
    e.x = x;
    e.y = y;
    plat::detail::QueueEvent(e);
  }
};

// Scancodes are USB HID usage numbers (US key positions); the codes are the ones account files store.
TEST(KeyCodes, ScancodesMapToVirtualKeys) {
  struct {
    int scancode, vk;
  } cases[] = {
      {4, 65},    {29, 90},   {30, 49},   {38, 57},   {39, 48},   {40, 13},   {41, 27},  {42, 8},
      {43, 9},    {44, 32},   {57, 20},   {58, 112},  {69, 123},  {73, 45},   {74, 36},  {75, 33},
      {76, 46},   {77, 35},   {78, 34},   {79, 39},   {80, 37},   {81, 40},   {82, 38},  {98, 96},
      {89, 97},   {97, 105},  {85, 106},  {87, 107},  {86, 109},  {99, 110},  {84, 111}, {88, 13},
      {224, 17},  {228, 17},  {225, 16},  {229, 16},  {226, 18},  {230, 18},  {51, 186}, {46, 187},
      {54, 188},  {45, 189},  {55, 190},  {56, 191},  {53, 192},  {47, 219},  {49, 220}, {48, 221},
      {52, 222},  {0, 0},     {300, 0},
  };
  for (auto c : cases) EXPECT_EQ(plat::detail::VkFromScancode(c.scancode), c.vk) << "scancode " << c.scancode;
}

TEST(KeyCodes, TypedCharactersFollowAUsLayout) {
  struct {
    int vk;
    bool shift, caps;
    int ch;
  } cases[] = {
      {65, false, false, 'a'}, {65, true, false, 'A'}, {65, false, true, 'A'}, {65, true, true, 'a'},
      {49, true, false, '!'},  {50, true, false, '@'}, {48, true, false, ')'}, {50, false, true, '2'},
      {186, false, false, ';'}, {222, true, false, '"'}, {192, true, false, '~'}, {220, false, false, '\\'},
      {103, true, false, '7'}, {106, false, false, '*'}, {27, false, false, 27}, {13, true, false, 13},
      {8, false, false, 8},    {32, true, false, ' '},  {16, true, false, 0},   {37, false, false, 0},
      {112, false, false, 0},
  };
  for (auto c : cases) EXPECT_EQ(plat::detail::TypedChar(c.vk, c.shift, c.caps), c.ch) << "vk " << c.vk;
  // Every printable character has a key that types it back.
  for (int ch = 32; ch < 127; ++ch) {
    int vk = 0;
    bool shifted = false;
    ASSERT_TRUE(plat::detail::KeyForChar(ch, &vk, &shifted)) << ch;
    EXPECT_EQ(plat::detail::TypedChar(vk, shifted, false), ch) << ch;
  }
  int vk;
  bool shifted;
  EXPECT_FALSE(plat::detail::KeyForChar(200, &vk, &shifted));
}

// Full screen fits the frame with bars; a window shows it at the largest integer scale.
TEST(MousePosition, WindowPositionsMapToFrameCoordinates) {
  struct {
    int w, h;
    bool integer;
    int wx, wy, fx, fy;
  } cases[] = {
      {1920, 1080, false, 240, 0, 0, 0},       // 1440x1080 between bars of 240
      {1920, 1080, false, 1679, 1079, 639, 479},
      {1920, 1080, false, 960, 540, 320, 240},
      {1920, 1080, false, 100, 500, 0, 222},   // in the bar: clamped to the edge
      {1920, 1080, false, 1900, 500, 639, 222},
      {1400, 1000, true, 60, 20, 0, 0},        // 1280x960 at (60, 20)
      {1400, 1000, true, 60 + 641, 20 + 3, 320, 1},
      {1400, 1000, true, 1339, 979, 639, 479},
      {640, 480, true, 17, 33, 17, 33},
      {320, 240, true, 160, 120, 320, 240},    // smaller than the frame: fitted
  };
  for (auto c : cases) {
    int x = -1, y = -1;
    plat::detail::WindowToFrame(c.w, c.h, c.integer, c.wx, c.wy, &x, &y);
    EXPECT_EQ(x, c.fx) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.fy) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
  }
}

TEST_F(Recorder, ShiftStateAndTypedCharacterFollowTheDeliveredKeys) {
  Key(true, 16, 225);   // left Shift
  Key(true, 16, 229);   // right Shift too
  Key(false, 16, 225);  // one still held
  Key(true, 65);
  Key(true, 65);        // auto-repeat: another key down
  Key(false, 65);
  Key(false, 16, 229);
  Key(true, 49);
  plat::PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"down 16 1", "down 16 1", "up 16 1", "down 65 1", "press 65",
                                           "down 65 1", "press 65", "up 65 1", "up 16 0", "down 49 0",
                                           "press 49"}));
}

TEST_F(Recorder, MouseEventsCarryHeldButtonsAndLeaveThePosition) {
  Simple(InputEvent::MouseMove, 0, 10, 20);
  Simple(InputEvent::MouseDown, 2, 11, 21);
  Simple(InputEvent::MouseMove, 0, 639, 479);
  Simple(InputEvent::MouseUp, 2, 639, 479);
  plat::PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"move 0 10,20", "mdown 2 11,21", "move 2 639,479", "mup 2"}));
  EXPECT_EQ(plat::MouseFrameX(), 639);
  EXPECT_EQ(plat::MouseFrameY(), 479);
}

// A handler that pumps again (a long operation yielding to the window) takes the remaining
// events itself; the outer pump then finds nothing left: each event arrives once, in order.
TEST_F(Recorder, PumpInsideAHandlerDeliversEachEventOnceInOrder) {
  auto h = Handlers();
  int depth = 0;
  h.keyDown = [&](int vk, int) {
    log.push_back("down " + std::to_string(vk) + " depth " + std::to_string(depth));
    if (vk == 65) {
      Key(true, 67);  // queued while handling: comes after everything already waiting
      ++depth;
      plat::PumpEvents();
      --depth;
      log.push_back("back from pump");
    }
  };
  plat::SetWindowHandlers(h);
  Key(true, 65);
  Key(true, 66);
  Simple(InputEvent::Expose);
  Key(true, 68);
  uint64_t frames = plat::PresentedFrames();
  plat::PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"down 65 depth 0", "press 97", "down 66 depth 1", "press 98", "paint",
                                           "down 68 depth 1", "press 100", "down 67 depth 1", "press 99",
                                           "back from pump"}));
  EXPECT_EQ(plat::PresentedFrames(), frames);  // an expose draws no frame of its own
}

TEST_F(Recorder, HandlerMayReplaceTheHandlersWhileRunning) {
  auto h = Handlers();
  h.close = [this] {
    log.push_back("first close");
    plat::SetWindowHandlers(Handlers());
  };
  plat::SetWindowHandlers(h);
  Simple(InputEvent::Close);
  Simple(InputEvent::Close);
  plat::PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"first close", "close"}));
}

TEST_F(Recorder, MinimisedWindowIsNotUsableUntilRestored) {
  EXPECT_TRUE(plat::DisplayUsable());
  Simple(InputEvent::Minimised);
  plat::PumpEvents();
  EXPECT_FALSE(plat::DisplayUsable());
  Simple(InputEvent::Restored);
  plat::PumpEvents();
  EXPECT_TRUE(plat::DisplayUsable());
}

// The dummy video driver stands in for a display: the window opens and presents.
TEST_F(Recorder, HeadlessWindowOpensAndPresents) {
  std::string error;
  ASSERT_TRUE(plat::OpenWindow("test", &error)) << error;
  EXPECT_TRUE(plat::WindowOpen());
  plat::Flip();
  plat::PumpEvents();
  plat::CloseWindow();
  EXPECT_FALSE(plat::WindowOpen());
}

// An expose that arrives while a frame is being drawn (a long operation pumping) shows the last
// finished frame again, never the half-drawn back buffer, and runs no frame of its own.
TEST_F(Recorder, ExposeShowsTheLastFinishedFrameAgain) {
  std::string error;
  ASSERT_TRUE(plat::OpenWindow("test", &error)) << error;
  plat::PumpEvents();  // the window system's own events of a new window
  log.clear();
  std::vector<uint32_t> shown;
  plat::detail::SetPresenter([&](const uint32_t* pixels) { shown.push_back(pixels[0]); });
  plat::ColorFill(plat::BackBuffer(), nullptr, 0x112233);
  plat::Flip();
  plat::ColorFill(plat::BackBuffer(), nullptr, 0x445566);
  uint64_t frames = plat::PresentedFrames();
  Simple(InputEvent::Expose);
  plat::PumpEvents();
  plat::CloseWindow();
  EXPECT_EQ(shown, (std::vector<uint32_t>{0x112233, 0x112233}));
  EXPECT_EQ(plat::PresentedFrames(), frames);
  EXPECT_EQ(log, (std::vector<std::string>{"paint"}));
}

// While input is held (the network tick's dispatch), a pump shows the window's own events but
// keeps keys and mouse events, which follow in their order once the hold ends.
TEST_F(Recorder, HeldInputWaitsInOrder) {
  plat::HoldInput(true);
  Key(true, 'A');
  Simple(InputEvent::Expose);
  Simple(InputEvent::MouseMove, 0, 5, 6);
  plat::PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"paint"}));
  plat::HoldInput(true);
  plat::HoldInput(false);
  plat::PumpEvents();
  EXPECT_EQ(log.size(), 1u) << "holds nest";
  plat::HoldInput(false);
  Key(false, 'A');
  plat::PumpEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"paint", "down 65 0", "press 97", "move 0 5,6", "up 65 0"}));
}

}  // namespace
