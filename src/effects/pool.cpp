// The effect pool: spawning into the fixed table of 513 slots.
#include "effects/effects.h"

#include "effects/state.h"
#include "net/state.h"
#include "play/state.h"
#include "platform/rt.h"
#include "world/state.h"

namespace {

// The lowest slot 0..EffectUpper for which the test holds, or -1.
template <typename Test>
int FirstSlot(Test test) {
  // EffectUpper is the highest slot in use, not a count, so the loop includes it.
  const int top = EffectUpper;
  for (int i = 0; i <= top; ++i)
    if (test(i)) return i;
  return -1;
}

// The life a kind starts with when the spawn names none (the random ones are drawn apart).
int16_t DefaultLife(int16_t kind) {
  switch (kind) {
    case EffectBloodDrop:
    case EffectFadingDrop:
    case EffectPuff: return 11;
    case EffectSplatDrop: return 18;
    case EffectFlash: return 5;
    case EffectFlare:
    case EffectFire:
    case EffectGodBolt:
    case EffectSmoke:
    case EffectFallingBike: return 20;
    case EffectMolotov: return 25;
    case EffectFireball:
    case EffectGreenBurst:
    case EffectArc: return 10;
    case EffectThrownHead: return 25;
    case EffectDebris: return 29;
    case EffectPipeBomb: return 30;
    case EffectSmokeEmitter: return 500;
    case EffectTracer: return 4;
    case EffectSentryGun:
    case EffectTeslaCoil: return 1000;
    case 26: return 12;
    case EffectWallSplatter: return 96;
    case EffectSparkle: return 16;
    case EffectAmmoHandcannon:
    case EffectAmmoRevolver:
    case EffectItemDrop:
    case EffectLootBag: return 300;
    case EffectMarkerLoose:
    case EffectMarkerPost: return 2;
    case EffectCrawler:
    case EffectFlyingHead:
    case EffectFlyingBody: return 256;
    case EffectBossSeeker: return 75;
    case EffectBossShot: return 40;
    case EffectBonusMarker:
    case EffectDrifter:
    case EffectBlastFlash:
    case EffectSeeker:
    case EffectBossBomb:
    case EffectCritter: return 200;
    case EffectC4Charge: return 1;
    case EffectLureLight: return 400;
    case EffectParkedBike: return 3;
    case EffectDeliveryTruck: return 160;
    default:
      // These ranges are tested after the named kinds. A site marker gets a single frame, so it
      // lasts only if it is spawned again or its life is renewed, as SiteMarker does for the
      // follower.
      if (kind >= EffectArcadePickup && kind < EffectSiteMarkerBase) return 400;
      if (kind >= EffectSiteMarkerBase) return 1;
      // Kinds with a random life also end up here; SpawnEffect then replaces the 64.
      return 64;
  }
}

}  // namespace

