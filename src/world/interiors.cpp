// A rule that joins a draw with a test of the cell ("a 30 turns into 32 with a draw below 0.5")
// takes its draw on every cell its loop visits, whatever the cell holds: the test never cuts
// the draw short. Only a loop's range or a guarding block (the map style, the tall flag, a
// row phase) keeps a draw from being taken. Hence the `bool r = R() < p; if (r && ...)` form.
#include "world/interiors.h"

#include <algorithm>

#include "world/gen_util.h"
#include "world/state.h"

using worldgen::Int;
using worldgen::Near;
using worldgen::R;

namespace {

// Lays out building interiors on layer 1: partitions, floor codes and objects, one layout per
// building style, with draws from R() deciding the details. A layout tends to set base codes on a
// grid first and then pass over the cells again to turn some into variants, so the order of the
// passes matters. Three layouts end in CornerRoom, whose walls replace what was there and miss the
// variant passes. WX1(x, y) is the east edge of a cell and WY1(x, y) its south edge, so a
// building's west and north walls sit at b.L - 1 and b.T - 1; -1 marks an empty edge.
int16_t& F1(int x, int y) { return Ground(x, y, 1); }
int16_t& WX1(int x, int y) { return WallX(x, y, 1); }
int16_t& WY1(int x, int y) { return WallY(x, y, 1); }
int16_t& O1(int x, int y) { return CellObject(x, y, 1); }

bool CityStyle01() { return MapStyle == MapStyleSurface || MapStyle == MapStyleSewers; }

// The far corner (x2, y2) of a north-west room: about half the building, at most 4 cells past
// its west and north walls.
void CornerExtent(const InteriorBox& b, int& x2, int& y2) {
  int cx = Near((b.R - b.L) / 2.0 + b.L - 1);
  int cy = Near((b.B - b.T) / 2.0 + b.T - 1);
  x2 = Near(R() * 3 + cx - 2);
  if (x2 > b.L + 4) x2 = b.L + 4;
  y2 = Near(R() * 3 + cy - 2);
  if (y2 > b.T + 4) y2 = b.T + 4;
}

// A walled room in the north-west corner, handed back to the street generator as open ground
// so that it becomes a building of its own.
bool CornerRoom(const InteriorBox& b, int16_t partition) {
  // The style test comes before the draw, so other styles take none here, while a room refused
  // below for its size has already used three.
  if (!CityStyle01()) return false;
  if (!(R() < 0.8)) return false;
  int x2, y2;
  CornerExtent(b, x2, y2);
  if (!(x2 - b.L > 2 && y2 - b.T > 2)) return false;
  // Clearing must finish before the two partition loops, since it also wipes the edges at x2 and
  // y2 that they write. The building's own west and north walls stay and close the other two
  // sides.
  for (int x = b.L; x <= x2; ++x)
    for (int y = b.T; y <= y2; ++y) {
      Ground(x, y, 0) = 2;
      WY1(x, y) = -1;
      WX1(x, y) = -1;
    }
  for (int x = b.L; x <= x2; ++x) WY1(x, y2) = partition;
  for (int y = b.T; y <= y2; ++y) WX1(x2, y) = partition;
  return true;
}

}  // namespace

bool LayOutWarehouse(const InteriorBox& b) {
  const int w = b.R - b.L, h = b.B - b.T;
  for (int x = b.L + 1; x <= b.R - 1; x += 2)
    for (int y = b.T + 1; y <= b.B - 1; y += 2)
      if (R() < 0.5) O1(x, y) = 30;
  for (int x = b.L + 1; x < b.R; ++x)
    for (int y = b.T + 1; y < b.B; ++y) {
      // The second test meets only the 30s the first one left, so of the placed cells half end as
      // 32, a quarter as 34 and a quarter stay 30.
      bool a = R() < 0.5;
      if (a && O1(x, y) == 30) O1(x, y) = 32;
      bool c = R() < 0.5;
      if (c && O1(x, y) == 30) O1(x, y) = 34;
      if (b.attached) {
        int16_t& o = O1(x, y);
        if (o == 32 || o == 34)
          o = 28;
        else if (o == 30)
          o = 39;
      }
    }
  // The partition copies the north wall's code column by column and stops two cells short of each
  // side wall, leaving a way round both ends.
  if (R() < 0.5)
    for (int x = b.L + 2; x <= b.R - 2; ++x) WY1(x, b.T + h / 2) = WY1(x, b.T - 1);
  if (R() < 0.5)
    for (int y = b.T + 2; y <= b.B - 2; ++y) WX1(b.L + w / 2, y) = WX1(b.L - 1, y);
  return CornerRoom(b, 4);
}

