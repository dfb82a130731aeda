/*
 * Plays the startup sequence: a television grows out of a black screen, shows static, pictures and
 * a clip, and swells until its picture gives way to the terminal's noise. PlayStartupSplash runs
 * the loop, and the frame number is the clock for zoom, layers, music and sounds, with random
 * draws adding the flicker. In each frame the layers are chosen before the static's volume is set
 * and the picture drawn, because both depend on that choice. The drawing helpers share the global
 * SrcRect as scratch space, so each sets it before its draw call.
 */
#include "terminal/splash.h"

#include <cmath>

#include "actors/actors.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/answers.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

bool IsStatic(int16_t v) { return v == kSplashStaticA || v == kSplashStaticB; }

// Layer 1 of the windows between the pictures: static, now and then the other static cell.
int16_t StaticLayer(int16_t f) {
  int16_t v = kSplashStaticA;
  // Both sides of the test are taken, so a number is drawn on odd frames too.
  bool even = f % 2 == 0;
  // With the operands swapped, odd frames would draw no number and every later random choice would
  // shift.
  if (plat::Rnd() < 0.3 && even) v = kSplashStaticB;
  return v;
}

// Layer 1 during a broadcast: on even frames static may break in.
int16_t BroadcastLayer(int16_t f, int16_t picture) {
  // The second test overrides the first, so on even frames the picture survives about 49% of the
  // time (0.7 x 0.7), static A shows in 21% and static B in 30%. Odd frames always keep the
  // picture.
  int16_t v = picture;
  if (f % 2 == 0) {
    if (plat::Rnd() < 0.3) v = kSplashStaticA;
    if (plat::Rnd() < 0.3) v = kSplashStaticB;
  }
  return v;
}

// A 64 by 64 cell of a 256-texel sheet.
plat::Rect Cell(int32_t column, int32_t row) {
  return plat::Rect{column * 64, row * 64, column * 64 + 64, row * 64 + 64};
}

struct Box {
  int16_t l, t, r, b;
};

void DrawLayer(int k, int16_t v, int16_t f, const Box& s) {
  if (v == kSplashClip) {
    // The clip works in groups of three frames: the whole cell, the cell trimmed by two texels a
    // side and so slightly enlarged, then nothing.
    if (f % 3 == 2) return;
    int32_t u = f / 3;
    // Eight cells in rows 2 and 3 play in turn, one per three frames: frame 240 gives u = 80,
    // column 0, row 2; frame 252 gives u = 84, column 0, row 3.
    SrcRect = Cell(u % 4, (u / 4) % 2 + 2);
    if (f % 3 == 1) {
      SrcRect.left += 2;
      SrcRect.top += 2;
      SrcRect.right -= 2;
      SrcRect.bottom -= 2;
    }
    DrawShadedQuad(QuadVertices, SpriteSheet, SrcRect, s.l, s.b, s.l, s.t, s.r, s.b, s.r, s.t, 1.0f,
                   0.5f, 0.5f, 0.5f, 0.5f, plat::kTrue);
    return;
  }
  // Layer values count cells along rows of four, so 5 is column 1, row 1.
  SrcRect = Cell(v % 4, v / 4);
  if (!IsStatic(v)) {
    DrawShadedQuad(QuadVertices, TextSheet, SrcRect, s.l, s.b, s.l, s.t, s.r, s.b, s.r, s.t, 1.0f,
                   0.5f, 0.5f, 0.5f, 0.5f, plat::kTrue);
    return;
  }
  if (f >= kSplashSkipFrame) return;
  // Static fades after frame 250: at 275 the strength is 0.1 - 25 / 500 = 0.05.
  float b = f > 250 ? 0.1f - (f - 250) / 500.0f : 0.1f;
  // The two layers alternate red and grey, and the static turns a quarter every frame.
  switch ((f + k) % 4) {
    case 0:
      DrawSpriteQuad(QuadVertices, TextSheet, SrcRect, s.l, s.t, s.r, s.t, s.l, s.b, s.r, s.b, b, 0, 0,
                     1.0f, plat::kTrue);
      break;
    case 1:
      DrawShadedQuad(QuadVertices, TextSheet, SrcRect, s.l, s.t, s.r, s.t, s.l, s.b, s.r, s.b, 1.0f,
                     5 * b, 5 * b, 5 * b, 5 * b, plat::kTrue);
      break;
    case 2:
      DrawSpriteQuad(QuadVertices, TextSheet, SrcRect, s.r, s.t, s.r, s.b, s.l, s.t, s.l, s.b, b, 0, 0,
                     1.0f, plat::kTrue);
      break;
    default:
      DrawShadedQuad(QuadVertices, TextSheet, SrcRect, s.r, s.b, s.l, s.b, s.r, s.t, s.l, s.t, 1.0f,
                     5 * b, 5 * b, 5 * b, 5 * b, plat::kTrue);
      break;
  }
}