void SpawnEffect(int16_t x, int16_t y, int16_t height, int16_t vx, int16_t vy, int16_t p6,
                 int16_t kind, int16_t life, int16_t p9, int16_t force) {
  // The open city map blocks even a forced spawn. The HUD slide blocks unforced ones, and only
  // outside network games.
  if (CityMapOpen == plat::kTrue) return;
  if (force == 0 && Hosting == 0 && Joined == 0 && HudSlide > 0) return;
  // Once the pool has grown past slot 50, tracers go to their own smaller table. The caller's life
  // is handed over unchanged, without the default of 4.
  if (kind == EffectTracer && EffectUpper > 50) {
    AddTracer(life, x, y, vx, vy);
    return;
  }
  int slot = -1;
  // The flag records that an earlier scan found nothing free. While it is set, the scan is skipped
  // and new effects go on the end.
  if (EffectPoolFull == 0) slot = FirstSlot([](int i) { return EffectLife[i] <= 0; });
  // A forced spawn overwrites the first slot of kind 0, 1 or 2, live or not, before the pool is
  // allowed to grow.
  if (force == plat::kTrue && slot < 0)
    slot = FirstSlot([](int i) { return EffectKind[i] >= 0 && EffectKind[i] <= 2; });
  // EffectUpper may reach kEffectTop but never pass it; at that point the spawn is dropped.
  if (slot < 0 && EffectUpper > kEffectTop - 1) return;
  if (slot < 0) {
    EffectPoolFull = plat::kTrue;
    slot = ++EffectUpper;
  }
  EffectX[slot] = x;
  EffectY[slot] = y;
  EffectHeight[slot] = height;
  EffectVX[slot] = vx;
  EffectVY[slot] = vy;
  EffectP6[slot] = p6;
  EffectKind[slot] = kind;
  EffectLife[slot] = 64;
  EffectP9[slot] = p9;
  // Life is settled in three steps: the kind's default, then a random value for some kinds, then
  // the caller's own if above 0. Their order matters, as each overrides the one before.
  EffectLife[slot] = DefaultLife(kind);
  switch (kind) {
    case EffectBloodSplash:
    case EffectGreenBlob: EffectLife[slot] = plat::N16(plat::Rnd() * 10.0 + 10.0); break;
    case EffectFireGlow: EffectLife[slot] = plat::N16(plat::Rnd() * 120.0 + 60.0); break;
    case EffectCasing: EffectLife[slot] = plat::N16(plat::Rnd() * 20.0 + 50.0); break;
    case EffectMolotov: EffectP6[slot] = 5; break;  // thrown upward whatever the caller gave
    case EffectSentryGun: EffectP9[slot] = 2000; break;
    case EffectBonusMarker:
      // The sparkle may take another slot or grow the pool; this one is live already.
      if (ArcadeMode == plat::kTrue)
        SpawnEffect(EffectX[slot], EffectY[slot], 48, 0, 0, 0, EffectSparkle, 0, 0, 0);
      break;
    case EffectLureLight:
      // The flare's time is 400 even when the caller gives the light another life.
      FlareTime = 400;
      FlareX = x;
      FlareY = y;
      break;
    case EffectCritter:
      if (plat::Rnd() < 0.5f) EffectP9[slot] = 1;
      break;
    default: break;
  }
  // Zero or a negative life keeps the default.
  if (life > 0) EffectLife[slot] = life;
}

// Tracers and scorch marks have tables of their own and survive this reset.
void ResetEffectPool() {
  for (auto* field : {&EffectLife, &EffectX, &EffectY, &EffectHeight, &EffectVX, &EffectVY, &EffectP6,
                      &EffectKind, &EffectP9})
    field->fill(0);
  EffectUpper = 0;
  // The first spawn after a reset takes the free slot 0.
  EffectPoolFull = 0;
}

// dx and dy are the offset from the tracer's start to its end, not a speed: UpdateTracers draws
// the beam between the two. With every slot busy the tracer is dropped.
void AddTracer(int16_t life, int16_t x, int16_t y, int16_t dx, int16_t dy) {
  for (int i = 0; i < kTracerSlots; ++i) {
    if (TracerLife[i] >= 1) continue;
    TracerLife[i] = life;
    TracerX[i] = x;
    TracerY[i] = y;
    TracerDX[i] = dx;
    TracerDY[i] = dy;
    return;
  }
}

void AddScorchMark(int16_t x, int16_t y) {
  for (int i = 0; i < kScorchSlots; ++i) {
    if (ScorchLife[i] > 0) continue;
    // AgeScorchMarks takes one off per call, so a mark lasts 96 calls. When the table is full, new
    // marks are dropped and old ones stay.
    ScorchLife[i] = 96;
    ScorchX[i] = x;
    ScorchY[i] = y;
    ScorchVariant[i] = plat::N16(plat::Rnd() * 5.0);
    // A draw near the top can narrow to 5, so it is held to the last variant, 4.
    if (ScorchVariant[i] > 4) ScorchVariant[i] = 4;
    return;
  }
}

void AgeScorchMarks() {
  // Stops at 0, which is what AddScorchMark takes as free.
  for (int i = 0; i < kScorchSlots; ++i)
    if (ScorchLife[i] > 0) --ScorchLife[i];
}
