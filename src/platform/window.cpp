#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/display.h"
#include "platform/internal.h"
#include "platform/rt.h"
#include "platform/script.h"

namespace plat {
namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool windowed = false;
  bool softwareRenderer = false;
  bool cpuScaling = false;  // a renderer whose scaling runs on the processor all the same
  bool unseen = false;      // SDL's dummy video driver: a window nobody can see
  bool usable = true;
  bool cursorShown = true;
  WindowHandlers handlers;
  std::deque<detail::InputEvent> queue;
  // What the delivered events have pressed so far: the shift state and held buttons that the
  // handlers see follow the events themselves, real or synthesised.
  std::vector<std::pair<int, int>> heldKeys;  // (key id, vk)
  int heldButtons = 0;
  int mouseX = 0, mouseY = 0;
};

WindowState& W() {
  static WindowState w;
  return w;
}

// Where the 640x480 frame lies in an area of w x h: fitted with bars, or at the largest integer
// scale that fits when windowed (smaller windows fall back to fitting).
SDL_Rect FrameRect(int w, int h, bool integerScale) {
  if (w <= 0 || h <= 0) return SDL_Rect{0, 0, kFrameWidth, kFrameHeight};
  double scale = std::min(static_cast<double>(w) / kFrameWidth, static_cast<double>(h) / kFrameHeight);
  if (integerScale && scale >= 1.0) scale = std::floor(scale);
  int fw = std::max(1, static_cast<int>(std::lround(kFrameWidth * scale)));
  int fh = std::max(1, static_cast<int>(std::lround(kFrameHeight * scale)));
  return SDL_Rect{(w - fw) / 2, (h - fh) / 2, fw, fh};
}

void Present(const uint32_t* pixels) {
  WindowState& w = W();
  if (!w.renderer || !w.texture || !pixels) return;
  // Headless, the frame goes nowhere: it is kept (for shots and tests) but not scaled and
  // uploaded to a window that shows nothing, which was a third of an idle terminal's cost.
  if (w.unseen) return;
  SDL_UpdateTexture(w.texture, nullptr, pixels, kFrameWidth * 4);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
  SDL_Rect dst = FrameRect(ow, oh, w.windowed);
  // The software renderer clears on the CPU: there, only clear when the frame leaves bars.
  const bool covered = dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= ow && dst.y + dst.h >= oh;
  if (!(w.softwareRenderer && covered)) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
  }
  SDL_RenderCopy(w.renderer, w.texture, nullptr, &dst);
  SDL_RenderPresent(w.renderer);
}

void ToFrame(int wx, int wy, int* fx, int* fy) {
  WindowState& w = W();
  int ww = kFrameWidth, wh = kFrameHeight;
  if (w.window) SDL_GetWindowSize(w.window, &ww, &wh);
  detail::WindowToFrame(ww, wh, w.windowed, wx, wy, fx, fy);
}

int ShiftState() {
  int s = 0;
  for (auto& [id, vk] : W().heldKeys) {
    if (vk == vk::Shift) s |= kShiftMask;
    if (vk == vk::Control) s |= kCtrlMask;
    if (vk == vk::Menu) s |= kAltMask;
  }
  return s;
}

int SdlButton(int b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// Turns SDL's events into ours, in their order, onto the queue.
void PollSdl() {
  WindowState& w = W();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    detail::InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
        ev.kind = detail::InputEvent::Close;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        ev.vk = detail::VkFromScancode(e.key.keysym.scancode);
        if (ev.vk == 0) continue;
        ev.kind = e.type == SDL_KEYDOWN ? detail::InputEvent::KeyDown : detail::InputEvent::KeyUp;
        ev.key = e.key.keysym.scancode;
        ev.capsLock = (e.key.keysym.mod & KMOD_CAPS) != 0;
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) continue;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? detail::InputEvent::MouseDown : detail::InputEvent::MouseUp;
        ev.button = SdlButton(e.button.button);
        if (ev.button == 0) continue;
        ToFrame(e.button.x, e.button.y, &ev.x, &ev.y);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        ev.kind = detail::InputEvent::MouseMove;
        ToFrame(e.motion.x, e.motion.y, &ev.x, &ev.y);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.kind = detail::InputEvent::Expose;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            ev.kind = detail::InputEvent::Minimised;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            ev.kind = detail::InputEvent::Restored;
            break;
          default:
            continue;
        }
        break;
      case SDL_AUDIODEVICEREMOVED:
        detail::AudioDeviceRemoved(e.adevice.which, e.adevice.iscapture != 0);
        continue;
      default:
        continue;
    }
    w.queue.push_back(ev);
  }
}

