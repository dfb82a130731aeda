// The kind rules of what flies and hurts: the player's projectiles, thrown bombs, the
// creatures' and the boss's missiles.
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/world.h"

namespace {

bool CrossedWall(int16_t i, int16_t oldX, int16_t oldY) {
  return WallBetween(oldX, oldY, EffectX[i], EffectY[i], 0) == plat::kTrue;
}

void PutBack(int16_t i, int16_t oldX, int16_t oldY) {
  EffectX[i] = oldX;
  EffectY[i] = oldY;
}

// Off in a random direction at up to 5 px a frame; the two draws are the caller's first two.
void RandomBounce(int16_t i) {
  EffectVX[i] = plat::N16(plat::Rnd() * 10.0 - 5);
  EffectVY[i] = plat::N16(plat::Rnd() * 10.0 - 5);
}

void Flashes(int16_t x, int16_t y, int count) {
  for (int n = 0; n < count; ++n) {
    int16_t vx = plat::N16(5 - plat::Rnd() * 10.0);
    int16_t vy = plat::N16(5 - plat::Rnd() * 10.0);
    int16_t p6 = plat::N16(5 - plat::Rnd() * 10.0);
    SpawnEffect(x, y, 48, vx, vy, p6, EffectFlash, 0, 0, 0);
  }
}

void Flare(int16_t i, int16_t oldX, int16_t oldY) {
  if (CrossedWall(i, oldX, oldY)) {
    PutBack(i, oldX, oldY);
    EffectVX[i] = plat::N16(EffectVX[i] * -0.25);
    EffectVY[i] = plat::N16(EffectVY[i] * -0.25);
  } else if (ProjectileHitsNpcs(i) == plat::kTrue) {
    EffectLife[i] = 0;
  }
}

void Flame(int16_t i, int16_t oldX, int16_t oldY) {
  EffectHeight[i] = 32;
  if (CrossedWall(i, oldX, oldY)) {
    PutBack(i, oldX, oldY);
    RandomBounce(i);
    if (EffectLife[i] > 1) {
      // The flame splits at the wall: the child has the same life left and no owner.
      int16_t vx = plat::N16(plat::Rnd() * 10.0 - 5);
      int16_t vy = plat::N16(plat::Rnd() * 10.0 - 5);
      SpawnEffect(EffectX[i], EffectY[i], 32, vx, vy, 0, EffectFire, EffectLife[i], 0, 0);
    }
  } else if (EffectVX[i] != 0 || EffectVY[i] != 0) {
    ProjectileHitsNpcs(i);  // flames pass through what they burn
  }
}

void Molotov(int16_t i, int16_t oldX, int16_t oldY) {
  if (CrossedWall(i, oldX, oldY)) EffectLife[i] = 0;
  if (EffectLife[i] <= 0) DetonateExplosive(oldX, oldY, 0, 0);
}

// A green blob bursts into puffs, a thrown head into blood, and each leaves a trail.
void Spit(int16_t i, int16_t oldX, int16_t oldY) {
  const int16_t piece = EffectKind[i] == EffectThrownHead ? EffectBloodDrop : EffectPuff;
  if (ProjectileHitsHumans(i) == plat::kTrue) EffectLife[i] = 0;
  if (CrossedWall(i, oldX, oldY)) EffectLife[i] = 0;
  // The burst may reuse this very slot: the trail is taken from the projectile as it was.
  const int16_t x = EffectX[i], y = EffectY[i], h = EffectHeight[i];
  const int16_t vx = EffectVX[i], vy = EffectVY[i], p6 = EffectP6[i], life = EffectLife[i];
  if (life == 0) {
    for (int n = 0; n < 6; ++n) {
      int16_t vx = plat::N16(5 - plat::Rnd() * 10.0);
      int16_t vy = plat::N16(5 - plat::Rnd() * 10.0);
      int16_t p6 = plat::N16(5 - plat::Rnd() * 10.0);
      SpawnEffect(x, y, h, vx, vy, p6, piece, 0, 0, 0);
    }
  }
  if (plat::Mod(life, 2) == 0 || plat::Rnd() < 0.1f)
    SpawnEffect(plat::S16(x - vx), plat::S16(y - vy), plat::S16(h - p6), 0, 0, 0, piece, 0, 0, 0);
}

void Bomb(int16_t i, int16_t oldX, int16_t oldY) {
  if (CrossedWall(i, oldX, oldY)) {
    PutBack(i, oldX, oldY);
    RandomBounce(i);
  }
  if (EffectHeight[i] <= 0) {
    EffectHeight[i] = 0;
    EffectVX[i] = 0;
    EffectVY[i] = 0;
  }
  if (EffectKind[i] == EffectEmpBomb) {
    // A weak discharge every second frame of its last 40; it never explodes.
    if (EffectLife[i] <= 40 && plat::Mod(EffectLife[i], 2) == 0) {
      int16_t strong = 0;
      SpawnChainLightning(EffectX[i], EffectY[i], strong);
    }
  } else if (EffectLife[i] <= 0) {
    DetonateExplosive(EffectX[i], EffectY[i], plat::kTrue, 0);
  }
}

void GodBolt(int16_t i, int16_t oldX, int16_t oldY) {
  EffectHeight[i] = 32;
  const bool wall = CrossedWall(i, oldX, oldY);
  const bool hit = ProjectileHitsNpcs(i) == plat::kTrue;
  if (hit || wall) EffectLife[i] = 0;
}

void Laser(int16_t i, int16_t oldX, int16_t oldY) {
  if (ProjectileHitsNpcs(i) == plat::kTrue) EffectLife[i] = -1;
  if (CrossedWall(i, oldX, oldY)) EffectLife[i] = -1;
  if (EffectLife[i] == -1) {
    PutBack(i, oldX, oldY);
    EffectLife[i] = 0;
    Flashes(EffectX[i], EffectY[i], 4);
  }
}

void BossSeeker(int16_t i) {
  if (plat::Rnd() < 0.2f) {
    double a = GetAngle(EffectX[i], EffectY[i], PlayerX, PlayerY);
    EffectX[i] = plat::N16(EffectX[i] + 2 * std::cos(a));
    a = GetAngle(EffectX[i], EffectY[i], PlayerX, PlayerY);
    EffectY[i] = plat::N16(EffectY[i] - 2 * std::sin(a));
  }
  // After a hit it flies on harmlessly for its last 20 frames.
  if (EffectLife[i] > 20 && ProjectileHitsHumans(i) == plat::kTrue) EffectLife[i] = 20;
}

void BossBomb(int16_t i) {
  if (EffectLife[i] != 8) return;
  const int16_t x = EffectX[i], y = EffectY[i];
  PlaySound(SoundCasing, SoundVolumeAt(x, y), SoundPanAt(x, y), 0);
  VaryLoadedSoundPitch(SoundCasing, 10000, 1000);  // a low, heavy clink
  ProjectileHitsHumans(i);
  ProjectileHitsNpcs(i);
}

}  // namespace

void UpdateProjectileEffect(int16_t i, int16_t oldX, int16_t oldY) {
  switch (EffectKind[i]) {
    case EffectFlare: Flare(i, oldX, oldY); break;
    case EffectFire: Flame(i, oldX, oldY); break;
    case EffectMolotov: Molotov(i, oldX, oldY); break;
    case EffectGreenBlob:
    case EffectThrownHead: Spit(i, oldX, oldY); break;
    case EffectPipeBomb:
    case EffectEmpBomb: Bomb(i, oldX, oldY); break;
    case EffectGodBolt: GodBolt(i, oldX, oldY); break;
    case EffectLaser: Laser(i, oldX, oldY); break;
    case EffectBossSeeker: BossSeeker(i); break;
    case EffectBossShot:
      EffectHeight[i] = 48;
      EffectP6[i] = 0;
      ProjectileHitsHumans(i);  // flies level through everyone it hurts
      break;
    case EffectBossBomb: BossBomb(i); break;
    default: break;
  }
}
