// The benchmark's heavy game frame (floors, alpha and additive sprites, point and linear, some
// turned, lines of glyphs), shared by dredmoor-bench and the tests that hold the rasterizer's
// paths to the same pixels.
#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/surface.h"

namespace bench_scene {

using namespace plat;


enum class Kind { Floor, SpriteAlpha, SpriteAdd, Glyph };

struct Item {
  Kind kind;
  int texture;  // 0 floor, 1 sprites, 2 font
  bool linear;
  float opacity;
  TLVertex v[4];
};

struct Scene {
  std::unique_ptr<Surface> textures[3];
  std::vector<Item> items;
};

// A small deterministic generator of its own, so the scene never depends on the game's stream.
struct Lcg {
  uint32_t s = 12345;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  float Unit() { return (Next() >> 8) / 16777216.0f; }
  int Range(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }
};

inline void Corners(Item& it, float l, float t, float r, float b, float u0, float v0, float u1, float v1, const uint32_t c[4]) {
  const float xs[4] = {l, l, r, r}, ys[4] = {b, t, b, t};
  const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v1, v0};
  for (int i = 0; i < 4; ++i) {
    it.v[i].sx = xs[i];
    it.v[i].sy = ys[i];
    it.v[i].tu = us[i] / 256.0f;
    it.v[i].tv = vs[i] / 256.0f;
    it.v[i].diffuse = c[i];
  }
}

inline Scene& TheScene() {
  static Scene scene = [] {
    Scene s;
    Lcg r;
    // Floor: a stony pattern; no key.
    s.textures[0] = CreateSurface(256, 256, false);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const int n = (x * 7 + y * 13 + ((x ^ y) & 31) * 3 + static_cast<int>(r.Next() % 24)) & 63;
        const bool joint = x % 64 < 2 || y % 64 < 2;
        s.textures[0]->SetPixel(x, y, joint ? Rgb(40, 40, 44) : Rgb(90 + n, 84 + n, 70 + n));
      }
    // Sprites: soft discs on the black key, 4x4 cells of 64.
    s.textures[1] = CreateSurface(256, 256, true);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const float dx = x % 64 - 31.5f, dy = y % 64 - 31.5f, d = std::sqrt(dx * dx + dy * dy);
        const int cell = x / 64 + 4 * (y / 64);
        if (d < 30) {
          const int k = static_cast<int>(255 * (1 - d / 30));
          s.textures[1]->SetPixel(x, y, Rgb(k, (k * (cell + 3)) / 20 & 255, 255 - k / 2));
        }
      }
    // Font: 8x8 glyph cells, strokes on the black key.
    s.textures[2] = CreateSurface(256, 256, true);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const int g = x / 8 + 32 * (y / 8), cx = x % 8, cy = y % 8;
        const bool on = cx > 0 && cy > 0 && ((g >> (cx + cy) % 7) & 1) && (cx == 1 || cy == 1 || cx == 6 || (g + cy) % 3 == 0);
        if (on) s.textures[2]->SetPixel(x, y, Rgb(255, 255, 255));
      }

    // Floors: 7 x 5 quads of 96, texel squares of 64, brightness per corner.
    for (int gy = 0; gy < 5; ++gy)
      for (int gx = 0; gx < 7; ++gx) {
        Item it{Kind::Floor, 0, true, 1.0f, {}};
        uint32_t c[4];
        for (uint32_t& k : c) {
          const float b = 0.5f + 0.5f * r.Unit();
          k = PackColor(b * 0.8f, b * 0.8f, b, 1);
        }
        const float u = static_cast<float>(64 * (r.Next() % 4)), v = static_cast<float>(64 * (r.Next() % 4));
        Corners(it, gx * 96.0f, gy * 96.0f, gx * 96.0f + 96, gy * 96.0f + 96, u, v, u + 64, v + 64, c);
        s.items.push_back(it);
      }
    // Sprites: mixed sizes, alpha and additive, point and linear, a quarter of them turned.
    for (int i = 0; i < 500; ++i) {
      const bool additive = i % 2 == 1;
      Item it{additive ? Kind::SpriteAdd : Kind::SpriteAlpha, 1, i % 4 < 2, 0.3f + 0.7f * r.Unit(), {}};
      const int size = r.Range(8, 64);
      const float x = static_cast<float>(r.Range(-16, 640 - 48)), y = static_cast<float>(r.Range(-16, 480 - 48));
      const int cell = static_cast<int>(r.Next() % 16);
      const float u = 64.0f * (cell % 4), v = 64.0f * (cell / 4);
      const uint32_t col = PackColor(0.6f + 0.4f * r.Unit(), 0.6f + 0.4f * r.Unit(), 0.6f + 0.4f * r.Unit(), 1);
      const uint32_t c[4] = {col, col, col, col};
      Corners(it, x, y, x + size, y + size, u + 1, v + 1, u + 63, v + 63, c);
      if (i % 4 == 3) {
        const float a = r.Unit() * 6.28f, cx = x + size / 2.0f, cy = y + size / 2.0f, h = size * 0.7071f;
        const float ang[4] = {a + 4.71f, a + 3.14f, a, a + 1.57f};
        for (int k = 0; k < 4; ++k) {
          it.v[k].sx = std::nearbyint(cx + h * std::cos(ang[k]));
          it.v[k].sy = std::nearbyint(cy - h * std::sin(ang[k]));
        }
      }
      s.items.push_back(it);
    }
    // Text: 3000 glyphs in lines.
    for (int i = 0; i < 3000; ++i) {
      Item it{Kind::Glyph, 2, false, 1.0f, {}};
      const int g = static_cast<int>(r.Next() % 1024);
      const float x = static_cast<float>((i % 75) * 8 + 20), y = static_cast<float>((i / 75) * 11 + 10);
      const uint32_t col = i % 3 ? 0xFFFFFFFFu : PackColor(0.3f, 1, 0.3f, 1);
      const uint32_t c[4] = {col, col, col, col};
      const float u = 8.0f * (g % 32), v = 8.0f * (g / 32);
      Corners(it, x, y, x + 8, y + 8, u, v, u + 8, v + 8, c);
      s.items.push_back(it);
    }
    return s;
  }();
  return scene;
}

// Sets the states the way the game's quad routines do, then draws.
inline void DrawOurs(Device& d, const Scene& s) {
  for (const Item& it : s.items) {
    d.SetRenderState(RS_ALPHABLENDENABLE, 1);
    d.SetRenderState(RS_COLORKEYENABLE, 1);
    d.SetRenderState(RS_COLORKEYBLENDENABLE, 1);
    const bool additive = it.kind == Kind::SpriteAdd || it.kind == Kind::Glyph;
    if (additive) {
      d.SetRenderState(RS_SRCBLEND, BLEND_ONE);
      d.SetRenderState(RS_DESTBLEND, BLEND_ONE);
    } else {
      d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
      d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
      d.SetRenderState(RS_TEXTUREFACTOR, PackColor(1, 1, 1, it.opacity));
      d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    }
    const uint32_t filter = it.linear ? FILTER_LINEAR : FILTER_POINT;
    d.SetTextureStageState(0, TSS_MAGFILTER, filter);
    d.SetTextureStageState(0, TSS_MINFILTER, filter);
    d.SetTexture(0, s.textures[it.texture].get());
    d.SetTextureStageState(0, TSS_MIPFILTER, MIPFILTER_LINEAR);
    d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, it.v, 4, 0);
    d.SetRenderState(RS_ALPHABLENDENABLE, 0);
  }
}

}  // namespace bench_scene
