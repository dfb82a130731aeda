// text.bmp: the game's two fonts in one 256 by 256 texture of 16 by 16 cells, white on black.
// The upper half holds the proportional font, each glyph's ink a little narrower than the
// advance the game gives its character; the lower half the terminal's fixed-pitch font, whose
// ink stays inside the 10 columns of its pitch.
#include <algorithm>
#include <cmath>
#include <string>

#include "draw.h"

namespace gfx {

namespace {

// Glyph order: a-z, A-Z, 0-9, then the signs. Glyph 70 also stands for "[", 71 for "]", and
// 78 for both "<" and ">" (drawn as ">", the prompt sign).
std::u32string GlyphOrder() {
  std::u32string s;
  for (char32_t c = 'a'; c <= 'z'; ++c) s += c;
  for (char32_t c = 'A'; c <= 'Z'; ++c) s += c;
  for (char32_t c = '0'; c <= '9'; ++c) s += c;
  s += U"!@#$%^&*()-,.;:'>_?/+";
  return s;
}

int Advance(char32_t c) {
  static const std::pair<int, const char*> table[] = {
      {14, "W"}, {13, "@<"}, {12, "m%"}, {11, "w#"}, {10, "MV&_"}, {9, "yK4"},
      {8, "abcdeghknopqsuvABCDFGHNOQRTUXY0569$^?8"}, {7, "xEPSZ237+"}, {6, "rL1*-"},
      {5, "ftzJ()[]/"}, {4, "ilI!"}, {3, "j,.;:'>"}};
  for (auto& [adv, chars] : table)
    for (const char* p = chars; *p; ++p)
      if (static_cast<char32_t>(*p) == c) return adv;
  return 16;
}

constexpr int kBaseline = 12;

void Glyph(Canvas& cv, int cellX, int cellY, char32_t c, TextStyle st, int maxInk, int box) {
  GlyphInfo g = MeasureGlyph(c, st);
  if (g.empty) return;
  int ink = g.inkRight - g.inkLeft;
  if (ink > maxInk) {
    st.squeeze = static_cast<float>(maxInk) / ink * 0.98f;
    g = MeasureGlyph(c, st);
    ink = g.inkRight - g.inkLeft;
  }
  int offset = std::max(0, (box - ink) / 2);
  cv.Clip(cellX, cellY, cellX + 16, cellY + 16);
  DrawGlyph(cv, static_cast<float>(cellX + offset - g.inkLeft), static_cast<float>(cellY + kBaseline), c, st);
  cv.NoClip();
}

}  // namespace

void DrawTextSheet(Canvas& cv) {
  std::u32string order = GlyphOrder();
  TextStyle prop;
  prop.font = "DejaVuSans.ttf";
  prop.size = 13;
  prop.embolden = 0.35f;
  TextStyle mono;
  mono.font = "DejaVuSansMono-Bold.ttf";
  mono.size = 14;
  for (size_t g = 0; g < order.size(); ++g) {
    int cx = static_cast<int>(g % 16) * 16, cy = static_cast<int>(g / 16) * 16;
    int adv = Advance(order[g]);
    // A ">" shares the glyph of "<", whose advance is the wide one.
    if (order[g] == U'>') adv = 13;
    Glyph(cv, cx, cy, order[g], prop, std::max(1, adv - 1), adv);
    // The terminal writes the shared glyph almost only as "<" (the date line, the adventures'
    // choices), the game's chat only as ">": each half shows the one its look needs.
    Glyph(cv, cx, cy + 128, order[g] == U'>' ? U'<' : order[g], mono, 10, 10);
  }
}

}  // namespace gfx

namespace gfx {

// For review: lays a string out the way the game's text routine does (game look: advances of
// the table, 8 for a space; terminal look: 10 for everything) and adds its glyphs in colour c.
void DrawTextSample(Canvas& dst, int x, int y, const std::string& text, const std::vector<uint8_t>& font,
                    bool terminal, Col c) {
  std::u32string order = GlyphOrder();
  for (char ch : text) {
    char32_t cp = static_cast<unsigned char>(ch);
    if (cp == U'[') cp = U'(';
    if (cp == U']') cp = U')';
    if (cp == U'<') cp = U'>';  // the shared glyph's cell
    if (ch == ' ') {
      x += terminal ? 10 : 8;
      continue;
    }
    size_t g = order.find(cp);
    if (g != std::u32string::npos) {
      int sx = static_cast<int>(g % 16) * 16, sy = static_cast<int>(g / 16) * 16 + (terminal ? 128 : 0);
      for (int yy = 0; yy < 16; ++yy)
        for (int xx = 0; xx < 16; ++xx) {
          float v = font[(static_cast<size_t>(sy + yy) * 256 + sx + xx) * 3] / 255.f;
          if (v > 0) dst.Add(x + xx, y + yy, c, v);
        }
    }
    x += terminal ? 10 : Advance(ch == '<' ? U'<' : static_cast<char32_t>(static_cast<unsigned char>(ch)));
  }
}

}  // namespace gfx
