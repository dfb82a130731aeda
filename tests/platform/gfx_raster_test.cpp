/*
 * Checks the software rasterizer pixel by pixel on a small 64 by 48 target. Tests set render and
 * texture stage states on a Device, build quads with RectQuad or corner by corner, send them
 * through Draw as a strip of two triangles and compare single pixels, or the number of pixels that
 * left the background, with worked-out values. Device states last from draw to draw, while SetUp
 * only repaints the target, so tests call it between draws. The last test uses the shared device
 * to check nesting, defaults and recording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/device.h"
#include "platform/display.h"

using namespace plat;

namespace {

// A quad the way the game's routines fill it: bottom-left, top-left, bottom-right, top-right,
// texel rectangle (u0, v0)-(u1, v1) in texels.
struct Quad {
  TLVertex v[4];
};
// Texture coordinates are divided by 256 whatever texture is set, so the texel rectangle holds
// only for textures 256 wide and high. Passing u0 above u1 mirrors the picture.
Quad RectQuad(float l, float t, float r, float b, float u0, float v0, float u1, float v1,
              uint32_t diffuse = 0xFFFFFFFF) {
  Quad q;
  const float xs[4] = {l, l, r, r}, ys[4] = {b, t, b, t};
  const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v1, v0};
  for (int i = 0; i < 4; ++i) {
    q.v[i].sx = xs[i];
    q.v[i].sy = ys[i];
    q.v[i].tu = us[i] / 256.0f;
    q.v[i].tv = vs[i] / 256.0f;
    q.v[i].diffuse = diffuse;
  }
  return q;
}
void Draw(Device& d, const Quad& q) { d.DrawPrimitive(PT_TRIANGLESTRIP, kFvfTLVertex, q.v, 4, 0); }

// A texture whose every texel differs.
std::unique_ptr<Surface> Pattern(bool keyed = false) {
  // Red is x and green is y, so no two texels match; blue is 128 to 227, which keeps every texel
  // clear of a near-black key.
  auto t = CreateSurface(256, 256, keyed);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) t->SetPixel(x, y, Rgb(x, y, 128 + (x ^ y) % 100));
  return t;
}

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

class Raster : public testing::Test {
 protected:
  Surface target{64, 48};
  Device dev{&target};
  void SetUp() override { ColorFill(target, nullptr, Rgb(10, 20, 30)); }
  // Sets a constant opacity: alpha, 0 to 255, goes into the top byte of the texture factor, which
  // is then chosen as the alpha source instead of the vertex colour. With additive set, both
  // factors are one and alpha has no effect on the colour.
  void Blending(bool additive, uint32_t alpha) {
    dev.SetRenderState(RS_ALPHABLENDENABLE, 1);
    dev.SetRenderState(RS_SRCBLEND, additive ? BLEND_ONE : BLEND_SRCALPHA);
    dev.SetRenderState(RS_DESTBLEND, additive ? BLEND_ONE : BLEND_INVSRCALPHA);
    dev.SetRenderState(RS_TEXTUREFACTOR, alpha << 24 | 0xFFFFFF);
    dev.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
  }
  int Changed() const {
    int n = 0;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) n += target.GetPixel(x, y) != Rgb(10, 20, 30);
    return n;
  }
};

}  // namespace

TEST_F(Raster, OneToOneQuadsReproduceTheirTexels) {
  auto tex = Pattern();
  dev.SetTexture(0, tex.get());
  // Worked for the mirrored case: u falls from 40 to 20 over 20 pixels, so the first pixel covers
  // the span from 40 to 39 and shows texel 39, the last shows texel 20. Starting at 300 in a 256
  // wide texture is texel 44, and -10 is 246.
  struct Case {
    const char* what;
    float u0, v0, u1, v1;  // texel rectangle as passed
    int ox, oy, sx, sy;    // texel of pixel (x, y) = (ox + sx * x, oy + sy * y)
  } cases[] = {
      {"plain", 0, 0, 20, 12, 0, 0, 1, 1},
      {"offset", 100, 37, 120, 49, 100, 37, 1, 1},
      {"wrapped past the edge", 250, 300, 270, 312, 250, 44, 1, 1},
      {"negative coordinates wrap", -10, -5, 10, 7, 246, 251, 1, 1},
      {"mirrored in x", 40, 0, 20, 12, 39, 0, -1, 1},
      {"half turn", 20, 12, 0, 0, 19, 11, -1, -1},
  };
  // Upright quads of one colour take a rectangle path; corners of different colours go through
  // the two triangles. Both must agree.
  for (bool triangles : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(triangles ? "triangles" : "rectangle");
      SetUp();
      Quad q = RectQuad(5, 7, 25, 19, c.u0, c.v0, c.u1, c.v1);
      if (triangles) q.v[2].diffuse = 0xFEFFFFFF;  // alpha takes no part without blending
      Draw(dev, q);
      EXPECT_EQ(Changed(), 20 * 12);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
          const int tx = ((c.ox + c.sx * x) % 256 + 256) % 256, ty = ((c.oy + c.sy * y) % 256 + 256) % 256;
          ASSERT_EQ(target.GetPixel(5 + x, 7 + y), tex->GetPixel(tx, ty)) << x << "," << y;
        }
    }
  }
}

TEST_F(Raster, BlendModes) {
  auto tex = CreateSurface(256, 256);
  ColorFill(*tex, nullptr, Rgb(200, 100, 250));
  dev.SetTexture(0, tex.get());
  // The target is Rgb(10, 20, 30) before each case. Opacity 0.5 packs to 128, so red is (200 * 128
  // + 10 * 127) / 255 = 105. Additive blue is 250 + 30, held at 255. A diffuse of 0x80 scales red
  // 200 to 100 before 10 is added.
  struct Case {
    const char* what;
    bool enable, additive;
    uint32_t alpha, diffuse, want;
  } cases[] = {
      {"opaque", false, false, 0, 0xFFFFFFFF, Rgb(200, 100, 250)},
      {"opacity 0.5 mixes half and half", true, false, PackColor(0, 0, 0, 0.5f) >> 24, 0xFFFFFFFF, Rgb(105, 60, 140)},
      {"opacity 1 is opaque whatever the vertex alpha", true, false, 255, 0x00FFFFFF, Rgb(200, 100, 250)},
      {"opacity 0 leaves the target", true, false, 0, 0xFFFFFFFF, Rgb(10, 20, 30)},
      {"additive saturates", true, true, 0, 0xFFFFFFFF, Rgb(210, 120, 255)},
      {"additive with a dimmed diffuse", true, true, 0, 0xFF808080, Rgb(110, 70, 155)},
      {"diffuse modulates the texel", false, false, 0, 0xFF800040, Rgb(100, 0, 63)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Blending only switches things on, so without the reset a blended case would spill into the
    // later opaque one.
    dev.ResetStates();
    dev.SetTexture(0, tex.get());
    if (c.enable) Blending(c.additive, c.alpha);
    Draw(dev, RectQuad(0, 0, 64, 48, 0, 0, 64, 48, c.diffuse));
    const uint32_t got = target.GetPixel(31, 20);
    for (int sh : {16, 8, 0}) EXPECT_NEAR(Channel(got, sh), Channel(c.want, sh), 1) << sh;
    EXPECT_EQ(target.GetPixel(0, 0), got);
  }
  // Alpha from the vertices when the first alpha argument is the diffuse colour.
  SetUp();
  Blending(false, 255);
  dev.SetTextureStageState(0, TSS_ALPHAARG1, TA_DIFFUSE);
  Draw(dev, RectQuad(0, 0, 64, 48, 0, 0, 64, 48, 0x80FFFFFF));
  EXPECT_NEAR(Channel(target.GetPixel(3, 3), 16), 105, 1);
}

TEST_F(Raster, KeyedTexelsLeaveTheTargetUnchanged) {
  // Red columns 0..3, keyed (near-)black columns 4..7, repeated.
  auto tex = CreateSurface(256, 256, true);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) tex->SetPixel(x, y, (x & 4) ? Rgb(x & 1 ? 6 : 0, 2, 0) : Rgb(200, 0, 0));
  dev.SetTexture(0, tex.get());
  dev.SetRenderState(RS_COLORKEYENABLE, 1);
  for (int filter : {FILTER_POINT, FILTER_LINEAR}) {
    SCOPED_TRACE(filter);
    SetUp();
    dev.SetTextureStageState(0, TSS_MAGFILTER, filter);
    dev.SetTextureStageState(0, TSS_MINFILTER, filter);
    // Twice magnified: each texel covers two pixels.
    Draw(dev, RectQuad(0, 0, 64, 48, 0, 0, 32, 24));
    for (int x = 0; x < 64; ++x) {
      const uint32_t got = target.GetPixel(x, 10);
      // Never darkened towards the key: keyed texels take no part in a filtered sample.
      EXPECT_TRUE(got == Rgb(10, 20, 30) || got == Rgb(200, 0, 0)) << x << ": " << std::hex << got;
      // Exact places are checked for point sampling alone: pixel 8 shows texel 4, the first keyed
      // one. With the linear filter the border may shift, so only the colours are tested there.
      if (filter == FILTER_POINT) {
        EXPECT_EQ(got == Rgb(200, 0, 0), ((x / 2) & 4) == 0) << x;
      }
    }
  }
  // Without the render state the key is drawn like any colour.
  SetUp();
  dev.SetRenderState(RS_COLORKEYENABLE, 0);
  dev.SetTextureStageState(0, TSS_MAGFILTER, FILTER_POINT);
  Draw(dev, RectQuad(0, 0, 64, 48, 0, 0, 64, 48));
  EXPECT_EQ(target.GetPixel(4, 0), Rgb(0, 2, 0));
}

TEST_F(Raster, FilterStateCarriesOverToTheNextDraw) {
  // Two texels, black and white, stretched over 16 pixels: linear gives a ramp, point a step.
  auto tex = CreateSurface(256, 256);
  // Column 0 stays black as created. The texel range 0.5 to 1.5 goes from the middle of column 0
  // to the middle of column 1, which spreads the whole blend over the 16 pixels.
  for (int y = 0; y < 256; ++y) tex->SetPixel(1, y, Rgb(255, 255, 255));
  dev.SetTexture(0, tex.get());
  dev.SetTextureStageState(0, TSS_MAGFILTER, FILTER_LINEAR);
  dev.SetTextureStageState(0, TSS_MINFILTER, FILTER_LINEAR);
  Draw(dev, RectQuad(0, 0, 16, 4, 0.5f, 0, 1.5f, 1));
  // The next routine only changes the blend; the filter stays linear.
  dev.SetRenderState(RS_ALPHABLENDENABLE, 0);
  SetUp();
  Draw(dev, RectQuad(0, 0, 16, 4, 0.5f, 0, 1.5f, 1));
  EXPECT_EQ(dev.GetTextureStageState(0, TSS_MAGFILTER), static_cast<uint32_t>(FILTER_LINEAR));
  int distinct = 0;
  for (int x = 1; x < 16; ++x) {
    // Grey has three equal channels, so the packed values can be compared as brightness. A
    // point-sampled step would change at most once; the ramp has to change more than 10 times.
    EXPECT_GE(target.GetPixel(x, 1), target.GetPixel(x - 1, 1));
    distinct += target.GetPixel(x, 1) != target.GetPixel(x - 1, 1);
  }
  EXPECT_GT(distinct, 10);
  EXPECT_EQ(target.GetPixel(0, 1), 0u);
}

TEST_F(Raster, EveryStateChangeBetweenDrawsTakesEffect) {
  // The device keeps its resolved states while they stay what they were: changes that are
  // undone before the next draw, and changes that are not, in every order.
  auto red = CreateSurface(8, 8, false);
  auto green = CreateSurface(8, 8, false);
  ColorFill(*red, nullptr, Rgb(100, 0, 0));
  ColorFill(*green, nullptr, Rgb(0, 100, 0));
  const Quad q = RectQuad(0, 0, 1, 1, 0, 0, 1, 1);
  auto drawAt0 = [&] {
    // The blue of 50 shows whether the draw blended: an opaque draw removes it, an additive one
    // keeps it.
    target.SetPixel(0, 0, Rgb(0, 0, 50));
    Draw(dev, q);
    return target.GetPixel(0, 0);
  };
  dev.SetTexture(0, red.get());
  EXPECT_EQ(drawAt0(), Rgb(100, 0, 0));
  dev.SetRenderState(RS_ALPHABLENDENABLE, 1);
  dev.SetRenderState(RS_SRCBLEND, BLEND_ONE);
  dev.SetRenderState(RS_DESTBLEND, BLEND_ONE);
  EXPECT_EQ(drawAt0(), Rgb(100, 0, 50));  // additive
  dev.SetRenderState(RS_ALPHABLENDENABLE, 0);
  EXPECT_EQ(drawAt0(), Rgb(100, 0, 0));
  dev.SetRenderState(RS_ALPHABLENDENABLE, 1);
  dev.SetTexture(0, green.get());
  dev.SetTexture(0, red.get());
  EXPECT_EQ(drawAt0(), Rgb(100, 0, 50));  // off and on again, texture away and back
  dev.SetTexture(0, green.get());
  EXPECT_EQ(drawAt0(), Rgb(0, 100, 50));
  // The target factor goes to zero and back and must leave no trace, while the source factor
  // really changes: nothing of the texture is added and the pixel keeps Rgb(0, 0, 50).
  dev.SetRenderState(RS_DESTBLEND, BLEND_ZERO);
  dev.SetRenderState(RS_DESTBLEND, BLEND_ONE);
  dev.SetRenderState(RS_SRCBLEND, BLEND_ZERO);
  EXPECT_EQ(drawAt0(), Rgb(0, 0, 50));
  dev.SetRenderState(RS_SRCBLEND, BLEND_ONE);
  dev.SetTextureStageState(0, TSS_COLOROP, 2);  // SELECTARG1: the texture alone
  dev.SetTextureStageState(0, TSS_COLORARG1, TA_DIFFUSE);
  EXPECT_EQ(drawAt0(), Rgb(255, 255, 255));  // the white diffuse added
  dev.ResetStates();
  dev.SetTexture(0, red.get());
  EXPECT_EQ(drawAt0(), Rgb(100, 0, 0));
}

TEST_F(Raster, WithoutTextureTheFlatOrShadedDiffuseIsDrawn) {
  Draw(dev, RectQuad(2, 2, 10, 6, 0, 0, 1, 1, 0xFF336699));
  // Left and top edges are inside, right and bottom ones outside: columns 2 to 9 times rows 2 to 5
  // make 32.
  EXPECT_EQ(Changed(), 32);
  EXPECT_EQ(target.GetPixel(2, 2), Rgb(0x33, 0x66, 0x99));
  EXPECT_EQ(target.GetPixel(9, 5), Rgb(0x33, 0x66, 0x99));

  // Gouraud: black on the left corners, white on the right.
  SetUp();
  Quad q = RectQuad(0, 0, 64, 48, 0, 0, 1, 1);
  // Corners 0 and 1 are the left ones. Colour rises by 255 / 64 per pixel, which gives 127.5 at
  // column 32 and 251 at column 63.
  q.v[0].diffuse = q.v[1].diffuse = 0xFF000000;
  Draw(dev, q);
  for (int y : {0, 24, 47}) {
    EXPECT_EQ(target.GetPixel(0, y), 0u);
    for (int x = 1; x < 64; ++x) EXPECT_GE(Channel(target.GetPixel(x, y), 16), Channel(target.GetPixel(x - 1, y), 16));
    EXPECT_NEAR(Channel(target.GetPixel(32, y), 8), 128, 2);
    EXPECT_NEAR(Channel(target.GetPixel(63, y), 0), 251, 2);
  }
}

TEST_F(Raster, CoverageOfSharedEdgesAndOddShapes) {
  // Additive 1/4 grey: a pixel drawn twice by the two triangles would show double.
  dev.SetRenderState(RS_ALPHABLENDENABLE, 1);
  dev.SetRenderState(RS_SRCBLEND, BLEND_ONE);
  dev.SetRenderState(RS_DESTBLEND, BLEND_ONE);
  ColorFill(target, nullptr, 0);
  Quad rotated;
  const float cx = 30, cy = 24;
  for (int i = 0; i < 4; ++i) {
    // Strip order for a square turned on its tip: quarter turns 3, 2, 0, 1 from 0.3 radians give
    // the bottom, left, right and top corner. Going round in the order 0, 1, 2, 3 would make the
    // two triangles overlap.
    const float a = 0.3f + 1.5707963f * (i == 0 ? 3 : i == 1 ? 2 : i == 2 ? 0 : 1);
    rotated.v[i].sx = cx + 17.3f * std::cos(a);
    rotated.v[i].sy = cy - 17.3f * std::sin(a);
    rotated.v[i].diffuse = 0xFF404040;
  }
  Draw(dev, rotated);
  int n = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t p = target.GetPixel(x, y);
      EXPECT_TRUE(p == 0 || p == Rgb(64, 64, 64)) << x << "," << y;
      n += p != 0;
    }
  EXPECT_NEAR(n, 2 * 17.3 * 17.3, 20);

  // Worked for the degenerate quad: its last two corners coincide, so one triangle under the
  // diagonal is left; row y covers columns 0 to y - 1, and 0 + 1 + ... + 9 = 45. In the far case
  // 1e9f + 5 rounds back to 1e9f, as floats there are 64 apart.
  struct Case {
    const char* what;
    float xy[8];
    int expect;  // pixels changed (-1: only "no crash" and stays in bounds)
  } cases[] = {
      {"degenerate quad draws one triangle", {0, 10, 0, 0, 10, 10, 10, 10}, 45},
      {"all corners equal", {5, 5, 5, 5, 5, 5, 5, 5}, 0},
      {"a line", {0, 0, 10, 10, 20, 20, 30, 30}, 0},
      {"self-intersecting bow tie", {0, 0, 20, 20, 20, 0, 0, 20}, -1},
      {"giant corners", {-1e30f, 1e30f, -1e30f, -1e30f, 1e30f, 1e30f, 1e30f, -1e30f}, 64 * 48},
      {"far away", {1e9f, 1e9f, 1e9f, 1e9f + 5, 1e9f + 5, 1e9f, 1e9f + 5, 1e9f + 5}, 0},
      {"thin sliver", {0, 0, 60, 0.001f, 0, 0.002f, 60, 0.003f}, -1},
  };
  dev.SetRenderState(RS_ALPHABLENDENABLE, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Quad q;
    for (int i = 0; i < 4; ++i) {
      q.v[i].sx = c.xy[2 * i];
      q.v[i].sy = c.xy[2 * i + 1];
      q.v[i].diffuse = 0xFFFFFFFF;
    }
    Draw(dev, q);
    if (c.expect >= 0) {
      EXPECT_EQ(Changed(), c.expect);
    }
  }
}

TEST_F(Raster, NonFiniteCornersDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  auto tex = Pattern();
  dev.SetTexture(0, tex.get());
  for (int corner = 0; corner < 4; ++corner)
    for (int field = 0; field < 3; ++field) {
      // Corners 0 and 3 each belong to only one of the two triangles, yet the whole quad must
      // vanish, and that holds for a bad texture coordinate too. Even corners get infinity, odd
      // ones NaN.
      SetUp();
      Quad q = RectQuad(0, 0, 30, 30, 0, 0, 30, 30);
      float* f = field == 0 ? &q.v[corner].sx : field == 1 ? &q.v[corner].sy : &q.v[corner].tu;
      *f = corner % 2 ? nan : inf;
      Draw(dev, q);
      EXPECT_EQ(Changed(), 0) << corner << " " << field;
    }
}

TEST_F(Raster, OddSizedTexturesWrapToo) {
  auto tex = CreateSurface(100, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) tex->SetPixel(x, y, Rgb(x, y, 7));
  dev.SetTexture(0, tex.get());
  // RectQuad divides by 256, so the loop below replaces its texture coordinates with ones for 100
  // by 60. Such sides cannot wrap by masking bits: pixel 9 shows column 99 and pixel 10 column 0.
  Quad q = RectQuad(0, 0, 64, 48, 0, 0, 1, 1);
  for (int i = 0; i < 4; ++i) {
    q.v[i].tu = (90 + (i < 2 ? 0 : 64)) / 100.0f;  // runs past the right edge
    q.v[i].tv = (i % 2 ? 0 : 48) / 60.0f;
  }
  Draw(dev, q);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(target.GetPixel(x, 5), Rgb((90 + x) % 100, 5, 7)) << x;
}

// Random quads, states and textures: nothing may read or write outside a surface (the
// sanitizer build checks) and nothing may hang.
TEST_F(Raster, RandomQuadsStayInBounds) {
  auto pot = Pattern(true);
  auto odd = CreateSurface(37, 19, true);
  uint32_t seed = 99;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  // Mixes places around the target, whole and in hundredths, with huge values up to about 4e15 and
  // tiny ones near zero, where converting to integers or dividing is most delicate.
  auto coord = [&]() -> float {
    switch (next() % 5) {
      case 0: return static_cast<float>(next() % 200) - 70.0f;
      case 1: return (next() % 2 ? 1 : -1) * static_cast<float>(next()) * 1e6f;
      case 2: return static_cast<float>(next() % 64);
      case 3: return static_cast<float>(next() % 6400) / 100.0f;
      default: return static_cast<float>(static_cast<int32_t>(next())) * 1e-30f;
    }
  };
  const int blends[] = {BLEND_ZERO, BLEND_ONE, 3, 4, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 7, 9, 11, 99};
  for (int i = 0; i < 3000; ++i) {
    dev.SetRenderState(RS_ALPHABLENDENABLE, next() % 2);
    dev.SetRenderState(RS_COLORKEYENABLE, next() % 2);
    dev.SetRenderState(RS_SRCBLEND, blends[next() % 10]);
    dev.SetRenderState(RS_DESTBLEND, blends[next() % 10]);
    dev.SetRenderState(RS_TEXTUREFACTOR, next());
    dev.SetTextureStageState(0, TSS_ALPHAARG1, next() % 4);
    dev.SetTextureStageState(0, TSS_MAGFILTER, 1 + next() % 2);
    dev.SetTextureStageState(0, TSS_MINFILTER, 1 + next() % 2);
    const uint32_t which = next() % 3;
    dev.SetTexture(0, which == 0 ? nullptr : which == 1 ? pot.get() : odd.get());
    Quad q;
    for (auto& v : q.v) {
      v.sx = coord();
      v.sy = coord();
      v.tu = coord() / 64.0f;
      v.tv = coord() / 64.0f;
      v.diffuse = next();
    }
    // One quad in three becomes upright with a single colour, which opens the rectangle path;
    // random corners and colours as above go through the triangles.
    if (next() % 3 == 0) q = RectQuad(coord(), coord(), coord(), coord(), coord(), coord(), coord(), coord(), next());
    Draw(dev, q);
  }
}

TEST(Device, PackColorClampsAndRounds) {
  // Channels are packed as alpha, red, green, blue from the top byte. 0.5 * 255 = 127.5 rounds up
  // to 0x80 and 0.75 * 255 = 191.25 down to 0xBF; values outside 0 to 1 are clamped and NaN counts
  // as 0.
  struct Case {
    float r, g, b, a;
    uint32_t want;
  } cases[] = {{1, 1, 1, 1, 0xFFFFFFFF},       {0, 0, 0, 0, 0},
               {0.5f, 0.25f, 0.75f, 1, 0xFF8040BF}, {2, -1, 1.5f, 7, 0xFFFF00FF},
               {std::nanf(""), 0.2f, 0, 0.5f, 0x80003300}};
  for (const Case& c : cases) EXPECT_EQ(PackColor(c.r, c.g, c.b, c.a), c.want) << std::hex << c.want;
}

TEST(Device, ScenesNestStatesPersistAndTheRecorderSeesEachDraw) {
  Device& d = D3D();
  EXPECT_EQ(d.Target(), &BackBuffer());
  d.BeginScene();
  d.BeginScene();
  EXPECT_EQ(d.SceneDepth(), 2);
  d.EndScene();
  d.EndScene();
  // One more EndScene than BeginScene: the depth must stop at 0 and not go negative.
  d.EndScene();
  EXPECT_EQ(d.SceneDepth(), 0);

  d.ResetStates();
  EXPECT_EQ(d.GetRenderState(RS_SRCBLEND), static_cast<uint32_t>(BLEND_ONE));
  EXPECT_EQ(d.GetRenderState(RS_DESTBLEND), static_cast<uint32_t>(BLEND_ZERO));
  EXPECT_EQ(d.GetTextureStageState(0, TSS_MAGFILTER), static_cast<uint32_t>(FILTER_POINT));
  auto tex = Pattern(true);
  d.Record(true);
  d.SetRenderState(RS_ALPHABLENDENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_ONE);
  d.SetRenderState(RS_DESTBLEND, BLEND_ONE);
  d.SetTextureStageState(0, TSS_MAGFILTER, FILTER_LINEAR);
  d.SetTexture(0, tex.get());
  Quad q = RectQuad(1, 2, 3, 4, 0, 0, 1, 1, 0x12345678);
  Draw(d, q);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
  d.SetRenderState(RS_TEXTUREFACTOR, 0x80FFFFFF);
  Draw(d, q);
  d.Record(false);
  Draw(d, q);
  ASSERT_EQ(d.Records().size(), 2u);
  const DrawRecord& a = d.Records()[0];
  const DrawRecord& b = d.Records()[1];
  EXPECT_TRUE(a.additive && a.alphaBlend && a.linear);
  EXPECT_EQ(a.texture, tex.get());
  EXPECT_EQ(a.v[1].sx, 1.0f);
  EXPECT_EQ(a.v[1].sy, 2.0f);
  EXPECT_EQ(a.v[3].diffuse, 0x12345678u);
  EXPECT_FALSE(b.additive);
  EXPECT_TRUE(b.linear);  // left over from the first draw
  EXPECT_EQ(b.srcBlend, BLEND_SRCALPHA);
  EXPECT_EQ(b.alphaArg1, TA_TFACTOR);
  EXPECT_EQ(b.textureFactor, 0x80FFFFFFu);
  // The device is shared by the whole process, so its states go back to the defaults for whoever
  // uses it next.
  d.ResetStates();
}
