// The say text (its placeholders and its wrap into four lines), the say box at the top of the
// screen and the speech balloons.
#include <vector>

#include "platform/display.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/say.h"
#include "story/state.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

constexpr int16_t kLastPortrait = 41;  // the portraits of the misc sheet: 7 rows of 6
constexpr plat::Rect kBoxTile{600, 216, 640, 256};
constexpr plat::Rect kTail{593, 216, 600, 224};
constexpr plat::Rect kLineGlow{0, 64, 64, 84};
// Sixteen columns from x 5 would reach x 645, so DrawFullBox cuts the last one; the balloon's nine
// make exactly 360 pixels.
constexpr int kBoxColumns = 16, kBalloonColumns = 9, kTileSize = 40;
constexpr float kTextR = 0.6f, kTextG = 0.3f, kTextB = 0.6f;  // drawn as its complement: green

const char* const kRoomWords[3][7] = {
    {"house", "warehouse", "clinic", "bar", "store", "church", "building"},
    {"room", "storage room", "makeshift clinic", "room", "pump control room", "valve control room", "room"},
    {"office room", "dry storage room", "chemicals lab", "data maintenance room", "network administration room",
     "room", "room"},
};

// A kind outside 0..5, such as the -1 that RoomWord passes, takes column 6, the general word of
// the row.
std::string RoomWordFor(int16_t style, int16_t kind) {
  int row;
  if (style == MapStyleSurface || style == MapStyleX) row = 0;
  else if (style == MapStyleSewers) row = 1;
  else if (style == MapStyleCompound) row = 2;
  else return "room";
  const int column = kind >= 0 && kind <= 5 ? kind : 6;
  return kRoomWords[row][column];
}

std::string HouseNameOf(int16_t house) {
  return house >= 0 && house < kHouses ? HouseName[static_cast<size_t>(house)] : std::string();
}

// SrcRect is shared state: it is loaded before the clip call and handed to the blit after it, so
// these steps must keep their order.
void BlitTile(int32_t x, int32_t y, const plat::Rect& piece, int32_t flags) {
  SrcRect = piece;
  int16_t bx = plat::S16(x), by = plat::S16(y);
  ClipSourceRect(bx, by);
  BltSprite(bx, by, MiscSheet, SrcRect, flags);
}

void DrawLines(int32_t x, int32_t y) {
  for (int line = 0; line < kSayLines; ++line)
    DrawText(plat::S16(x), plat::S16(y + 18 * line), SayLines[static_cast<size_t>(line)], kTextR, kTextG, kTextB, 0);
}

// The opening and closing of the say box: a black band 126 k pixels wide of static.
void DrawBoxBand(int32_t k) {
  // k = 1 gives x 257..383 and k = 4 gives 68..572; k = 5 would be the full box, 5..635, and k = 0
  // has no width.
  const plat::Rect band{320 - 63 * k, 5, 320 + 63 * k, 77};
  if (SkipDrawing != plat::kTrue) plat::ColorFill(plat::BackBuffer(), &band, 0);
  // A new random corner on each call makes the static change from frame to frame.
  const int32_t nx = 64 + plat::Near(32 * plat::Rnd());
  const int32_t ny = 64 + plat::Near(32 * plat::Rnd());
  DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{nx, ny, nx + 32, ny + 32}, band, 1, 1, 1, 1, plat::kTrue, 1, 0,
                 0);
}

// Expects -1 or a portrait number; DrawScriptText sends the balloon voices -2 and -3 elsewhere
// first.
void DrawFullBox(int16_t voice) {
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < kBoxColumns; ++i) {
      plat::Rect piece = kBoxTile;
      if (i == kBoxColumns - 1) piece.right = piece.left + 30;  // the box ends at x 635
      if (j == 1) piece.bottom = piece.top + 32;                // and at y 77
      BlitTile(5 + kTileSize * i, 5 + kTileSize * j, piece, 1);
    }
  DrawLines(voice == -1 ? 10 : 74, 5);
  if (voice >= 0) {
    // The portraits begin at x 256 of the sheet: voice 8 is column 2 of row 1, so its piece is
    // 384..448 by 64..128.
    const plat::Rect face{((voice % 6) + 4) * 64, (voice / 6) * 64, ((voice % 6) + 5) * 64, (voice / 6 + 1) * 64};
    SrcRect = face;
    BltSprite(7, 7, MiscSheet, SrcRect, 0);
  }
  for (int line = 0; line < kSayLines; ++line)
    DrawSpriteRect(QuadVertices, FxSheet, kLineGlow, plat::Rect{5, 5 + 18 * line, 635, 25 + 18 * line}, 0.1f, 0.2f,
                   0.1f, 1, plat::kTrue, 1, 0, 0);
}

}  // namespace

// Objectives 2 to 511 are buildings, numbered two higher than their BuildingNumber: objective 2 is
// building 0.
std::string RoomWord() {
  if (MissionRunning != plat::kTrue || Objective < 2 || Objective > 511) return "room";
  const BuildingNumber b(Objective - 2);
  const int16_t kind = b.n <= BuildingKind.Last() ? BuildingKind[b] : -1;
  return RoomWordFor(MapStyle, kind);
}

// Must hold every word RoomWord can return, since the script checker takes the widest of them;
// duplicates do no harm.
std::vector<std::string> RoomWords() {
  std::vector<std::string> words{"room"};
  for (const auto& row : kRoomWords)
    for (const char* w : row) words.emplace_back(w);
  return words;
}

std::string GiverName() { return HouseNameOf(MissionHouse); }

