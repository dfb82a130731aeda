// The main window, its events, the cursor and the fatal-error report.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Windows virtual-key codes, because the game stores them in account files.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
              F1 = 112, F12 = 123, NumLock = 144, Scroll = 145;
// Letters are 'A'..'Z' (65-90), digits '0'..'9' (48-57), numpad 96-105, F1-F12 112-123.
// OEM keys on a US layout: ; 186, = 187, , 188, - 189, . 190, / 191, ` 192, [ 219, \ 220, ] 221, ' 222.
}  // namespace vk

// Shift state bits as the window's key events report them.
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

// What the window's events call; any may be empty. The game installs these once.
struct WindowHandlers {
  std::function<void(int vk, int shift)> keyDown;   // auto-repeat arrives as further key downs
  std::function<void(int vk, int shift)> keyUp;
  std::function<void(int ascii)> keyPress;          // typed character, after its key down (Esc gives 27)
  std::function<void(int button, int shift, int x, int y)> mouseDown;  // button 1 left, 2 right, 4 middle
  std::function<void(int button, int shift, int x, int y)> mouseUp;
  std::function<void(int button, int shift, int x, int y)> mouseMove;  // button: held buttons
  std::function<void()> close;                      // the window's close box (and the script's quit)
  std::function<void()> paint;                      // expose; the platform re-presents by itself first
};

// Creates the one window (full screen at the desktop's resolution with the 640x480 frame scaled
// to fit, or with DREDMOOR_WINDOWED=1 a resizable window at an integer scale). Also starts the
// script harness when DREDMOOR_SCRIPT is set. Returns false with a reason when no display exists.
bool OpenWindow(const std::string& title, std::string* error = nullptr);
void CloseWindow();
bool WindowOpen();
void SetWindowHandlers(WindowHandlers handlers);

// "Yield to the window's events": delivers every pending event to the handlers. Re-entrant: may
// be called from anywhere, also from inside a handler or a long operation; each event is
// delivered once, in order. An expose only presents the last finished frame again.
void PumpEvents();
// While held (the calls nest), a pump delivers only the window's own events (expose, minimise):
// keys and mouse events wait in order until the hold ends. The network tick holds them while it
// dispatches messages, so a pump inside a message handler never runs the player's input there.
void HoldInput(bool hold);

// False only while the window is minimised (the game waits, pumping events).
bool DisplayUsable();

// Mouse position in 640x480 frame coordinates (last known).
int MouseFrameX();
int MouseFrameY();

void ShowCursor(bool show);

// Ends the program with a report: a message box when a display exists, stderr always, exit code 1.
[[noreturn]] void Fatal(const std::string& message);

// Ends the program normally (after the caller's own shutdown).
[[noreturn]] void ExitProgram(int code = 0);

}  // namespace plat