bool LayOutHouse(const InteriorBox& b) {
  const int w = b.R - b.L, h = b.B - b.T;
  if (b.tall == -1) {
    if (R() < 0.5) O1(b.L, Near(b.T + 0.25 * h)) = 21;
    if (R() < 0.5) O1(b.L, Near(b.T + 0.75 * h)) = 21;
    // The corridor needs space on both sides: with h 7 it takes rows b.T + 2 to b.T + 4, leaving
    // two rows above and three below.
    int rooms = h < 7 ? 0 : (w + 1) / 3;
    if (rooms > 1) {
      int right = b.R;
      for (int k = 1; k <= rooms - 1; ++k) {
        // With w 8 there are 9 cells and 3 rooms, so the dividers stand on the east edges of b.L +
        // 2 and b.L + 5.
        int wx = Near(static_cast<double>(k) / rooms * (w + 1) + b.L - 1);
        int16_t f = static_cast<int16_t>(Int(R() * 4) + 20);
        for (int y = b.T; y <= b.B; ++y) {
          WX1(wx, y) = 8;
          if (y == b.B) O1(wx + 2, b.B - 1) = 10;
          if (y == b.T) O1(wx + 2, b.T) = 10;
          for (int x = wx + 1; x <= right; ++x) F1(x, y) = f;
        }
        right = wx;
      }
      int m = b.T + h / 2;
      int16_t f = static_cast<int16_t>(Int(R() * 4) + 20);
      for (int x = b.L; x <= b.R; ++x) {
        if (x > b.L + 2) {
          // Row m - 2 lies outside the corridor and keeps its dividers, so this test finds the
          // first cell east of each and leaves its edge open as a doorway. With dividers at b.L +
          // 2 and b.L + 5, columns b.L + 3 and b.L + 6 stay open.
          if (WX1(x - 1, m - 2) == -1) WY1(x, m - 2) = 8;
          if (WX1(x - 1, m + 2) == -1) WY1(x, m + 1) = 8;
        }
        for (int y = m - 1; y <= m + 1; ++y) {
          F1(x, y) = f;
          // Takes the dividers out of the corridor; the bound spares the outer wall at b.R.
          if (x < b.R) WX1(x, y) = -1;
        }
      }
    }
  } else {
    if (R() < 0.5) O1(Near(b.L + 0.25 * w), b.T) = 25;
    if (R() < 0.5) O1(Near(b.L + 0.75 * w), b.T) = 25;
    int rooms = w < 8 ? 0 : (h + 1) / 3;
    if (rooms > 1) {
      int bottom = b.B;
      for (int k = 1; k <= rooms - 1; ++k) {
        int wy = Near(static_cast<double>(k) / rooms * (h + 1) + b.T - 1);
        int16_t f = static_cast<int16_t>(Int(R() * 4) + 20);
        for (int x = b.L; x <= b.R; ++x) {
          WY1(x, wy) = 8;
          if (x == b.L) O1(b.L + 1, wy + 1) = 10;
          if (x == b.R) O1(b.R - 1, wy + 1) = 10;
          for (int y = wy + 1; y <= bottom; ++y) F1(x, y) = f;
        }
        bottom = wy;
      }
      int m = b.L + w / 2;
      int16_t f = static_cast<int16_t>(Int(R() * 4) + 20);
      for (int y = b.T; y <= b.B; ++y) {
        if (y > b.T + 2) {
          if (WY1(m - 2, y - 1) == -1) WX1(m - 2, y) = 8;
          if (WY1(m + 2, y - 1) == -1) WX1(m + 1, y) = 8;
        }
        for (int x = m - 1; x <= m + 1; ++x) {
          F1(x, y) = f;
          if (y < b.B) WY1(x, y) = -1;
        }
      }
    }
  }

  for (int x = b.L; x <= b.R; ++x)
    for (int y = b.T; y <= b.B; ++y) {
      int16_t& o = O1(x, y);
      // Every cell draws here, whatever it holds.
      bool turn = R() < 0.5;
      if (turn && o == 10) o = 14;
      // An object 10 or 14 needs an empty cell and an open edge to its west. Columns run west to
      // east, so that neighbour has already had its turn; x > 0 keeps the read inside the map.
      if ((o == 10 || o == 14) && x > 0 && (O1(x - 1, y) != -1 || WX1(x - 1, y) != -1)) o = -1;
      if (x > b.L && x < b.R && y > b.T && y < b.B) {
        if (o == -1) {
          double r = R();
          if (r < 0.05)
            o = 16;
          else if (r < 0.1)
            o = 17;
          else if (r < 0.15)
            o = 18;
          else if (r < 0.2)
            o = 19;
          else if (r < 0.25)
            o = 29;
        }
        if (R() < 0.1) {
          // With a wall along three cells to the north and both side cells empty, 25 replaces
          // whatever the cell holds. If the west wall test below passes too, 21 wins because it is
          // written last.
          if (WY1(x - 1, y - 1) != -1 && WY1(x, y - 1) != -1 && WY1(x + 1, y - 1) != -1 && O1(x - 1, y) == -1 &&
              O1(x + 1, y) == -1)
            o = 25;
          if (WX1(x - 1, y - 1) != -1 && WX1(x - 1, y) != -1 && WX1(x - 1, y + 1) != -1 && O1(x, y - 1) == -1 &&
              O1(x, y + 1) == -1 && O1(x + 1, y + 1) == -1)
            o = 21;
        }
      }
      // An 8 stays 8 in 0.49 of cases and becomes 9 in 0.3 and 10 in 0.21, as the second test
      // meets only what the first left.
      for (int16_t* wall : {&WY1(x, y), &WX1(x, y)}) {
        bool a = R() < 0.3;
        if (a && *wall == 8) *wall = 9;
        bool c = R() < 0.3;
        if (c && *wall == 8) *wall = 10;
      }
      bool lighter = R() < 0.3;
      if (lighter && F1(x, y) >= 20 && F1(x, y) <= 24) F1(x, y) = static_cast<int16_t>(F1(x, y) + 4);
    }
  return CornerRoom(b, 8);
}

