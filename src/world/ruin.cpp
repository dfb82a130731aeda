// A building brought down: the C4 blast and the additions file's bombed list both leave the same
// rubble, so a ruin reloads cell for cell (apart from the random rubble objects).
#include <algorithm>

#include "platform/rt.h"
#include "world/map.h"
#include "world/state.h"

namespace {
bool InGrid(int v) { return v >= 0 && v < kMapSize; }
}  // namespace

void CollapseBuilding(int16_t area) {
  if (area < 2 || area >= kMaxBuildings) return;
  const CellRect r = BuildingRect[AreaId(area)];
  // The area beyond the far corner takes the ground over (0 on the open street).
  const int16_t o =
      InGrid(r.right + 1) && InGrid(r.bottom + 1) ? CellBuilding(r.right + 1, r.bottom + 1) : int16_t{0};
  const int x0 = std::max(r.left - 1, 0), x1 = std::min(r.right, kMapSize - 1);
  const int y0 = std::max(r.top - 1, 0), y1 = std::min(r.bottom, kMapSize - 1);
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) {
      EdgeBuildingY(x, y) = o;
      EdgeBuildingX(x, y) = o;
      for (int k = 0; k < 2; ++k) {
        WallY(x, y, k) = -1;
        WallX(x, y, k) = -1;
        CellObject(x, y, k) = -1;
      }
      // The neighbours on the left and top keep a wall toward the ruin.
      if (x == r.left - 1 && y >= r.top && CellBuilding(x, y) != o) {
        WallX(x, y, 0) = 0;
        WallX(x, y, 1) = 0;
        if (InGrid(x + 1)) CellObject(x + 1, y, 1) = 70;
      }
      if (y == r.top - 1 && x >= r.left && CellBuilding(x, y) != o) {
        WallY(x, y, 0) = 0;
        WallY(x, y, 1) = 0;
        if (InGrid(y + 1)) CellObject(x, y + 1, 1) = 70;
      }
      if (x >= r.left && y >= r.top) {
        CellBuilding(x, y) = o;
        if (o == 0) {
          Roof(x, y) = -1;
          // Open ground has no indoor floor (none is ever drawn there), so the razed map still
          // passes the checks every loaded or received map must pass.
          Ground(x, y, 1) = -1;
          Ground(x, y, 0) = 61;
          if (plat::Rnd() < 0.3) CellObject(x, y, 0) = 70;
        } else {
          Ground(x, y, 1) = 61;
          if (plat::Rnd() < 0.3) CellObject(x, y, 1) = 70;
        }
      }
    }
}
