// The small helpers of the combat rules: the fall-off weight, blood, wall splatter, courage.
#include <cmath>

#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "world/state.h"

// A quarter cosine that is 1 at d = a and falls almost to 0 at d = b. With a = 0 and b = 100, a d
// of 50 gives about 0.71. The first test also keeps b equal to a from dividing by zero.
float Falloff(int16_t a, int16_t b, int16_t d) {
  if (b == 0 || d > b || b - a == 0) return 0.0f;
  return static_cast<float>(std::cos(static_cast<double>(d - a) / (b - a) * 1.57));
}

// Counts grow with damage up to a cap of six rounds. Damage 55 gives three rounds of two effects,
// six drops and the final one, 13 in all; damage of 10 or less leaves just that final drop. victim
// is a slot plus one, and numbers outside the NPC table keep the splat drop.
void SpawnBlood(int16_t x, int16_t y, int16_t height, int16_t damage, int16_t victim) {
  int16_t dropKind = EffectSplatDrop;
  if (victim >= 1 && victim <= kNpcSlots) {
    int16_t kind = NpcKind[victim - 1];
    if (kind != KindCivilian && kind != KindRebel && kind != KindSwat) dropKind = EffectFadingDrop;
  }
  if (damage > 20) {
    int rounds = std::min(damage / 20, 5) + 1;
    for (int n = 0; n < rounds; ++n) {
      for (int16_t kind : {EffectBloodSplash, EffectBloodDrop}) {
        int16_t vx = plat::N16(10 - plat::Rnd() * 20.0);
        int16_t vy = plat::N16(10 - plat::Rnd() * 20.0);
        int16_t p6 = plat::N16(5 - plat::Rnd() * 10.0);
        SpawnEffect(x, y, height, vx, vy, p6, kind, 0, 0, 0);
      }
    }
  }
  if (damage > 10) {
    int drops = std::min(damage / 10, 5) + 1;
    for (int n = 0; n < drops; ++n) {
      int16_t vx = plat::N16(5 - plat::Rnd() * 10.0);
      int16_t vy = plat::N16(5 - plat::Rnd() * 10.0);
      int16_t p6 = plat::N16(5 - plat::Rnd() * 10.0);
      SpawnEffect(x, y, height, vx, vy, p6, dropKind, 0, 0, 0);
    }
  }
  SpawnEffect(x, y, height, 0, 0, 0, EffectBloodDrop, 0, 0, 0);
}

namespace {
bool WallOnEdge(const MapTwoLayerGrid<int16_t>& grid, int tx, int ty) {
  return grid(tx, ty, 0) >= 0 || grid(tx, ty, 1) >= 0;
}
bool MidEdge(int v) {
  int m = plat::Mod(v, 64);
  return m >= 16 && m <= 49;
}
}  // namespace

// Follows the shot for eight steps of dx, dy. Setting x to 0 is the stop mark, so a path that
// lands on x = 0 ends as well. Cells outside 1 to 254 are stepped over without a test.
void TraceShotWalls(int16_t x, int16_t y, int16_t dx, int16_t dy) {
  for (int step = 0; step < 8; ++step) {
    if (x == 0) continue;  // a found wall ends the trace
    int16_t ox = x, oy = y;
    x = plat::S16(x + dx);
    y = plat::S16(y + dy);
    int tx = x / 64, ty = y / 64;
    if (!(tx > 0 && tx < 255 && ty > 0 && ty < 255)) continue;
    // Only edges crossed toward a lower column or row are tested; the mark sits 2 pixels on the
    // near side, along the middle of the edge.
    if (ox / 64 > tx && WallOnEdge(WallX, tx, ty) && MidEdge(y)) {
      SpawnEffect(plat::S16(tx * 64 + 66), y, 48, 0, 0, 0, EffectWallSplatter, 96, 0, 0);
      x = 0;
    } else if (oy / 64 > ty && WallOnEdge(WallY, tx, ty) && MidEdge(x)) {
      SpawnEffect(x, plat::S16(ty * 64 + 66), 48, 0, 0, 0, EffectWallSplatter, 96, 0, 0);
      x = 0;
    }
  }
}

void RaisePartyCourage() {
  if (OpenWorld != plat::kTrue) return;
  ++CourageKillCount;
  // The tenth kill raises each present member below 63 by one, then the count starts again.
  if (CourageKillCount <= 9) return;
  for (int m = 0; m < kPartySlots; ++m)
    if (PartyPresent[m] == plat::kTrue && PartyCourage[m] < 63) ++PartyCourage[m];
  CourageKillCount = 0;
}
