// The generated pictures: every bitmap the game opens exists with its exact name, size and
// format, keyed sheets keep their opaque pixels out of the 16-bit key, and the shared sheets'
// region tables hold together and are drawn where they are read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <algorithm>
#include <cstdlib>

#include "../../content/gfx/atlas.h"
#include "platform/surface.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

const std::string kGfx = std::string(DM_DIST_DIR) + "/gfx";

struct Expected {
  int w, h;
  bool keyed;
};

// The loaders' own list: file, size, colour key.
std::map<std::string, Expected> ExpectedFiles() {
  std::map<std::string, Expected> m;
  auto add = [&](const std::string& f, int w, int h, bool k) { m[f] = {w, h, k}; };
  auto series = [&](const std::string& p, int n, int w, int h, bool k) {
    for (int i = 0; i < n; ++i) add(p + std::to_string(i) + ".bmp", w, h, k);
  };
  add("back.bmp", 640, 480, false);
  add("text.bmp", 256, 256, true);
  add("fx.bmp", 256, 256, true);
  add("sprite.bmp", 256, 256, true);
  add("blah.bmp", 640, 480, true);
  add("chopper.bmp", 256, 256, true);
  add("truck.bmp", 256, 256, true);
  add("med.bmp", 256, 256, true);
  add("map.bmp", 256, 256, false);
  add("pickups.bmp", 256, 256, true);
  add("bike.bmp", 512, 384, true);
  add("carl.bmp", 384, 480, true);
  add("cbody.bmp", 256, 256, true);
  add("banshee.bmp", 256, 256, true);
  series("dog", 2, 256, 256, true);
  series("zlegs", 4, 256, 256, true);
  series("ztorso", 7, 256, 256, true);
  series("zheads", 2, 256, 256, true);
  series("guns", 5, 256, 256, true);
  series("heads", 3, 256, 256, true);
  series("legs", 9, 256, 256, true);
  series("torso", 28, 256, 256, true);
  series("haccs", 11, 256, 256, true);
  for (int k : {0, 1, 2, 4, 5, 6, 7}) {
    add("blegs" + std::to_string(k) + ".bmp", 384, 384, true);
    add("btorso" + std::to_string(k) + ".bmp", 384, 384, true);
  }
  // Scene sets: what each style's loader opens after its substitutions.
  series("scene", 10, 256, 256, true);
  series("floor", 5, 256, 256, false);
  series("wall", 6, 256, 256, false);
  add("doors.bmp", 256, 256, false);
  series("zscene", 9, 256, 256, true);
  series("cscene", 8, 256, 256, true);
  series("xscene", 9, 256, 256, true);
  add("mscene8.bmp", 256, 256, true);
  for (std::string p : {"z", "c", "x", "m"}) {
    add(p + "doors.bmp", 256, 256, false);
    series(p + "floor", 4, 256, 256, false);
  }
  series("zwall", 5, 256, 256, false);
  series("cwall", 6, 256, 256, false);
  series("xwall", 6, 256, 256, false);
  series("mwall", 5, 256, 256, false);
  add("news.bmp", 256, 256, true);
  add("intro1.bmp", 256, 256, false);
  add("intro2.bmp", 256, 256, false);
  return m;
}

struct Bmp {
  int w = 0, h = 0, bits = 0, compression = -1;  // as the header states
  int loadedW = 0, loadedH = 0;                   // as the game's loader made the surface
  std::vector<uint32_t> px;   // the loader's pixels, 0xRRGGBB, top row first
  std::vector<uint32_t> own;  // the same decoded here from the file's bytes
};

uint32_t U32(const std::vector<uint8_t>& b, size_t o) {
  return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}

bool ReadBmp(const std::string& path, Bmp* out, std::string* err) {
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    *err = "not a BMP";
    return false;
  }
  uint32_t off = U32(b, 10);
  out->w = static_cast<int32_t>(U32(b, 18));
  int32_t h = static_cast<int32_t>(U32(b, 22));
  out->h = h < 0 ? -h : h;
  out->bits = b[28] | (b[29] << 8);
  out->compression = static_cast<int>(U32(b, 30));
  if (out->bits != 24 || out->w <= 0 || out->h <= 0) return true;
  size_t stride = (static_cast<size_t>(out->w) * 3 + 3) & ~size_t{3};
  if (off + stride * out->h > b.size()) {
    *err = "pixel data cut short";
    return false;
  }
  out->px.resize(static_cast<size_t>(out->w) * out->h);
  for (int y = 0; y < out->h; ++y) {
    int row = h < 0 ? y : out->h - 1 - y;
    const uint8_t* p = &b[off + stride * row];
    for (int x = 0; x < out->w; ++x)
      out->px[static_cast<size_t>(y) * out->w + x] = (p[x * 3 + 2] << 16) | (p[x * 3 + 1] << 8) | p[x * 3];
  }
  return true;
}

