// Golden frames: varied scenes through every kind of draw (upright and free quads, strips, every
// sampler, blend, shading and texture shape) must keep producing exactly the pixels of the stored
// pictures in tests/platform/golden/. A speed-up of the rasterizer that changes one pixel fails
// here; the failure writes the expected and the actual picture beside the test for a look.
// DREDMOOR_GOLDEN_WRITE=<folder> writes the pictures of the current rasterizer there instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../bench/test_scene.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/internal.h"
#include "platform/surface.h"

using namespace plat;

namespace {

// A small linear congruential generator, so that one seed gives the same numbers on every run. The
// stored pictures depend on this exact sequence: one call of Next more or less shifts every later
// value. Range and Unit drop the low eight bits, which repeat with short periods in a generator
// modulo 2^32.
struct Lcg {
  uint32_t s;
  uint32_t Next() { return s = s * 1664525u + 1013904223u; }
  // Both ends are included, so Range(0, 3) gives 0 to 3; hi must not be below lo.
  int Range(int lo, int hi) { return lo + static_cast<int>((Next() >> 8) % static_cast<uint32_t>(hi - lo + 1)); }
  // 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and stays below 1.
  float Unit() { return (Next() >> 8) / 16777216.0f; }
  bool Chance(int percent) { return Range(0, 99) < percent; }
};

std::unique_ptr<Surface> Texture(int w, int h, bool keyed, uint32_t seed) {
  auto t = CreateSurface(w, h, keyed);
  Lcg r{seed};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Keyed textures get runs of (near-)black texels, some just above the key.
      const uint32_t n = r.Next() >> 8;
      uint32_t c = Rgb(static_cast<int>(n & 255), static_cast<int>((n >> 8) & 255), static_cast<int>((n >> 16) & 255));
      // Cells of 3 by 2 texels, every third of them dark: in the top rows x 0 to 2, then 9 to 11.
      // The generator has already advanced for the texel, so keyed and unkeyed textures use it up
      // alike.
      if (keyed && (x / 3 + y / 2) % 3 == 0) c = (n & 1) ? Rgb(7, 3, 7) : Rgb(8, 0, 0);
      t->SetPixel(x, y, c);
    }
  return t;
}

// The order matters: the value indexes the list in Name and gives the seed of the scene, and the
// loops over the scenes end at Wild, which has to stay last.
enum class Scene { Sprites, Glyphs, FreeQuads, Shaded, Strips, OddTextures, Wild };

