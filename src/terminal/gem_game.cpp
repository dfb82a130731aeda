// The terminal's gem game: columns of three gems fall into a well seven cells wide; runs of
// three or more vanish, every 100 points raise the level and clear the special kind.
#include <array>
#include <cmath>
#include <string>

#include "platform/display.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/minigame.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

double R() { return static_cast<double>(plat::Rnd()); }
size_t U(int i) { return static_cast<size_t>(i); }
// The board is stored ten cells to a row, so a step of 1 goes right, 10 down, 11 down and right,
// and -9 up and right. Gems are played in columns 1..7 and rows 0..23.
constexpr int Cell(int column, int row) { return column + 10 * row; }

int16_t NewKind() { return plat::S16(plat::Floor(R() * 4.9)); }

// Past the deadline, modulo 2^32 like every tick comparison.
bool Past(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) > 0; }

// The board holds kind + 1 and 0 for an empty cell, so kind 2 starts its flash at 60. This must
// run while the gem is still on the board.
void Flash(int cell) { GemFlash[U(cell)] = plat::S16(GemBoard[U(cell)] * 20); }

int Column() { return static_cast<int>(MiniGameX); }
int Row() { return static_cast<int>(MiniGameY); }

// A run of equal gems from `start` in steps of `step`; 0 when it is dropped.
int RunLength(int start, int step, int maxSteps, int lastIndex, bool dropAtTop) {
  const int16_t v = GemBoard[U(start)];
  int length = 1, at = start;
  for (int k = 0; k < maxSteps; ++k) {
    const int next = at + step;
    if (next <= 0 && dropAtTop) return 0;
    if (next < 0 || next > lastIndex || GemBoard[U(next)] != v) break;
    at = next;
    ++length;
  }
  return length;
}

// Only marks the cells. The gems stay until all scans are done, so crossing runs can share one.
// Each run pays 2 a gem, and the tail of a long run counts again from its next start: three gems
// in a row pay 6, four pay 8 + 6 = 14.
void ClearRun(int start, int step, int length, std::array<bool, kGemCells>& marked) {
  for (int k = 0, at = start; k < length; ++k, at += step) {
    marked[U(at)] = true;
    Flash(at);
    GemScore = plat::S32(static_cast<int64_t>(GemScore) + 2);
  }
}

// GemPiece 0..2 is the falling column from the bottom up, 3..5 the one waiting. The waiting column
// moves down before its places are refilled.
void NewColumn() {
  MiniGameY = 0;
  MiniGameX = 5;
  for (int i = 0; i < 3; ++i) GemPiece[U(i)] = GemPiece[U(i + 3)];
  for (int i = 3; i < 6; ++i) GemPiece[U(i)] = NewKind();
}

// The column falls a row; true when it landed.
bool FallStep(uint32_t now) {
  // The next deadline uses the score as it stands: at 0 points it is 1500 ms away, at 250 points
  // about 844 ms.
  GemDropTime = now + static_cast<uint32_t>(plat::Near(GemFallInterval(GemScore) * 1000));
  MiniGameY = MiniGameY + 1;
  const int x = Column(), y = Row();
  // Row 24 lies below the floor, so the lowest gem settles in row 23: x + 230 is Cell(x, 23), and
  // the others go into rows 22 and 21.
  if (y == 24) {
    const int16_t falls[3] = {8, 10, 12};
    for (int i = 0; i < 3; ++i) {
      GemBoard[U(x + 230 - 10 * i)] = plat::S16(GemPiece[U(i)] + 1);
      GemFall[U(x + 230 - 10 * i)] = falls[i];
    }
    NewColumn();
    return true;
  }
  if (GemBoard[U(Cell(x, y))] == 0) return false;
  // Rests on the gem below; what would lie above the top is lost.
  const int16_t falls[3] = {8, 10, 12};
  for (int i = 0; i < 3; ++i) {
    // Without this stop the row would go negative: landing with y at 1 stores only the bottom gem,
    // in row 0.
    if (y <= i) break;
    GemBoard[U(Cell(x, y - 1 - i))] = plat::S16(GemPiece[U(i)] + 1);
    GemFall[U(Cell(x, y - 1 - i))] = falls[i];
  }
  NewColumn();
  return true;
}

