// Collision with walls, solid objects and doors. Every grid read here stays inside 0..255:
// moves from or into the border cells are refused before any edge is looked at.
#include "world/collision.h"

#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "story/state.h"
#include "world/state.h"

using plat::IDiv;

namespace {

int16_t Layer() { return CurrentArea > 0 ? 1 : 0; }

// Building tables indexed by a number read from a map file or a peer: one outside the kind list
// is an ordinary unlocked house.
bool KnownBuilding(int16_t d) { return d >= 0 && d <= BuildingKind.Last() && d < kMaxBuildings; }

int16_t KindOf(int16_t d) { return KnownBuilding(d) ? BuildingKind[BuildingNumber(d)] : 0; }

}  // namespace

bool ObjectBoxHolds(int16_t code, int px, int py, int16_t cellObject) {
  switch (code) {
    case 0: case 1: case 8: case 12: case 16: case 17: case 18: case 19: case 27: case 28:
    case 36: case 39: case 46: case 47: case 68: case 69:
      return px >= 40 && py >= 40;
    case 30: case 32: case 34: case 48: case 50:
      return px >= 16 && py >= 16;
    case 4: case 5: case 6: case 7: case 29: case 58:
      return px >= 50 && py >= 50;
    case 2: case 3:
      if (MapStyle == MapStyleCompound || MapStyle == MapStyleM) return false;
      // In the sewers the low box stands only beside the curb piece 3 of the current layer.
      if (MapStyle == MapStyleSewers && cellObject != 3) return false;
      return px >= 50 && py >= 50;
    case 21: case 40: case 44: case 52: case 56: case 60: case 64:
      return px >= 24;
    case 25: case 37: case 42: case 54: case 62: case 66:
      return py >= 24;
    case 10: case 14: case 31: case 70:
      return true;
    default:
      return code >= 72;
  }
}

int16_t IsSolidPoint(int16_t x, int16_t y) {
  const int cx = IDiv(x, 64), cy = IDiv(y, 64);
  if (cx < 0 || cx > 255 || cy < 0 || cy > 255) return 0;
  const int16_t here = CellObject(cx, cy, Layer());
  // Single-player and client games ignore an object of the other layer in an empty cell.
  if (here == -1 && Hosting == 0) return 0;
  const int px = plat::Mod(x, 64), py = plat::Mod(y, 64);
  for (int k = 0; k < 2; ++k)
    if (ObjectBoxHolds(CellObject(cx, cy, k), px, py, here)) return -1;
  return 0;
}

int16_t IsOnMap(int16_t x, int16_t y) {
  const int cx = IDiv(x, 64), cy = IDiv(y, 64);
  return plat::Truth(cx >= 0 && cx <= 255 && cy >= 0 && cy <= 255);
}

int16_t WallBetween(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t doorsPass) {
  const int cx1 = IDiv(x1, 64), cy1 = IDiv(y1, 64), cx2 = IDiv(x2, 64), cy2 = IDiv(y2, 64);
  auto off = [](int c) { return c < 0 || c > 255; };
  if (off(cx1) || off(cy1) || off(cx2) || off(cy2)) return -1;
  int16_t result = 0;
  if (cx2 != cx1) {
    const int m = cx1 < cx2 ? cx1 : cx2;
    if (WallX(m, cy1, 0) != -1 || WallX(m, cy1, 1) != -1) {
      result = -1;
      if (doorsPass == -1 && Entrance(m, cy1) != 0) result = 0;
    }
  }
  if (cy2 != cy1) {
    const int m = cy1 < cy2 ? cy1 : cy2;
    // A door lets only its own edge pass: the wall of the x step stays a wall.
    if (WallY(cx2, m, 0) != -1 || WallY(cx2, m, 1) != -1) {
      if (!(doorsPass == -1 && Entrance(cx2, m) != 0)) result = -1;
    }
  }
  return result;
}

void UnlockDoorWithKey(int16_t tx, int16_t ty) {
  const int16_t d = Entrance(tx, ty);
  if (KindOf(d) == BuildingLocked) {
    if (Keys > 0) {
      Keys = static_cast<int16_t>(Keys - 1);
      BuildingKind[BuildingNumber(d)] = BuildingHouse;
    } else {
      DoorOpen(tx, ty) = 0;
    }
  }
  if (KindOf(d) != BuildingLocked && DoorOpen(tx, ty) == 0) DoorOpen(tx, ty) = 1;
}

void TouchDoorTile(int16_t tx, int16_t ty) {
  if (OpenWorld == -1 && CurrentSector == 5) {
    UnlockDoorWithKey(tx, ty);
    return;
  }
  const int16_t d = Entrance(tx, ty);
  if (KnownBuilding(d) && BuildingLock[BuildingNumber(d)] == 2) {
    const int16_t stage = BuildingLockStage[BuildingNumber(d)];
    // A stage number outside the stage table counts as none: the lock gives way.
    const bool noStage = stage < 0 || stage >= kStages;
    if (noStage || StageReached[static_cast<size_t>(stage)] == -1) {
      BuildingLock[BuildingNumber(d)] = 0;
    } else {
      DoorOpen(tx, ty) = 0;
    }
    return;
  }
  if (DoorOpen(tx, ty) == 0) {
    DoorOpen(tx, ty) = 1;
  } else if (DoorOpen(tx, ty) > 16) {
    // A door that is being pushed never reaches the drawing's closing point.
    DoorOpen(tx, ty) = 16;
  }
}