// The display's key: black at 16 bits (RGB565 == 0).
bool KeyedAt16(uint32_t c) { return plat::IsKeyed(c); }

// Every bitmap as the game's own loader sees it (pixels), with the header as the file states it.
class Pictures : public ::testing::Test {
 public:
  static const Bmp& LoadedFor(const std::string& file) { return Loaded()[file]; }

 protected:
  static std::map<std::string, Bmp>& Loaded() {
    static std::map<std::string, Bmp> m = [] {
      std::map<std::string, Bmp> r;
      for (auto& [name, e] : ExpectedFiles()) {
        Bmp b;
        std::string err;
        if (!ReadBmp(kGfx + "/" + name, &b, &err)) continue;
        auto surf = plat::LoadBmp(kGfx + "/" + name, e.keyed, &err);
        if (!surf) continue;
        b.loadedW = surf->Width();
        b.loadedH = surf->Height();
        b.own = std::move(b.px);
        b.px.assign(surf->Pixels(), surf->Pixels() + static_cast<size_t>(surf->Width()) * surf->Height());
        r[name] = std::move(b);
      }
      return r;
    }();
    return m;
  }
};

TEST_F(Pictures, EveryFileTheLoadersOpenExistsAtItsSizeIn24Bits) {
  auto expected = ExpectedFiles();
  EXPECT_EQ(expected.size(), 193u);
  std::set<std::string> present;
  for (auto& e : fs::directory_iterator(kGfx))
    if (e.path().extension() == ".bmp") present.insert(e.path().filename().string());
  for (auto& [name, e] : expected) {
    ASSERT_TRUE(present.count(name)) << name << " missing";
    auto it = Loaded().find(name);
    ASSERT_NE(it, Loaded().end()) << name << " unreadable";
    const Bmp& b = it->second;
    EXPECT_EQ(b.bits, 24) << name;
    EXPECT_EQ(b.compression, 0) << name;
    EXPECT_EQ(b.w, e.w) << name;
    EXPECT_EQ(b.h, e.h) << name;
    EXPECT_EQ(b.loadedW, e.w) << name;
    EXPECT_EQ(b.loadedH, e.h) << name;
    // Two decoders agree: rows are stored in the order and channel layout the loader expects.
    EXPECT_TRUE(b.own == b.px) << name << ": the loader reads other pixels than the file holds";
  }
  for (auto& p : present) EXPECT_TRUE(expected.count(p)) << "unexpected " << p;
}

TEST_F(Pictures, KeyedSheetsHoldNoPixelThatTheKeyWouldSilentlyDrop) {
  for (auto& [name, e] : ExpectedFiles()) {
    if (!e.keyed) continue;
    const Bmp& b = Loaded()[name];
    int bad = 0, opaque = 0;
    for (uint32_t c : b.px) {
      if (c != 0 && KeyedAt16(c)) ++bad;
      if (!KeyedAt16(c)) ++opaque;
    }
    EXPECT_EQ(bad, 0) << name << ": pixels that look drawn but vanish under the key";
    EXPECT_GT(opaque, 0) << name << ": nothing visible";
  }
}

TEST(Atlas, OverlapCheckFlagsOnlyUnsharedOverlaps) {
  using gfx::atlas::Region;
  std::vector<Region> t = {
      {"a.bmp", 0, 0, 32, 32, "icon", "hud", "", true},
      {"a.bmp", 16, 16, 48, 48, "frame", "ring", "", true},   // overlaps the icon: a fault
      {"a.bmp", 64, 0, 96, 32, "chair", "drawer", "seat", true},
      {"a.bmp", 64, 0, 96, 32, "battery", "items", "seat", true},  // declared shared
      {"a.bmp", 64, 0, 128, 64, "portrait", "say box", "*", false},  // takes what lies there
      {"b.bmp", 0, 0, 32, 32, "other sheet", "x", "", true},
      {"a.bmp", 200, 0, 200, 10, "empty", "x", "", true},
  };
  auto c = gfx::atlas::Collisions(t);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NE(c[0].find("\"icon\""), std::string::npos);
  EXPECT_NE(c[1].find("empty"), std::string::npos);
}

