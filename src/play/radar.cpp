// The GPS radar in the lower right corner: the player in the middle, the NPCs and the objective
// door as dots, one radar pixel for 32 world pixels.
#include <algorithm>

#include "actors/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"

namespace {

constexpr int32_t kLeft = 535, kTop = 375, kRight = 635, kBottom = 475;

void Box(int32_t left, int32_t top, int32_t right, int32_t bottom, float r, float g, float b) {
  DrawSpriteRect(QuadVertices, FxSheet, plat::Rect{96, 32, 97, 33}, plat::Rect{left, top, right, bottom}, r, g, b,
                 1, plat::kTrue, 1, 0, 0);
}

// A dot beyond the box shrinks to a one-pixel sliver on the edge toward it.
void Dot(int32_t left, int32_t top, float r, float g, float b) {
  int32_t right = left + 8, bottom = top + 8;
  left = std::clamp(left, kLeft, kRight - 1);
  right = std::clamp(right, kLeft + 1, kRight);
  top = std::clamp(top, kTop, kBottom - 1);
  bottom = std::clamp(bottom, kTop + 1, kBottom);
  Box(left, top, right, bottom, r, g, b);
}

}  // namespace

void DrawGpsRadar() {
  Box(kLeft, kTop, kRight, kBottom, 0.1f, 0.1f, 0.1f);
  Box(581, 421, 589, 429, 0, 0.6f, 0);
  if (StageCount > 999) {
    for (int s = 0; s <= 30; ++s) {
      const auto i = static_cast<size_t>(s);
      const int16_t e = StageStartSite[i];
      if (StageKillsNeeded[i] != 0 || StageReached[i] != plat::kTrue || e == -1 || StageReached[i + 1] != 0) continue;
      // A stage whose site names no building has no door to show.
      if (e < 0 || e >= kMaxBuildings) continue;
      const int16_t wx = static_cast<int16_t>(BuildingDoorX[BuildingNumber(e)] * 64 - PlayerX + 32);
      const int16_t wy = static_cast<int16_t>(BuildingDoorY[BuildingNumber(e)] * 64 - PlayerY + 32);
      Dot(585 + plat::Near(wx / 32.0), 425 + plat::Near(wy / 32.0), 0.6f, 0.4f, 0);
    }
  }
  const bool network = NetGame == plat::kTrue;
  for (int i = 0; i < kNpcSlots; ++i) {
    const auto k = static_cast<size_t>(i);
    const bool player = network && i < 4;
    if (NpcActive[k] != plat::kTrue && !player) continue;
    const int32_t dx = plat::Near((NpcX[k] - PlayerX) / 32.0 - 4), dy = plat::Near((NpcY[k] - PlayerY) / 32.0 - 4);
    if (player) Dot(585 + dx, 425 + dy, 0.25f, 0.25f, 0);
    else Dot(585 + dx, 425 + dy, 0.25f, 0, 0);
  }
}