// Draws a few hundred random quads of one family with random device states.
std::unique_ptr<Surface> Render(Scene kind, uint32_t seed) {
  // The draws below use up random numbers only where a choice is reached, so a reordered condition
  // or a new call changes the rest of the scene and its stored picture.
  auto owned = std::make_unique<Surface>(160, 120);
  Surface& target = *owned;
  Lcg r{seed};
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) target.SetPixel(x, y, r.Next() & 0xFFFFFFu);
  // Entries 0 to 2 have sides that are powers of two; 3 and 4 do not, and OddTextures draws from
  // those two alone.
  std::unique_ptr<Surface> tex[5] = {Texture(256, 256, true, 1), Texture(64, 32, false, 2), Texture(8, 8, true, 3),
                                     Texture(48, 40, true, 4), Texture(30, 17, false, 5)};
  Device d{&target};
  const int blendFactors[] = {BLEND_ONE, BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLEND_ZERO, 3, 4, 9, 10, 7, 8, 11};
  const uint32_t ops[] = {1, 2, 3, 4};
  const uint32_t args[] = {TA_DIFFUSE, TA_CURRENT, TA_TEXTURE, TA_TFACTOR};
  for (int i = 0; i < 400; ++i) {
    // Some states below are set only by chance, for example the first alpha argument; without the
    // reset they would carry over from the quad before.
    d.ResetStates();
    // Blend: off, additive, alpha, or anything.
    const int b = r.Range(0, 3);
    // With b at 0, one quad in five still turns blending on with the factors left by ResetStates,
    // source one and target zero, which amount to an opaque draw.
    d.SetRenderState(RS_ALPHABLENDENABLE, b != 0 || r.Chance(20));
    if (b == 1) {
      d.SetRenderState(RS_SRCBLEND, BLEND_ONE);
      d.SetRenderState(RS_DESTBLEND, BLEND_ONE);
    } else if (b == 2 || (b == 3 && kind != Scene::Wild)) {
      d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
      d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    } else if (b == 3) {
      d.SetRenderState(RS_SRCBLEND, blendFactors[r.Range(0, 10)]);
      d.SetRenderState(RS_DESTBLEND, blendFactors[r.Range(0, 10)]);
    }
    d.SetRenderState(RS_COLORKEYENABLE, r.Chance(70));
    d.SetRenderState(RS_TEXTUREFACTOR, r.Next());
    if (r.Chance(50)) d.SetTextureStageState(0, TSS_ALPHAARG1, r.Chance(50) ? TA_TFACTOR : TA_DIFFUSE);
    if (kind == Scene::Wild) {
      d.SetTextureStageState(0, TSS_COLOROP, ops[r.Range(0, 3)]);
      d.SetTextureStageState(0, TSS_COLORARG1, args[r.Range(0, 3)]);
      d.SetTextureStageState(0, TSS_COLORARG2, args[r.Range(0, 3)]);
      d.SetTextureStageState(0, TSS_ALPHAOP, ops[r.Range(0, 3)]);
      d.SetTextureStageState(0, TSS_ALPHAARG2, args[r.Range(0, 3)]);
    }
    d.SetTextureStageState(0, TSS_MAGFILTER, r.Chance(50) ? FILTER_LINEAR : FILTER_POINT);
    d.SetTextureStageState(0, TSS_MINFILTER, r.Chance(50) ? FILTER_LINEAR : FILTER_POINT);
    const int ti = kind == Scene::OddTextures ? r.Range(3, 4) : kind == Scene::Wild ? r.Range(0, 4) : r.Range(0, 2);
    const Surface* t = r.Chance(90) ? tex[ti].get() : nullptr;
    d.SetTexture(0, t);
    const float tw = t ? static_cast<float>(t->Width()) : 256.0f, th = t ? static_cast<float>(t->Height()) : 256.0f;

    // Colours: flat, flat with alpha, or per corner.
    const bool shaded = kind == Scene::Shaded || kind == Scene::Wild ? r.Chance(80) : r.Chance(10);
    uint32_t col[4];
    col[0] = r.Chance(30) ? 0xFFFFFFFFu : r.Next();
    for (int k = 1; k < 4; ++k) col[k] = shaded ? r.Next() : col[0];

    TLVertex v[6];
    int count = 4;
    if (kind == Scene::Sprites || kind == Scene::Glyphs || kind == Scene::OddTextures || r.Chance(30)) {
      // An upright rectangle, 1:1 or scaled, sometimes mirrored, at whole or fractional places.
      const bool glyph = kind == Scene::Glyphs;
      float x = static_cast<float>(r.Range(-20, 170)), y = static_cast<float>(r.Range(-20, 130));
      if (!glyph && r.Chance(30)) {
        x += r.Unit();
        y += r.Unit();
      }
      const float w = glyph ? 8.0f : static_cast<float>(r.Range(1, 70)), h = glyph ? 8.0f : static_cast<float>(r.Range(1, 70));
      float u0 = static_cast<float>(r.Range(-40, 300)), v0 = static_cast<float>(r.Range(-40, 300));
      if (glyph) {
        // Glyphs start on multiples of 8 from 0 to 248 and are drawn one texel to a pixel; on the
        // smaller textures this runs past the edge and wraps.
        u0 = 8.0f * r.Range(0, 31);
        v0 = 8.0f * r.Range(0, 31);
      }
      float u1 = u0 + (glyph || r.Chance(40) ? w : static_cast<float>(r.Range(1, 90))),
            v1 = v0 + (glyph || r.Chance(40) ? h : static_cast<float>(r.Range(1, 90)));
      if (!glyph && r.Chance(20)) std::swap(u0, u1);
      if (!glyph && r.Chance(20)) std::swap(v0, v1);
      // Strip order is bottom-left, top-left, bottom-right, top-right, so the two triangles share
      // the diagonal from top-left to bottom-right.
      const float xs[4] = {x, x, x + w, x + w}, ys[4] = {y + h, y, y + h, y};
      const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v1, v0};
      for (int k = 0; k < 4; ++k) v[k] = TLVertex{xs[k], ys[k], 0, 1, col[k], 0, us[k] / tw, vs[k] / th};
    } else {
      // Free corners: turned, sheared, self-intersecting, partly off the target, or a longer strip.
      count = kind == Scene::Strips ? r.Range(3, 6) : 4;
      const float cx = static_cast<float>(r.Range(-30, 190)), cy = static_cast<float>(r.Range(-30, 150));
      const float rad = static_cast<float>(r.Range(2, 90));
      for (int k = 0; k < count; ++k) {
        float x = cx + (r.Unit() * 2 - 1) * rad, y = cy + (r.Unit() * 2 - 1) * rad;
        if (r.Chance(50)) {
          x = static_cast<float>(static_cast<int>(x));
          y = static_cast<float>(static_cast<int>(y));
        }
        // Coordinates run from -1 to just below 2, so the texture repeats in both directions.
        // Braces evaluate left to right, which keeps the order of the two Unit calls fixed; as
        // arguments of a plain function call they would have no set order.
        v[k] = TLVertex{x, y, 0, 1, col[k % 4], 0, (r.Unit() * 3 - 1), (r.Unit() * 3 - 1)};
      }
    }
    d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, v, count, 0);
  }
  return owned;
}

