// The street generator: roads, blocks, alleys, parking lots, one building per block, sidewalk
// props and the start. MapStyle 1 turns the roads into sewer water; 2 and 4 go to the tunnels.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "net/send.h"
#include "net/state.h"
#include "play/state.h"
#include "shell/graphics.h"
#include "story/missions.h"
#include "terminal/state.h"
#include "world/gen_util.h"
#include "world/generate.h"
#include "world/map.h"
#include "world/placement.h"
#include "world/state.h"

using worldgen::Int;
using worldgen::Near;
using worldgen::R;

namespace {

// Layer 0 ground as a reference, so assigning to it edits the map. In the passes below, 2 is block
// land not yet built on, 3 sidewalk, 32 verge, 33 to 45 parking lot, and the remaining codes up to
// 15 belong to roads and their edges.
int16_t& G(int x, int y) { return Ground(x, y, 0); }
// Layer 0 object as a reference; -1 means the cell holds none.
int16_t& O(int x, int y) { return CellObject(x, y, 0); }

// Local mark grid of the merge pass.
uint8_t gMergeMark[kLayerCells];

}  // namespace

// Walks p from west to east, each road starting 7 to 27 cells past the last one's far edge. A road
// covers p to p + w, so w = 3 means four cells. The last width drawn is returned, even if that
// road did not fit, and spaces the first east-west road.
int DrawNorthSouthRoads() {
  int p = 1, w = 0;
  while (p < 255) {
    p = Near(R() * 20 + (p + w + 7));
    if (MapStyle == MapStyleSewers) p -= 5;
    w = Near(R() * 3 + 1);
    // The two ranges are nested, so a road starting between 111 and 145 can be widened twice: from
    // w = 4 up to 8, which is nine cells.
    if (p > 100 && p < 156) w = Near(2 * R() + w);
    if (p > 110 && p < 146) w = Near(2 * R() + w);
    // Keeps the far sidewalk at p + w + 1 inside the grid. The loop still ends, because the next p
    // is larger again.
    if (p + w >= 255) continue;
    for (int y = 0; y <= 255; ++y) {
      G(p - 1, y) = 3;
      G(p + w + 1, y) = 3;
      for (int x = p; x <= p + w; ++x) {
        G(x, y) = 0;
        // Odd w has an even number of cells, so its inner lanes alternate: w = 5 gives 4, 5, 4, 5
        // at offsets 1 to 4. Even w has a true middle cell: w = 4 marks offset 2 with code 1.
        if (w > 2) {
          int off = x - p;
          if (w % 2 == 1) {
            if (x > p && x < p + w) G(x, y) = off % 2 == 1 ? 4 : 5;
          } else if (off == w / 2) {
            G(x, y) = 1;
          }
        }
      }
    }
  }
  return w;
}

// Must run after the north-south pass, because it tells crossings by the codes already there. On a
// sidewalk line, untouched land becomes 3 and a road being crossed becomes 6. On the roadway, a
// crossed sidewalk becomes 7, and a crossed road is reset to plain 0 so its lane marks stop at the
// junction.
void DrawEastWestRoads(int w) {
  int p = 1;
  for (;;) {
    if (p >= 255) break;
    p = Near(R() * 20 + p + w + 7);
    if (MapStyle == MapStyleSewers) p -= 5;
    w = Near(R() * 5 + 1);
    if (p > 50 && p < 78) w += 1;
    if (p + w >= 255) continue;
    for (int x = 0; x <= 255; ++x) {
      for (int y : {p - 1, p + w + 1}) {
        if (G(x, y) == 2)
          G(x, y) = 3;
        else if (G(x, y) != 3)
          G(x, y) = 6;
      }
      for (int y = p; y <= p + w; ++y) {
        int16_t g = G(x, y);
        if (g == 3) {
          G(x, y) = 7;
        } else if (g == 2) {
          G(x, y) = 0;
          if (w > 2) {
            int off = y - p;
            if (w % 2 == 1) {
              if (y > p && y < p + w) G(x, y) = off % 2 == 1 ? 9 : 10;
            } else if (off == w / 2) {
              G(x, y) = 8;
            }
          }
        } else {
          G(x, y) = 0;
        }
      }
    }
  }
}