void Deliver(const detail::InputEvent& ev) {
  WindowState& w = W();
  // Copies, so a handler may replace the handlers while it runs.
  const WindowHandlers& h = w.handlers;
  using K = detail::InputEvent;
  switch (ev.kind) {
    case K::KeyDown: {
      bool held = false;
      for (auto& k : w.heldKeys) held = held || k.first == ev.key;
      if (!held) w.heldKeys.emplace_back(ev.key, ev.vk);
      int shift = ShiftState();
      // The typed character is an event of its own, next in line: a pump inside the key-down
      // handler delivers it there, as the system's message loop would.
      int ch = ev.typed ? detail::TypedChar(ev.vk, shift & kShiftMask, ev.capsLock) : 0;
      if (ch != 0) {
        detail::InputEvent press;
        press.kind = K::KeyPress;
        press.vk = ch;
        w.queue.push_front(press);
      }
      if (auto f = h.keyDown) f(ev.vk, shift);
      break;
    }
    case K::KeyPress:
      if (auto f = h.keyPress) f(ev.vk);
      break;
    case K::KeyUp: {
      std::erase_if(w.heldKeys, [&](const std::pair<int, int>& k) { return k.first == ev.key; });
      if (auto f = h.keyUp) f(ev.vk, ShiftState());
      break;
    }
    case K::MouseDown:
      w.heldButtons |= ev.button;
      w.mouseX = ev.x;
      w.mouseY = ev.y;
      if (auto f = h.mouseDown) f(ev.button, ShiftState(), ev.x, ev.y);
      break;
    case K::MouseUp:
      w.heldButtons &= ~ev.button;
      w.mouseX = ev.x;
      w.mouseY = ev.y;
      if (auto f = h.mouseUp) f(ev.button, ShiftState(), ev.x, ev.y);
      break;
    case K::MouseMove:
      w.mouseX = ev.x;
      w.mouseY = ev.y;
      if (auto f = h.mouseMove) f(w.heldButtons, ShiftState(), ev.x, ev.y);
      break;
    case K::Close:
      if (auto f = h.close) f();
      break;
    case K::Expose:
      // Only the last finished frame is shown again; no frame is drawn from inside whatever
      // operation happened to pump the events.
      if (w.window) PresentAgain();
      if (auto f = h.paint) f();
      break;
    case K::Minimised:
      w.usable = false;
      break;
    case K::Restored:
      w.usable = true;
      break;
  }
}

}  // namespace

namespace detail {

void WindowToFrame(int ww, int wh, bool integerScale, int wx, int wy, int* fx, int* fy) {
  SDL_Rect r = FrameRect(ww, wh, integerScale);
  int x = static_cast<int>(std::floor((wx - r.x) * static_cast<double>(kFrameWidth) / r.w));
  int y = static_cast<int>(std::floor((wy - r.y) * static_cast<double>(kFrameHeight) / r.h));
  *fx = std::clamp(x, 0, kFrameWidth - 1);
  *fy = std::clamp(y, 0, kFrameHeight - 1);
}

void QueueEvent(const InputEvent& event) { W().queue.push_back(event); }

int VkFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return vk::Numpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return vk::Numpad0;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_PERIOD: return vk::Decimal;
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    case SDL_SCANCODE_RETURN: return vk::Return;
    case SDL_SCANCODE_ESCAPE: return vk::Escape;
    case SDL_SCANCODE_BACKSPACE: return vk::Back;
    case SDL_SCANCODE_TAB: return vk::Tab;
    case SDL_SCANCODE_SPACE: return vk::Space;
    case SDL_SCANCODE_CAPSLOCK: return vk::Capital;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return vk::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return vk::Control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return vk::Menu;
    case SDL_SCANCODE_PAUSE: return vk::Pause;
    case SDL_SCANCODE_PAGEUP: return vk::Prior;
    case SDL_SCANCODE_PAGEDOWN: return vk::Next;
    case SDL_SCANCODE_END: return vk::End;
    case SDL_SCANCODE_HOME: return vk::Home;
    case SDL_SCANCODE_LEFT: return vk::Left;
    case SDL_SCANCODE_UP: return vk::Up;
    case SDL_SCANCODE_RIGHT: return vk::Right;
    case SDL_SCANCODE_DOWN: return vk::Down;
    case SDL_SCANCODE_PRINTSCREEN: return 44;
    case SDL_SCANCODE_INSERT: return vk::Insert;
    case SDL_SCANCODE_DELETE: return vk::Delete;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_APPLICATION: return 93;
    case SDL_SCANCODE_NUMLOCKCLEAR: return vk::NumLock;
    case SDL_SCANCODE_SCROLLLOCK: return vk::Scroll;
    case SDL_SCANCODE_SEMICOLON: return 186;
    case SDL_SCANCODE_EQUALS: return 187;
    case SDL_SCANCODE_COMMA: return 188;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_PERIOD: return 190;
    case SDL_SCANCODE_SLASH: return 191;
    case SDL_SCANCODE_GRAVE: return 192;
    case SDL_SCANCODE_LEFTBRACKET: return 219;
    case SDL_SCANCODE_BACKSLASH: return 220;
    case SDL_SCANCODE_RIGHTBRACKET: return 221;
    case SDL_SCANCODE_APOSTROPHE: return 222;
    case SDL_SCANCODE_NONUSBACKSLASH: return 226;
    default: return 0;
  }
}

