// The isometric projection and its inverse.
#include "world/projection.h"

#include <cmath>

#include "actors/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/state.h"

using plat::Near;

// At zoom 1 a step of 64 along x moves 48 right and 24 down; the same step along y moves 48 left
// and 24 down.
int32_t IsoX(int32_t x, int32_t y) {
  return Near((0.75 * x - 0.75 * y) * static_cast<double>(Zoom));
}

int32_t IsoY(int32_t x, int32_t y) {
  return Near((0.375 * x + 0.375 * y) * static_cast<double>(Zoom));
}

void IsoProject(int32_t x, int32_t y) {
  ProjX = IsoX(x, y);
  ProjY = IsoY(x, y);
}

void IsoUnproject(int32_t sx, int32_t sy) {
  // The doubled and quadrupled screen values are whole numbers; only the thirds are fractional.
  const double a = static_cast<double>(plat::S32(2LL * sx));
  const double b = static_cast<double>(plat::S32(4LL * sy));
  // Undoes the example above: screen (48,24) gives 96 / 3 + 96 / 3 = 64 here and 0 for UnprojY.
  UnprojX = Near(a / 3.0 + b / 3.0);
  UnprojY = Near(-a / 3.0 + b / 3.0);
}

// Entries 0 and 1 are the screen x and y shares of a world x offset, entries 2 and 3 those of a
// world y offset, about a quarter turn on. Vertical shares are halved, which gives the slanted
// view.
void UpdateViewMatrix() {
  const double a = ViewAngle;
  ViewMatrix[0] = static_cast<float>(std::cos(a) * 1.8);
  ViewMatrix[1] = static_cast<float>(std::sin(a) * 0.9);
  ViewMatrix[2] = static_cast<float>(std::cos(a + 1.57) * 1.8);
  ViewMatrix[3] = static_cast<float>(std::sin(a + 1.57) * 0.9);
}

// Also overwrites UnprojX and UnprojY. The result still includes the camera position, which
// callers subtract.
void ProjectToScreen(int32_t x, int32_t y) {
  // The screen centre in zoom-1 view coordinates; the street view's zoom is always 1.5 here,
  // also before the first frame has set Zoom.
  const int32_t cx = Near(CameraX / 1.5 + 320 / 1.5);
  const int32_t cy = Near(CameraY / 1.5 + 160);
  IsoUnproject(cx, cy);
  const int64_t dx = static_cast<int64_t>(UnprojX) - x;
  const int64_t dy = static_cast<int64_t>(UnprojY) - y;
  const double m0 = ViewMatrix[0], m1 = ViewMatrix[1], m2 = ViewMatrix[2], m3 = ViewMatrix[3];
  ProjX = Near(m0 * static_cast<double>(dx) + CameraX + 320);
  ProjY = Near(m1 * static_cast<double>(dx) + CameraY + 240);
  // The x share has already been rounded; adding both shares before rounding could move a point by
  // a pixel.
  ProjX = Near(m2 * static_cast<double>(dy) + ProjX);
  ProjY = Near(m3 * static_cast<double>(dy) + ProjY);

  if (OpenWorld == -1 && PlayerIsGhost == -1) {
    // Shifts the point by between 21 up and 7 down.
    ProjY = Near(std::sin(ProjY / 15.0 + ProjX / 15.0 + AnimTick * 0.1256) * 14 +
                 (static_cast<double>(ProjY) - 7));
  }
  if (ArcadeMode == -1 && plat::Mod(Round, 10) == 9 && PlayerX - 150 < x && x < PlayerX + 150 &&
      PlayerY - 150 < y && y < PlayerY + 150) {
    const float d = Dist(plat::S16(x), plat::S16(y), PlayerX, PlayerY);
    // The lift is 50 at the player, 25 at distance 75 and 0 at 150, so the hill meets flat ground
    // without a step.
    if (d < 150) ProjY = Near(static_cast<double>(d) / 3 + (static_cast<double>(ProjY) - 50));
  }

  // Clamping comes last, after wobble and hill, and keeps camera-relative results small enough for
  // the callers' 16-bit coordinates.
  if (static_cast<int64_t>(ProjX) - CameraX < -640) ProjX = plat::S32(static_cast<int64_t>(CameraX) - 640);
  if (static_cast<int64_t>(ProjY) - CameraY < -480) ProjY = plat::S32(static_cast<int64_t>(CameraY) - 480);
  if (static_cast<int64_t>(ProjX) - CameraX > 1280) ProjX = plat::S32(static_cast<int64_t>(CameraX) + 1280);
  if (static_cast<int64_t>(ProjY) - CameraY > 960) ProjY = plat::S32(static_cast<int64_t>(CameraY) + 960);
}