const char* Name(Scene s) {
  static const char* names[] = {"sprites", "glyphs", "free_quads", "shaded", "strips", "odd_textures", "wild"};
  return names[static_cast<int>(s)];
}

TEST(RasterGolden, VariedScenesKeepTheirPixels) {
  const std::string golden = std::string(DM_SOURCE_DIR) + "/tests/platform/golden/";
  const char* write = std::getenv("DREDMOOR_GOLDEN_WRITE");
  for (int k = 0; k <= static_cast<int>(Scene::Wild); ++k) {
    const Scene scene = static_cast<Scene>(k);
    // Scene k has seed 11 + k, from 11 for Sprites to 17 for Wild; changing it makes the stored
    // pictures stale.
    const auto got = Render(scene, 11 + static_cast<uint32_t>(k));
    const std::string name = std::string("raster_") + Name(scene) + ".png";
    if (write) {
      ASSERT_TRUE(SavePng(std::string(write) + "/" + name, got->Pixels(), got->Width(), got->Height()));
      continue;
    }
    std::vector<uint32_t> want;
    int w = 0, h = 0;
    std::string why;
    ASSERT_TRUE(LoadPng(golden + name, &want, &w, &h, &why)) << why;
    ASSERT_EQ(w, got->Width());
    ASSERT_EQ(h, got->Height());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      const uint32_t a = want[i], b = got->Pixels()[i];
      // The full 32 bits are compared, while worst looks at the three colour channels in the low
      // 24.
      if (a == b) continue;
      ++differing;
      for (int sh = 0; sh <= 16; sh += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)));
    }
    if (differing) {
      const std::string expected = "golden_expected_" + name, actual = "golden_actual_" + name;
      SavePng(expected, want.data(), w, h);
      SavePng(actual, got->Pixels(), w, h);
      // Not fatal, so the scenes after this one are still compared and written.
      ADD_FAILURE() << Name(scene) << ": " << differing << " pixels differ (by up to " << worst
                    << " a channel); see " << expected << " and " << actual << " in the test's folder";
    }
  }
}

// Quads at the places where the paths could part: keyed linear sprites whose edges cut through
// their key, turned and mirrored point sprites, upright rectangles of many rows, scaled and at
// fractional places, with every blend. Each is drawn alone on a fresh target.
struct TableQuad {
  TLVertex v[4];
  bool linear, keyed;
  int blend;  // 0 opaque, 1 additive, 2 alpha
  uint32_t factor;
};

std::vector<TableQuad> QuadTable() {
  Lcg r{99};
  std::vector<TableQuad> out;
  for (int i = 0; i < 240; ++i) {
    TableQuad q{};
    // The index picks the mix, so it is spread evenly rather than by luck. i % 3 ties key and
    // blend together: 0 is opaque without key, 1 additive with key, 2 alpha with key. Quad 8, for
    // example, is linear, keyed and alpha blended.
    q.linear = i % 2 == 0;
    q.keyed = i % 3 != 0;
    q.blend = i % 3;
    q.factor = (static_cast<uint32_t>(r.Range(1, 254)) << 24) | 0xFFFFFF;
    const float x = static_cast<float>(r.Range(-10, 150)) + (i % 5 == 0 ? r.Unit() : 0.0f);
    const float y = static_cast<float>(r.Range(-10, 110)) + (i % 7 == 0 ? r.Unit() : 0.0f);
    const float w = static_cast<float>(r.Range(1, 60)), h = static_cast<float>(r.Range(1, 60));
    float u0 = static_cast<float>(r.Range(0, 250)), v0 = static_cast<float>(r.Range(0, 250));
    // Every fourth quad maps one texel to one pixel; the rest get a random size in texels.
    float u1 = u0 + (i % 4 == 0 ? w : static_cast<float>(r.Range(1, 80)));
    float v1 = v0 + (i % 4 == 0 ? h : static_cast<float>(r.Range(1, 80)));
    if (i % 5 == 1) std::swap(u0, u1);  // mirrored
    if (i % 7 == 2) std::swap(v0, v1);
    const float xs[4] = {x, x, x + w, x + w}, ys[4] = {y + h, y, y + h, y};
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v1, v0};
    const uint32_t col = i % 4 == 1 ? 0xFFFFFFFFu : (r.Next() | 0xFF000000u);
    for (int k = 0; k < 4; ++k) q.v[k] = TLVertex{xs[k], ys[k], 0, 1, col, 0, us[k] / 256, vs[k] / 256};
    if (i % 4 == 3) {  // turned
      // A turned quad is a square of side w around the rectangle's centre: w * 0.7071 is half its
      // diagonal, and the angles are a plus 225, 135, 315 and 45 degrees, again in strip order.
      // Since y grows downwards, the sine is subtracted. Here i is odd, so these quads are all
      // point filtered.
      const float a = r.Unit() * 6.28f, cx = x + w / 2, cy = y + h / 2, rad = w * 0.7071f;
      const float ang[4] = {a + 3.927f, a + 2.356f, a + 5.498f, a + 0.785f};
      for (int k = 0; k < 4; ++k) {
        q.v[k].sx = cx + rad * std::cos(ang[k]);
        q.v[k].sy = cy - rad * std::sin(ang[k]);
        if (i % 8 == 3) {
          q.v[k].sx = std::nearbyint(q.v[k].sx);
          q.v[k].sy = std::nearbyint(q.v[k].sy);
        }
      }
    }
    out.push_back(q);
  }
  return out;
}

