// The rasterizer by category, in one process so that the figures compare: keyed against unkeyed
// linear sprites, turned against upright point sprites (the same sizes, so the same pixels), the
// fixed cost of a draw call, and a whole scene of floor diamonds and wall parallelograms.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/surface.h"

using namespace plat;

namespace {

// Textured quads are built before the timed loops, which then only set device states and draw into
// one 640x480 target. Lcg supplies a repeatable number sequence, and Fixture owns the target and
// both textures, shared by all the benchmarks through F(). Each benchmark makes its own Device, so
// render states set in one do not carry over to the next, although the pixels in the target do.
struct Lcg {
  uint32_t s = 777;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1 and
  // Range(24, 64) can reach 64 but not 65.
  float Unit() { return (Next() >> 8) / 16777216.0f; }
  int Range(int lo, int hi) { return lo + static_cast<int>(Unit() * (hi - lo + 1)); }
};

struct Fixture {
  Surface target{640, 480};
  std::unique_ptr<Surface> sprites = CreateSurface(256, 256, true);
  std::unique_ptr<Surface> floor = CreateSurface(256, 256, false);
  Fixture() {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Each 64x64 cell holds a disc of radius 30 about its middle at 31.5. At x = 70 the offset
        // is 70 % 64 - 31.5 = -25.5. Sprite pixels outside the disc stay as CreateSurface left
        // them, while the floor is filled everywhere.
        const float dx = x % 64 - 31.5f, dy = y % 64 - 31.5f, d = std::sqrt(dx * dx + dy * dy);
        if (d < 30) sprites->SetPixel(x, y, Rgb(40 + x % 200, 60 + y % 190, 200));
        floor->SetPixel(x, y, Rgb(90 + (x * 7 + y * 3) % 60, 80 + (x ^ y) % 50, 70));
      }
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

// 250 sprites of 24 to 64 pixels, upright or turned by a random angle.
std::vector<std::array<TLVertex, 4>> Sprites(bool turned) {
  // A new generator starts from the same seed on each call, so the upright and turned sets get the
  // same sizes, places and cells.
  Lcg r;
  std::vector<std::array<TLVertex, 4>> out;
  for (int i = 0; i < 250; ++i) {
    const int size = r.Range(24, 64);
    const float x = static_cast<float>(r.Range(0, 640 - 64)), y = static_cast<float>(r.Range(0, 480 - 64));
    const int cell = static_cast<int>(r.Next() % 16);
    // The sheet is 4 cells wide: cell 6 starts at u = 128, v = 64.
    const float u = 64.0f * (cell % 4), v = 64.0f * (cell / 4);
    // Drawn even for upright sprites, because skipping it would shift the number sequence for the
    // sprites that follow.
    const float a = r.Unit() * 6.28f;
    std::array<TLVertex, 4> q;
    const float xs[4] = {x, x, x + size, x + size}, ys[4] = {y + size, y, y + size, y};
    // The corners sit one texel inside the cell, which keeps linear filtering from blending in the
    // neighbouring cell.
    const float us[4] = {u + 1, u + 1, u + 63, u + 63}, vs[4] = {v + 63, v + 1, v + 63, v + 1};
    for (int k = 0; k < 4; ++k) q[k] = TLVertex{xs[k], ys[k], 0, 1, 0xFFE0E0E0u, 0, us[k] / 256, vs[k] / 256};
    if (turned) {
      // h is half the diagonal, so a size of 64 puts the corners about 45.3 from the centre. The
      // offsets are 225, 135, 315 and 45 degrees in radians, matching the strip order bottom left,
      // top left, bottom right, top right. The sine is subtracted because y grows downwards; with
      // a = 0 the upright quad comes back.
      const float cx = x + size / 2.0f, cy = y + size / 2.0f, h = size * 0.7071f;
      const float ang[4] = {a + 3.927f, a + 2.356f, a + 5.498f, a + 0.785f};
      for (int k = 0; k < 4; ++k) {
        q[k].sx = cx + h * std::cos(ang[k]);
        q[k].sy = cy - h * std::sin(ang[k]);
      }
    }
    out.push_back(q);
  }
  return out;
}

void DrawSprites(benchmark::State& state, bool linear, bool keyed, bool turned) {
  Fixture& f = F();
  Device d{&f.target};
  const auto quads = Sprites(turned);
  d.SetRenderState(RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  d.SetRenderState(RS_TEXTUREFACTOR, 0xB0FFFFFFu);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
  d.SetRenderState(RS_COLORKEYENABLE, keyed ? 1 : 0);
  d.SetTextureStageState(0, TSS_MAGFILTER, linear ? FILTER_LINEAR : FILTER_POINT);
  d.SetTextureStageState(0, TSS_MINFILTER, linear ? FILTER_LINEAR : FILTER_POINT);
  d.SetTexture(0, f.sprites.get());
  int64_t pixels = 0;
  for (const auto& q : quads) {
    // Vertices 0 and 2 are the bottom corners, so their distance is the side of an upright quad
    // only; a 64 pixel sprite adds 4096.
    const float w = q[2].sx - q[0].sx;
    pixels += static_cast<int64_t>(std::lround(turned ? 0 : w * w));
  }
  for (auto _ : state) {
    for (const auto& q : quads) d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, q.data(), 4);
    benchmark::DoNotOptimize(f.target.Pixels()[999]);
  }
  // Turned sprites cover the same area as the upright ones of the same sizes.
  if (!turned) state.counters["px"] = static_cast<double>(pixels);
}

void BM_LinearKeyed(benchmark::State& s) { DrawSprites(s, true, true, false); }
void BM_LinearUnkeyed(benchmark::State& s) { DrawSprites(s, true, false, false); }
void BM_PointUpright(benchmark::State& s) { DrawSprites(s, false, true, false); }
void BM_PointTurned(benchmark::State& s) { DrawSprites(s, false, true, true); }

// The fixed cost of a call: 1x1 glyph quads with the seven states the game's quad routines set
// before every quad.
void BM_CallOverhead(benchmark::State& state) {
  Fixture& f = F();
  Device d{&f.target};
  std::vector<std::array<TLVertex, 4>> quads;
  // Integer division comes first, so quads 0 to 599 lie on row 0 and the others on row 2: i = 650
  // lands at x = 50, y = 2.
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>(i % 600), y = static_cast<float>(i / 600 * 2);
    std::array<TLVertex, 4> q;
    const float xs[4] = {x, x, x + 1, x + 1}, ys[4] = {y + 1, y, y + 1, y};
    for (int k = 0; k < 4; ++k) q[k] = TLVertex{xs[k], ys[k], 0, 1, 0xFFFFFFFFu, 0, xs[k] / 256, ys[k] / 256};
    quads.push_back(q);
  }
  for (auto _ : state) {
    for (const auto& q : quads) {
      d.SetRenderState(RS_ALPHABLENDENABLE, 1);
      d.SetRenderState(RS_COLORKEYENABLE, 1);
      d.SetRenderState(RS_COLORKEYBLENDENABLE, 1);
      d.SetRenderState(RS_SRCBLEND, BLEND_ONE);
      d.SetRenderState(RS_DESTBLEND, BLEND_ONE);
      d.SetTexture(0, f.sprites.get());
      d.SetTextureStageState(0, TSS_MIPFILTER, MIPFILTER_LINEAR);
      d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, q.data(), 4);
      // Switching blending off here makes the enable before the next quad a real state change and
      // not a repeat.
      d.SetRenderState(RS_ALPHABLENDENABLE, 0);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

// Floor diamonds and wall parallelograms over the whole frame, linear and point, shaded.
void BM_DiamondsAndWalls(benchmark::State& state) {
  Fixture& f = F();
  Device d{&f.target};
  std::vector<std::array<TLVertex, 4>> quads;
  for (int gy = -1; gy < 16; ++gy)
    for (int gx = -1; gx < 11; ++gx) {
      // Odd rows move right by half a tile so that the diamonds interlock: gx = 2, gy = 3 gives cx
      // = 160, cy = 96.
      const float cx = gx * 64.0f + (gy & 1) * 32.0f, cy = gy * 32.0f;
      std::array<TLVertex, 4> q;
      const float xs[4] = {cx - 32, cx, cx, cx + 32}, ys[4] = {cy, cy + 16, cy - 16, cy};
      const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
      for (int k = 0; k < 4; ++k)
        q[k] = TLVertex{xs[k], ys[k] + 16, 0, 1, k == 3 ? 0xFF909090u : 0xFFFFFFFFu, 0, us[k] * 0.25f, vs[k] * 0.25f};
      quads.push_back(q);
      std::array<TLVertex, 4> w;
      // The wall is 32 wide and 40 high, with its right edge 16 higher than its left.
      const float wx[4] = {cx, cx, cx + 32, cx + 32}, wy[4] = {cy + 40, cy, cy + 24, cy - 16};
      for (int k = 0; k < 4; ++k) w[k] = TLVertex{wx[k], wy[k], 0, 1, 0xFFC0C0C0u, 0, us[k] * 0.25f + 0.5f, vs[k] * 0.5f};
      quads.push_back(w);
    }
  for (auto _ : state) {
    int i = 0;
    for (const auto& q : quads) {
      // Diamonds and walls were pushed in turn, so even indices draw the diamonds linear and odd
      // ones draw the walls with point sampling.
      d.SetTextureStageState(0, TSS_MAGFILTER, i % 2 ? FILTER_POINT : FILTER_LINEAR);
      d.SetTextureStageState(0, TSS_MINFILTER, i % 2 ? FILTER_POINT : FILTER_LINEAR);
      d.SetTexture(0, f.floor.get());
      d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, q.data(), 4);
      ++i;
    }
    benchmark::DoNotOptimize(f.target.Pixels()[999]);
  }
}

}  // namespace

BENCHMARK(BM_LinearKeyed)->Name("BM_Raster/linear_keyed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinearUnkeyed)->Name("BM_Raster/linear_unkeyed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointUpright)->Name("BM_Raster/point_upright")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointTurned)->Name("BM_Raster/point_turned")->Unit(benchmark::kMillisecond);
// One iteration makes 1000 draws, so the microseconds shown read directly as nanoseconds per quad,
// state changes included.
BENCHMARK(BM_CallOverhead)->Name("BM_Raster/call_overhead")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiamondsAndWalls)->Name("BM_Raster/diamonds_walls")->Unit(benchmark::kMillisecond);