void MoveWithCollision(int16_t oldX, int16_t oldY, int16_t& newX, int16_t& newY, int16_t opensDoors,
                       int16_t revertAll, int16_t doorsBar) {
  if (ScriptRunning == -1 && ScriptLock == -1) opensDoors = 0;

  const int last = (Joined == -1 || Hosting == -1) ? 126 : 254;
  auto usable = [last](int c) { return c >= 1 && c <= last; };
  const int ox = IDiv(oldX, 64), oy = IDiv(oldY, 64);
  if (!usable(ox) || !usable(oy) || !usable(IDiv(newX, 64)) || !usable(IDiv(newY, 64))) {
    newX = oldX;
    newY = oldY;
    return;
  }
  const int16_t L = Layer();
  auto undo = [&] {
    newX = oldX;
    newY = oldY;
  };

  // Corner cutting: a diagonal step into the point where two walls meet.
  const int rx = IDiv(newX + 16, 64), lx = IDiv(newX - 16, 64);
  const int dy = IDiv(newY + 16, 64), uy = IDiv(newY - 16, 64);
  if (newX > oldX && newY > oldY && rx == ox + 1 && dy == oy + 1 && WallY(ox + 1, oy, L) != -1 &&
      WallX(ox, oy + 1, L) != -1)
    return undo();
  if (newX > oldX && newY < oldY && rx == ox + 1 && uy == oy - 1 && WallY(ox + 1, oy - 1, L) != -1 &&
      WallX(ox, oy - 1, L) != -1)
    return undo();
  if (newX < oldX && newY < oldY && lx == ox - 1 && uy == oy - 1 && WallX(ox - 1, oy - 1, L) != -1 &&
      WallY(ox - 1, oy - 1, L) != -1)
    return undo();
  if (newX < oldX && newY > oldY && lx == ox - 1 && dy == oy + 1 && WallX(ox - 1, oy + 1, L) != -1 &&
      WallY(ox - 1, oy, L) != -1)
    return undo();

  // The x move at the old y, then the y move at the resulting x.
  auto objects = [&] {
    const int xs[4] = {-4, 4, -4, 4}, ys[4] = {-4, -4, 4, 4};
    for (int i = 0; i < 4; ++i)
      if (IsSolidPoint(plat::S16(newX + xs[i]), plat::S16(oldY + ys[i])) == -1) newX = oldX;
    for (int i = 0; i < 4; ++i)
      if (IsSolidPoint(plat::S16(newX + xs[i]), plat::S16(newY + ys[i])) == -1) newY = oldY;
  };
  if (revertAll == 0) objects();

  if (ArcadeMode == -1) doorsBar = -1;
  if (OpenWorld == -1 && (SiegeCount > 0 || (MissionRunning == -1 && ScriptRunning == -1)))
    doorsBar = -1;

  // The four edges of the old cell: right, down, left, up.
  bool stopped = false;
  for (int edge = 0; edge < 4; ++edge) {
    bool reached = false;
    int16_t wall = -1;
    int dcx = ox, dcy = oy;
    switch (edge) {
      case 0:
        reached = IDiv(newX + 16, 64) > ox;
        wall = WallX(ox, oy, L);
        break;
      case 1:
        reached = IDiv(newY + 16, 64) > oy;
        wall = WallY(ox, oy, L);
        break;
      case 2:
        reached = IDiv(newX - 16, 64) < ox;
        dcx = ox - 1;
        wall = WallX(ox - 1, oy, L);
        break;
      default:
        reached = IDiv(newY - 16, 64) < oy;
        dcy = oy - 1;
        wall = WallY(ox, oy - 1, L);
        break;
    }
    if (!reached) continue;
    const bool door = Entrance(dcx, dcy) != 0;
    if (door && wall != -1 && opensDoors == -1 && doorsBar == 0) {
      if (DoorOpen(dcx, dcy) == 0) DoorOpen(dcx, dcy) = 1;
      TouchDoorTile(static_cast<int16_t>(dcx), static_cast<int16_t>(dcy));
    }
    const bool passes = door && DoorOpen(dcx, dcy) != 0 && doorsBar != -1;
    if (wall == -1 || passes) continue;
    if (revertAll == -1) {
      undo();
      continue;
    }
    switch (edge) {
      case 0: newX = static_cast<int16_t>(ox * 64 + 48); break;
      case 1: newY = static_cast<int16_t>(oy * 64 + 48); break;
      case 2: newX = static_cast<int16_t>(ox * 64 + 16); break;
      default: newY = static_cast<int16_t>(oy * 64 + 16); break;
    }
    stopped = true;
  }
  // A stop short of a wall moves the body to a point the object test has not seen (beside the
  // wall it can lie in a box of the neighbouring cell): test it again, keeping old coordinates.
  if (stopped) objects();
}