namespace {

void SetRect(const CellRect& r, int16_t code) {
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) G(x, y) = code;
}

}  // namespace

// Measures only along the row and column through (x, y), so the result is the true block only if
// the land is rectangular. The seed cell is expected to hold code 2.
CellRect FindBlockRect(int x, int y) {
  CellRect r;
  r.right = x;
  while (r.right + 1 <= 254 && G(r.right + 1, y) == 2) ++r.right;
  r.left = x;
  while (r.left - 1 >= 1 && G(r.left - 1, y) == 2) --r.left;
  r.bottom = y;
  while (r.bottom + 1 <= 255 && G(x, r.bottom + 1) == 2) ++r.bottom;
  r.top = y;
  while (r.top - 1 >= 1 && G(x, r.top - 1) == 2) --r.top;
  // The margin leaves room for writes beside the block: at right = 252, a door path of three cells
  // ends at 255. A seed outside the margin can give right < left, and loops over such a rectangle
  // do nothing.
  r.left = std::max(r.left, 3);
  r.top = std::max(r.top, 3);
  r.right = std::min(r.right, 252);
  r.bottom = std::min(r.bottom, 252);
  if (Hosting) {
    r.right = std::min(r.right, 125);
    r.bottom = std::min(r.bottom, 125);
  }
  return r;
}

// Joins randomly probed blocks, under 25 cells both ways, with the next block to the east by
// filling the road between them. Marks stop a block from being used twice, including small ones
// that found no partner.
void MergeSmallBlocks() {
  std::memset(gMergeMark, 0, sizeof gMergeMark);
  auto mark = [](int x, int y) -> uint8_t& { return gMergeMark[CellIndex(x, y)]; };
  for (int probe = 0; probe <= 100; ++probe) {
    int x = Near(R() * 230 + 10);
    int y = Near(R() * 230 + 10);
    if (G(x, y) != 2 || mark(x, y)) continue;
    CellRect r = FindBlockRect(x, y);
    if (!(r.right - r.left < 25 && r.bottom - r.top < 25)) continue;
    for (int i = r.left; i <= r.right; ++i)
      for (int j = r.top; j <= r.bottom; ++j) mark(i, j) = 1;
    int found = -1;
    for (int cx = r.right + 1; cx <= 250; ++cx) {
      // Reaching an already marked block ends the search, so merged blocks do not grow into long
      // chains.
      if (mark(cx, r.bottom)) break;
      if (G(cx, r.bottom) == 2) {
        found = cx;
        break;
      }
    }
    if (found < 0) continue;
    SetRect(CellRect{r.left, r.top, found, r.bottom}, 2);
    // Measured again from the cell found, because the eastern block reaches beyond it and may have
    // other top and bottom rows.
    CellRect m = FindBlockRect(found, r.bottom);
    for (int i = m.left; i <= m.right; ++i) {
      // Replaces the leftovers of the swallowed road with an unbroken sidewalk above and below the
      // joined block.
      G(i, m.top - 1) = 3;
      G(i, m.bottom + 1) = 3;
    }
    for (int i = m.left; i <= m.right; ++i)
      for (int j = m.top; j <= m.bottom; ++j) {
        mark(i, j) = 1;
        G(i, j) = 2;
      }
  }
}

