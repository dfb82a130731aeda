// Hooks between the platform's own parts (not for game code). The display owns the frame; the
// window and the script harness plug into it, so neither side links against the other's
// internals.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace plat::detail {

// Shows a finished 640x480 frame (already through the gamma ramp) in the window, scaled to fit.
// Installed by OpenWindow; without a window nothing is shown.
void SetPresenter(std::function<void(const uint32_t* pixels)> presenter);
// Called by Flip after each presented frame with the frame's number (1 for the first).
// Installed by the script harness.
void SetFrameHook(std::function<void(unsigned long long frame)> hook);

// One input event of the window, in 640x480 frame coordinates. Real events and the script
// harness's synthesised ones share this form and one queue, so both are delivered alike.
struct InputEvent {
  enum Kind { KeyDown, KeyUp, KeyPress, MouseDown, MouseUp, MouseMove, Close, Expose, Minimised, Restored };
  Kind kind = KeyDown;
  int vk = 0;           // key events: the virtual-key code; key press: the character
  int key = 0;          // key events: which physical key (keeps left and right Shift apart)
  bool typed = true;    // key down: also deliver the typed character, if the key has one
  bool capsLock = false;
  int button = 0;       // mouse down/up: 1 left, 2 right, 4 middle
  int x = 0, y = 0;     // mouse events
};
// Appends to the window's queue; PumpEvents delivers it after everything queued before it.
void QueueEvent(const InputEvent& event);
// Where a window position (wx, wy) of a w x h window falls in the 640x480 frame shown in it
// (fitted with bars, or at an integer scale when windowed), clamped to the frame.
void WindowToFrame(int w, int h, bool integerScale, int wx, int wy, int* fx, int* fy);
// The virtual-key code of a keyboard scancode (USB HID usage numbers, US positions); 0 for none.
int VkFromScancode(int scancode);
// The character a key types on a US layout with the given shift state; 0 for none.
int TypedChar(int vk, bool shifted, bool capsLock);
// The key and shift state that type an ASCII character on a US layout; false when none does.
bool KeyForChar(int ch, int* vk, bool* shifted);

// Called by WriteFileAtomic after the temporary file is written and synced, before it replaces
// the target. Returning false stands for a crash at that moment (tests of the atomic save).
void SetBeforeReplaceHook(std::function<bool(const std::string& tempPath)> hook);
// Stands in for fsync in WriteFileAtomic (of the file and of its folder); tests make it fail.
void SetSyncHook(std::function<int(int fd)> hook);

// An audio device went away (a headset unplugged): when it is the one playing, the default
// device is opened in its place, or the null device takes over when there is none; the voices,
// their positions and settings stay. Called by the event pump.
void AudioDeviceRemoved(uint32_t which, bool capture);
// Tests: puts the removal of the playing device into the window's event stream, as the system
// would; false when no real device plays.
bool PostAudioDeviceRemoved();

// The rasterizer's span routines: at start-up the widest the processor has (AVX2, else SSE2).
// Tests and the benchmark switch between them; false (and no change) where the processor or the
// build lacks the one asked for. Scalar is the one-pixel-at-a-time rule the others are held to.
enum class SpanPath { Scalar, Sse2, Avx2 };
bool SetSpanPath(SpanPath path);
SpanPath CurrentSpanPath();
// Upright rectangles on their own path (the default) or drawn as their two triangles.
void SetUprightPath(bool on);

}  // namespace plat::detail
