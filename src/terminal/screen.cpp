// The terminal screen: console lines, the prompt with its blinking cursor, the pointer, the
// trembling menu entries under the mouse, and an old monitor's ghost flicker, hum and noise.
#include "net/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "shell/shell.h"
#include "terminal/answers.h"
#include "terminal/numbers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

constexpr int kShownLines = 27;
constexpr int16_t kLeft = 15;
constexpr int16_t kPromptY = 448;

int16_t LineY(int i) { return static_cast<int16_t>((kShownLines - i) * 16); }

// Once the hum's wave could not be loaded, it is not tried again every frame: each try would
// print its error as a new console line and scroll the screen away.
bool humMissing = false;

void KeepHumPlaying() {
  if (humMissing || SoundLoaded[SoundHiss] > 0) return;
  LoadSound(SoundHiss);
  if (SoundLoaded[SoundHiss] <= 0) {
    humMissing = true;
    return;
  }
  plat::SoundPlay(SoundBuffer[SoundHiss], true);
}

void DrawNoiseTile(int a, int b, float brightness) {
  plat::Rect dest{32 * a, 32 * b, 32 * a + 32, 32 * b + 32};
  SrcRect.left = plat::Near(plat::Rnd() * 32);
  SrcRect.top = plat::Floor(plat::Rnd() * 16) * 2 + 64;
  SrcRect.right = SrcRect.left + 32;
  SrcRect.bottom = SrcRect.top + 32;
  DrawSpriteRect(QuadVertices, FxSheet, SrcRect, dest, 0.12f * brightness, 0.1f * brightness,
                 0.1f * brightness, 1.0f, plat::kTrue, 1.0f, 0, 0);
  int32_t d = plat::Near(Dist(320, 240, static_cast<int16_t>(32 * a), static_cast<int16_t>(32 * b)));
  SrcRect.left = plat::Near(plat::Rnd() * 32 + 64);
  SrcRect.top = plat::Floor(plat::Rnd() * 16) * 2 + 64;
  SrcRect.right = SrcRect.left + 32;
  SrcRect.bottom = SrcRect.top + 32;
  DrawSpriteRect(QuadVertices, FxSheet, SrcRect, dest, d / 900.0f * brightness,
                 d / 1200.0f * brightness, d / 1200.0f * brightness, 1.0f, plat::kTrue, 1.0f, 0, 0);
}

}  // namespace

bool TerminalBlinkOdd() { return plat::Mod(plat::Near(TerminalBlink / 10.0), 2) != 0; }

bool TerminalFlickerGate() { return plat::Mod(TerminalBlink, 10) == 0; }

void DrawScreenNoise(float brightness) {
  for (int a = 0; a < 20; ++a)
    for (int b = 0; b < 15; ++b) DrawNoiseTile(a, b, brightness);
}

void DrawTerminal() {
  if (ScreenMode != ScreenModeTerminal) return;

  // The pointer: an arrow head with its tip at the mouse.
  DrawSpriteQuad(QuadVertices, nullptr, SrcRect, plat::S16(MouseX + 4), plat::S16(MouseY + 16),
                 MouseX, MouseY, plat::S16(MouseX + 12), plat::S16(MouseY + 12), MouseX, MouseY,
                 0.8f, 0.2f, 0.2f, 1.0f, plat::kTrue);
  HoverMenuLine = 0;
  const bool inSession = Hosting == plat::kTrue || Joined == plat::kTrue;
  // The session's player creation leaves its line here: it shows when the terminal does.
  if (!PendingConsoleLine.empty()) {
    PushConsoleLine(PendingConsoleLine);
    PendingConsoleLine.clear();
  }
  if (AppearanceEditorOpen == plat::kTrue) DrawAppearanceEditor();
  KeepHumPlaying();
  if (inSession && NetActivity == 1) {
    NetActivity = 0;
    DrawEffectSprite(630, 470, 0, plat::N16(plat::Rnd() * 16), 1, 1, 1, 0);
  }

  bool odd = TerminalBlinkOdd();
  std::string prompt = ":: " + InputLine;
  std::string promptWithCursor = odd ? prompt + "<" : prompt;

  // Ghost flicker: now and then a copy of the text jumps sideways for one frame.
  int16_t ghostX = kLeft;
  if (plat::Rnd() < 0.1 && TerminalFlickerGate()) ghostX = plat::N16(plat::Rnd() * 100 + 15);
  if (ghostX > kLeft) {
    for (int i = 0; i < kShownLines; ++i) DrawText(ghostX, LineY(i), ConsoleLines[i], 0.85f, 0.95f, 0.95f, 0);
    DrawText(ghostX, kPromptY, promptWithCursor, 0.9f, 0.95f, 0.95f, 0);
    DrawText(ghostX, kPromptY, promptWithCursor, 0.0f, 1.0f, 1.0f, 0);
  }

  if (SessionPaused == plat::kTrue) DrawText(420, 16, "ESC to Resume", 0.5f, 0.8f, 0.8f, plat::kTrue);

  for (int i = 0; i < kShownLines; ++i) {
    const std::string& line = ConsoleLines[i];
    int16_t y = LineY(i);
    DrawText(kLeft, y, line, 0.5f, 0.8f, 0.8f, 0);
    int16_t n = line.empty() ? 0 : MenuNumber(line);
    if (n == 0) {
      DrawText(kLeft, y, line, 0.0f, 1.0f, 1.0f, 0);
    } else if (n > 0) {
      // Menu entries tremble by a pixel with the blink.
      DrawText(odd ? kLeft + 1 : kLeft, y, line, 0.8f, 1.0f, 1.0f, 0);
      if (MouseX < TextWidth(line) + kLeft && y < MouseY && MouseY < y + 16) {
        DrawText(kLeft, y, line, 0.0f, 0.7f, 0.7f, 0);
        HoverMenuLine = n;
      }
    }
  }

  DrawText(kLeft, kPromptY, promptWithCursor, 0.5f, 0.75f, 0.75f, 0);
  DrawText(odd ? kLeft + 1 : kLeft, kPromptY, promptWithCursor, 0.0f, 1.0f, 1.0f, 0);

  // After 400 frames the rhythm restarts at a random point, so it never repeats exactly.
  TerminalBlink = plat::S16(TerminalBlink + 1);
  if (TerminalBlink > 400) TerminalBlink = plat::N16(-(plat::Rnd() * 100));
  if (AppearanceEditorOpen == 0 && inSession) DrawLobbyPanel();

  DrawScreenNoise(1.0f);
}
