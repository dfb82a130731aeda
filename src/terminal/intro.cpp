// The intro: forty seconds of two flickering pictures, a canvas of running drips, a quotation
// faded in line by line, the presenter and the title over the music; then it hands over to the
// story. It plays once per account, all in one call, frame after frame at 20 a second.
#include "terminal/intro.h"

#include <cmath>
#include <string>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "terminal/accounts.h"
#include "terminal/logon.h"
#include "terminal/sequence.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

namespace {

constexpr int kLastFrame = 800;

IntroQuad Quad(int16_t l, int16_t t, int16_t r, int16_t b, float bottom, float top) {
  IntroQuad q;
  q.drawn = true;
  q.x = {l, l, r, r};
  q.y = {b, t, b, t};
  q.bright = {bottom, top, bottom, top};
  return q;
}

struct TextWindow {
  float start, end;
  const char* first;
  const char* second;  // the line's second half, or null for a line in one piece
};

const TextWindow kTexts[] = {
    {10, 28, "They said the fog would lift by morning.", nullptr},
    {28, 46, "It never lifted.", "It only came closer."},
    {46, 64, "Those who went out to look never came back.", nullptr},
    {64, 82, "Those who stayed", "heard them at the door."},
    {82, 100, "Marten...", nullptr},
    {100, 118, "are you still out there?", nullptr},
    {118, 136, "- from a tape found on the moor", nullptr},
    {140, 160, "quellbrook present:", nullptr},
    {160, 200, "d r e d m o o r", nullptr},
};

void DrawIntroQuad(const Sheet& texture, const IntroQuad& q) {
  if (!q.drawn) return;
  SrcRect = plat::Rect{1, 1, 255, 255};
  DrawShadedQuad(QuadVertices, texture, SrcRect, q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3],
                 q.y[3], 1.0f, q.bright[0], q.bright[1], q.bright[2], q.bright[3], plat::kTrue);
}

void MoveDrips(IntroDrips& drips, float t) {
  for (int i = 0; i < 8; ++i) {
    if (!DripRuns(i, t)) continue;
    int16_t& x = drips.x[static_cast<size_t>(i)];
    int16_t& y = drips.y[static_cast<size_t>(i)];
    const float r = plat::Rnd();
    y = plat::N16(y + 3.0 * r);
    const float r1 = plat::Rnd();
    const float r2 = plat::Rnd();
    x = plat::N16(x - 1.5 * r1 + 1.5 * r2);
    if (plat::Rnd() < 0.25f) x = plat::S16(x + 1);
    if (y > 270) y = 0;
    // The canvas is never cleared: each drip leaves its trail.
    if (DripCopied(x, y) && WallSheets[2] && MiscSheet)
      plat::BltFast(*WallSheets[2], x, y, *MiscSheet, plat::Rect{14, 48, 16, 52}, true);
  }
}

void DrawIntroText(float t) {
  const IntroText text = IntroTextAt(t);
  if (text.count == 0) return;
  // The terminal's text look for the quotation.
  ScreenMode = ScreenModeTerminal;
  const float c = 1 - text.b;
  for (int k = 0; k < text.count; ++k) DrawText(text.x[k], text.y[k], text.text[k], c, c, c, plat::kTrue);
  ScreenMode = ScreenModeIntro;
}

void IntroFrame(int frame, IntroDrips& drips) {
  const uint32_t start = plat::Tick();
  UpdateMusic(0);
  plat::D3D().BeginScene();
  DrawIntroFrame(frame, drips);
  EndSequenceFrame(start, 50);
}

// Loads the story the intro leads into. A refused party, map or additions file leaves the
// terminal at the logged-on menu with the reader's line; the intro still counts as played.
void HandOver() {
  Progress[2] = 1;
  ScreenMode = ScreenModeGame;
  SetTextureDesc(256, 256, false);
  WallSheets[0] = CreateSurfaceFromFile("\\gfx\\wall0.bmp", SheetDesc);
  WallSheets[1] = CreateSurfaceFromFile("\\gfx\\wall1.bmp", SheetDesc);
  SectorFade = 0;
  // The terminal's look for the line the player reads while the story loads.
  ScreenMode = ScreenModeTerminal;
  TerminalPrintForced(0, "UPLOADING...");
  ArcadeMode = 0;
  if (!LoadStoryWorld()) {
    ShowTerminalMenu(MenuMainLoggedOn);
    SaveAccount();
    return;
  }
  // Loading the party places the player and reads the account again, which brings back the
  // file's intro word: mark it played again and keep it.
  Progress[2] = 1;
  SaveAccount();
  EnterArea(0, plat::kTrue);
  // The last frames wrote every level 0 without stopping the loops that faded out with them:
  // left playing, the mixer would take them for silent and never stop them.
  for (plat::SoundRef m : MusicLoops) plat::SoundStop(m);
  ScreenMode = ScreenModeGame;
  ScreenFade = 100;
  plat::D3D().BeginScene();
  RunGameFrame();
  plat::D3D().EndScene();
}

}  // namespace