void SplashMusic(int16_t f) {
  for (int i = 0; i < 9; ++i) {
    if (f < 100) MusicTarget[i] = 0;
    else MusicTarget[i] = plat::N16(100 * (1 - Falloff(100, 300, f)));
    // Level and target are both written, replacing the value just set, so the fade follows the
    // frame exactly: 50 at frame 290, 0 at frame 300.
    if (f > 280) MusicLevel[i] = MusicTarget[i] = plat::S16((300 - f) * 5);
  }
  UpdateMusic(0);
}


void DrawFrame(int16_t f, int16_t layer0, int16_t layer1) {
  float s = SplashZoom(f);
  // The left edge moves out by 0.75 s and the width is 2 s, so the set drifts right as it grows: s
  // = 100 spans x 245 to 445 and y 173 to 307. The screen box below uses the same shift to stay
  // inside the frame.
  int32_t l = plat::Near(plat::Near(320 - s) + 0.25 * s);
  Box tv{plat::S16(l), plat::N16(240 - 2 * s / 3), plat::N16(l + 2 * s), plat::N16(240 + 2 * s / 3)};
  if (f < kSplashSkipFrame) {
    float bright = f <= 250 ? 1.0f : 1.0f - (f - 250) / 50.0f;
    SrcRect = plat::Rect{0, 128, 192, 256};
    DrawShadedQuad(QuadVertices, TextSheet, SrcRect, tv.l, tv.b, tv.l, tv.t, tv.r, tv.b, tv.r, tv.t,
                   1.0f, bright, bright, bright, bright, plat::kTrue);
  }
  int32_t sl = plat::Near(plat::Near(320 - 0.86458 * s) + 0.25 * s);
  Box screen{plat::S16(sl), plat::N16(240 - 0.53125 * s), plat::N16(sl + 1.35416 * s),
             plat::N16(240 + 0.5 * s)};
  DrawLayer(0, layer0, f, screen);
  DrawLayer(1, layer1, f, screen);
  // Noise rises as the set dims, reaching 1.0 at frame 300, the strength DrawTerminal uses.
  if (f > 250) DrawScreenNoise((f - 250) / 50.0f);
}

}  // namespace

// The sixth power makes a slow start and a sudden rush: 1 at frame 100, 64 at 200, 244 at 250,
// about 16354 at 300. DrawFrame narrows the edges to 16 bits; at frame 300 the right edge is near
// 20760, so a steeper curve can overflow.
float SplashZoom(int16_t f) {
  double s = std::pow(f / 100.0, 6);
  if (f > 250) s += std::pow((f - 250) / 10.0, 6);
  return static_cast<float>(s);
}

