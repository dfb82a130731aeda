#include "testcard.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "platform/window.h"

namespace testcard {
namespace {

using plat::D3D;
using plat::TLVertex;

constexpr uint32_t kModulate = 4, kSelectArg1 = 2;

struct Textures {
  std::unique_ptr<plat::Surface> checker, letter, ring, tiny;
};

// 64 x 64 sheets, so that a 128-pixel quad shows every texel as 2 x 2 pixels.
Textures MakeTextures() {
  Textures t;
  t.checker = plat::CreateSurface(64, 64);
  t.letter = plat::CreateSurface(64, 64);
  t.ring = plat::CreateSurface(64, 64, true);
  t.tiny = plat::CreateSurface(4, 4);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      t.checker->SetPixel(x, y, ((x / 8 + y / 8) & 1) ? plat::Rgb(64, 64, 64) : plat::Rgb(255, 255, 255));
      // An "F": a bar on the left and two arms to the right, so mirroring and turning show.
      bool bar = x >= 8 && x < 20 && y >= 8 && y < 56;
      bool arm = (y >= 8 && y < 18 && x >= 8 && x < 56) || (y >= 28 && y < 38 && x >= 8 && x < 44);
      t.letter->SetPixel(x, y, (bar || arm) ? plat::Rgb(255, 255, 255) : plat::Rgb(255, 128, 0));
      // A ring whose inside and outside are the black key.
      int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
      t.ring->SetPixel(x, y, (d2 >= 14 * 14 && d2 < 26 * 26) ? plat::Rgb(255, 255, 255) : plat::Rgb(0, 0, 0));
    }
  }
  const uint32_t tiny[16] = {plat::Rgb(255, 0, 0), plat::Rgb(255, 255, 0), plat::Rgb(0, 255, 0), plat::Rgb(0, 255, 255),
                             plat::Rgb(255, 0, 255), plat::Rgb(0, 0, 0), plat::Rgb(255, 255, 255), plat::Rgb(0, 0, 255),
                             plat::Rgb(0, 0, 255), plat::Rgb(255, 255, 255), plat::Rgb(0, 0, 0), plat::Rgb(255, 0, 255),
                             plat::Rgb(0, 255, 255), plat::Rgb(0, 255, 0), plat::Rgb(255, 255, 0), plat::Rgb(255, 0, 0)};
  for (int i = 0; i < 16; ++i) t.tiny->SetPixel(i % 4, i / 4, tiny[i]);
  return t;
}

Textures& Tex() {
  static Textures t = MakeTextures();
  return t;
}

// A quad given by its four corners (top left, top right, bottom left, bottom right: strip order).
struct Quad {
  float x[4], y[4];
  uint32_t color[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  float u[4] = {0, 1, 0, 1}, v[4] = {0, 0, 1, 1};
};

Quad Box(float x, float y, float w, float h, uint32_t argb = 0xFFFFFFFF) {
  Quad q{{x, x + w, x, x + w}, {y, y, y + h, y + h}};
  for (uint32_t& c : q.color) c = argb;
  return q;
}

void Draw(const Quad& q) {
  TLVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].sx = q.x[i];
    v[i].sy = q.y[i];
    v[i].diffuse = q.color[i];
    v[i].tu = q.u[i];
    v[i].tv = q.v[i];
  }
  D3D().DrawPrimitive(plat::PT_TRIANGLESTRIP, plat::kFvfTLVertex, v, 4);
}

// Opaque drawing, texture modulated by the diffuse colour, alpha from the diffuse colour.
void Plain(const plat::Surface* texture) {
  plat::Device& d = D3D();
  d.ResetStates();
  d.SetTexture(0, texture);
  d.SetTextureStageState(0, plat::TSS_COLOROP, kModulate);
  d.SetTextureStageState(0, plat::TSS_ALPHAOP, kSelectArg1);
  d.SetTextureStageState(0, plat::TSS_ALPHAARG1, plat::TA_DIFFUSE);
}

void Blend(int src, int dst) {
  D3D().SetRenderState(plat::RS_ALPHABLENDENABLE, 1);
  D3D().SetRenderState(plat::RS_SRCBLEND, static_cast<uint32_t>(src));
  D3D().SetRenderState(plat::RS_DESTBLEND, static_cast<uint32_t>(dst));
}

float X(int col) { return static_cast<float>(kColumnX[col]); }
float Y(int row) { return static_cast<float>(kRowY[row]); }

void SetCardGamma() {
  plat::GammaRamp r = plat::IdentityRamp();
  for (int i = 0; i < 256; ++i) {
    int level = kBlueFloor + (i * (255 - kBlueFloor) + 127) / 255;
    r.blue[i] = static_cast<uint16_t>(level * 257);
  }
  plat::SetGammaRamp(r);
}

}  // namespace