// Draws one table quad on a fresh noisy target with the sprite sheet of round keyed blobs.
std::unique_ptr<Surface> DrawTableQuad(const TableQuad& q) {
  // Built at the first call and shared by all later ones, so it must stay unchanged. Each 32 by 32
  // cell holds a disc around its middle: offset (12, 3) gives 153 and is painted, (12, 4) gives
  // 160 and is not. Red is at least 40 there, well away from the near-black key.
  static const std::unique_ptr<Surface> sheet = [] {
    auto t = CreateSurface(256, 256, true);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const int dx = x % 32 - 16, dy = y % 32 - 16;
        if (dx * dx + dy * dy < 160) t->SetPixel(x, y, Rgb(40 + x % 200, 250 - y % 180, (x * y) & 255));
      }
    return t;
  }();
  auto target = std::make_unique<Surface>(160, 120);
  // The fixed seed gives the same background each time, so two pictures of one quad differ only
  // through the path that drew it.
  Lcg r{7};
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) target->SetPixel(x, y, r.Next() & 0xFFFFFFu);
  Device d{target.get()};
  d.SetTexture(0, sheet.get());
  d.SetRenderState(RS_COLORKEYENABLE, q.keyed);
  d.SetRenderState(RS_ALPHABLENDENABLE, q.blend != 0);
  d.SetRenderState(RS_SRCBLEND, q.blend == 2 ? BLEND_SRCALPHA : BLEND_ONE);
  d.SetRenderState(RS_DESTBLEND, q.blend == 2 ? BLEND_INVSRCALPHA : BLEND_ONE);
  d.SetRenderState(RS_TEXTUREFACTOR, q.factor);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
  d.SetTextureStageState(0, TSS_MAGFILTER, q.linear ? FILTER_LINEAR : FILTER_POINT);
  d.SetTextureStageState(0, TSS_MINFILTER, q.linear ? FILTER_LINEAR : FILTER_POINT);
  d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, q.v, 4);
  return target;
}

std::unique_ptr<Surface> DrawBenchScene() {
  auto target = std::make_unique<Surface>(640, 480);
  Device d{target.get()};
  bench_scene::DrawOurs(d, bench_scene::TheScene());
  return target;
}

// The largest channel difference of two pictures; -1 when they differ in size.
int WorstDifference(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int worst = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i)
    for (int sh = 0; sh <= 16; sh += 8)
      worst = std::max(worst, std::abs(static_cast<int>((a.Pixels()[i] >> sh) & 255) -
                                       static_cast<int>((b.Pixels()[i] >> sh) & 255)));
  return worst;
}

// Puts the process-wide drawing paths back when a test ends, also after a failed ASSERT or a skip,
// which leave the function early. The span path returns to what it was on entry; the upright path
// is simply switched on.
struct PathGuard {
  detail::SpanPath saved = detail::CurrentSpanPath();
  ~PathGuard() {
    detail::SetSpanPath(saved);
    detail::SetUprightPath(true);
  }
};

