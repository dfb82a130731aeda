/*
 * Reads the global map tables and collects each broken rule as a line of text, writing nothing
 * back. ValidateMap walks all cells once, noting which area ids occur, and then uses those notes
 * to check only the rectangles that are in use, before turning to the sites and exits.
 * CheckGeneratedMap starts from that finished list and appends the generator's rules to it, so
 * both passes share one cap on the number of entries.
 */
#include "world/map_check.h"

#include <string>

#include "world/state.h"

namespace {

constexpr size_t kMaxProblems = 50;

// Once the cap is reached, further texts are dropped without a trace, so a list of 50 means at
// least 50 problems.
struct Problems {
  std::vector<std::string> list;
  void Add(std::string text) {
    if (list.size() < kMaxProblems) list.push_back(std::move(text));
  }
};

std::string Cell(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

bool InGrid(int v) { return v >= 0 && v < kMapSize; }

// Both bounds are inclusive.
void CheckRange(Problems& p, const char* name, int16_t v, int lo, int hi, int x, int y) {
  if (v < lo || v > hi) p.Add(std::string(name) + " " + std::to_string(v) + " out of range at " + Cell(x, y));
}

}  // namespace

std::vector<std::string> ValidateMap() {
  Problems p;
  const int lastBuilding = BuildingKind.Last();
  if (lastBuilding < 0 || lastBuilding >= kMaxBuildings)
    p.Add("building kind list has " + std::to_string(lastBuilding + 1) + " entries");
  // The second bound keeps the walk inside the table when the count reported above is too large.
  // The index stands in for x, so a bad kind of building 7 reads "at (7,0)".
  for (int n = 0; n <= lastBuilding && n < kMaxBuildings; ++n)
    CheckRange(p, "building kind", BuildingKind.v[n], BuildingHouse, BuildingLocked, n, 0);

  // Plain array walks: this runs on every loaded map and many times in the tests.
  bool areaSeen[kMaxBuildings] = {};
  for (int i = 0; i < kLayerCells; ++i) {
    // Cells are stored row by row: with 256 columns, index 515 is x 3, y 2.
    const int x = i % kMapSize, y = i / kMapSize;
    for (int k = 0; k < 2; ++k) {
      // The second layer follows the first as a whole, so k 0 reads the ground layer and k 1 the
      // indoor floor of the same cell.
      const int j = i + k * kLayerCells;
      const int16_t g = Ground.cells[j], wx = WallX.cells[j], wy = WallY.cells[j], o = CellObject.cells[j];
      // One combined test per layer keeps good cells cheap; the calls inside only sort out which
      // value is wrong. -1 passes in all four tables.
      if (g < -1 || g > 63 || wx < -1 || wx > 63 || wy < -1 || wy > 63 || o < -1 || o > 127) {
        CheckRange(p, k ? "floor" : "ground", g, -1, 63, x, y);
        CheckRange(p, "wall x", wx, -1, 63, x, y);
        CheckRange(p, "wall y", wy, -1, 63, x, y);
        CheckRange(p, "object", o, -1, 127, x, y);
      }
    }
    const int16_t area = CellBuilding.cells[i], ey = EdgeBuildingY.cells[i], ex = EdgeBuildingX.cells[i],
                  roof = Roof.cells[i], door = Entrance.cells[i];
    if (area < 0 || area >= kMaxBuildings || ey < 0 || ey >= kMaxBuildings || ex < 0 || ex >= kMaxBuildings ||
        roof < -1 || roof > 63) {
      CheckRange(p, "area id", area, 0, kMaxBuildings - 1, x, y);
      CheckRange(p, "edge area y", ey, 0, kMaxBuildings - 1, x, y);
      CheckRange(p, "edge area x", ex, 0, kMaxBuildings - 1, x, y);
      CheckRange(p, "roof", roof, -1, 63, x, y);
    }
    // A door names a building, and through it the building's area: both must be in the tables.
    if (door < 0 || door > lastBuilding || door > kLastBuildingNumber)
      p.Add("entrance " + std::to_string(door) + " names no building at " + Cell(x, y));
    // Ids 0 and 1 are not held to a rectangle. The upper bound guards both lookups below against
    // an id already reported as out of range.
    if (area >= 2 && area < kMaxBuildings) {
      areaSeen[area] = true;
      const CellRect& r = BuildingRect.v[static_cast<size_t>(area)];
      if (x < r.left || x > r.right || y < r.top || y > r.bottom)
        p.Add("cell " + Cell(x, y) + " of area " + std::to_string(area) + " lies outside its rectangle");
    }
    if (area == kAreaOpenGround && Ground.cells[i + kLayerCells] != -1)
      p.Add("indoor floor outside any area at " + Cell(x, y));
  }
  for (int a = 2; a < kMaxBuildings; ++a) {
    // An id that no cell carries may have any rectangle, so leftovers of unused ids are not
    // reported.
    if (!areaSeen[a]) continue;
    const CellRect& r = BuildingRect[AreaId(a)];
    // Right and bottom belong to the area, so left equal to right is a valid area one cell wide.
    if (!InGrid(r.left) || !InGrid(r.top) || !InGrid(r.right) || !InGrid(r.bottom) || r.left > r.right ||
        r.top > r.bottom)
      p.Add("rectangle of area " + std::to_string(a) + " leaves the grid");
  }

  // SiteCount is the last used index, not a count: -1 means no sites and 0 means one.
  if (SiteCount < -1 || SiteCount >= kMaxSites) p.Add("site count " + std::to_string(SiteCount) + " out of range");
  for (int s = 0; s <= SiteCount && s < kMaxSites; ++s) {
    if (!InGrid(SiteX[s]) || !InGrid(SiteY[s])) p.Add("site " + std::to_string(s) + " lies off the map");
    if (SiteBuilding[s] < 0 || SiteBuilding[s] > lastBuilding)
      p.Add("site " + std::to_string(s) + " names no building");
    if (SiteState[s] != -1 && SiteState[s] != 0 && SiteState[s] != 2)
      p.Add("site " + std::to_string(s) + " has state " + std::to_string(SiteState[s]));
  }
  for (int e = 0; e < 5; ++e)
    if (ExitBuildings[e] < -1 || ExitBuildings[e] >= kMaxBuildings) p.Add("exit building out of range");
  return p.list;
}

std::vector<std::string> CheckGeneratedMap(GeneratedKind kind) {
  Problems p;
  // The basic problems come first and use up the shared cap, so a badly broken map may show none
  // of the generator's own.
  p.list = ValidateMap();
  const int last = BuildingKind.Last();
  if (kind == GeneratedKind::City && last > kLastCityBuilding)
    p.Add("building number " + std::to_string(last) + " beyond the cap");

  if (kind != GeneratedKind::KeySector) {
    // Numbering starts at 1 because an Entrance value of 0 means that the cell has no door.
    for (int n = 1; n <= last; ++n) {
      BuildingNumber b(n);
      const int dx = BuildingDoorX[b], dy = BuildingDoorY[b];
      // The grid tests must come first: they stop the Entrance lookup for a door position off the
      // map.
      if (!InGrid(dx) || !InGrid(dy) || Entrance(dx, dy) == 0)
        p.Add("main door of building " + std::to_string(n) + " is no entrance");
    }
  }
  for (int i = 0; i < kLayerCells; ++i) {
    const int x = i % kMapSize, y = i / kMapSize;
    const int16_t area = CellBuilding.cells[i];
    if (area >= 2) {
      if (kind == GeneratedKind::City &&
          (Roof.cells[i] != 0 || RoofHeight.cells[i] != 192 || Ground.cells[i] != -1))
        p.Add("building cell " + Cell(x, y) + " lacks its roof or has outdoor ground");
      // A cell stores only its south and east edges, so its north wall belongs to the cell above
      // and its west wall to the cell on the left. For cell (3,2), index 515, these are indices
      // 259 and 514. Row 0 and column 0 have no such neighbour.
      if ((y > 0 && EdgeBuildingY.cells[i - kMapSize] == 0) || (x > 0 && EdgeBuildingX.cells[i - 1] == 0))
        p.Add("building cell " + Cell(x, y) + " has unowned north or west walls");
    }
    // Staying within 1 to 254 keeps the x + 1 and y + 1 lookups on the grid.
    if (kind == GeneratedKind::City && Entrance.cells[i] != 0 && x >= 1 && x <= 254 && y >= 1 && y <= 254) {
      for (int k = 0; k < 2; ++k)
        if (CellObject(x, y, k) != -1 || CellObject(x + 1, y, k) != -1 || CellObject(x, y + 1, k) != -1)
          p.Add("object next to the door at " + Cell(x, y));
    }
  }
  for (int s = 0; s <= SiteCount && s < kMaxSites; ++s)
    if (Ground(SiteX[s], SiteY[s], 1) == -1) p.Add("site " + std::to_string(s) + " has no floor");
  return p.list;
}