void ReadKeys(uint32_t now) {
  // Moves the deadline up to now, so the column drops again as soon as the tick has advanced. This
  // key stays held, while the others are cleared to act once for each press.
  if (BackwardHeld == plat::kTrue) GemDropTime = now;
  const int x = Column(), y = Row();
  if (TurnLeftHeld == plat::kTrue) {
    TurnLeftHeld = 0;
    // Testing the row of the lowest gem is enough, because in a settled board nothing lies above
    // an empty cell.
    if (x > 1 && GemBoard[U(Cell(x - 1, y))] == 0) MiniGameX = MiniGameX - 1;
  }
  if (TurnRightHeld == plat::kTrue) {
    TurnRightHeld = 0;
    if (x < 7 && GemBoard[U(Cell(x + 1, y))] == 0) MiniGameX = MiniGameX + 1;
  }
  if (ForwardHeld == plat::kTrue) {
    ForwardHeld = 0;
    const int16_t bottom = GemPiece[0];
    GemPiece[0] = GemPiece[1];
    GemPiece[1] = GemPiece[2];
    GemPiece[2] = bottom;
  }
}

void DrawWell() {
  for (int c = 0; c <= 9; ++c) {
    for (int r = 0; r <= 24; ++r) {
      const int cell = Cell(c, r);
      if (GemBoard[U(cell)] > 0) {
        // The gem is drawn this many pixels above its cell, and the offset shrinks each frame, so
        // it appears to slide into place.
        if (GemFall[U(cell)] > 0) GemFall[U(cell)] = plat::N16(GemFall[U(cell)] * 0.75);
        DrawGem(plat::S16(21 * c + 221), plat::S16(20 * r - GemFall[U(cell)] + 10),
                plat::S16(GemBoard[U(cell)] - 1));
      }
      if (GemFlash[U(cell)] > 0) {
        GemFlash[U(cell)] = plat::S16(GemFlash[U(cell)] - 1);
        const int flash = GemFlash[U(cell)];
        if (flash % 20 == 0) {
          GemFlash[U(cell)] = 0;
          continue;
        }
        // The quotient is the gem's kind and picks the colour, the remainder is the brightness.
        // Kind 2 goes from 59 down to 41, fading while the sprite grows from 6 to 114, and is
        // reset on reaching 40.
        const int m = flash % 20, q = flash / 20;
        const float f = static_cast<float>(m / 20.0);
        float rgb[3] = {0, 0, 0};
        switch (q) {
          case 0: rgb[0] = f; break;
          case 1: rgb[0] = rgb[1] = f; break;
          case 2: rgb[1] = f; break;
          case 3: rgb[2] = f; break;
          default: rgb[0] = rgb[2] = f; break;
        }
        DrawEffectSprite(plat::S16(21 * c + 221), plat::S16(20 * r), 0, plat::S16((20 - m) * 6),
                         rgb[0], rgb[1], rgb[2], 0);
      }
    }
  }
}

void DrawPieces() {
  for (int i = 0; i < 3; ++i)
    DrawGem(plat::N16(21.0 * MiniGameX + 221), plat::N16(20.0 * MiniGameY + 10 - 20 * i),
            GemPiece[U(i)]);
  for (int i = 3; i < 6; ++i) DrawGem(32, plat::S16(100 - 20 * (i - 3)), GemPiece[U(i)]);
  DrawGem(32, 200, GemPiece[6]);
}

}  // namespace

double GemFallInterval(int32_t score) { return 1.5 * std::pow(0.75, score / 100); }

void DrawGem(int16_t x, int16_t y, int16_t kind) {
  // Each colour's random part is drawn once, in the order red, green, blue.
  float rgb[3] = {1, 1, 1};
  bool random[3];
  switch (kind) {
    case 0: random[0] = false, random[1] = true, random[2] = true; break;
    case 1: random[0] = false, random[1] = false, random[2] = true; break;
    case 2: random[0] = true, random[1] = false, random[2] = true; break;
    case 3: random[0] = true, random[1] = true, random[2] = false; break;
    default: random[0] = false, random[1] = true, random[2] = false; break;
  }
  for (int i = 0; i < 3; ++i)
    if (random[i]) rgb[i] = static_cast<float>(R() * 0.1);
  DrawEffectSprite(x, y, kind, plat::N16(R() * 3 + 12), rgb[0], rgb[1], rgb[2], 0);
  for (int k = 0; k < 2; ++k) {
    // Separate statements fix the order in which the random numbers are drawn; within one
    // expression the compiler could choose it.
    double a = R();
    double b = R();
    const int16_t sx = plat::N16(x - 8 * a + 8 * b);
    double c = R();
    double d = R();
    const int16_t sy = plat::N16(y - 8 * c + 8 * d);
    DrawEffectSprite(sx, sy, 0, plat::N16(R() * 5 + 8), rgb[0], rgb[1], rgb[2], 0);
  }
  DrawEffectSprite(plat::S16(x - 3), plat::S16(y - 3), 0, 3, 1, 1, 1, 0);
  DrawEffectSprite(plat::S16(x + 3), plat::S16(y - 3), 0, 3, 1, 1, 1, 0);
}

