// Player placement and the automap, the last steps of building or entering a map.
#include "world/placement.h"

#include "net/state.h"
#include "platform/rt.h"
#include "platform/surface.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "terminal/accounts.h"
#include "terminal/state.h"
#include "world/gen_util.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

// Random column or row offset 0 or 1 of the palette's pairs and blocks.
int Pick() { return plat::Floor(2 * static_cast<double>(plat::Rnd())); }

struct Painter {
  const plat::Surface& palette;
  plat::Surface& map;
  // One pixel of the palette onto the automap; a later copy covers an earlier one.
  void Copy(int px, int py, int x, int y) const { map.SetPixel(x, y, palette.GetPixel(px, py)); }

  void PaintCell(int x, int y) const {
    const int16_t area = CellBuilding(x, y);
    const int16_t ground = Ground(x, y, 0);
    if (area > 1 && Ground(x, y, 1) != -1) Copy(229, 0, x, y);
    if (MapStyle == MapStyleSewers || MapStyle == MapStyleM) {
      if (area == 0 && ground >= 1) {
        if (ground == 61) Copy(226, Pick(), x, y);
        else Copy(227, Pick(), x, y);
      }
    } else {
      if (ground == 32) Copy(226, Pick(), x, y);
      if (ground == 61 || (ground >= 33 && ground <= 45)) Copy(227, Pick(), x, y);
    }
    if (Entrance(x, y) > 0) Copy(228, 0, x, y);
    if (MapStyle == MapStyleCompound && area == 0) {
      const int c = Pick();
      Copy(224 + c, Pick(), x, y);
    }
    const bool wall = WallX(x, y, 0) != -1 || WallX(x, y, 1) != -1 || WallY(x, y, 0) != -1 ||
                      WallY(x, y, 1) != -1;
    if (wall && Entrance(x, y) < 1) {
      const int c = Pick();
      Copy(224 + c, Pick(), x, y);
    }
  }
};

}  // namespace

void BuildAutomap(int16_t row, int16_t mode) {
  if (row == 0 || mode == -1) LoadSheet(MapSheet, "\\gfx\\map.bmp", true, 256, 256, false);
  if (mode == -1) return;
  // The palette lives in the interface sheet, which the start-up loads; a map built before it
  // (the generators' own runs) loads it here.
  if (!MiscSheet) LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
  // Row r + 1 repaints map row r (the network client's rows as they arrive); anything outside
  // the 256 rows paints nothing.
  if (row >= 0 && row <= 256) {
    const Painter p{*MiscSheet, *MapSheet};
    const int first = row == 0 ? 0 : row - 1, last = row == 0 ? 255 : row - 1;
    for (int x = 0; x < 256; ++x)
      for (int y = first; y <= last; ++y) p.PaintCell(x, y);
  }
  // Only the window's events: no frame and no network message runs inside a map change.
  worldgen::YieldToWindow();
  DrawStageMarkers();
}

void PlacePlayer(int16_t x, int16_t y, int16_t healthMode) {
  StartX = PlayerX = x;
  StartY = PlayerY = y;
  IsoProject(x, y);
  CameraX = plat::S32(static_cast<int64_t>(ProjX) - 320);
  CameraY = plat::S32(static_cast<int64_t>(ProjY) - 240);
  // An unusable account file leaves the player as he was; the placement goes on.
  if (!UserName.empty()) LoadAccount((Hosting == -1 || Joined == -1) ? -1 : 0, 0);
  EquipWeapon(PickBestWeapon(), 0, 0);
  if (healthMode == 0) PlayerHealth = 99;
  else if (healthMode == -1) PlayerHealth = PlayerHealthKept;
  PlayerPose = 0;
  PlayerPoseTimer = 0;
  PlayerAttackPose = 0;
  PlayerAttackFrame = 0;
  const int cx = plat::IDiv(x, 64), cy = plat::IDiv(y, 64);
  if (cx >= 1 && cx <= 254 && cy >= 1 && cy <= 254) {
    CellObject(cx, cy, 0) = -1;
    CellObject(cx, cy, 1) = -1;
  }
  EpisodeEndTimer = 1;
}
