// The electric discharge of the coil, the EMP bomb, the boss and the arcade's Thunder Head: it
// leaps from NPC to NPC through walls, each victim within reach of the one before.
#include <array>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/state.h"

namespace {

constexpr float kReach = 150.0f;
constexpr int kPasses = 10;

// For ChainRepeatStrikes: the number of the discharge that last struck each slot.
int g_discharge = 0;
std::array<int, kNpcSlots> g_lastStruckBy{};

// One leap in three jittered segments of arc from (cx, cy) toward the victim.
void DrawLeap(int16_t cx, int16_t cy, int16_t tx, int16_t ty) {
  int16_t px = cx, py = cy;
  for (int k = 1; k <= 3; ++k) {
    const double rx = plat::Rnd();
    const int16_t nx = plat::N16((tx - cx) * k / 3.0 + cx - 10 + rx * 20);
    const double ry = plat::Rnd();
    const int16_t ny = plat::N16((ty - cy) * k / 3.0 + cy - 10 + ry * 20);
    SpawnEffect(px, py, 64, plat::S16(nx - px), plat::S16(ny - py), 0, EffectArc, 0, 0, 0);
    px = nx;
    py = ny;
  }
}

void Strike(int16_t j, int16_t strong) {
  int damage = 0;
  int16_t melee = plat::kTrue, gore = 0;
  const double r = plat::Rnd();
  if (OpenWorld == plat::kTrue) {
    if (strong == plat::kTrue) {
      damage = plat::N16(r * 200);
      melee = 0;
      gore = plat::kTrue;
    } else {
      damage = plat::N16(r * 8);
    }
  } else {
    damage = plat::N16(r * (strong == plat::kTrue ? 20 : 70));
  }
  DamageActor(j, damage, 15, 0, melee, gore, 0);
  NpcAngle[j] = plat::N16(plat::Rnd() * 360);
  const double burn = plat::Rnd();
  if (burn < 0.1 && NpcBurn[j] < 100) NpcBurn[j] = plat::S16(NpcBurn[j] + 50);
}

}  // namespace

void SpawnChainLightning(int16_t x, int16_t y, int16_t& strong) {
  std::array<bool, kNpcSlots> struck{};
  ++g_discharge;
  if (ArcadeMode == plat::kTrue) strong = 0;
  if (strong == plat::kTrue) ScreenShake = plat::S16(ScreenShake + 6);
  int16_t cx = x, cy = y;
  bool any = false;
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int16_t j = 0; j < kNpcSlots; ++j) {
      if (NpcActive[j] != plat::kTrue || NpcState[j] == StateDying || struck[j]) continue;
      if (!(Dist(cx, cy, NpcX[j], NpcY[j]) < kReach)) continue;
      if (cx == x && cy == y && strong == 0) {
        // A weak discharge leaves from below and right of its source.
        cx = plat::S16(cx + 48);
        cy = plat::S16(cy + 48);
      }
      DrawLeap(cx, cy, NpcX[j], NpcY[j]);
      cx = NpcX[j];
      cy = NpcY[j];
      struck[j] = true;
      any = true;
      ++ChainStrikeCount;
      if (g_lastStruckBy[j] == g_discharge) ++ChainRepeatStrikes;
      g_lastStruckBy[j] = g_discharge;
      Strike(j, strong);
    }
  }
  if (strong != plat::kTrue) return;
  if (any) {
    strong = 0;
    return;
  }
  for (int n = 0; n < 6; ++n) {
    const double r1 = plat::Rnd(), r2 = plat::Rnd();
    const int16_t vx = plat::N16(r1 * 4 - r2 * 4);
    const double r3 = plat::Rnd(), r4 = plat::Rnd();
    const int16_t vy = plat::N16(r3 * 4 - r4 * 4);
    const double r5 = plat::Rnd(), r6 = plat::Rnd();
    const int16_t p6 = plat::N16(r5 * 8 - r6 * 4);
    SpawnEffect(x, y, 48, vx, vy, p6, EffectSmoke, 0, 0, 0);
  }
}