// Marks every run, scores it, clears the marked cells together and lets the rest fall. Runs formed
// by that fall are left for the next call.
void FindGemMatches() {
  const int32_t levelBefore = GemScore / 100;
  std::array<bool, kGemCells> marked{};
  struct Scan {
    int lastColumn, step;
    bool dropAtTop;
  };
  // The directions are right, up and right, down and right, and down.
  const Scan scans[4] = {{7, 1, false}, {7, -9, true}, {7, 11, false}, {9, 10, false}};
  for (const Scan& scan : scans) {
    for (int r = 0; r <= 23; ++r) {
      for (int c = 0; c <= scan.lastColumn; ++c) {
        const int start = Cell(c, r);
        if (GemBoard[U(start)] <= 0) continue;
        int maxSteps = 10 - c, last = kGemCells - 1;
        if (scan.step == 1) last = Cell(0, r + 1), maxSteps = 10;  // up to the next row's first cell
        if (scan.step == 10) last = 250, maxSteps = 25;
        const int length = RunLength(start, scan.step, maxSteps, last, scan.dropAtTop);
        if (length >= 3) ClearRun(start, scan.step, length, marked);
      }
    }
  }
  // Compares whole hundreds, so going from 96 to 102 counts. Gems of the special kind then vanish
  // wherever they lie, flashing but adding no score.
  if (GemScore / 100 > levelBefore) {
    const int16_t special = plat::S16(GemPiece[6] + 1);
    for (int cell = 0; cell < Cell(0, 24); ++cell) {
      if (GemBoard[U(cell)] != special) continue;
      marked[U(cell)] = true;
      Flash(cell);
    }
    GemPrevSpecial = GemPiece[6];
    GemPiece[6] = NewKind();
    // Keeps the new special kind different from the last one: a repeated 4 becomes 0.
    if (GemPiece[6] == GemPrevSpecial) GemPiece[6] = plat::S16((GemPiece[6] + 1) % 5);
  }
  for (int cell = 0; cell < kGemCells; ++cell)
    if (marked[U(cell)]) GemBoard[U(cell)] = 0;
  // Each pass goes from the bottom up and lowers a loose stack by one row; passes repeat until
  // nothing moves.
  for (bool moved = true; moved;) {
    moved = false;
    for (int c = 0; c <= 9; ++c) {
      for (int r = 23; r >= 1; --r) {
        const int cell = Cell(c, r), above = Cell(c, r - 1);
        if (GemBoard[U(cell)] != 0 || GemBoard[U(above)] == 0) continue;
        GemBoard[U(cell)] = GemBoard[U(above)];
        GemBoard[U(above)] = 0;
        GemFall[U(cell)] = 24;
        moved = true;
      }
    }
  }
}

void InitGemGame() {
  GemBoard.fill(0);
  GemFall.fill(0);
  GemFlash.fill(0);
  GemScore = 0;
  MiniGameX = 5;
  MiniGameY = 0;
  for (int i = 0; i < 6; ++i) GemPiece[U(i)] = NewKind();
  GemGameSelected = plat::kTrue;
}

void RunGemGame() {
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  DrawText(5, 5, "Score: " + std::to_string(GemScore), 0, 0, 0, 0);
  DrawText(5, 25, "Level: " + std::to_string(GemScore / 100 + 1), 0, 0, 0, 0);
  DrawMiniGameNoise(7, 11);
  DrawWell();
  DrawPieces();
  // Index 5 is row 0 of column 5, where new columns enter. A gem resting there ends the game, and
  // no falling or key handling follows.
  if (GemBoard[5] > 0) {
    DrawText(320, 240, "Game Over", 0, 0, 0, plat::kTrue);
    return;
  }
  const uint32_t now = plat::Tick();
  bool landed = false;
  if (Past(now, GemDropTime)) landed = FallStep(now);
  ReadKeys(now);
  // Each call can clear the runs that the previous fall created, so one landing can set off a
  // chain of up to six stages.
  if (landed)
    for (int k = 0; k < 6; ++k) FindGemMatches();
}
