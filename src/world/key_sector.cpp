// The key sector: 9 by 9 blocks packed edge to edge on a grid of slots, grown as a chain of legs
// from a start block; locked doors between the legs and a key building in each leg but the last.
#include "platform/files.h"
#include "shell/graphics.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/gen_util.h"
#include "world/generate.h"
#include "world/placement.h"
#include "world/state.h"

using worldgen::Int;
using worldgen::Near;
using worldgen::R;

// Builds the key sector map: GrowLegs fills the slot grid with leg numbers, LayOutBlocks turns
// each occupied slot into a building, and LockedDoors and KeyBuildings then search the grid at
// random for places. The order matters, because the last two read CellBuilding, BuildingRect or
// ExitBuildings as the layout left them, and doors take their numbers from one running counter d.
// A slot holds 0 when empty and otherwise its leg number, counted from 1. Only slots 1 to 24 are
// filled, so the outer ring of the grid stays empty.
int16_t KeyBlockGrid[26][26];

namespace {

int16_t& F1(int x, int y) { return Ground(x, y, 1); }
int16_t& WX1(int x, int y) { return WallX(x, y, 1); }
int16_t& WY1(int x, int y) { return WallY(x, y, 1); }
int16_t& O1(int x, int y) { return CellObject(x, y, 1); }
int16_t& Slot(int x, int y) { return KeyBlockGrid[x][y]; }

// Needs x and y from 1 to 24; the empty ring at 0 and 25 then stands in for missing neighbours.
bool NeighbourHolds(int x, int y, int v) {
  return Slot(x - 1, y) == v || Slot(x + 1, y) == v || Slot(x, y - 1) == v || Slot(x, y + 1) == v;
}

// Advances the caller's counter and returns the new number. BuildingKind is resized before the
// write so that it covers the new door.
int NewDoor(int& d, int16_t kind) {
  ++d;
  BuildingKind.ResizeTo(d);
  BuildingKind[BuildingNumber(d)] = kind;
  BuildingLock[BuildingNumber(d)] = 0;
  return d;
}

void GrowLegs(int legs) {
  for (auto& col : KeyBlockGrid)
    for (int16_t& s : col) s = 0;
  for (int k = 0; k <= legs; ++k) {
    int count = Near(R() * 3 + 2);
    for (int j = 0; j <= count; ++j) {
      if (k == 0 && j == 0) {
        Slot(13, 13) = 1;
        continue;
      }
      // The first block of a later leg must touch the previous leg, the others their own. For k 2
      // the first needs a neighbour holding 2 and is marked 3; the rest need a 3.
      const int need = k >= 1 && j == 0 ? k : k + 1;
      // The cap ends the search when no fitting slot turns up; the leg is then simply one block
      // shorter.
      for (int tries = 0; tries < 10000; ++tries) {
        int x = Int(R() * 23.9) + 1;
        int y = Int(R() * 23.9) + 1;
        if (Slot(x, y) != 0) continue;
        if (NeighbourHolds(x, y, need)) {
          Slot(x, y) = static_cast<int16_t>(k + 1);
          break;
        }
      }
    }
  }
}

// One draw picks the pattern. All offsets lie between 1 and 7, so the outermost cells of the 9 by
// 9 block, where the entrances open, stay free.
void Furnish(int l, int t) {
  static const int kCorners[12][2] = {{1, 1}, {2, 1}, {1, 2}, {7, 1}, {6, 1}, {7, 2},
                                      {1, 7}, {2, 7}, {1, 6}, {7, 7}, {6, 7}, {7, 6}};
  static const int kFour[4][2] = {{1, 1}, {7, 1}, {1, 7}, {7, 7}};
  auto block = [](int x, int y) {
    F1(x, y) = 0;
    O1(x, y) = kObjectBlocked;
  };
  double r = R();
  if (r < 0.2) {
    for (auto& c : kCorners) block(l + c[0], t + c[1]);
    if (R() < 0.3)
      for (auto& c : {std::pair{2, 2}, {6, 2}, {2, 6}, {6, 6}}) block(l + c.first, t + c.second);
  } else if (r < 0.3) {
    for (auto& c : kCorners) O1(l + c[0], t + c[1]) = 16;
  } else if (r < 0.4) {
    for (int x = l + 2; x <= l + 6; ++x) {
      block(x, t + 1);
      block(x, t + 6);
    }
  } else if (r < 0.6) {
    O1(l + 4, t + 3) = 10;
    O1(l + 4, t + 5) = 10;
  } else {
    const int16_t o = r < 0.8 ? 2 : 1;
    for (auto& c : kFour) O1(l + c[0], t + c[1]) = o;
  }
}

// Lays out every occupied slot as a block; returns the last door number used.
int LayOutBlocks(int legs) {
  ExitBuildings[1] = 0;
  ExitBuildings[3] = 0;
  ExitBuildings[2] = -1;
  RewardBuilding = -1;
  int b = 1, d = 1;
  for (int x = 1; x <= 24; ++x)
    for (int y = 1; y <= 24; ++y) {
      const int v = Slot(x, y);
      if (v == 0) continue;
      ++b;
      const int16_t b16 = static_cast<int16_t>(b);
      // Slots are scanned column by column, so ExitBuildings[2] ends as the last block of the
      // final leg while RewardBuilding keeps the first.
      if (v == legs + 1) {
        ExitBuildings[2] = b16;
        if (RewardBuilding == -1) RewardBuilding = b16;
      }
      if (v == 1) ExitBuildings[0] = b16;
      if (b < kInhabitedAreas) {
        double r = R();
        int category = r < 0.2 ? 0 : r < 0.5 ? 1 : r < 0.6 ? 2 : r < 0.7 ? 3 : r < 0.8 ? 4 : r < 0.9 ? 5 : 1;
        // The leg raises the number by 5 a step within its category's hundred: category 2 in leg 3
        // gives 214 plus a draw of up to 5.
        AreaInhabitants[b] = Near(R() * 5 + category * 100 + 4 + (v * 5 - 5));
      }
      for (int id : {b, b + 1}) {
        BuildingTintG[AreaId(id)] = static_cast<float>(1 - R() * 0.2);
        BuildingTintB[AreaId(id)] = static_cast<float>(1 - R() * 0.4);
        BuildingTintR[AreaId(id)] = static_cast<float>(1 - R() * 0.3);
      }
      const int left = x * 9 + 3, top = y * 9 + 3, right = x * 9 + 11, bottom = y * 9 + 11;
      BuildingRect[AreaId(b)] = CellRect{left, top, right, bottom};
      for (int i = left; i <= right; ++i)
        for (int j = top; j <= bottom; ++j) {
          CellBuilding(i, j) = b16;
          EdgeBuildingY(i, j - 1) = b16;
          EdgeBuildingX(i - 1, j) = b16;
        }
      double r = R();
      int16_t code = 20, variant = 21;
      if (r < 0.2) code = 4, variant = 5;
      else if (r < 0.4) code = 8, variant = 9;
      else if (r < 0.6) code = 3, variant = 7;
      else if (r < 0.8) code = 16, variant = 17;
      for (int i = left; i <= right; ++i) {
        WY1(i, top - 1) = code;
        if (R() < 0.3) WY1(i, top - 1) = variant;
        // This 0 lasts only where no block follows to the south. A southern neighbour is laid out
        // later and writes its own north wall on the same edge; the east side works the same way.
        WY1(i, bottom) = 0;
      }
      for (int j = top; j <= bottom; ++j) {
        WX1(left - 1, j) = code;
        if (R() < 0.3) WX1(left - 1, j) = variant;
        WX1(right, j) = 0;
      }
      r = R();
      int16_t floor = 3, floorVariant = 12;
      if (r < 0.2) floor = 3, floorVariant = 12;
      else if (r < 0.4) floor = 16, floorVariant = 17;
      else if (r < 0.6) floor = 20, floorVariant = 24;
      else if (r < 0.8) floor = 22, floorVariant = 26;
      for (int i = left; i <= right; ++i)
        for (int j = top; j <= bottom; ++j) {
          F1(i, j) = floor;
          if (R() < 0.2) F1(i, j) = floorVariant;
        }
      // Looking only west and north gives each edge shared by two blocks of a leg a single door.
      // Edges between different legs get none here.
      if (Slot(x - 1, y) == v) Entrance(left - 1, top + 4) = static_cast<int16_t>(NewDoor(d, BuildingHouse));
      if (Slot(x, y - 1) == v) Entrance(left + 4, top - 1) = static_cast<int16_t>(NewDoor(d, BuildingHouse));
      Furnish(left, top);
    }
  return d;
}

void LockedDoors(int legs, int& d) {
  for (int k = 0; k <= legs - 1; ++k) {
    for (int tries = 0; tries < 10000; ++tries) {
      int x = Near(R() * 23.9 + 1);
      int y = Near(R() * 23.9 + 1);
      // The slot itself first: slot 25 is always empty, so its neighbours are never read.
      if (Slot(x, y) != k + 1) continue;
      int side = -1;
      if (Slot(x - 1, y) == k + 2) side = 0;  // west
      if (Slot(x + 1, y) == k + 2) side = 1;  // east
      if (Slot(x, y - 1) == k + 2) side = 2;  // north
      if (Slot(x, y + 1) == k + 2) side = 3;  // south
      if (side < 0) continue;
      // The door is made only after a fitting side is found, so failed tries use up no number.
      int door = NewDoor(d, BuildingLocked);
      const CellRect& r = BuildingRect[AreaId(CellBuilding(x * 9 + 3, y * 9 + 3))];
      // Slot 13 has its left column at 120, so a west door goes to 119 and an east door to 128,
      // the same shared edges LayOutBlocks uses.
      int cx = side == 0 ? r.left - 1 : side == 1 ? r.left + 8 : r.left + 4;
      int cy = side == 2 ? r.top - 1 : side == 3 ? r.top + 8 : r.top + 4;
      Entrance(cx, cy) = static_cast<int16_t>(door);
      break;
    }
  }
}

void KeyBuildings(int legs) {
  for (int i = 0; i < 10; ++i) {
    KeyBuilding[i] = 0;
    KeyBuildingState[i] = 2;
  }
  for (int k = 1; k <= legs; ++k)
    for (int tries = 0; tries < 20000; ++tries) {
      int x = Near(R() * 23 + 1);
      int y = Near(R() * 23 + 1);
      if (Slot(x, y) != k) continue;
      int16_t area = CellBuilding(x * 9 + 3, y * 9 + 3);
      // Keeps the key out of the start building. If the tries run out, the entry keeps the 0 set
      // above.
      if (area == ExitBuildings[0] || area == ExitBuildings[2]) continue;
      KeyBuilding[k - 1] = area;
      break;
    }
}

}  // namespace