void SplashLayers(int16_t f, int16_t& layer0, int16_t& layer1) {
  if (f <= 124 || f >= 280) {
    layer0 = kSplashStaticA;
    layer1 = StaticLayer(f);
  } else if (f <= 174) {
    // The factor 2.9 keeps the floor at 0 to 2, giving pictures 4 to 6; the later broadcast uses 0
    // to 3. Each layer draws its own, so two pictures may overlap.
    layer0 = plat::S16(plat::Floor(2.9 * plat::Rnd()) + 4);
    layer1 = BroadcastLayer(f, plat::S16(plat::Floor(2.9 * plat::Rnd()) + 4));
  } else if (f <= 179 || (f >= 235 && f <= 239)) {
    layer0 = plat::Rnd() < 0.1 ? kSplashClip : kSplashStaticA;
    layer1 = StaticLayer(f);
  } else if (f <= 234) {
    layer0 = plat::S16(plat::Floor(3.9 * plat::Rnd()));
    layer1 = BroadcastLayer(f, plat::S16(plat::Floor(3.9 * plat::Rnd())));
  } else {
    layer0 = kSplashClip;
    layer1 = StaticLayer(f);
  }
}

// Silence is -10000, used whenever neither layer shows static. Otherwise the volume climbs from
// frame 101 to -625 at 200 and -1 at 280, then falls again.
int32_t SplashStaticVolume(int16_t f, int16_t layer0, int16_t layer1) {
  if (!IsStatic(layer0) && !IsStatic(layer1)) return -10000;
  if (f <= 100) return -10000;
  if (f <= 280) return -plat::Near(std::pow((300 - f) / 20.0, 4));
  return -plat::Near(std::pow((f - 280) / 2.0, 4));
}

void SplashSounds(int16_t f) {
  if (f == 126) PlaySound(63, 0, 0, 0);
  if (f == 130) {
    LoadSound(SoundHiss);
    plat::SoundPlay(SoundBufferOf(SoundHiss), true);
  }
  if (f == 181) PlaySound(64, 0, 0, 0);
  // Plays sounds 6 to 13 once each under the clip: frame 240 gives 6, frame 275 gives 13.
  if (f >= 240 && f <= 279 && f % 5 == 0) PlaySound(plat::S16(6 + (f / 5) % 8), 0, 0, 0);
}

void PlayStartupSplash() {
  SoundOn = plat::kTrue;
  LoadSound(SoundStatic);
  plat::SoundRef staticLoop = SoundBufferOf(SoundStatic);
  // The loop starts silent and keeps running; each frame only changes its volume.
  plat::SoundSetVolume(staticLoop, -10000);
  plat::SoundPlay(staticLoop, true);
  LoadSheet(TextSheet, "\\gfx\\news.bmp", true, 256, 256, true);
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  LoadSheet(SpriteSheet, "\\gfx\\sprite.bmp", true, 256, 256, true);
  MusicLevel.fill(0);
  MusicTarget.fill(100);

  plat::Device& device = plat::D3D();
  // Forgets an earlier click, which would otherwise skip the splash at once; a button still held
  // does skip it.
  MousePressed = 0;
  SplashRunning = plat::kTrue;
  for (int16_t f = 0; f <= kSplashLastFrame; ++f) {
    // A click skips to the last frames.
    if ((MouseHeld == plat::kTrue || MousePressed == plat::kTrue) && f < kSplashSkipFrame)
      f = kSplashSkipFrame;
    uint32_t start = plat::Tick();
    device.BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    SplashMusic(f);
    int16_t layer0, layer1;
    SplashLayers(f, layer0, layer1);
    SplashSounds(f);
    plat::SoundSetVolume(staticLoop, SplashStaticVolume(f, layer0, layer1));
    DrawFrame(f, layer0, layer1);
    device.EndScene();
    plat::PumpEvents();
    plat::Flip();
    // The rush after frame 240 runs at about twice the frame rate.
    plat::WaitPast(start, f <= 240 ? 50 : 24);
  }

  SplashRunning = 0;
  ReleaseSound(SoundStatic);
  StopAllSounds();
}
