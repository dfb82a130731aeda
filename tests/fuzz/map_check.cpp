// The map checks with what uses a map once it passed them: a generated city changed cell by
// cell as the input says; a map the checks accept is applied as a loaded map is (its doors
// rebuilt, its automap drawn, the player placed, the area entered) without a fault.
#include <cstring>

#include "fuzz.h"
#include "map_state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "story/missions.h"
#include "terminal/mapfiles.h"
#include "world/generate.h"
#include "world/map_check.h"
#include "world/placement.h"
#include "world/state.h"

namespace {

// What each change overwrote, to put the base map back entry by entry (the whole map is
// megabytes: copying it back would cost more than checking it).
struct Undo {
  int16_t* at16;
  int32_t* at32;
  int32_t old;
};
std::vector<Undo> g_undo;

void Set(int16_t& slot, int16_t v) {
  g_undo.push_back({&slot, nullptr, slot});
  slot = v;
}
void Set(int32_t& slot, int16_t v) {
  g_undo.push_back({nullptr, &slot, slot});
  slot = v;
}

// Each change is six bytes: which table, which entry (three bytes), the new value.
void Change(const uint8_t* c) {
  const uint32_t at = c[1] | static_cast<uint32_t>(c[2]) << 8 | static_cast<uint32_t>(c[3]) << 16;
  const int16_t v = static_cast<int16_t>(c[4] | c[5] << 8);
  const uint32_t cell = at % kLayerCells, both = at % (2 * kLayerCells);
  switch (c[0] % 18) {
    case 0: Set(CellBuilding.cells[cell], v); break;
    case 1: Set(EdgeBuildingY.cells[cell], v); break;
    case 2: Set(EdgeBuildingX.cells[cell], v); break;
    case 3: Set(Roof.cells[cell], v); break;
    case 4: Set(RoofHeight.cells[cell], v); break;
    case 5: Set(WallHeightY.cells[cell], v); break;
    case 6: Set(WallHeightX.cells[cell], v); break;
    case 7: Set(Entrance.cells[cell], v); break;
    case 8: Set(Ground.cells[both], v); break;
    case 9: Set(WallY.cells[both], v); break;
    case 10: Set(WallX.cells[both], v); break;
    case 11: Set(CellObject.cells[both], v); break;
    case 12: {
      CellRect& r = BuildingRect.v[at % kMaxBuildings];
      int32_t* side[4] = {&r.left, &r.top, &r.right, &r.bottom};
      Set(*side[(at / kMaxBuildings) % 4], v);
      break;
    }
    case 13:  // put back whole afterwards: the list may also change its length
      if (!BuildingKind.v.empty()) BuildingKind.v[at % BuildingKind.v.size()] = v;
      break;
    case 14: BuildingKind.ResizeTo(static_cast<int>(at % (kMaxBuildings + 8)) - 1); break;
    case 15: Set(SiteCount, v); break;
    case 16: {
      const size_t s = at % kMaxSites;
      int16_t* field[4] = {&SiteX[s], &SiteY[s], &SiteBuilding[s], &SiteState[s]};
      Set(*field[(at / kMaxSites) % 4], v);
      break;
    }
    default: Set(ExitBuildings[at % 5], v); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::ScratchFolder("map_check");
  plat::SeedRnd(31);
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, -1, 0, -1);
  fuzz::Check(ValidateMap().empty(), "the generated city fails the checks");
  fuzz::Base().Take();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const fuzz::MapCopy& base = fuzz::Base();
  for (size_t p = 0; p + 6 <= size && p < 6 * 64; p += 6) Change(data + p);
  if (ValidateMap().empty()) {
    RebuildDoors();
    BuildAutomap(0, 0);
    PlacePlayer(static_cast<int16_t>(data[0] * 64 + 32), static_cast<int16_t>(data[1] * 64 + 32), -1);
    EnterArea(-1, 0);
    // What the apply changed besides the input's changes: the whole base map back.
    g_undo.clear();
    base.Put();
    return 0;
  }
  // Backwards, so an entry changed twice gets its first value back; the kind list whole.
  for (auto u = g_undo.rbegin(); u != g_undo.rend(); ++u) {
    if (u->at16) *u->at16 = static_cast<int16_t>(u->old);
    else *u->at32 = u->old;
  }
  g_undo.clear();
  BuildingKind.v = base.kind;
  return 0;
}