bool LayOutClinic(const InteriorBox& b) {
  const int w = b.R - b.L, h = b.B - b.T;
  if (b.tall == -1) {
    const int px = b.L + (w + 1) / 2 - 1;
    for (int y = b.T + 1; y <= b.B - 1; y += 2)
      for (int x = b.L; x <= px; x += 2) {
        if (R() < 0.5) O1(x, y) = 37;
        bool turn = R() < 0.5;
        if (turn && O1(x, y) == 37) O1(x, y) = 42;
      }
    for (int y = b.T; y <= b.B; ++y) {
      // The two skipped rows are the openings in the partition.
      if (y == b.T + 1 || y == b.B - 1) continue;
      WX1(px, y) = 11;
      O1(px, y) = -1;
    }
  } else {
    const int py = b.T + (h + 1) / 2 - 1;
    for (int x = b.L + 1; x <= b.R - 1; x += 2)
      for (int y = b.T; y <= py; y += 2) {
        if (R() < 0.5) O1(x, y) = 40;
        bool turn = R() < 0.5;
        if (turn && O1(x, y) == 40) O1(x, y) = 44;
        // R() stands first in the condition, so the draw is spent in every map style. Columns
        // start at b.L + 1, hence the cell emptied to the west is still inside the building.
        if (R() < 0.5 && MapStyle == MapStyleCompound && WX1(x - 1, y) == -1 &&
            (O1(x, y) == 40 || O1(x, y) == 41)) {
          O1(x, y) = 10;
          if (R() < 0.5) O1(x, y) = 14;
          O1(x - 1, y) = -1;
        }
      }
    for (int x = b.L; x <= b.R; ++x) {
      if (x == b.L + 1 || x == b.R - 1) continue;
      WY1(x, py) = 11;
      O1(x, py) = -1;
    }
  }
  // Starting one cell outside takes in the west and north walls, which are stored on those cells'
  // edges.
  for (int x = b.L - 1; x <= b.R; ++x)
    for (int y = b.T - 1; y <= b.B; ++y) {
      // Inner cells draw twice whether or not they are still empty.
      if (x > b.L && x < b.R && y > b.T && y < b.B) {
        bool first = R() < 0.1;
        if (first && O1(x, y) == -1) O1(x, y) = 46;
        bool more = R() < 0.1;
        if (more && O1(x, y) == -1) O1(x, y) = 47;
      }
      for (int16_t* wall : {&WY1(x, y), &WX1(x, y)})
        if (*wall == 11) {
          // An edge that was 11 takes all three draws and the last hit wins: 15 in 0.2 of cases,
          // 14 in 0.16, 13 in 0.128, and 11 stays in 0.512.
          if (R() < 0.2) *wall = 13;
          if (R() < 0.2) *wall = 14;
          if (R() < 0.2) *wall = 15;
        }
      if (x >= b.L && y >= b.T && F1(x, y) == 28) {
        if (R() < 0.5) F1(x, y) = 29;
        if (R() < 0.2) F1(x, y) = 30;
        if (R() < 0.2) F1(x, y) = 31;
      }
    }
  return CornerRoom(b, 11);
}