IntroQuad IntroCanvas(float t) {
  IntroQuad q;
  q.drawn = true;
  if (t < 180) {
    q.x = {-120, 0, 520, 640};
    q.y = {plat::N16(t + 300.0), 0, 480, 0};
    q.bright = {0.5f, 0.5f, 0.3f, 0.3f};
  } else {
    q.x = {-120, 0, plat::N16(t + 340.0), 640};
    q.y = {480, 0, 480, 0};
    const float left = (200 - t) / 40, right = (200 - t) / 60;
    q.bright = {left, left, right, right};
  }
  return q;
}

bool IntroPicture1Flickers(float t) { return t >= 50 && t < 100; }

IntroQuad IntroPicture1(float t, float flicker) {
  if (t >= 150) return IntroQuad{};
  if (t < 50) return Quad(0, 0, 320, 240, 0, t / 50);
  if (t < 100) return Quad(0, 0, 320, 240, flicker, 1);
  return Quad(0, 0, 320, 240, 0, (150 - t) / 50);
}

bool IntroPicture2Flickers(float t) { return t >= 100 && t < 150; }

IntroQuad IntroPicture2(float t, float flicker) {
  if (t < 75 || t >= 200) return IntroQuad{};
  if (t < 100) return Quad(320, 240, 640, 480, (t - 75) / 25, 0);
  if (t < 150) return Quad(320, 240, 640, 480, 1, flicker);
  return Quad(320, 240, 640, 480, (200 - t) / 50, 0);
}

IntroQuad IntroFlash(int frame) {
  if (frame == 360) return Quad(0, 0, 640, 480, 1, 1);
  if (frame == 604) return Quad(0, 0, 640, 480, 1, 0);
  if (frame == 612) return Quad(0, 0, 640, 480, 0, 1);
  return IntroQuad{};
}

std::array<int16_t, 9> IntroMusicLevels(float t) {
  std::array<int16_t, 9> v{};
  if (t >= 199) return v;
  v[0] = v[1] = 100;
  if (t > 50) v[6] = 40;
  if (t > 100) v[7] = 40;
  if (t > 158) v[8] = 40;
  if (t > 180) {
    v[6] = v[7] = v[8] = plat::N16((200 - t) * 2.0);
    v[0] = v[1] = plat::N16((200 - t) * 5.0);
  }
  return v;
}

IntroText IntroTextAt(float t) {
  IntroText out;
  for (const TextWindow& w : kTexts) {
    if (t < w.start || t >= w.end) continue;
    out.b = SineRamp(w.start, w.end, t);
    if (w.second) {
      out.count = 2;
      out.text[0] = w.first, out.x[0] = 260, out.y[0] = 231;
      out.text[1] = w.second, out.x[1] = 350, out.y[1] = 249;
    } else {
      out.count = 1;
      out.text[0] = w.first, out.x[0] = 320, out.y[0] = 240;
    }
    break;
  }
  return out;
}

bool DripRuns(int i, float t) { return t > 20 + 10 * i; }

bool DripCopied(int16_t x, int16_t y) { return x >= 0 && x <= 254 && y >= 0 && y <= 252; }

void DrawIntroFrame(int frame, IntroDrips& drips) {
  const float t = frame / 4.0f;
  MoveDrips(drips, t);
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  DrawIntroQuad(WallSheets[2], IntroCanvas(t));
  const std::array<int16_t, 9> levels = IntroMusicLevels(t);
  MusicLevel = levels;
  MusicTarget = levels;
  const float flicker1 = IntroPicture1Flickers(t) ? plat::Rnd() : 0.0f;
  DrawIntroQuad(WallSheets[0], IntroPicture1(t, flicker1));
  // The flash at 90 is a second copy over the quarter; those at 151 and 153 come before it.
  const bool flashFirst = frame != 360;
  if (flashFirst) DrawIntroQuad(WallSheets[1], IntroFlash(frame));
  const float flicker2 = IntroPicture2Flickers(t) ? plat::Rnd() : 0.0f;
  DrawIntroQuad(WallSheets[1], IntroPicture2(t, flicker2));
  if (!flashFirst) DrawIntroQuad(WallSheets[1], IntroFlash(frame));
  DrawIntroText(t);
}

void LoadIntroPictures() {
  SetTextureDesc(256, 256, false);
  WallSheets[0] = CreateSurfaceFromFile("\\gfx\\intro1.bmp", SheetDesc);
  WallSheets[1] = CreateSurfaceFromFile("\\gfx\\intro2.bmp", SheetDesc);
  WallSheets[2] = CreateSurface(SheetDesc);
  plat::ColorFill(*WallSheets[2], nullptr, 0);
}

void RunIntro() {
  StopAllSounds();
  InputLine.clear();
  LoadIntroPictures();
  MusicLevel.fill(0);
  IntroDrips drips;
  for (int i = 0; i < 8; ++i) drips.x[static_cast<size_t>(i)] = plat::N16(plat::Rnd() * 255.0);
  BeginSequence();
  plat::ScriptMark("intro");
  for (int frame = 0; frame <= kLastFrame; ++frame) IntroFrame(frame, drips);
  HandOver();
}
