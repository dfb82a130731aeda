/*
 * Checks the software blitter pixel by pixel: copying with and without the black key, clipping at
 * both surfaces, filling, and reading BMP files. Most tests fill a target with a known colour,
 * draw once and compare what arrived with what had to stay. Expected pixels are worked out from
 * the offset between source and target, apart from the clipping under test. The BMP tests build
 * their files in memory byte by byte, so that single header fields can be spoiled. The back buffer
 * is shared between tests, so each paints the part it looks at before using it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/surface.h"

using namespace plat;

namespace {

// Every pixel a distinct non-keyed colour, so a misplaced pixel shows.
std::unique_ptr<Surface> Numbered(int w, int h, bool keyed) {
  // The channels start at 16, which is above the near-black range, so a keyed blit would not skip
  // any of these pixels.
  auto s = CreateSurface(w, h, keyed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->SetPixel(x, y, Rgb(16 + x, 16 + y, 200));
  return s;
}

// Compares dst against the expectation "pixel (x, y) came from src (x - dx, y - dy) when that
// lies inside [l, r) x [t, b) of the source and inside the target, else it kept `fill`".
void ExpectBlit(const Surface& dst, const Surface& src, int64_t dx, int64_t dy, Rect clip, uint32_t fill) {
  for (int y = 0; y < dst.Height(); ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      // In 64 bits, because the offsets of the extreme case below do not fit into an int.
      const int64_t sx = x - dx, sy = y - dy;
      const bool inside = sx >= clip.left && sx < clip.right && sy >= clip.top && sy < clip.bottom;
      const uint32_t want = inside ? src.GetPixel(static_cast<int>(sx), static_cast<int>(sy)) : fill;
      // Stops at the first wrong pixel, since one misplaced blit would otherwise report thousands.
      ASSERT_EQ(dst.GetPixel(x, y), want) << "at " << x << "," << y;
    }
}

}  // namespace

TEST(Blit, BlackKeyFollowsTheSixteenBitDisplay) {
  // A 16-bit display keeps the top 5 bits of red and blue and the top 6 of green. (7, 3, 7) loses
  // all its bits and counts as black, while 8 in red or blue, or 4 in green, is the first step
  // that remains.
  struct Case {
    uint32_t rgb;
    bool keyed;
  } cases[] = {{Rgb(0, 0, 0), true},   {Rgb(7, 3, 7), true},    {Rgb(8, 0, 0), false},
               {Rgb(0, 4, 0), false},  {Rgb(0, 0, 8), false},   {Rgb(255, 255, 255), false}};
  for (const Case& c : cases) EXPECT_EQ(IsKeyed(c.rgb), c.keyed) << std::hex << c.rgb;

  // A near-black source pixel is skipped by a keyed blit, kept by a plain one.
  auto src = CreateSurface(2, 1, true);
  src->SetPixel(0, 0, Rgb(5, 2, 6));
  src->SetPixel(1, 0, Rgb(9, 9, 9));
  auto dst = CreateSurface(2, 1);
  ColorFill(*dst, nullptr, Rgb(50, 60, 70));
  EXPECT_TRUE(BltFast(*dst, 0, 0, *src, Rect{0, 0, 2, 1}, true));
  EXPECT_EQ(dst->GetPixel(0, 0), Rgb(50, 60, 70));
  EXPECT_EQ(dst->GetPixel(1, 0), Rgb(9, 9, 9));
  EXPECT_TRUE(BltFast(*dst, 0, 0, *src, Rect{0, 0, 2, 1}, false));
  // The copy keeps all 8 bits of each channel; the 16-bit view decides only what is transparent.
  EXPECT_EQ(dst->GetPixel(0, 0), Rgb(5, 2, 6));
  // The key flag of the blit does nothing on a surface without the key.
  src->SetColorKeyed(false);
  // Painted over again, because the blit before left this very colour at (0, 0) and the check
  // would pass without any drawing.
  ColorFill(*dst, nullptr, Rgb(50, 60, 70));
  BltFast(*dst, 0, 0, *src, Rect{0, 0, 2, 1}, true);
  EXPECT_EQ(dst->GetPixel(0, 0), Rgb(5, 2, 6));
}

TEST(Blit, ClipsToBothSurfacesAndRejectsEmptyRectangles) {
  auto src = Numbered(64, 128, false);
  // The clip is worked out by hand. At x -10 the first 10 columns are lost, and at y 400 only 480
  // - 400 = 80 rows fit, which gives {10, 0, 64, 80}. An empty clip goes with a blit that draws
  // nothing and returns false.
  struct Case {
    const char* what;
    int x, y;
    Rect rect;
    bool drawn;
    Rect clip;  // the part of the source that must arrive (in source pixels)
  } cases[] = {
      {"inside", 10, 20, {0, 0, 64, 128}, true, {0, 0, 64, 128}},
      {"left and bottom edge", -10, 400, {0, 0, 64, 128}, true, {10, 0, 64, 80}},
      {"right and top edge", 600, -20, {0, 0, 64, 128}, true, {0, 20, 40, 128}},
      {"source partly outside the source", 5, 5, {-4, 100, 70, 140}, true, {0, 100, 64, 128}},
      {"sub-rectangle", 0, 0, {8, 8, 16, 24}, true, {8, 8, 16, 24}},
      {"empty", 0, 0, {5, 5, 5, 20}, false, {}},
      {"inverted", 0, 0, {20, 5, 10, 20}, false, {}},
      {"at the right edge", 640, 0, {0, 0, 64, 128}, false, {}},
      {"below the bottom", 0, 480, {0, 0, 64, 128}, false, {}},
      {"far off the left", -64, 0, {0, 0, 64, 128}, false, {}},
      {"source entirely outside", 0, 0, {64, 0, 90, 10}, false, {}},
      {"hostile numbers", 2147483000, -2147483000, {-2147483647, -2147483647, 2147483647, 2147483647}, false, {}},
  };
  auto dst = CreateSurface(kFrameWidth, kFrameHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColorFill(*dst, nullptr, Rgb(1, 2, 3));
    EXPECT_EQ(BltFast(*dst, c.x, c.y, *src, c.rect, false), c.drawn);
    // The offset comes from the rectangle as it was passed, not as clipped. With left -4 drawn at
    // x 5, source column 0 lands at x 9. The cast comes before the subtraction, which would
    // overflow an int in the last case. If nothing is drawn, the empty Rect demands that the whole
    // target keeps its fill.
    ExpectBlit(*dst, *src, int64_t{c.x} - c.rect.left, int64_t{c.y} - c.rect.top, c.drawn ? c.clip : Rect{},
               Rgb(1, 2, 3));
  }
}

TEST(Blit, KeyedSpriteAtTheFrameEdge) {
  // A keyed 8x8 sprite with a black border hanging over the right and bottom edge.
  auto sprite = CreateSurface(8, 8, true);
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 7; ++x) sprite->SetPixel(x, y, Rgb(200, 100, 50));
  Surface& back = BackBuffer();
  ColorFill(back, nullptr, Rgb(0, 0, 90));
  EXPECT_TRUE(BltFast(back, 636, 476, *sprite, Rect{0, 0, 8, 8}, true));
  for (int y = 470; y < 480; ++y)
    for (int x = 630; x < 640; ++x) {
      // The sprite starts at 636, 476, but its outermost ring is keyed, so the body begins one
      // pixel further in. Of its six columns, 637 to 642, just three are on the frame.
      const bool body = x >= 637 && y >= 477;
      EXPECT_EQ(back.GetPixel(x, y), body ? Rgb(200, 100, 50) : Rgb(0, 0, 90)) << x << "," << y;
    }
}

TEST(Blit, BackBufferAsSourceAndOverlappingSelfBlit) {
  Surface& back = BackBuffer();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) back.SetPixel(300 + x, 200 + y, Rgb(x * 10, y * 10, 77));
  auto tex = CreateSurface(256, 256);
  // Only 256 - 250 = 6 rows and columns of the 16 fit into the target.
  EXPECT_TRUE(BltFast(*tex, 250, 250, back, Rect{300, 200, 316, 216}, false));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(tex->GetPixel(250 + x, 250 + y), Rgb(x * 10, y * 10, 77));
  EXPECT_EQ(tex->GetPixel(249, 250), 0u);

  // A row shifted right by one onto itself keeps its pixels in order.
  auto row = Numbered(10, 1, false);
  // An untouched twin to compare with, since the blit changes its own source.
  auto copy = Numbered(10, 1, false);
  // Copied plainly from left to right, pixel 0 would be written over pixel 1 before that is read,
  // and would spread along the whole row.
  EXPECT_TRUE(BltFast(*row, 1, 0, *row, Rect{0, 0, 9, 1}, false));
  for (int x = 1; x < 10; ++x) EXPECT_EQ(row->GetPixel(x, 0), copy->GetPixel(x - 1, 0));
}

TEST(Blit, ColorFillClips) {
  auto s = CreateSurface(20, 10);
  // The count is the area left on the 20 x 10 surface: {-5, -5, 3, 2} keeps 3 * 2 = 6 and {18, 8,
  // 100, 100} keeps 2 * 2 = 4. Inverted rectangles fill nothing.
  struct Case {
    Rect r;
    int count;
  } cases[] = {{{2, 3, 6, 5}, 8}, {{-5, -5, 3, 2}, 6}, {{18, 8, 100, 100}, 4}, {{5, 5, 5, 9}, 0}, {{9, 4, 3, 8}, 0},
               {{20, 0, 30, 10}, 0}};
  // A colour on black, and black (filled bytewise) on a colour.
  for (const uint32_t fill : {Rgb(1, 1, 1), 0u})
    for (const Case& c : cases) {
      // The ground is always the other colour, so each pixel counted must come from the fill.
      ColorFill(*s, nullptr, fill ? 0 : Rgb(1, 1, 1));
      ColorFill(*s, &c.r, fill);
      int n = 0;
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) n += s->GetPixel(x, y) == fill;
      EXPECT_EQ(n, c.count) << fill << ": " << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
    }
  ColorFill(*s, nullptr, Rgb(9, 8, 7));
  EXPECT_EQ(s->GetPixel(19, 9), Rgb(9, 8, 7));
}

namespace {
// A minimal 24-bit bottom-up BMP with padded rows.
std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint32_t>& px) {
  // Rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored as 12. The 3 x
  // 2 picture used below makes a file of 54 + 24 = 78 bytes.
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t size = 54 + stride * h;
  std::vector<uint8_t> b(size, 0);
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  // The fields the header test overwrites are the picture's offset at 10, the header size at 14,
  // width at 18, height at 22 and depth at 28, all with the low byte first.
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  put32(34, stride * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = px[y * w + x];
      // The last row is stored first, so with two rows the top one begins at 54 + 12 = 66. Within
      // a pixel blue comes first.
      uint8_t* p = &b[54 + (h - 1 - y) * stride + x * 3];
      p[0] = c & 255;
      p[1] = (c >> 8) & 255;
      p[2] = (c >> 16) & 255;
    }
  return b;
}
void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}
}  // namespace

TEST(Blit, LoadBmpReadsPixelsAndNamesTheFileOnFailure) {
  // Names of this run's own: /tmp is shared with other users' and other builds' runs.
  const std::string dir = testing::TempDir() + "/gfx_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::vector<uint32_t> px = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                    Rgb(1, 2, 3),   Rgb(0, 0, 0),   Rgb(250, 251, 252)};
  const std::string good = dir + "/gfx_good.bmp";
  WriteFile(good, Bmp24(3, 2, px));
  std::string err;
  auto s = LoadBmp(good, true, &err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->Width(), 3);
  EXPECT_EQ(s->Height(), 2);
  EXPECT_TRUE(s->ColorKeyed());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->GetPixel(i % 3, i / 3), px[i]) << i;

  const std::string missing = dir + "/gfx_missing.bmp";
  EXPECT_FALSE(LoadBmp(missing, false, &err));
  EXPECT_NE(err.find(missing), std::string::npos) << err;

  auto truncated = Bmp24(3, 2, px);
  // Ends inside the 54 bytes of headers, so not even the size can be read in full.
  truncated.resize(30);
  const std::string bad = dir + "/gfx_truncated.bmp";
  WriteFile(bad, truncated);
  err.clear();
  EXPECT_FALSE(LoadBmp(bad, false, &err));
  EXPECT_NE(err.find(bad), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}

TEST(Blit, ABitmapHeaderIsCheckedBeforeItsPictureIsAllocated) {
  const std::vector<uint32_t> px(6, Rgb(9, 9, 9));
  // Returns a valid file with one field overwritten, so each refusal stems from that field. Depth
  // takes 2 bytes, as writing 4 would run into the field behind it.
  auto with = [&](int at, uint32_t v, int bytes = 4) {
    auto b = Bmp24(3, 2, px);
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return std::string(b.begin(), b.end());
  };
  // The name in what is also passed to DecodeBmp and has to turn up in the error; says tells which
  // check refused. 300 rows of 12 bytes need 3600 where 24 are present. The file that is no bitmap
  // has 66 bytes, so it is not refused merely for being short.
  struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      // A 70-byte file that claims 40000 x 40000 pixels must not cost gigabytes to refuse.
      {"huge", with(18, 40000).substr(0, 70) + std::string(), "unusable size"},
      {"tall", with(22, 40000), "unusable size"},
      {"bottom-up huge", with(22, static_cast<uint32_t>(-40000)), "unusable size"},
      {"no width", with(18, 0), "unusable size"},
      {"depth 7", with(28, 7, 2), "unusable depth"},
      {"rows missing", with(22, 300), "shorter than its picture"},
      {"rows behind the end", with(10, 4000), "shorter than its picture"},
      {"not a bitmap", "GIF89a" + std::string(60, '\0'), "not a bitmap"},
      {"unknown header", with(14, 20), "unknown header"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_FALSE(DecodeBmp(c.bytes, c.what, false, &err)) << c.what;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.what), std::string::npos) << err;
  }
  // Top-down rows are a bitmap too.
  std::string err;
  // A negative height marks rows stored from the top down; the surface must report it as 2.
  auto top = DecodeBmp(with(22, static_cast<uint32_t>(-2)), "top-down", false, &err);
  ASSERT_TRUE(top) << err;
  EXPECT_EQ(top->Height(), 2);
}
