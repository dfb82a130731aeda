// Bitmap-font text in its four looks: the game's proportional text, the terminal's fixed pitch
// with a flickering red halo, the mini-games' and the intro's.
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"

namespace {

// Turns strings into sprite draws from a single glyph sheet and measures them. DrawText picks a
// look from the screen state, logs the request if recording is on, centres and clips the line,
// then walks its characters: GlyphIndex gives the sheet cell, and CharAdvance or a fixed pitch
// moves the pen. A glyph added to one of those two tables needs an entry in the other, where an
// unlisted character is 16 wide. The recording switch and list are the state kept between calls.
enum class Look { Game, Terminal, MiniGame, Story };

// The order settles overlaps: terminal mode wins over an active mini-game, which wins over the
// intro and credits.
Look CurrentLook() {
  if (ScreenMode == ScreenModeTerminal) return Look::Terminal;
  if (MiniGameActive == plat::kTrue) return Look::MiniGame;
  if (ScreenMode == ScreenModeIntro || ScreenMode == ScreenModeCredits) return Look::Story;
  return Look::Game;
}

}  // namespace

// Cells count row by row, 16 to a row: 'a' is 0, 'A' 26, '0' 52. A result of -1 means there is
// nothing to draw.
int16_t GlyphIndex(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<int16_t>(26 + c - 'A');
  if (c >= '0' && c <= '9') return static_cast<int16_t>(52 + c - '0');
  switch (c) {
    case '!': return 62;
    case '@': return 63;
    case '#': return 64;
    case '$': return 65;
    case '%': return 66;
    case '^': return 67;
    case '&': return 68;
    case '*': return 69;
    case '(': case '[': return 70;
    case ')': case ']': return 71;
    case '-': return 72;
    case ',': return 73;
    case '.': return 74;
    case ';': return 75;
    case ':': return 76;
    case '\'': return 77;
    case '<': case '>': return 78;
    case '_': return 79;
    case '?': return 80;
    case '/': return 81;
    case '+': return 82;
    default: return -1;
  }
}

int16_t GlyphIndex(const std::string& ch) { return ch.empty() ? -1 : GlyphIndex(ch[0]); }

int16_t CharAdvance(char c) {
  switch (c) {
    case 'W': return 14;
    case '@': case '<': return 13;
    case 'm': case '%': return 12;
    case 'w': case '#': return 11;
    case 'M': case 'V': case '&': case '_': return 10;
    case 'y': case 'K': case '4': return 9;
    case 'a': case 'b': case 'c': case 'd': case 'e': case 'g': case 'h': case 'k': case 'n':
    case 'o': case 'p': case 'q': case 's': case 'u': case 'v': case 'A': case 'B': case 'C':
    case 'D': case 'F': case 'G': case 'H': case 'N': case 'O': case 'Q': case 'R': case 'T':
    case 'U': case 'X': case 'Y': case '0': case '5': case '6': case '8': case '9': case '$':
    case '^': case '?':
      return 8;
    case 'x': case 'E': case 'P': case 'S': case 'Z': case '2': case '3': case '7': case '+':
      return 7;
    case 'r': case 'L': case '1': case '*': case '-': return 6;
    case 'f': case 't': case 'z': case 'J': case '(': case ')': case '[': case ']': case '/':
      return 5;
    case 'i': case 'l': case 'I': case '!': return 4;
    case 'j': case ',': case '.': case ';': case ':': case '\'': case '>': return 3;
    default: return 16;
  }
}

int16_t CharAdvance(const std::string& ch) { return ch.empty() ? 16 : CharAdvance(ch[0]); }

// Outside terminal mode "Hi" measures 8 + 4 = 12, in it 20. A space falls to CharAdvance's default
// and counts 16.
int16_t TextWidth(const std::string& text) {
  int32_t w = 0;
  for (char c : text) w += ScreenMode == ScreenModeTerminal ? 10 : CharAdvance(c);
  return plat::S16(w);
}

namespace {
constexpr int kFrameWidth = 640, kFrameHeight = 480;
bool g_recordTexts = false;
std::vector<TextRecord> g_texts;
}  // namespace

// Switching either way empties the list, so read RecordedTexts before switching off.
void RecordTexts(bool on) {
  g_recordTexts = on;
  g_texts.clear();
}

const std::vector<TextRecord>& RecordedTexts() { return g_texts; }

void DrawText(int16_t x, int16_t y, const std::string& text, float red, float green, float blue,
              int16_t centred) {
  // Logged before centring and clipping, so a record holds the caller's own x and exists even for
  // text outside the frame.
  if (g_recordTexts && SkipDrawing != plat::kTrue)
    g_texts.push_back(TextRecord{x, y, text, red, green, blue, centred});
  Look look = CurrentLook();
  bool game = look == Look::Game;
  bool lowerHalf = look == Look::Terminal || look == Look::MiniGame;
  if (centred == plat::kTrue) {
    // A space counts its full 16 here although it advances 8 when drawn.
    int32_t w = 0;
    for (char c : text) w += game ? CharAdvance(c) : 10;
    x = plat::S16(x - plat::IDiv(w, 2));
  }
  // Glyphs (with their halo, two pixels wider) wholly outside the frame draw nothing; past the
  // right edge nothing more can appear, so a long line costs no more than the part shown.
  if (y <= -18 || y >= kFrameHeight + 2) return;
  // An unknown character or one left of the frame draws nothing but still moves the pen, which
  // keeps the rest of the line in place.
  for (char c : text) {
    if (x >= kFrameWidth + 2) break;
    if (c == ' ') {
      x = plat::S16(x + (ScreenMode == ScreenModeTerminal ? 10 : 8));
      continue;
    }
    int16_t g = GlyphIndex(c);
    if (g != -1 && x > -18) {
      // 'A' is 26, so row 1, column 10: the cell starts at (160, 16), or at (160, 144) in the
      // sheet's lower half.
      int32_t top = 16 * (g / 16) + (lowerHalf ? 128 : 0);
      SrcRect = plat::Rect{16 * (g % 16), top, 16 * (g % 16) + 16, top + 16};
      DrawSpriteRect(QuadVertices, TextSheet, SrcRect, plat::Rect{x, y, x + 16, y + 16}, 1 - red,
                     1 - green, 1 - blue, 1, plat::kTrue, 1, 0, 0);
      if (lowerHalf) {
        // A fresh draw for each visible glyph makes the halo flicker; clipped glyphs take none
        // from the generator.
        float halo = static_cast<float>(0.2 * plat::Rnd());
        DrawSpriteRect(QuadVertices, TextSheet, SrcRect, plat::Rect{x - 2, y - 2, x + 18, y + 18},
                       halo, 0, 0, 1, plat::kTrue, 1, 0, 0);
      }
    }
    x = plat::S16(x + (game ? CharAdvance(c) : 10));
  }
}