TEST(Atlas, RegionsOfDifferentUsesDoNotOverlapUnlessShared) {
  for (auto& c : gfx::atlas::Collisions()) ADD_FAILURE() << c;
}

TEST_F(Pictures, EveryRegionThatIsReadIsDrawn) {
  auto expected = ExpectedFiles();
  for (const auto& r : gfx::atlas::Regions()) {
    ASSERT_TRUE(expected.count(r.sheet)) << r.sheet;
    const Bmp& b = Loaded()[r.sheet];
    EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= b.w && r.y1 <= b.h) << r.sheet << " " << r.what << " off the sheet";
    if (!r.ink) continue;
    int visible = 0;
    for (int y = std::max(0, r.y0); y < std::min(b.h, r.y1); ++y)
      for (int x = std::max(0, r.x0); x < std::min(b.w, r.x1); ++x)
        if (!KeyedAt16(b.px[static_cast<size_t>(y) * b.w + x])) ++visible;
    EXPECT_GT(visible, 0) << r.sheet << " (" << r.x0 << "," << r.y0 << ")-(" << r.x1 << "," << r.y1 << ") " << r.what
                          << " is empty";
  }
}

}  // namespace

namespace {

// Texels that the game stretches over whole bars, boxes and screens must hold one even value.
TEST_F(Pictures, TexelsThatAreStretchedHoldTheirValue) {
  struct Case {
    const char* sheet;
    int x0, y0, x1, y1;
    int lo, hi;  // every channel of every pixel within [lo, hi]
    const char* why;
  } cases[] = {
      {"fx.bmp", 93, 27, 99, 35, 255, 255, "beams, row markers and menu boxes stretch these texels"},
      {"fx.bmp", 30, 30, 34, 34, 250, 255, "the health bar and the debris take a centre texel"},
      {"fx.bmp", 192, 0, 196, 64, 0, 8, "the flash glow reaches into the first columns of cell 3"},
      {"fx.bmp", 128, 129, 256, 256, 200, 255, "the full-screen flash stretches this field"},
      {"fx.bmp", 128, 128, 192, 129, 200, 255, "the full-screen flash stretches this field"},
      // The city map's glows stretch the puff to the sheet's edge with the linear filter.
      {"fx.bmp", 192, 128, 256, 129, 0, 0, "the puff's bottom samples drop the key black row below it"},
      {"fx.bmp", 0, 64, 1, 128, 0, 0, "the puff's right-edge samples wrap onto key black column 0"},
      {"fx.bmp", 0, 0, 64, 1, 0, 8, "glow cells fade out before their edges"},
      {"fx.bmp", 0, 127, 128, 128, 0, 8, "the blast streaks' top edge samples the row above them"},
      {"news.bmp", 13, 141, 143, 240, 0, 0, "the broadcasts are added onto a black screen"},
  };
  for (const auto& c : cases) {
    const Bmp& b = Loaded()[c.sheet];
    int bad = 0;
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x) {
        uint32_t p = b.px[static_cast<size_t>(y) * b.w + x];
        for (int sh : {16, 8, 0}) {
          int v = (p >> sh) & 255;
          if (v < c.lo || v > c.hi) ++bad;
        }
      }
    EXPECT_EQ(bad, 0) << c.sheet << " (" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << "): " << c.why;
  }
}

}  // namespace