namespace {
// The OEM keys of a US layout: code, plain character, shifted character.
struct OemKey {
  int vk;
  char plain, shifted;
};
constexpr OemKey kOem[] = {{186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
                           {190, '.', '>'}, {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'},
                           {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";
}  // namespace

int TypedChar(int code, bool shifted, bool capsLock) {
  if (code >= 'A' && code <= 'Z') return (shifted != capsLock) ? code : code + 32;
  if (code >= '0' && code <= '9') return shifted ? kShiftedDigits[code - '0'] : code;
  if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9) return '0' + (code - vk::Numpad0);
  switch (code) {
    case vk::Back: return 8;
    case vk::Tab: return 9;
    case vk::Return: return 13;
    case vk::Escape: return 27;
    case vk::Space: return ' ';
    case vk::Multiply: return '*';
    case vk::Add: return '+';
    case vk::Subtract: return '-';
    case vk::Decimal: return '.';
    case vk::Divide: return '/';
    default: break;
  }
  for (const OemKey& k : kOem)
    if (k.vk == code) return shifted ? k.shifted : k.plain;
  return 0;
}

bool KeyForChar(int ch, int* code, bool* shifted) {
  *shifted = false;
  if (ch >= 'a' && ch <= 'z') return *code = ch - 32, true;
  if (ch >= 'A' && ch <= 'Z') return *code = ch, *shifted = true, true;
  if (ch >= '0' && ch <= '9') return *code = ch, true;
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == ch) return *code = '0' + d, *shifted = true, true;
  switch (ch) {
    case ' ': return *code = vk::Space, true;
    case 8: return *code = vk::Back, true;
    case 9: return *code = vk::Tab, true;
    case 13: return *code = vk::Return, true;
    case 27: return *code = vk::Escape, true;
    default: break;
  }
  for (const OemKey& k : kOem) {
    if (k.plain == ch) return *code = k.vk, true;
    if (k.shifted == ch) return *code = k.vk, *shifted = true, true;
  }
  return false;
}

}  // namespace detail

bool OpenWindow(const std::string& title, std::string* error) {
  WindowState& w = W();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    CloseWindow();
    return false;
  };
  if (w.window) return true;
  w.windowed = EnvFlag("DREDMOOR_WINDOWED");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display: ") + SDL_GetError());