// Splits blocks by writing codes other than 2 through the middle, so FindBlockRect then sees two
// blocks. Later probes may split the halves again.
void CutAlleys() {
  for (int probe = 0; probe <= 100; ++probe) {
    int x = Near(R() * 230 + 10);
    int y = Near(R() * 230 + 10);
    if (G(x, y) != 2) continue;
    int style = Int(R() * 3.95);
    CellRect r = FindBlockRect(x, y);
    int width = r.right - r.left, height = r.bottom - r.top;
    bool vertical = R() < 0.8;
    // Both cuts use the rectangle measured before the first one, so a nearly square block can get
    // a cross: 20 by 20 passes both size tests.
    if (vertical && width > height - 3 && width > 10) {
      int m = r.left + width / 2;
      // Runs one cell past each end to cut through the sidewalk as well; style 2 keeps its verge
      // strips inside the block.
      for (int j = r.top - 1; j <= r.bottom + 1; ++j) {
        switch (style) {
          case 0: G(m, j) = 0; G(m - 1, j) = 3; G(m + 1, j) = 3; break;
          case 1: G(m, j) = 3; G(m + 1, j) = 3; break;
          case 2:
            G(m, j) = 3;
            if (j >= r.top && j <= r.bottom) {
              G(m - 1, j) = 32;
              G(m + 1, j) = 32;
            }
            break;
          default: G(m, j) = 3; break;
        }
      }
    }
    bool horizontal = R() < 0.3;
    if (horizontal && height > width - 3 && height > 10) {
      int m = r.top + height / 2;
      for (int i = r.left - 1; i <= r.right + 1; ++i) {
        switch (style) {
          case 0: G(i, m) = 0; G(i, m - 1) = 3; G(i, m + 1) = 3; break;
          case 1: G(i, m) = 3; G(i, m + 1) = 3; break;
          case 2:
            G(i, m) = 3;
            if (i >= r.left && i <= r.right) {
              G(i, m - 1) = 32;
              G(i, m + 1) = 32;
            }
            break;
          default: G(i, m) = 3; break;
        }
      }
    }
  }
}

void RefineBlocks() {
  worldgen::YieldToWindow();
  // Merging has to come first: it refills whole rectangles with 2 and would erase alleys.
  MergeSmallBlocks();
  worldgen::YieldToWindow();
  CutAlleys();
  worldgen::YieldToWindow();
}

namespace {

// Paves the whole rectangle, marks bays in the eastern part and shrinks r to what is left for the
// building. With left 10 and right 50, bays start at x = 39 and the new right is 36, so the
// building stays clear of them.
void LotEast(CellRect& r) {
  int mid = r.top + (r.bottom - r.top) / 2;
  G(r.right + 1, mid) = 34;
  G(r.right + 1, mid + 1) = 34;
  int w = r.right - r.left;
  double a = r.left + 0.7 * w;
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) {
      G(x, y) = 33;
      if (!(a < x && x < r.right)) continue;
      int row = (y - r.top) % 3;
      // Bays come as a pair of rows followed by a plain one. The last row cannot start a pair, as
      // its second half would fall outside.
      if (row == 0 && y < r.bottom) {
        if (x < r.right - 1) G(x, y) = 36;
        if (a + 1 < x && x % 2 == 0) G(x, y) = 37;
      }
      if (row == 1) {
        if (x < r.right - 1) G(x, y) = 38;
        if (a + 1 < x && x % 2 == 0) G(x, y) = 39;
        bool variant = R() < 0.2;
        if (G(x, y) == 38 && variant) G(x, y) = 44;
      }
    }
  r.right = Near(r.left + 0.65 * w);
}

// Works on the rectangle LotEast may already have narrowed, so bays marked there are not
// overwritten.
void LotSouth(CellRect& r) {
  int mid = r.left + (r.right - r.left) / 2;
  G(mid, r.bottom + 1) = 35;
  G(mid + 1, r.bottom + 1) = 35;
  int h = r.bottom - r.top;
  double a = r.top + 0.7 * h;
  for (int x = r.left; x <= r.right; ++x)
    for (int y = r.top; y <= r.bottom; ++y) {
      G(x, y) = 33;
      if (!(a < y && y < r.bottom)) continue;
      int col = (x - r.left) % 3;
      if (col == 0 && x < r.right) {
        if (y < r.bottom - 1) G(x, y) = 40;
        if (a + 1 < y && y % 2 == 0) G(x, y) = 42;
        bool variant = R() < 0.2;
        if (G(x, y) == 40 && variant) G(x, y) = 45;
      }
      if (col == 1) {
        if (y < r.bottom - 1) G(x, y) = 41;
        if (a + 1 < y && y % 2 == 0) G(x, y) = 43;
      }
    }
  r.bottom = Near(r.top + 0.65 * h);
}

