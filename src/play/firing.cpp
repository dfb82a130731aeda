// The player's firing cycle: the trigger, the arcade power-ups that change firing, the swap of
// an empty gun, the shot in the cycle's second frame and the network's notice of it.
#include <cmath>

#include "actors/combat.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/state.h"

namespace {

constexpr double kRad = 3.14 / 180;
constexpr int16_t kHandOfGod = 8, kCloneSatelite = 9, kRapidFire = 10;
constexpr int16_t kMaxPendingShots = 20;

void Trigger(int16_t delay) {
  if (AttackHeld != plat::kTrue || HudSlide != 0) return;
  // Mod keeps the sign: an angle of 0..4 may become -5..-1 until the walking rules wrap it.
  if (PlayerWeapon == WeaponChainsaw) PlayerAngle = plat::S16(plat::Near(PlayerAngle - 5 + 10.0 * plat::Rnd()) % 360);
  RunBoost = 0;
  if (AttackPose == PlayerGunPose && AttackTimer > delay - 3) AttackTimer = 0;
  if (AttackPose == 0) {
    AttackPose = PlayerGunPose;
    if (PlayerWeapon == WeaponChainsaw) Ammo[WeaponChainsaw] = 15;
    AttackTimer = 0;
  }
}

void FiringPowerUps() {
  if (ArcadeMode != plat::kTrue || PowerUpTimer <= 0) return;
  if (PowerUpKind == kHandOfGod) {
    AttackPose = 0;
    if (AttackHeld == plat::kTrue) {
      const double a = PlayerAngle * kRad;
      SpawnEffect(PlayerX, PlayerY, 0, plat::N16(20 * std::cos(a)), plat::N16(20 * std::sin(a)), 0, 20,
                  0, 0, 0);
    }
  } else if (PowerUpKind == kRapidFire) {
    if (PlayerWeapon < 20 && AttackTimer > 2 && AttackHeld == plat::kTrue && AttackPose > 0) {
      AttackTimer = 0;
      Ammo[static_cast<size_t>(PlayerWeapon)] = 3;
    }
  }
}

// The arcade keeps the handgun topped up; a Heavy Weapon round hands out a heavy gun instead.
void ArcadeHandout() {
  EquipWeapon(WeaponHandgun, 0, 0);
  if (Round % 10 != 6) return;
  const float r = plat::Rnd();
  int16_t w;
  int16_t rounds;
  if (r < 0.25) w = WeaponSmg, rounds = 32;
  else if (r < 0.5) w = WeaponShotgun, rounds = 8;
  else if (r < 0.75) w = WeaponFlamethrower, rounds = 100;
  else w = WeaponRifle, rounds = 10;
  EquipWeapon(w, 0, 0);
  Ammo[static_cast<size_t>(w)] = rounds;
}

void EmptyGun() {
  if (PlayerWeapon >= 20 || PlayerWeapon < 0) return;
  if (PlayerWeapon == WeaponSilencer) Ammo[WeaponSilencer] = Ammo[WeaponHandgun];
  if (Ammo[static_cast<size_t>(PlayerWeapon)] > 0 || AttackTimer >= 2) return;
  AttackTimer = 2;
  if (ArcadeMode == plat::kTrue) {
    ArcadeHandout();
  } else {
    int16_t best = PickBestWeapon();
    if (best > -1) {
      EquipWeapon(best, 0, 0);
      PlayerPose = 4;
      PlayerPoseTimer = 0;
    }
  }
}

void Shot() {
  FireWeapon(PlayerWeapon, 0, 0, 0);
  if (ArcadeMode == plat::kTrue && PowerUpKind == kCloneSatelite && PowerUpTimer > 0)
    FireWeapon(PlayerWeapon, 0, 0, plat::kTrue);
  if (Joined == plat::kTrue)
    PendingShots = static_cast<int16_t>(std::min<int>(kMaxPendingShots, PendingShots + 1));
  if (Hosting == plat::kTrue)
    for (size_t j = 1; j <= 3; ++j) StatePending[0][j] = plat::kTrue;
}

}  // namespace

void UpdatePlayerFiring() {
  const int16_t delay = PlayerFireDelay;
  Trigger(delay);
  FiringPowerUps();
  if (AttackPose == 0) return;
  EmptyGun();
  if (AttackTimer == 1) Shot();
  AttackTimer = plat::S16(AttackTimer + 1);
  if (AttackTimer > delay) {
    AttackPose = 0;
    AttackTimer = 0;
  }
}
