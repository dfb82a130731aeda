// The flashlight the player carries, and its trail behind the mouse cursor.
#include <cmath>

#include "actors/combat.h"
#include "actors/state.h"
#include "play/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"
#include "world/world.h"

// Projects a four-point light shape ahead of the player, with height offsets half the width
// offsets to suit the slanted view. In control style 2 each shape starts from a stored cursor
// position and the trail index sets its brightness; otherwise it starts at the player and the
// index has no effect. DrawLightTrail records the cursor in world coordinates before drawing, so
// old entries stay put when the camera moves.
void DrawLightCone(int16_t /*actor*/, int16_t i) {
  if (HouseMenuOpen == plat::kTrue || ScreenMode == ScreenModeTerminal) return;
  float intensity = 0.5f;
  const float a = static_cast<float>((PlayerAngle + 45) * 3.14 / 180);
  if (ControlStyle == 2) {
    if (i < 0 || i >= kLightTrail) return;
    ProjX = LightHistoryX[i];
    ProjY = LightHistoryY[i];
    // Older entries are dimmer: index 0 gives about 1.67, index 2 gives 1.0.
    intensity = static_cast<float>((5.0 - i) / 3.0);
  } else {
    ProjectToScreen(PlayerX, PlayerY);
  }
  const double ox = ProjX - CameraX, oy = ProjY - CameraY;
  const int16_t s1x = plat::N16(ox + 30 * std::cos(a - 0.5)), s1y = plat::N16(oy + 15 * std::sin(a - 0.5));
  const int16_t tx = plat::N16(ox + 50 * std::cos(a)), ty = plat::N16(oy + 25 * std::sin(a));
  const int16_t s2x = plat::N16(ox + 30 * std::cos(a + 0.5)), s2y = plat::N16(oy + 15 * std::sin(a + 0.5));
  // A plain light corner of the first floor texture.
  SrcRect = {0, 0, 16, 16};
  DrawSpriteQuad(QuadVertices, FloorSheets[0], SrcRect, s1x, s1y, tx, ty, s2x, s2y, tx, ty, intensity,
                 intensity, intensity, intensity, plat::kTrue);
}

void DrawLightTrail() {
  if (HouseMenuOpen == plat::kTrue) return;
  LightHistoryX[0] = plat::S16(CameraX + MouseX);
  LightHistoryY[0] = plat::S16(CameraY + MouseY);
  // Copies from the old end down; going upward would spread the newest position through the whole
  // trail.
  for (int j = kLightTrail - 1; j >= 1; --j) {
    LightHistoryX[j] = LightHistoryX[j - 1];
    LightHistoryY[j] = LightHistoryY[j - 1];
  }
  for (int16_t i = 0; i < kLightTrail; ++i) DrawLightCone(0, i);
}