// Pulls sides in at random, left and top by 1 to 5 cells, right and bottom by 1 to 3. A side
// length of 11 can lose 8 at most, leaving the 3 that BuildBlocks requires.
void SetBack(CellRect& r) {
  if (CellBuilding(r.right + 1, r.top) == 0 && r.right - r.left > 10) {
    if (R() < 0.3) r.left = Near(R() * 4 + 1 + r.left);
    if (R() < 0.3) r.right = Near(r.right - (2 * R() + 1));
  }
  if (CellBuilding(r.right + 1, r.top) == 0 && r.bottom - r.top > 10) {
    if (R() < 0.3) r.top = Near(R() * 4 + 1 + r.top);
    if (R() < 0.3) r.bottom = Near(r.bottom - (2 * R() + 1));
  }
}

// Doors, kind list and shell of one block's building.
void MakeBuilding(const CellRect& r, int& n) {
  // Counted up before use, so numbers start at 1 and an Entrance of 0 can mean no door.
  ++n;
  int doorX = 0, doorY = 0;
  auto door = [&](int x, int y) {
    Entrance(x, y) = static_cast<int16_t>(n);
    doorX = x;
    doorY = y;
  };
  // The longer side decides which door is certain: south if wider, otherwise east. Every building
  // therefore has at least one, and the stored door position is the last one opened.
  const bool wider = r.right - r.left > r.bottom - r.top;
  if (R() < 0.25) door(r.left + (r.right - r.left) / 2, r.top - 1);
  if (R() < 0.25) door(r.left - 1, r.top + (r.bottom - r.top) / 2);
  if (R() < 0.5 || wider) {
    int x = r.left + (r.right - r.left) / 2;
    door(x, r.bottom);
    // Lays a path over verge only, leaving roads and lots alone. Three cells match the largest
    // setback on this side.
    for (int y = r.bottom + 1; y <= r.bottom + 3; ++y)
      if (G(x, y) == 32) G(x, y) = 3;
  }
  if (R() < 0.5 || !wider) {
    int y = r.top + (r.bottom - r.top) / 2;
    door(r.right, y);
    for (int x = r.right + 1; x <= r.right + 3; ++x)
      if (G(x, y) == 32) G(x, y) = 3;
  }
  BuildingKind.ResizeTo(n);
  BuildBuilding(r.left, r.top, r.right, r.bottom, n, wider ? 0 : -1);
  BuildingNumber b(n);
  BuildingKind[b] = NewBuildingKind;
  BuildingDoorX[b] = static_cast<int16_t>(doorX);
  BuildingDoorY[b] = static_cast<int16_t>(doorY);
}

}  // namespace

// Scans for code 2 and repaints each block found as verge at once, so the scan does not pick the
// same cells up again.
void BuildBlocks(int extent) {
  int n = 0;
  for (int x = 3; x <= extent - 3; ++x)
    for (int y = 3; y <= extent - 3; ++y) {
      if (G(x, y) != 2) continue;
      CellRect r = FindBlockRect(x, y);
      SetRect(r, 32);
      if (r.right - r.left > 20) LotEast(r);
      if (r.bottom - r.top > 20) LotSouth(r);
      SetBack(r);
      // Past the last building number the tables hold, the block stays verge.
      if (r.right - r.left >= 3 && r.bottom - r.top >= 3 && n < kLastCityBuilding) MakeBuilding(r, n);
    }
}