void LayOutBar(const InteriorBox& b) {
  for (int x = b.L + 2; x <= b.R - 1; x += 2)
    for (int y = b.T + 2; y <= b.B - 1; y += 2) {
      if (R() < 0.5) O1(x, y) = 48;
      if (b.tall == 0) {
        bool turn = R() < 0.5;
        if (turn && MapStyle == MapStyleCompound && O1(x, y) == 48 && WX1(x - 1, y) == -1) {
          O1(x, y) = 10;
          if (R() < 0.5) O1(x, y) = 14;
          O1(x - 1, y) = -1;
        }
      }
    }
  for (int x = b.L + 2; x <= b.R - 1; ++x) O1(x, b.T) = 54;
  for (int y = b.T + 2; y <= b.B - 1; ++y) O1(b.L, y) = 52;
  for (int x = b.L + 1; x < b.R; ++x)
    for (int y = b.T + 1; y < b.B; ++y) {
      if (MapStyle == MapStyleSewers) {
        // In the sewers a 48 is closed in on all four edges and loses its floor. The grid above
        // sets the 48s two cells apart, so no two of them write the same edge.
        if (O1(x, y) == 48) {
          WY1(x, y - 1) = 0;
          WX1(x - 1, y) = 0;
          WY1(x, y) = 19;
          WX1(x, y) = 19;
          F1(x, y) = -1;
        }
      } else {
        bool turn = R() < 0.5;
        if (turn && O1(x, y) == 48) O1(x, y) = 50;
      }
    }
  for (int x = b.L; x <= b.R; ++x)
    for (int y = b.T; y <= b.B; ++y) {
      bool a = R() < 0.3;
      if (a && F1(x, y) == 46) F1(x, y) = 48;
      bool c = R() < 0.3;
      if (c && F1(x, y) == 47) F1(x, y) = 49;
    }
  if (MapStyle != MapStyleSurface && MapStyle != MapStyleCompound) return;
  const int w = b.R - b.L, h = b.B - b.T;
  // Drawn ahead of the size test, so large bars spend it as well; it decides only when w and h are
  // both below 7.
  bool chance = R() < 0.5;
  if (!(h >= 7 || w >= 7 || chance)) return;
  int x2, y2;
  CornerExtent(b, x2, y2);
  for (int x = b.L; x <= x2; ++x) {
    WY1(x, b.T - 1) = 19;
    WY1(x, y2) = 19;
    for (int y = b.T; y <= y2; ++y) {
      O1(x, y) = -1;
      F1(x, y) = 22;
    }
  }
  const int midX = b.L + (x2 - b.L) / 2, midY = b.T + (y2 - b.T) / 2;
  O1(midX, midY) = MapStyle == MapStyleCompound ? 10 : 50;
  for (int y = b.T; y <= y2; ++y) {
    WX1(b.L - 1, y) = 19;
    WX1(x2, y) = 19;
  }
  // The opening is cut after the walls are written, and the cell just outside it is emptied so
  // that no object blocks the way.
  if (b.tall == -1) {
    WY1(midX, y2) = -1;
    O1(midX, y2 + 1) = -1;
  } else {
    WX1(x2, midY) = -1;
    O1(x2 + 1, midY) = -1;
  }
}