namespace {

// The game sets text by its own advance table, not by the font: every glyph of the
// proportional half must fit inside its character's advance (or it runs into its neighbour),
// and every glyph of the fixed-pitch half inside the 10 columns of the terminal's pitch.
TEST_F(Pictures, GlyphsFitTheAdvancesTheGameSetsThemBy) {
  const std::string order = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-,.;:'>_?/+";
  auto advance = [](char c) {
    const std::pair<int, const char*> table[] = {
        {14, "W"}, {13, "@<"}, {12, "m%"}, {11, "w#"}, {10, "MV&_"}, {9, "yK4"},
        {8, "abcdeghknopqsuvABCDFGHNOQRTUXY05689$^?"}, {7, "xEPSZ237+"}, {6, "rL1*-"},
        {5, "ftzJ()[]/"}, {4, "ilI!"}, {3, "j,.;:'>"}};
    for (auto& [adv, chars] : table)
      if (std::string(chars).find(c) != std::string::npos) return adv;
    return 16;
  };
  const Bmp& b = Loaded()["text.bmp"];
  ASSERT_EQ(b.w, 256);
  for (size_t g = 0; g < order.size(); ++g) {
    for (int half = 0; half < 2; ++half) {
      int x0 = static_cast<int>(g % 16) * 16, y0 = static_cast<int>(g / 16) * 16 + 128 * half;
      int left = 16, right = -1;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if (((b.px[static_cast<size_t>(y0 + y) * 256 + x0 + x] >> 8) & 255) >= 64) {
            left = std::min(left, x);
            right = std::max(right, x);
          }
      ASSERT_GE(right, 0) << "glyph " << g << " ('" << order[g] << "') is empty";
      // ">" shares its glyph with "<", so it is measured against the wider advance.
      int limit = half ? 10 : (order[g] == '>' ? advance('<') : advance(order[g]));
      EXPECT_LT(right, limit) << "glyph " << g << " ('" << order[g] << "') " << (half ? "terminal" : "game")
                              << " ink reaches column " << right;
    }
  }
}

}  // namespace

namespace {

// The automap's ground is the road grey, and every colour the automap paints on it (walls,
// verge, parking, entrances, floors) still stands apart from it on the city map's diamond, which
// shades the sheet by 0.6 to 0.75, and at night by the day factor 0.7 on top.
TEST_F(Pictures, TheAutomapsCellsReadOnTheRoadGreyByDayAndNight) {
  const Bmp& map = Loaded()["map.bmp"];
  ASSERT_EQ(map.w, 256);
  double sum[3] = {0, 0, 0};
  for (uint32_t p : map.px)
    for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 255;
  const double want[3] = {40, 42, 47};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c] / static_cast<double>(map.px.size()), want[c], 2.0) << "channel " << c;
  auto luma = [](uint32_t p) { return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255); };
  const double road = 0.3 * 40 + 0.59 * 42 + 0.11 * 47;
  const Bmp& misc = Loaded()["blah.bmp"];
  struct Pixel { int x, y; const char* what; };
  for (Pixel px : {Pixel{224, 0, "wall"}, Pixel{225, 1, "wall"}, Pixel{226, 0, "verge"}, Pixel{226, 1, "verge"},
                   Pixel{227, 0, "parking"}, Pixel{227, 1, "parking"}, Pixel{228, 0, "entrance"}, Pixel{229, 0, "floor"}}) {
    const uint32_t p = misc.px[static_cast<size_t>(px.y) * static_cast<size_t>(misc.w) + static_cast<size_t>(px.x)];
    for (double shade : {0.6, 0.75, 0.6 * 0.7})
      EXPECT_GE(std::abs(luma(p) - road) * shade, 12.0) << px.what << " (" << px.x << "," << px.y << ") at " << shade;
  }
}

// The city map's statistics and standings need "$", "'", "!" and ":" of the game's font: each
// has ink of its own and an advance.
TEST_F(Pictures, TheGameFontHasTheCityMapsPunctuation) {
  const std::string order = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-,.;:'>_?/+";
  const Bmp& b = Loaded()["text.bmp"];
  std::vector<std::vector<bool>> shapes;
  for (char c : std::string("$'!:")) {
    const size_t g = order.find(c);
    ASSERT_NE(g, std::string::npos) << c;
    const int x0 = static_cast<int>(g % 16) * 16, y0 = static_cast<int>(g / 16) * 16;
    std::vector<bool> shape;
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool on = ((b.px[static_cast<size_t>(y0 + y) * 256 + static_cast<size_t>(x0 + x)] >> 8) & 255) >= 64;
        shape.push_back(on);
        ink += on;
      }
    EXPECT_GE(ink, 4) << c;
    for (const auto& other : shapes) EXPECT_NE(other, shape) << c;
    shapes.push_back(shape);
    EXPECT_GT(CharAdvance(c), 0) << c;
  }
}