TEST(RasterPaths, Avx2AndSse2DrawIdenticalPixels) {
  PathGuard guard;
  if (!detail::SetSpanPath(detail::SpanPath::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
  const auto table = QuadTable();
  // The pictures lie in one fixed order: benchmark scene, seven scenes, 240 table quads. The
  // second pass walks the list with i, so it has to draw in the same order.
  std::vector<std::unique_ptr<Surface>> wide;
  wide.push_back(DrawBenchScene());
  for (int k = 0; k <= static_cast<int>(Scene::Wild); ++k) wide.push_back(Render(static_cast<Scene>(k), 11 + k));
  for (const TableQuad& q : table) wide.push_back(DrawTableQuad(q));
  ASSERT_TRUE(detail::SetSpanPath(detail::SpanPath::Sse2));
  size_t i = 0;
  EXPECT_EQ(WorstDifference(*wide[i++], *DrawBenchScene()), 0) << "the benchmark scene";
  for (int k = 0; k <= static_cast<int>(Scene::Wild); ++k)
    EXPECT_EQ(WorstDifference(*wide[i++], *Render(static_cast<Scene>(k), 11 + k)), 0) << Name(static_cast<Scene>(k));
  for (size_t t = 0; t < table.size(); ++t) EXPECT_EQ(WorstDifference(*wide[i++], *DrawTableQuad(table[t])), 0) << "quad " << t;
}

TEST(RasterPaths, KeyedBilinearStaysWithinOneOfTheRule) {
  // The one-pixel-at-a-time routine computes the rule directly (keyed texels drop out, the
  // other weights renormalised and rounded); the vector routines filter premultiplied by the
  // key in the texel and may differ from it by at most one a channel, and draw the same pixels.
  PathGuard guard;
  const auto table = QuadTable();
  int keyedLinear = 0;
  for (size_t t = 0; t < table.size(); ++t) {
    // Half of the table is linear and two thirds of that is keyed, so 80 of the 240 quads remain.
    if (!table[t].linear || !table[t].keyed) continue;
    ++keyedLinear;
    detail::SetSpanPath(guard.saved);
    const auto fast = DrawTableQuad(table[t]);
    detail::SetSpanPath(detail::SpanPath::Scalar);
    const auto rule = DrawTableQuad(table[t]);
    EXPECT_LE(WorstDifference(*fast, *rule), 1) << "quad " << t;
  }
  EXPECT_GT(keyedLinear, 50);
}

TEST(RasterPaths, UprightRectanglesSampleAsTheirTwoTriangles) {
  PathGuard guard;
  const auto table = QuadTable();
  int upright = 0;
  for (size_t t = 0; t < table.size(); ++t) {
    if (t % 4 == 3) continue;  // turned
    ++upright;
    for (detail::SpanPath path : {detail::SpanPath::Scalar, guard.saved}) {
      detail::SetSpanPath(path);
      // Must be set anew in each round, as the round before ended with the upright path off. Off,
      // the same corners are drawn as two triangles, and both pictures have to match exactly.
      detail::SetUprightPath(true);
      const auto rect = DrawTableQuad(table[t]);
      detail::SetUprightPath(false);
      const auto triangles = DrawTableQuad(table[t]);
      EXPECT_EQ(WorstDifference(*rect, *triangles), 0) << "quad " << t << " path " << static_cast<int>(path);
    }
  }
  EXPECT_GT(upright, 100);
}

TEST(RasterPaths, TheScalarRoutineDrawsEveryRowOfAnUprightRectangle) {
  PathGuard guard;
  auto tex = CreateSurface(64, 64, false);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, Rgb(x * 4, y * 4, 77));
  for (detail::SpanPath path : {detail::SpanPath::Scalar, guard.saved}) {
    detail::SetSpanPath(path);
    Surface target{80, 60};
    Device d{&target};
    d.SetTexture(0, tex.get());
    // One texel to a pixel: a 40 by 40 rectangle from (5, 5) up to but without 45, using texels 0
    // to 39. Pixel (44, 44) shows texel (39, 39), which is Rgb(156, 156, 77); pixel (45, 44) keeps
    // the 0 of the new surface.
    const TLVertex v[4] = {{5, 45, 0, 1, 0xFFFFFFFF, 0, 0, 40 / 64.0f},
                           {5, 5, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                           {45, 45, 0, 1, 0xFFFFFFFF, 0, 40 / 64.0f, 40 / 64.0f},
                           {45, 5, 0, 1, 0xFFFFFFFF, 0, 40 / 64.0f, 0}};
    d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, v, 4);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool inside = x >= 5 && x < 45 && y >= 5 && y < 45;
        ASSERT_EQ(target.GetPixel(x, y), inside ? Rgb((x - 5) * 4, (y - 5) * 4, 77) : 0u)
            << x << "," << y << " path " << static_cast<int>(path);
      }
  }
}

}  // namespace