namespace {

// Later rules overwrite earlier ones on the same cell. Must run before FinishingPass, which
// replaces some of the plain 3 and 0 codes tested here.
void SidewalkProps() {
  for (int x = 1; x <= 254; ++x)
    for (int y = 1; y <= 254; ++y) {
      if (G(x, y) == 3) {
        if (R() < 0.1 && G(x + 1, y) == 0) O(x, y) = 0;
        if (R() < 0.1 && G(x, y + 1) == 0) O(x, y) = 1;
        if (R() < 0.05) O(x, y) = 8;
        if (R() < 0.05) O(x, y) = 12;
        if (y % 10 == 0 && O(x - 1, y) == -1 && O(x + 1, y) == -1 && std::abs(127 - x) < 50 &&
            std::abs(127 - y) < 50)
          O(x, y) = 2;
        // Corner cases: a 7 above or below and a 6 beside mean two roads meet here. The neighbours
        // written to lie behind the scan, so their own random draws cannot replace these objects.
        if (G(x, y + 1) == 7 && G(x + 1, y) == 6) O(x, y) = static_cast<int16_t>(3 + x % 2);
        if (G(x, y + 1) == 7 && G(x - 1, y) == 6) O(x - 1, y) = 5;
        if (G(x + 1, y) == 6 && G(x, y - 1) == 7) O(x, y - 1) = 7;
      }
      if (WallX(x, y, 0) != -1 || WallY(x, y, 0) != -1) O(x, y) = -1;
    }
}

void FinishingPass() {
  for (int x = 0; x <= 255; ++x)
    for (int y = 0; y <= 255; ++y) {
      if (x > 0) {
        int16_t west = G(x - 1, y), here = G(x, y);
        // Bay columns alternate by even x, so the first two can come out alike: a lot whose limit
        // a is 39 has 36 at both 40 and 41. The western one is turned back into plain paving.
        if (west == 36 && here == 36) G(x - 1, y) = 33;
        if ((west == 38 || west == 44) && (here == 38 || here == 44)) G(x - 1, y) = 33;
      }
      int16_t g = G(x, y);
      if (g == 2) {
        G(x, y) = 32;
      } else if (g == 3) {
        // Separate draws where the later wins, so 11 ends up on about 9% of sidewalk cells and 12
        // on 10%.
        if (R() < 0.1) G(x, y) = 11;
        if (R() < 0.1) G(x, y) = 12;
      } else if (g == 0 && MapStyle == MapStyleSurface) {
        if (R() < 0.1) G(x, y) = 13;
        if (R() < 0.1) G(x, y) = 14;
        if (R() < 0.1) G(x, y) = 15;
      }
      if (MapStyle == MapStyleSewers) {
        if (O(x, y) >= 3 && O(x, y) <= 7) O(x, y) = -1;
        g = G(x, y);
        // Every roadway code becomes 0 with a blocking object; sidewalks, their variants and the
        // crossing edges 6 and 7 stay walkable.
        if (g >= 0 && g <= 15 && g != 2 && g != 3 && g != 6 && g != 7 && g != 11 && g != 12) {
          G(x, y) = 0;
          O(x, y) = kObjectBlocked;
        }
      }
    }
}

// Takes the first fitting cell from west to east within 25 cells of the centre. If there is none,
// the player stays at the centre set by GenerateMap. In sewers ground 0 is water, so it is refused
// there.
void MoveStartOntoRoad(int h) {
  for (int x = h - 25; x <= h + 25; ++x) {
    int16_t g = G(x, h);
    bool road;
    if (MapStyle == MapStyleSewers)
      road = g >= 1 && g <= 15 && O(x, h) == -1;
    else
      road = g >= 0 && g <= 15 && g != 3 && g != 7 && g != 11 && g != 12;
    if (!road) continue;
    PlacePlayer(x * 64 + 32, h * 64 + 32, 0);
    if (MapStyle == MapStyleSewers) O(x, h) = 3;
    return;
  }
}

// Turns the easternmost cell of each water stretch into an unblocked 7. Going up in x keeps this
// to one column, since the cell further west was compared before the change. The outer two cells
// on all sides become bare sidewalk.
void SewerEdges() {
  auto sidewalk = [](int x, int y) {
    G(x, y) = 3;
    O(x, y) = -1;
  };
  for (int x = 1; x <= 255; ++x) {
    for (int y : {0, 1, 254, 255}) sidewalk(x, y);
    for (int y = 0; y <= 255; ++y)
      if (G(x - 1, y) == 0 && CellBuilding(x - 1, y) == 0 && G(x, y) > 0) {
        G(x - 1, y) = 7;
        O(x - 1, y) = -1;
      }
  }
  for (int x : {0, 1, 254, 255})
    for (int y = 0; y <= 255; ++y) sidewalk(x, y);
}

}  // namespace