// The drum's 24 skill icons: each a picture of its own, drawn inside a key-black rim.
TEST_F(Pictures, TheSkillIconsAreInkedInsideTheirRimAndAllDiffer) {
  const Bmp& b = Loaded()["banshee.bmp"];
  ASSERT_EQ(b.w, 256);
  std::vector<std::vector<uint32_t>> cells;
  for (int s = 0; s < 24; ++s) {
    const int x0 = (s & 7) * 32, y0 = (s / 8 + 5) * 32;
    std::vector<uint32_t> cell;
    int ink = 0, rim = 0;
    for (int y = y0; y < y0 + 32; ++y)
      for (int x = x0; x < x0 + 32; ++x) {
        const uint32_t p = b.px[static_cast<size_t>(y) * 256 + static_cast<size_t>(x)];
        cell.push_back(p);
        const bool edge = x == x0 || y == y0 || x == x0 + 31 || y == y0 + 31;
        if (!KeyedAt16(p)) (edge ? rim : ink) += 1;
      }
    EXPECT_EQ(rim, 0) << "skill " << s << " touches its cell's edge";
    EXPECT_GT(ink, 100) << "skill " << s << " is (nearly) empty";
    for (size_t o = 0; o < cells.size(); ++o) EXPECT_NE(cells[o], cell) << "skills " << o << " and " << s;
    cells.push_back(cell);
  }
}

// Pieces that are stretched with bilinear filtering take half of each edge sample from the
// texel just beyond the piece (wrapping round the sheet). Those texels must be key black, or
// the neighbour shows as a coloured line along the piece's edge.
TEST_F(Pictures, PiecesStretchedBilinearlyHaveNothingBesideThemToBleedIn) {
  struct Piece {
    const char* sheet;
    int x0, y0, x1, y1;
    const char* what;
  };
  std::vector<Piece> pieces = {{"news.bmp", 0, 128, 192, 256, "the television"}};
  for (int v : {0, 1, 2, 3, 4, 5, 6, 11, 15})
    pieces.push_back({"news.bmp", (v % 4) * 64, (v / 4) * 64, (v % 4) * 64 + 64, (v / 4) * 64 + 64, "a screen cell"});
  for (int u = 0; u < 8; ++u)
    pieces.push_back({"sprite.bmp", (u % 4) * 64, (u / 4 + 2) * 64, (u % 4) * 64 + 64, (u / 4 + 2) * 64 + 64,
                      "a zombie clip frame"});
  for (int s = 0; s < 24; ++s)
    pieces.push_back({"banshee.bmp", (s & 7) * 32, (s / 8 + 5) * 32, (s & 7) * 32 + 32, (s / 8 + 5) * 32 + 32,
                      "a skill icon of the drum"});
  for (const auto& p : pieces) {
    const Bmp& b = Loaded()[p.sheet];
    ASSERT_EQ(b.w, 256);
    ASSERT_EQ(b.h, 256);
    auto at = [&](int x, int y) { return b.px[static_cast<size_t>((y + 256) % 256) * 256 + (x + 256) % 256]; };
    int bleeding = 0;
    for (int x = p.x0 - 1; x <= p.x1; ++x)
      bleeding += !KeyedAt16(at(x, p.y0 - 1)) + !KeyedAt16(at(x, p.y1));
    for (int y = p.y0; y < p.y1; ++y)
      bleeding += !KeyedAt16(at(p.x0 - 1, y)) + !KeyedAt16(at(p.x1, y));
    EXPECT_EQ(bleeding, 0) << p.sheet << " (" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1 << ") "
                           << p.what << ": texels beside it would bleed into its edges";
  }
}

// The terminal's and the splash's noise tiles lay random 32 by 32 windows of the static field
// side by side at 1:1: any part of the field that is darker or brighter than the rest shows
// on screen as a ring, seam or block.
TEST_F(Pictures, StaticFieldIsEvenEverywhereTheNoiseTilesSample) {
  const Bmp& b = Loaded()["fx.bmp"];
  ASSERT_EQ(b.w, 256);
  auto level = [&](int x, int y) { return static_cast<double>((b.px[static_cast<size_t>(y) * 256 + x] >> 8) & 255); };
  double total = 0;
  for (int y = 64; y < 126; ++y)
    for (int x = 0; x < 128; ++x) total += level(x, y);
  double mean = total / (62 * 128);
  EXPECT_GT(mean, 60) << "too dim to be seen as static";
  for (int by = 64; by + 8 <= 126; by += 6)
    for (int bx = 0; bx + 8 <= 128; bx += 4) {
      double sum = 0;
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) sum += level(x, y);
      EXPECT_NEAR(sum / 64, mean, 32) << "the 8 by 8 block at (" << bx << "," << by << ") stands out";
    }
}

}  // namespace