void Draw(unsigned long long frame) {
  Textures& t = Tex();
  SetCardGamma();
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  plat::Device& d = D3D();
  d.BeginScene();

  // Row 1: Gouraud shading, a point-sampled checker, the letter, the letter mirrored.
  Plain(nullptr);
  Quad shade = Box(X(0), Y(0), kCell, kCell);
  shade.color[0] = 0xFFFF0000;
  shade.color[1] = 0xFF00FF00;
  shade.color[2] = 0xFF0000FF;
  shade.color[3] = 0xFFFFFFFF;
  Draw(shade);
  Plain(t.checker.get());
  Draw(Box(X(1), Y(0), kCell, kCell));
  Plain(t.letter.get());
  Draw(Box(X(2), Y(0), kCell, kCell));
  Quad mirrored = Box(X(3), Y(0), kCell, kCell);
  for (float& u : mirrored.u) u = 1 - u;
  Draw(mirrored);

  // Row 2: the letter turning with the frame, alpha over white, additive red and green, the
  // colour-keyed ring over blue.
  float a = static_cast<float>(frame % 120) * 3.0f * 3.14159265f / 180.0f;
  float cx = X(0) + kCell / 2.0f, cy = Y(1) + kCell / 2.0f, r = kCell / 2.0f * 0.7f;
  Quad turned{};
  const float cornerX[4] = {-1, 1, -1, 1}, cornerY[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    turned.x[i] = cx + r * (cornerX[i] * std::cos(a) - cornerY[i] * std::sin(a));
    turned.y[i] = cy + r * (cornerX[i] * std::sin(a) + cornerY[i] * std::cos(a));
  }
  Plain(t.letter.get());
  Draw(turned);

  Plain(nullptr);
  Draw(Box(X(1), Y(1), kCell, kCell, 0xFFFFFFFF));
  Blend(plat::BLEND_SRCALPHA, plat::BLEND_INVSRCALPHA);
  Draw(Box(X(1) + kCell / 2.0f, Y(1), kCell / 2.0f, kCell, 0x80FF0000));

  Plain(nullptr);
  Blend(plat::BLEND_ONE, plat::BLEND_ONE);
  Draw(Box(X(2), Y(1), 88, 88, 0xFFFF0000));
  Draw(Box(X(2) + 40, Y(1) + 40, 88, 88, 0xFF00FF00));

  Plain(nullptr);
  Draw(Box(X(3), Y(1), kCell, kCell, 0xFF0000FF));
  Plain(t.ring.get());
  d.SetRenderState(plat::RS_COLORKEYENABLE, 1);
  Draw(Box(X(3), Y(1), kCell, kCell));

  // Row 3: the checker at half opacity through the texture factor over yellow, the 4 x 4 sheet
  // magnified with linear filtering, the checker tinted by the diffuse colour.
  Plain(nullptr);
  Draw(Box(X(0), Y(2), kCell, kCell, 0xFFFFFF00));
  Plain(t.checker.get());
  d.SetTextureStageState(0, plat::TSS_ALPHAARG1, plat::TA_TFACTOR);
  d.SetRenderState(plat::RS_TEXTUREFACTOR, 0x80FFFFFF);
  Blend(plat::BLEND_SRCALPHA, plat::BLEND_INVSRCALPHA);
  Draw(Box(X(0), Y(2), kCell, kCell));

  Plain(t.tiny.get());
  d.SetTextureStageState(0, plat::TSS_MAGFILTER, plat::FILTER_LINEAR);
  d.SetTextureStageState(0, plat::TSS_MINFILTER, plat::FILTER_LINEAR);
  Draw(Box(X(1), Y(2), kCell, kCell));

  Plain(t.checker.get());
  Draw(Box(X(2), Y(2), kCell, kCell, 0xFF00FFFF));

  // Point-sampled 4 x 4 sheet beside its filtered copy.
  Plain(t.tiny.get());
  Draw(Box(X(3), Y(2), kCell, kCell));

  // The grey ramp, black to white, and 16 steps under it.
  Plain(nullptr);
  Quad ramp = Box(kRampX, kRampY, kRampWidth, kRampHeight / 2.0f);
  ramp.color[0] = ramp.color[2] = 0xFF000000;
  Draw(ramp);
  for (int i = 0; i < 16; ++i) {
    uint32_t g = static_cast<uint32_t>(i * 17);
    Draw(Box(kRampX + i * (kRampWidth / 16.0f), kRampY + kRampHeight / 2.0f, kRampWidth / 16.0f, kRampHeight / 2.0f,
             0xFF000000u | g << 16 | g << 8 | g));
  }

  d.EndScene();
  d.ResetStates();
}

int Run() {
  // Every input event is also printed, one a line, so the card shows what a key or a click
  // arrives as (and a test can drive it through a real display).
  bool quit = false;
  plat::WindowHandlers h;
  auto say = [](const char* what, int a, int b = -1, int c = -1, int d = -1) {
    std::printf("%s %d", what, a);
    for (int v : {b, c, d})
      if (v >= 0) std::printf(" %d", v);
    std::printf("\n");
    std::fflush(stdout);
  };
  h.close = [&] {
    std::printf("close\n");
    quit = true;
  };
  h.keyDown = [&](int vk, int shift) {
    say("down", vk, shift);
    if (vk == plat::vk::Escape) quit = true;
  };
  h.keyUp = [&](int vk, int shift) { say("up", vk, shift); };
  h.keyPress = [&](int ch) { say("press", ch); };
  h.mouseDown = [&](int b, int shift, int x, int y) { say("mousedown", b, x, y); };
  h.mouseUp = [&](int b, int shift, int x, int y) { say("mouseup", b, x, y); };
  h.mouseMove = [&](int b, int shift, int x, int y) { say("move", b, x, y); };
  plat::SetWindowHandlers(h);
  std::string error;
  if (!plat::OpenWindow("Dredmoor test card", &error)) plat::Fatal(error);
  plat::ShowCursor(false);
  unsigned long long frame = 0;
  while (!quit) {
    uint32_t start = plat::Tick();
    Draw(frame++);
    plat::Flip();
    plat::PumpEvents();
    while (!quit && !plat::DisplayUsable()) {
      plat::SleepMs(20);
      plat::PumpEvents();
    }
    plat::WaitPast(start, 24);
  }
  plat::ShowCursor(true);
  plat::ExitProgram(0);
}

}  // namespace testcard