  Uint32 flags = SDL_WINDOW_SHOWN;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int width = kFrameWidth, height = kFrameHeight;
  if (w.windowed) {
    flags |= SDL_WINDOW_RESIZABLE;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      // The largest integer scale that leaves room for the window's frame.
      int scale = std::max(1, std::min((usable.w - 32) / kFrameWidth, (usable.h - 64) / kFrameHeight));
      width *= scale;
      height *= scale;
    }
  } else {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's own place and size, so the window covers the screen also where no
    // window manager moves it there.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
      x = bounds.x;
      y = bounds.y;
      width = bounds.w;
      height = bounds.h;
    }
  }
  w.window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (!w.window) return fail(std::string("cannot create the window: ") + SDL_GetError());
  if (w.windowed) SDL_SetWindowMinimumSize(w.window, kFrameWidth / 2, kFrameHeight / 2);

  // Pixel art: exact pixels at integer scales; a smooth fit at the desktop's odd sizes.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, w.windowed ? "nearest" : "linear");
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  const char* driver = SDL_GetCurrentVideoDriver();
  w.unseen = driver && std::strcmp(driver, "dummy") == 0;
  w.softwareRenderer = SDL_GetRendererInfo(w.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // An OpenGL renderer over a software rasterizer (a display without a graphics card) filters
  // every pixel of a full screen on the CPU: it scales as cheaply as SDL's own.
  if (!w.softwareRenderer && info.name && std::strncmp(info.name, "opengl", 6) == 0) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
    const std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
        renderer.find("SWR") != std::string::npos)
      w.cpuScaling = true;
  }
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
  if (!w.texture) return fail(std::string("cannot create the frame texture: ") + SDL_GetError());
  // A software renderer stretches smoothly at four times the cost of a nearest stretch (1.5 of
  // the 24 ms of a frame at 1024x768): there the frame is scaled by repeating pixels.
  if (w.softwareRenderer || w.cpuScaling) SDL_SetTextureScaleMode(w.texture, SDL_ScaleModeNearest);

  // Typed characters come from the keys themselves; no input-method window.
  SDL_StopTextInput();
  w.usable = true;
  SDL_ShowCursor(w.cursorShown ? SDL_ENABLE : SDL_DISABLE);
  detail::SetPresenter(Present);
  Present(PresentedPixels());

  std::string script = Env("DREDMOOR_SCRIPT");
  if (!script.empty() && !ScriptActive()) {
    std::string why;
    if (!LoadScript(script, &why)) Fatal(why);
  }
  return true;
}

void CloseWindow() {
  WindowState& w = W();
  detail::SetPresenter(nullptr);
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w.texture = nullptr;
  w.renderer = nullptr;
  w.window = nullptr;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowOpen() { return W().window != nullptr; }

void SetWindowHandlers(WindowHandlers handlers) { W().handlers = std::move(handlers); }

namespace {
int g_inputHeld = 0;
bool IsInput(const detail::InputEvent& ev) {
  using K = detail::InputEvent;
  return ev.kind != K::Expose && ev.kind != K::Minimised && ev.kind != K::Restored;
}
}  // namespace

void HoldInput(bool hold) { g_inputHeld = std::max(0, g_inputHeld + (hold ? 1 : -1)); }

void PumpEvents() {
  WindowState& w = W();
  PollSdl();
  if (g_inputHeld > 0) {
    std::deque<detail::InputEvent> kept;
    while (!w.queue.empty()) {
      detail::InputEvent ev = w.queue.front();
      w.queue.pop_front();
      if (IsInput(ev)) kept.push_back(ev);
      else Deliver(ev);
    }
    // Whatever a delivered event queued comes after the held input.
    w.queue.insert(w.queue.begin(), kept.begin(), kept.end());
    return;
  }
  // Each event leaves the queue before it is delivered, so a pump inside a handler goes on with
  // the next one and nothing is delivered twice.
  while (!w.queue.empty()) {
    detail::InputEvent ev = w.queue.front();
    w.queue.pop_front();
    Deliver(ev);
  }
}

bool DisplayUsable() { return W().usable; }

int MouseFrameX() { return W().mouseX; }
int MouseFrameY() { return W().mouseY; }

void ShowCursor(bool show) {
  W().cursorShown = show;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Fatal(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "dredmoor: %s\n", message.c_str());
  std::fflush(stderr);
  WindowState& w = W();
  // A message box only for a person at a real display: never in a scripted or headless run,
  // where it would wait for a click that never comes.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  bool headless = !driver || std::string(driver) == "dummy" || std::string(driver) == "offscreen";
  if (w.window && !headless && !ScriptActive()) {
    SDL_SetWindowFullscreen(w.window, 0);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dredmoor", message.c_str(), w.window);
  }
  std::_Exit(1);
}

void ExitProgram(int code) {
  CloseWindow();
  SDL_Quit();
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace plat