namespace {

// ---- The scene sets ----

int Channel(uint32_t c, int k) { return static_cast<int>((c >> (16 - 8 * k)) & 255); }

// The colour the street view's bilinear sample shows on one side of a seam: tiles are read
// across texels 1..63, so an edge mixes the outermost two texels.
struct Edge {
  const Bmp* b;
  int left, top;  // the tile's texel corner
  uint32_t At(int x, int y) const { return b->px[static_cast<size_t>(top + y) * b->w + left + x]; }
  int East(int row, int k) const { return (Channel(At(62, row), k) + Channel(At(63, row), k)) / 2; }
  int West(int row, int k) const { return (Channel(At(0, row), k) + Channel(At(1, row), k)) / 2; }
  int South(int col, int k) const { return (Channel(At(col, 62), k) + Channel(At(col, 63), k)) / 2; }
  int North(int col, int k) const { return (Channel(At(col, 0), k) + Channel(At(col, 1), k)) / 2; }
};

Edge Tile(const std::string& file, int code) {
  return Edge{&Pictures::LoadedFor(file), (code % 4) * 64, ((code % 16) / 4) * 64};
}

// Largest channel step across a seam, row by row (east of a beside b) or column by column.
int SeamStep(const Edge& a, const Edge& b, bool acrossX) {
  int worst = 0;
  for (int i = 1; i < 63; ++i)
    for (int k = 0; k < 3; ++k) {
      int d = acrossX ? a.East(i, k) - b.West(i, k) : a.South(i, k) - b.North(i, k);
      worst = std::max(worst, std::abs(d));
    }
  return worst;
}

TEST_F(Pictures, FloorTilesOfOneSurfaceJoinWithoutSeams) {
  struct Join {
    const char* file;
    int a, b;
    bool acrossX;  // a west of b (else a north of b)
    const char* what;
  } joins[] = {
      {"floor0.bmp", 0, 0, true, "asphalt"},         {"floor0.bmp", 0, 13, true, "asphalt and its variant"},
      {"floor0.bmp", 13, 0, false, "asphalt"},       {"floor0.bmp", 1, 1, false, "the centre line along its road"},
      {"floor0.bmp", 8, 8, true, "the centre line along its road"},
      {"floor0.bmp", 4, 5, true, "the lane line across the two halves"},
      {"floor0.bmp", 5, 4, true, "lanes of a wider road"}, {"floor0.bmp", 9, 10, false, "the east-west lane line"},
      {"floor0.bmp", 4, 4, false, "the lane line along its road"},
      {"floor0.bmp", 3, 3, true, "sidewalk"},         {"floor0.bmp", 3, 12, false, "sidewalk slabs"},
      {"floor0.bmp", 6, 6, true, "a crosswalk across its road"}, {"floor0.bmp", 7, 7, false, "a crosswalk"},
      {"floor2.bmp", 0, 0, true, "grass verge"},      {"floor2.bmp", 0, 0, false, "grass verge"},
      {"xfloor0.bmp", 0, 13, true, "burnt asphalt"},  {"zfloor0.bmp", 0, 0, true, "sewer water"},
      {"zfloor0.bmp", 3, 7, true, "sewer walkway"},   {"cfloor0.bmp", 0, 0, true, "tunnel floor"},
      {"cfloor0.bmp", 0, 0, false, "tunnel floor"},   {"mfloor0.bmp", 0, 0, true, "tunnel floor"},
      {"mfloor0.bmp", 0, 3, false, "tunnel floor beside a wall"},
  };
  for (const auto& j : joins)
    EXPECT_LE(SeamStep(Tile(j.file, j.a), Tile(j.file, j.b), j.acrossX), 24)
        << j.file << " " << j.a << (j.acrossX ? " west of " : " north of ") << j.b << ": " << j.what;
}

TEST_F(Pictures, WaterColumnAndGhostFloorTile) {
  const Bmp& z = LoadedFor("zfloor0.bmp");
  int worst = 0;
  for (int y = 0; y < 192; ++y)
    for (int k = 0; k < 3; ++k) {
      int e = (Channel(z.px[y * 256 + 62], k) + Channel(z.px[y * 256 + 63], k)) / 2;
      int w = (Channel(z.px[y * 256 + 0], k) + Channel(z.px[y * 256 + 1], k)) / 2;
      worst = std::max(worst, std::abs(e - w));
    }
  for (int x = 0; x < 64; ++x)
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(Channel(z.px[191 * 256 + x], k) - Channel(z.px[x], k)));
  EXPECT_LE(worst, 24) << "the water column shows a seam";
  const Bmp& g = LoadedFor("floor4.bmp");
  worst = 0;
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) {
      worst = std::max(worst, std::abs(Channel(g.px[i * 256 + 255], k) - Channel(g.px[i * 256], k)));
      worst = std::max(worst, std::abs(Channel(g.px[255 * 256 + i], k) - Channel(g.px[i], k)));
    }
  EXPECT_LE(worst, 24) << "the ghost floor shows a seam";
}