std::string CityLogText() {
  std::string text;
  for (int y = 1; y <= 24; ++y) {
    for (int x = 1; x <= 23; ++x) {
      if (x > 1) text += ',';
      text += std::to_string(KeyBlockGrid[x][y]);
    }
    text += "\r\n";
  }
  return text;
}

void GenerateKeySector() {
  SiteCount = -1;
  Keys = 0;
  const int legs = Near(R() * 4 + 2);
  GrowLegs(legs);
  // Nothing reads the log; a folder that cannot be written only loses the dump.
  plat::WriteFileAtomic(plat::ProgramDir() + "/log.dat", CityLogText());
  int d = LayOutBlocks(legs);
  // Layer 1 follows layer 0 in the flat array, so this clears the ground beneath each blocked cell
  // and must come after Furnish has placed them.
  for (int i = 0; i < kLayerCells; ++i)
    if (CellObject.cells[i + kLayerCells] == kObjectBlocked) Ground.cells[i] = 0;
  LockedDoors(legs, d);
  KeyBuildings(legs);
  const CellRect& start = BuildingRect[AreaId(ExitBuildings[0])];
  // Centre of the start block's middle cell, at 64 units a cell: left 120 gives 124 * 64 + 32 =
  // 7968.
  ResumeX = static_cast<int16_t>((start.left + 4) * 64 + 32);
  ResumeY = static_cast<int16_t>((start.top + 4) * 64 + 32);
  PlacePlayer(ResumeX, ResumeY, -1);
  EnterArea(-1, 0);
  BuildAutomap(0, 0);
  MissionRunning = 0;
  JobActive = 0;
  MapStyle = MapStyleSewers;
  LoadSceneGraphics(MapStyleSewers);
}
