// Blasts: an explosion at a point (with its one-level truck chain) and an NPC bursting apart.
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// Loot scattered round a point: x - r*30 + r*30, then the same for y.
void ScatterLoot(int16_t x, int16_t y, int16_t kind, bool itemRoll) {
  // Two draws for each axis make drops gather near the point and thin out towards 30 pixels: r1 =
  // 0.25 and r2 = 0.75 give x - 7.5 + 22.5, so 15 to the right. Separate statements keep the order
  // of the draws fixed, which C++ doesn't promise inside one expression.
  double r1 = plat::Rnd(), r2 = plat::Rnd();
  const int16_t lx = plat::N16(x - r1 * 30 + r2 * 30);
  r1 = plat::Rnd();
  r2 = plat::Rnd();
  const int16_t ly = plat::N16(y - r1 * 30 + r2 * 30);
  int16_t p9 = 0;
  // GroundLoot reads this number to pick the resource; a loot bag leaves it at 0.
  if (itemRoll) p9 = plat::N16(plat::Floor(plat::Rnd() * 3.9) + 20);  // one resource 20..23
  SpawnEffect(lx, ly, 0, 0, 0, 0, kind, 0, p9, 0);
}

// Callers pass a base of half the span, so the speed is centred on zero: 32 and 16 give -16 to 16
// on both axes. p6 runs from its base to base plus span.
void Burst(int16_t x, int16_t y, int16_t kind, double vxSpan, double vxBase, double p6Span, double p6Base,
           int16_t p9) {
  const int16_t vx = plat::N16(plat::Rnd() * vxSpan - vxBase);
  const int16_t vy = plat::N16(plat::Rnd() * vxSpan - vxBase);
  const int16_t p6 = plat::N16(plat::Rnd() * p6Span + p6Base);
  SpawnEffect(x, y, 32, vx, vy, p6, kind, 0, p9, 0);
}

// One flame of the ring: twelve directions 0.523 radians apart at 14 to 18 px a frame.
void RingFlame(int16_t x, int16_t y, int k, int16_t p9) {
  // Twelve steps of 0.523 come to 6.276, just short of a full circle. At k = 3 the angle is 1.569,
  // so vx is about 0 and vy takes the whole 14 to 18.
  const int16_t vx = plat::N16(std::cos(k * 0.523) * (plat::Rnd() * 4.0 + 14));
  const int16_t vy = plat::N16(std::sin(k * 0.523) * (plat::Rnd() * 4.0 + 14));
  const int16_t p6 = plat::N16(plat::Rnd() * 10.0 + 2);
  SpawnEffect(x, y, 32, vx, vy, p6, EffectFire, 0, p9, 0);
}

}  // namespace

