// A copy of the live map's grids and building tables, to start each input from the same map
// and to see that a refused file left the map as it was.
#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "story/state.h"
#include "world/state.h"

namespace fuzz {

// Keeps a snapshot of the map's global tables so that a fuzz target can return to it or test
// against it. Take copies the globals in, Put writes the same set back, and Live compares part of
// that set with the globals. Take has to run first, or the other two work on an empty copy. Base
// hands out one shared instance, which some targets fill once at the start and another refills for
// each input.
struct MapCopy {
  MapLayerGrid<int16_t> building, edgeY, edgeX, roof, roofHeight, wallHeightY, wallHeightX, entrance;
  MapTwoLayerGrid<int16_t> ground, wallY, wallX, object;
  std::array<CellRect, kMaxBuildings> rect{};
  // A vector, since the kind list can change its length; assigning it back restores the length
  // along with the entries.
  std::vector<int16_t> kind;
  std::array<int16_t, kMaxBuildings> doorX{}, doorY{};
  int16_t siteCount = -1;
  int16_t mapStyle = 0;
  std::array<int16_t, kMaxSites> siteX{}, siteY{}, siteBuilding{}, siteState{};
  std::array<int16_t, 5> exits{};

  void Take() {
    building = CellBuilding, edgeY = EdgeBuildingY, edgeX = EdgeBuildingX, roof = Roof, roofHeight = RoofHeight;
    wallHeightY = WallHeightY, wallHeightX = WallHeightX, entrance = Entrance;
    ground = Ground, wallY = WallY, wallX = WallX, object = CellObject;
    rect = BuildingRect.v, kind = BuildingKind.v, doorX = BuildingDoorX.v, doorY = BuildingDoorY.v;
    siteCount = SiteCount, mapStyle = MapStyle;
    // The copy runs over the global's whole length, so the arrays here must hold at least as many
    // entries.
    std::copy(std::begin(SiteX), std::end(SiteX), siteX.begin());
    std::copy(std::begin(SiteY), std::end(SiteY), siteY.begin());
    std::copy(std::begin(SiteBuilding), std::end(SiteBuilding), siteBuilding.begin());
    std::copy(std::begin(SiteState), std::end(SiteState), siteState.begin());
    std::copy(std::begin(ExitBuildings), std::end(ExitBuildings), exits.begin());
  }
  void Put() const {
    CellBuilding = building, EdgeBuildingY = edgeY, EdgeBuildingX = edgeX, Roof = roof, RoofHeight = roofHeight;
    WallHeightY = wallHeightY, WallHeightX = wallHeightX, Entrance = entrance;
    Ground = ground, WallY = wallY, WallX = wallX, CellObject = object;
    BuildingRect.v = rect, BuildingKind.v = kind, BuildingDoorX.v = doorX, BuildingDoorY.v = doorY;
    SiteCount = siteCount, MapStyle = mapStyle;
    std::copy(siteX.begin(), siteX.end(), std::begin(SiteX));
    std::copy(siteY.begin(), siteY.end(), std::begin(SiteY));
    std::copy(siteBuilding.begin(), siteBuilding.end(), std::begin(SiteBuilding));
    std::copy(siteState.begin(), siteState.end(), std::begin(SiteState));
    std::copy(exits.begin(), exits.end(), std::begin(ExitBuildings));
  }
  template <typename G>
  static bool Same(const G& a, const G& b) {
    // Needs cells to be an array inside the grid: sizeof then covers the whole grid, where a
    // pointer would give only its own size.
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
  }
  // Doors, sites, exits and the map style are not compared, so a change to those alone still
  // returns true.
  bool Live() const {
    return Same(building, CellBuilding) && Same(edgeY, EdgeBuildingY) && Same(edgeX, EdgeBuildingX) &&
           Same(roof, Roof) && Same(roofHeight, RoofHeight) && Same(wallHeightY, WallHeightY) &&
           Same(wallHeightX, WallHeightX) && Same(entrance, Entrance) && Same(ground, Ground) &&
           Same(wallY, WallY) && Same(wallX, WallX) && Same(object, CellObject) && kind == BuildingKind.v &&
           std::memcmp(rect.data(), BuildingRect.v.data(), sizeof rect) == 0;
  }
};

// One copy for the whole run: the grids are megabytes, too large for the stack.
inline MapCopy& Base() {
  static auto* copy = new MapCopy;
  return *copy;
}

}  // namespace fuzz