void LayOutStore(const InteriorBox& b) {
  for (int x = b.L + 3; x <= b.R - 1; x += 2)
    for (int y = b.T + 2; y <= b.B - 1; y += 2) {
      if (R() < 0.75) O1(x, y) = 62;
      bool turn = R() < 0.1;
      if (turn && O1(x, y) == 62) O1(x, y) = 60;
    }
  for (int y = b.T + 1; y <= b.B - 1; ++y) O1(b.L + 1, y) = 56;
}

void LayOutChurch(const InteriorBox& b) {
  const int w = b.R - b.L, h = b.B - b.T;
  auto aisle = [](int x, int y) {
    F1(x, y) = 54;
    O1(x, y) = -1;
  };
  if (b.tall == -1) {
    for (int y = b.T; y <= b.B; ++y) {
      // The parity is that of the map row, not of the distance from b.T. With b.T 10 and h 12,
      // rows 16, 18, 20 and 22 get 66, and the cross aisle on rows 16 and 17 then clears the
      // first.
      if (y > b.T + h / 4.0 + 1 && y % 2 == 0)
        for (int x = b.L + 1; x <= b.R - 1; ++x) O1(x, y) = 66;
      for (int x = Near(w / 2.0 + b.L); x <= Near(w / 2.0 + b.L + 1); ++x) aisle(x, y);
    }
    for (int x = b.L; x <= b.R; ++x)
      for (int y = Near(h / 2.0 + b.T); y <= Near(h / 2.0 + b.T + 1); ++y) aisle(x, y);
    for (int y = b.T; y <= Near(h / 4.0 + b.T); ++y)
      for (int x = b.L; x <= b.R; ++x) F1(x, y) = 54;
    // Placed last because the lengthwise aisle runs through this cell and clears its object.
    O1(Near(w / 2.0 + b.L), Near(h / 4.0 + b.T)) = 69;
  } else {
    for (int x = b.L; x <= b.R; ++x) {
      if (x > b.L + w / 4.0 + 1 && x % 2 == 0)
        for (int y = b.T + 1; y <= b.B - 1; ++y) O1(x, y) = 64;
      for (int y = Near(h / 2.0 + b.T); y <= Near(h / 2.0 + b.T + 1); ++y) aisle(x, y);
    }
    for (int y = b.T; y <= b.B; ++y)
      for (int x = Near(w / 2.0 + b.L); x <= Near(w / 2.0 + b.L + 1); ++x) aisle(x, y);
    for (int x = b.L; x <= Near(w / 4.0 + b.L); ++x)
      for (int y = b.T; y <= b.B; ++y) F1(x, y) = 54;
    O1(Near(w / 4.0 + b.L), Near(h / 2.0 + b.T)) = 68;
  }
  for (int x = b.L; x <= b.R; ++x)
    for (int y = b.T; y <= b.B; ++y) {
      bool turn = R() < 0.3;
      if (turn && F1(x, y) == 54) F1(x, y) = 55;
    }
}