// The flashlight's beam stretches the top-left 16 by 16 texels of each set's first floor sheet
// additively over the street, so they hold one even value: grain there shows as a speckled beam.
// Drawn lines (a slab's joints) may cross it, darker than the rest.
TEST_F(Pictures, TheBeamCornerOfEveryFirstFloorIsEven) {
  for (const char* file : {"floor0.bmp", "xfloor0.bmp", "zfloor0.bmp", "cfloor0.bmp", "mfloor0.bmp"}) {
    const Bmp& b = LoadedFor(file);
    std::map<uint32_t, int> count;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ++count[b.px[static_cast<size_t>(y) * b.w + x] & 0xFFFFFF];
    auto even = std::max_element(count.begin(), count.end(), [](auto& a, auto& c) { return a.second < c.second; });
    EXPECT_GE(even->second, 192) << file;
    for (const auto& [c, n] : count)
      for (int k = 0; k < 3; ++k) EXPECT_LE(Channel(c, k), Channel(even->first, k)) << file << ": a speck lighter than the beam";
  }
}

// Objects are blitted with the key: whatever lies between the sprites must be key black, and
// every sprite keeps a black ring so that no neighbour shows at its edge.
TEST_F(Pictures, SceneSpritesStandOnKeyBlack) {
  for (const auto& set : gfx::atlas::SceneSets())
    for (int n : set.scenes) {
      std::string f = std::string(set.prefix) + "scene" + std::to_string(n) + ".bmp";
      const Bmp& b = LoadedFor(f);
      std::vector<bool> inside(256 * 256, false);
      for (auto* r : gfx::atlas::On(f))
        if (r->ink)
          for (int y = r->y0 + 1; y < r->y1 - 1; ++y)
            for (int x = r->x0 + 1; x < r->x1 - 1; ++x) inside[y * 256 + x] = true;
      int stray = 0;
      for (int i = 0; i < 256 * 256; ++i)
        if (!inside[i] && !KeyedAt16(b.px[i])) ++stray;
      EXPECT_EQ(stray, 0) << f << ": pixels outside every sprite";
    }
}

// The scene sets are pictures now, not the numbered grids they started as.
TEST_F(Pictures, SceneSetFilesArePictures) {
  for (const auto& set : gfx::atlas::SceneSets()) {
    std::vector<std::string> files;
    std::string p = set.prefix;
    for (int n : set.scenes) files.push_back(p + "scene" + std::to_string(n) + ".bmp");
    for (int n : set.walls) files.push_back(p + "wall" + std::to_string(n) + ".bmp");
    for (int n = 0; n < set.floors; ++n) files.push_back(p + "floor" + std::to_string(n) + ".bmp");
    files.push_back(p + "doors.bmp");
    for (const auto& f : files) {
      std::set<uint32_t> colours(LoadedFor(f).px.begin(), LoadedFor(f).px.end());
      EXPECT_GT(colours.size(), 48u) << f << " looks like a flat grid";
    }
  }
}

}  // namespace