std::string TargetName() {
  if (MissionRunning == plat::kTrue && ObjectiveTarget >= 0 && ObjectiveTarget < kHouses)
    return HouseNameOf(ObjectiveTarget);
  return "Joe";
}

// Speakers outside -3..41 become -1, the box without a portrait.
int16_t SayVoice(int16_t speaker) { return speaker < -3 || speaker > kLastPortrait ? -1 : speaker; }

// Matches the drawing: 600 from x 10 and 536 from x 74 both end at x 610, and 350 leaves 5 pixels
// on either side of the 360 pixel balloon.
int16_t SayWidth(int16_t speaker) {
  const int16_t v = SayVoice(speaker);
  return v == -1 ? 600 : v >= 0 ? 536 : 350;
}

// Greedy wrap by pixel width. If each character were 10 wide, "ab cde" at width 30 would overflow
// at "c", go back to the space and give "ab" and "cde". The result holds at least one line, even
// for empty text.
std::vector<std::string> WrapSayText(const std::string& text, int16_t width) {
  std::vector<std::string> lines;
  const size_t n = text.size();
  size_t start = 0;  // the first character of the line being filled
  int32_t used = 0;
  for (size_t p = 0; p < n; ++p) {
    used += CharAdvance(text[p]);
    // The first character of a line is accepted whatever its width, so each line takes at least
    // one and the loop moves on.
    if (p == start || used <= width) continue;
    // Break at the last space of the line, which is not shown; a word wider than the line has
    // none and breaks before the character that overflows.
    size_t q = p;
    while (q > start && text[q] != ' ') --q;
    if (text[q] == ' ') {
      lines.push_back(text.substr(start, q - start));
      start = q + 1;
    } else {
      lines.push_back(text.substr(start, p - start));
      start = p;
    }
    // The characters after the break are measured again: p goes back to the new start, whose
    // advance is already in used, and the loop goes on with the one after it.
    used = start < n ? CharAdvance(text[start]) : 0;
    p = start;
    if (start >= n) break;
  }
  // When the break fell on a space that ended the text, this adds an empty last line, which the
  // script checker discards.
  lines.push_back(start < n ? text.substr(start) : std::string());
  return lines;
}

std::string FillPlaceholders(const std::string& text, const std::string& room, const std::string& giver,
                             const std::string& target) {
  // A name that holds a placeholder character stays as it is.
  std::string filled;
  for (char c : text) {
    if (c == '@') filled += room;
    else if (c == '^') filled += giver;
    else if (c == '%') filled += target;
    else filled += c;
  }
  return filled;
}

// Speaker must be set before the call, because it decides the wrap width. The caller's string is
// replaced by its filled form, and lines beyond kSayLines are dropped.
void FormatSayText(std::string& text) {
  const int16_t width = SayWidth(Speaker);
  SayLines.fill("");
  text = FillPlaceholders(text, RoomWord(), GiverName(), TargetName());
  const std::vector<std::string> lines = WrapSayText(text, width);
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kSayLines); ++i) SayLines[i] = lines[i];
}

// For callers whose text must stay unchanged; the copy is not const, so the call picks the other
// overload and does not recurse.
void FormatSayText(const std::string& text) {
  std::string copy = text;
  FormatSayText(copy);
}

void DrawScriptText() {
  const int16_t voice = SayVoice(Speaker);
  if (voice == -2 || voice == -3) {
    DrawSpeechBubble();
    return;
  }
  SayFramesLeft = static_cast<int16_t>(SayFramesLeft - 1);
  if (SayFramesLeft < 0) return;
  if (SayFramesLeft > SayDuration - 5) {
    DrawBoxBand(SayDuration - SayFramesLeft);
  } else if (SayFramesLeft < 5) {
    DrawBoxBand(SayFramesLeft);
  } else {
    DrawFullBox(voice);
  }
}

// Speaker -3 follows the player, so its origin is computed anew on each call; otherwise the origin
// is used as it stands.
void DrawSpeechBubble() {
  if (Speaker == -3) {
    ProjectToScreen(PlayerX, PlayerY);
    BubbleOriginX = ProjX;
    BubbleOriginY = ProjY - 48;
  }
  // The difference is taken in 64 bits and tested before it is narrowed, so a distant origin
  // cannot wrap around onto the screen.
  const int64_t left = int64_t{BubbleOriginX} - CameraX - 100;
  const int64_t top = int64_t{BubbleOriginY} - CameraY - 130;
  if (left < -1000 || top < -1000) return;
  // Past the 16-bit screen coordinates of the primitives nothing of it could show.
  if (left > 30000 || top > 30000) return;
  const int32_t L = static_cast<int32_t>(left), T = static_cast<int32_t>(top);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < kBalloonColumns; ++i) BlitTile(L + kTileSize * i, T + kTileSize * j, kBoxTile, 1);
  BlitTile(L + 64, T + 80, kTail, 1);
  auto beam = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DrawBeam(QuadVertices, plat::S16(x1), plat::S16(y1), plat::S16(x2), plat::S16(y2), 1, 0, 0.5f, 0, 1, plat::kTrue,
             1, 1, 0);
  };
  beam(L, T, L + 360, T);
  beam(L, T, L, T + 80);
  beam(L + 360, T, L + 360, T + 80);
  // The bottom edge is drawn in two parts, leaving x 64..72 open where the tail joins the balloon.
  beam(L, T + 80, L + 64, T + 80);
  beam(L + 72, T + 80, L + 360, T + 80);
  beam(L + 64, T + 80, L + 72, T + 88);
  beam(L + 72, T + 80, L + 72, T + 88);
  DrawLines(L + 5, T + 5);
}