// Cuts the floor into four blocks, west or east by the parity of k and north or south by k < 2.
// Each becomes walled open ground, except the south-east one in style 8, which stays indoors as a
// hall.
void LayOutQuadrants(const InteriorBox& b, int style) {
  const int w = b.R - b.L, h = b.B - b.T;
  if (style == 8)
    for (int x = b.L; x <= b.R; ++x)
      for (int y = b.T; y <= b.B; ++y) {
        // Two draws for every cell, empty or not.
        bool first = R() < 0.1;
        if (first && O1(x, y) == -1) O1(x, y) = 46;
        bool more = R() < 0.1;
        if (more && O1(x, y) == -1) O1(x, y) = 47;
      }
  const int mx = w / 2, my = h / 2;
  for (int k = 0; k < 4; ++k) {
    // With w 20 the blocks span b.L + 1 to b.L + 9 and b.L + 11 to b.L + 19, leaving column b.L +
    // 10 free between them before the style 8 shifts.
    int x1 = k % 2 == 0 ? b.L + 1 : b.L + mx + 1;
    int x2 = k % 2 == 0 ? b.L + mx - 1 : b.R - 1;
    int y1 = k < 2 ? b.T + 1 : b.T + my + 1;
    int y2 = k < 2 ? b.T + my - 1 : b.B - 1;
    if (style == 8) {
      // Style 8 pushes this block against the north and west walls and makes it wider than deep:
      // with w and h 20 it spans 9 columns, and y2 drops from b.T + 9 to b.T + 6.
      if (k == 0) {
        --x1;
        --y1;
        --x2;
        if (x2 - x1 <= y2 - y1) y2 = y1 + (x2 - x1) - 2;
      } else if (k == 1) {
        --y1;
        if (x2 - x1 <= y2 - y1) y2 = y1 + (x2 - x1) - 2;
      } else if (k == 2) {
        --x1;
        ++y1;
        ++y2;
        if (y2 - y1 <= x2 - x1) x2 = x1 + (y2 - y1) - 2;
      } else {
        for (int x = x1; x <= x2; ++x)
          for (int y = y1; y <= y2; ++y) {
            F1(x, y) = 59;
            if (R() < 0.1) F1(x, y) = 63;
            // The table's draw is taken on every cell of the hall, not only the even ones.
            bool table = R() < 0.5;
            if (table && x % 2 == 0 && y % 2 == 0) O1(x, y) = 48;
          }
        continue;
      }
    }
    for (int x = x1; x <= x2; ++x) {
      WY1(x, y1 - 1) = 0;
      WY1(x, y2) = style == 8 ? (x == x1 + 1 || x == x2 - 1 ? 32 : 31) : 3;
      for (int y = y1; y <= y2; ++y) {
        Ground(x, y, 0) = 2;
        if (style == 8) O1(x, y) = -1;
      }
    }
    for (int y = y1; y <= y2; ++y) {
      WX1(x1 - 1, y) = 0;
      WX1(x2, y) = style == 8 ? (y == y1 + 1 || y == y2 - 1 ? 32 : 31) : 3;
    }
  }
}

void LayOutShelfStore(const InteriorBox& b) {
  for (int y = b.T + 1; y <= b.B - 1; ++y) O1(b.L + 1, y) = 56;
  for (int x = b.L + 3; x <= b.R - 1; ++x)
    for (int y = b.T + 1; y <= b.B - 1; ++y) {
      if (R() < 0.1) O1(x, y) = 29;
      // Both phases repeat every 4 cells: colPhase is 2 at b.L + 3 and 0 at b.L + 5, rowPhase is 2
      // at b.T + 1 and 0 at b.T + 3.
      const int colPhase = (x - b.L + 3) % 4, rowPhase = (y - b.T + 1) % 4;
      if (rowPhase == 0) {
        bool shelf = R() < 0.75;
        if (shelf && colPhase == 0 && x + 2 <= b.R) O1(x, y) = 21;
        if (colPhase == 2) O1(x, y) = 48;
        bool turn = R() < 0.3;
        if (turn && O1(x, y) == 48) O1(x, y) = 50;
      }
      bool rack = R() < 0.75;
      // Requires two more rows inside the building to the south, as the 21 above requires two more
      // columns to the east.
      if (rack && colPhase == 2 && rowPhase == 2 && y + 2 <= b.B) O1(x, y) = 25;
    }
}
