// The sentry gun: it sweeps while it is drawn, holds its sweep while it fires at the nearest
// NPC in plain view in the direction it faces, and wears out. It acts in catch-up frames too.
#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

// Cuts the circle into sectors of 45 degrees and renumbers them by three: 30 degrees gives 52.5 /
// 45 = 1.17, so 1 + 3 = octant 4, while 300 degrees gives 7 + 3 = 10, which wraps to 2.
int16_t Octant(double degrees) { return static_cast<int16_t>(plat::Mod(plat::Near((degrees + 22.5) / 45) + 3, 8)); }

struct FlashPoint {
  int16_t dx, dy;
};
constexpr FlashPoint kFlash[8] = {{0, 16}, {0, 20}, {16, 23}, {32, 20}, {32, 16}, {26, 12}, {16, 11}, {7, 11}};

void MuzzleFlash(int16_t sx, int16_t sy, int16_t o) {
  const int16_t x = plat::S16(sx + kFlash[o].dx), y = plat::S16(sy + kFlash[o].dy);
  DrawEffectSprite(x, y, 1, plat::N16(plat::Rnd() * 16 + 16), 1.0f, 1.0f, 0.5f, 0);
  DrawEffectSprite(x, y, 2, plat::N16(plat::Rnd() * 8 + 16), 0.5f, 0.0f, 0.0f, 0);
}

}  // namespace

int16_t SentryOctant(double degrees) { return Octant(degrees); }

void DrawSentryGun(int16_t i) {
  const int16_t gx = EffectX[i], gy = EffectY[i];
  // One point of life is 5 degrees of sweep, so 72 points make a full turn.
  const int16_t o = Octant(plat::Mod(EffectLife[i] * 5, 360));
  // An NPC is picked within 300 but shot at only up to 250. The distance test comes before the
  // line trace, which spares a trace for NPCs farther off than the best so far.
  int16_t best = 300, target = -1;
  for (int16_t j = 0; j < kNpcSlots; ++j) {
    if (NpcActive[j] != plat::kTrue || NpcState[j] == StateDying) continue;
    const int16_t d = plat::N16(Dist(gx, gy, NpcX[j], NpcY[j]));
    if (d >= best) continue;
    if (TraceShot(gx, gy, NpcX[j], NpcY[j], plat::kTrue, 0, 0) != plat::kTrue) continue;
    if (Octant(GetAngle(gx, gy, NpcX[j], NpcY[j]) * 180 / 3.14) != o) continue;
    target = j;
    best = d;
  }
  if (EffectP9[i] < 15) target = -1;
  const bool fires = target >= 0 && plat::Mod(EffectLife[i], 5) == 0 && EffectLife[i] > 20 && best <= 250;
  // A shot at life 100 raises it to 104, which runs down to 100 again for the next shot, so the
  // sweep stays within 20 degrees.
  if (fires) EffectLife[i] = plat::S16(EffectLife[i] + 4);
  if (EffectLife[i] > 1500) EffectLife[i] = plat::N16(plat::Rnd() * 100 + 1400);
  // P9 wears down on each draw, firing or not. Below 15 the gun picks no target, and at 0 it ends.
  if (EffectP9[i] > 0) --EffectP9[i];
  else EffectLife[i] = 0;

  ProjectToScreen(gx, gy);
  int16_t sx = plat::S16(ProjX - CameraX - 16), sy = plat::S16(ProjY - CameraY - 56);
  SrcRect = {256 + 32 * o, 384, 288 + 32 * o, 416};
  ClipSourceRect(sx, sy);
  // The flash's sprites take the shared source rectangle for their own cells.
  const plat::Rect cell = SrcRect;
  // In octants 5 to 7 the flash is drawn first, so the gun covers it.
  if (fires && o >= 5) MuzzleFlash(sx, sy, o);
  BltSprite(sx, sy, MiscSheet, cell, 1);
  if (fires && o < 5) MuzzleFlash(sx, sy, o);
  if (!fires) return;

  TraceShot(gx, gy, NpcX[target], NpcY[target], 0, 0, 0);
  // Two named draws fix their order, which C++ leaves open between the arguments of one call.
  const double r1 = plat::Rnd(), r2 = plat::Rnd();
  DamageActor(target, plat::N16(r1 * 30), plat::N16(r2 * 10), 0, 0, 0, 0);
  NpcAngle[target] = plat::N16(360 - GetAngle(NpcX[target], NpcY[target], gx, gy) * 180 / 3.14);
  PlaySound(SoundUzi, SoundVolumeAt(gx, gy), SoundPanAt(gx, gy), 0);
}