// Flags use -1 for true. Game state is set first, then the map is cleared and built pass by pass,
// each reading the codes left by the one before. Tunnel styles leave early and skip all the street
// steps.
void GenerateMap(int16_t mission, int16_t mode, int16_t randomMission, int16_t openWorld, int16_t arcade,
                 int16_t keepStyle) {
  OpenWorld = 0;
  ArcadeMode = arcade == -1 ? -1 : 0;
  const int extent = Hosting ? 127 : 255;
  const int half = Hosting ? 63 : 127;
  plat::Randomize();
  SiteCount = -1;

  if (openWorld != 0) {
    ResetGameState(-1);
    OpenWorld = -1;
  } else {
    ResetGameState(0);
    if (randomMission == -1) {
      // The openWorld argument is still 0 here, so the later tests on it place mission sites and
      // move the start even though the global is -1.
      OpenWorld = -1;
      RollRandomMissionFlags();
    } else {
      OpenWorld = 0;
      // The argument counts from 1: mission 3 starts index 2, while 0 or less takes the mission
      // selected in the list.
      if (mission > 0)
        StartMission(static_cast<int16_t>(mission - 1), mode);
      else
        StartMission(ListMissionIndex, 0);
    }
  }
  if (keepStyle == 0) LoadSceneGraphics(MapStyle);
  ClearMap();
  if (MapStyle == MapStyleCompound || MapStyle == MapStyleM) {
    GenerateTunnelMap(openWorld);
    return;
  }

  DrawEastWestRoads(DrawNorthSouthRoads());
  RefineBlocks();
  BuildBlocks(extent);
  SidewalkProps();
  FinishingPass();

  if (Hosting) {
    // Roads were drawn over the full grid, so everything beyond the 128 by 128 hosted area is
    // blanked on both layers.
    for (int x = 0; x <= 255; ++x)
      for (int y = 0; y <= 255; ++y)
        if (x > 127 || y > 127)
          for (int k = 0; k < 2; ++k) {
            Ground(x, y, k) = -1;
            CellObject(x, y, k) = -1;
          }
  }
  if (openWorld == 0) PlaceMissionSites();

  // Middle of the centre cell at 64 units a cell: 127 * 64 + 32 = 8160, or 4064 when hosting.
  PlayerX = PlayerY = static_cast<int16_t>(half * 64 + 32);
  CellObject(half, half, 0) = -1;
  CellObject(half, half, 1) = -1;
  PlacePlayer(PlayerX, PlayerY, 0);
  if (openWorld == 0) MoveStartOntoRoad(half);
  if (MapStyle == MapStyleSewers) SewerEdges();

  worldgen::YieldToWindow();
  // Done after all passes that place objects, so that nothing stands in a doorway or on the cells
  // east and south of it.
  for (int x = 1; x <= 254; ++x)
    for (int y = 1; y <= 254; ++y)
      if (Entrance(x, y) != 0)
        for (int k = 0; k < 2; ++k) {
          CellObject(x, y, k) = -1;
          CellObject(x + 1, y, k) = -1;
          CellObject(x, y + 1, k) = -1;
        }
  if (Hosting) ServerSend("s", NetCommand, 0);
  FixDoorWalls();
  BuildAutomap(0, 0);
}