// A primary blast looks for trucks and sets each off with primary 0, which stops the chain after
// one level. With hurtsPlayer set the blast ends at the flash, without fireball or flames.
void DetonateExplosive(int16_t x, int16_t y, int16_t primary, int16_t hurtsPlayer) {
  if (primary == 0) PlaySound(SoundGlass, 0, 0, 0);
  PlaySound(SoundExplode, 0, 0, 0);
  ScreenShake = 15;

  if (primary == plat::kTrue) {
    // Only trucks that stand when the scan starts; the inner blasts never look for trucks.
    const int top = EffectUpper;
    for (int t = 0; t <= top; ++t) {
      if (EffectLife[t] <= 0 || EffectKind[t] != EffectDeliveryTruck) continue;
      if (!(Dist(EffectX[t], EffectY[t], x, y) < 200.0f)) continue;
      // The stage moves on once for each truck caught, before that truck's own blast.
      if (MissionRunning == plat::kTrue && Objective == ObjectiveBombTruck) {
        CurrentStage = plat::S16(CurrentStage + 1);
        AdvanceMissionStage(CurrentStage, 0);
      }
      const int16_t tx = EffectX[t], ty = EffectY[t];
      DetonateExplosive(tx, ty, 0, plat::kTrue);
      for (int n = 0; n < 3; ++n) {
        ScatterLoot(tx, ty, EffectLootBag, false);
        ScatterLoot(tx, ty, EffectItemDrop, true);
      }
      // Cleared last, because the search for a free slot passes over the truck while it has life.
      // Cleared earlier, its own loot could land in this slot and be wiped here.
      EffectLife[t] = 0;
    }
  }

  if (hurtsPlayer == plat::kTrue) {
    // No wall shields the player from such a blast.
    const float d = Dist(PlayerX, PlayerY, x, y);
    // Damage falls in a straight line to nothing at 200 pixels: 300 at a distance of 50, 100 at
    // 150.
    if (d < 200) DamageActor(64, plat::N16((200 - d) * 2.0), 10, 0, 0, 0, 0);
    // The final argument forces the spawn, so a full pool can give up a slot of kind 0 to 2 for
    // the flash.
    SpawnEffect(x, y, 48, 0, 0, 0, EffectBlastFlash, 0, 0, plat::kTrue);
    return;
  }

  SpawnEffect(x, y, 32, 0, 0, 0, EffectFireball, 0, 0, 0);
  // With the fireball, a primary blast asks for 37 effects and a secondary one for 49. None is
  // forced, so a full pool drops the surplus silently.
  for (int k = 0; k < 12; ++k) {
    if (primary == plat::kTrue) {
      if (k % 2 == 0) Burst(x, y, EffectSmokeEmitter, 32, 16, 5, 2, 0);
      else Burst(x, y, EffectSmokeEmitter, 8, 4, 20, 2, 0);
      // ProjectileHitsNpcs knows these flames by kRingFlame and deals random damage up to 250
      // without igniting. The plain flames below deal 0 and set the victim burning instead.
      RingFlame(x, y, k, kRingFlame);
    } else {
      Burst(x, y, EffectFire, 16, 8, 10, 2, 0);
      Burst(x, y, EffectFire, 20, 10, 10, 2, 0);
      RingFlame(x, y, k, 0);
    }
    Burst(x, y, EffectFireGlow, 16, 8, 10, 2, 0);
  }
}

void ExplodeActor(int16_t slot) {
  if (slot < 0 || slot >= kNpcSlots) return;
  PlaySound(SoundBodyHit, 0, 0, 0);
  PlaySound(SoundExplode, 0, 0, 0);
  ScreenShake = 15;
  SpawnEffect(NpcX[slot], NpcY[slot], 3, 0, 0, 0, EffectGreenBurst, 0, 0, 0);
  // Clearing the flag before the scan below also keeps the blast from hitting its own source. The
  // position stays readable in the slot.
  NpcActive[slot] = 0;  // gone at once: no dying state, no body
  for (int n = 0; n < 4; ++n) {
    for (int16_t kind : {EffectGreenBlob, EffectBloodSplash, EffectSplatDrop}) {
      const int16_t vx = plat::N16(20 - plat::Rnd() * 40.0);
      const int16_t vy = plat::N16(20 - plat::Rnd() * 40.0);
      const int16_t p6 = plat::N16(plat::Rnd() * 10.0 + 10);
      SpawnEffect(NpcX[slot], NpcY[slot], 32, vx, vy, p6, kind, 0, 0, 0);
    }
  }
  const int16_t x0 = NpcX[slot], y0 = NpcY[slot];
  for (int j = 0; j < kNpcSlots; ++j) {
    if (NpcActive[j] != plat::kTrue || NpcHealth[j] <= 0) continue;
    const int16_t d = plat::N16(Dist(x0, y0, NpcX[j], NpcY[j]));
    if (d >= 100) continue;
    const int16_t damage = plat::N16(Falloff(0, 100, d) * 100.0);
    // Walls stop the blast; solid objects do not.
    if (TraceShot(x0, y0, NpcX[j], NpcY[j], plat::kTrue, 0, 0) != plat::kTrue) continue;
    DamageActor(j, damage, 2, 0, 0, 0, 0);
    // The angle runs from the victim to the blast, so the victim ends up facing it. The result
    // isn't wrapped: an angle of 0 stores 360.
    const double a = GetAngle(NpcX[j], NpcY[j], x0, y0);
    NpcAngle[j] = plat::N16(360 - a * 180 / 3.14);
  }
  const int16_t d = plat::N16(Dist(x0, y0, PlayerX, PlayerY));
  if (d < 100) {
    const int16_t damage = plat::N16(Falloff(0, 100, d) * 100.0);
    if (TraceShot(x0, y0, PlayerX, PlayerY, plat::kTrue, 0, 0) == plat::kTrue) DamageActor(64, damage, 2, 0, 0, 0, 0);
  }
}
