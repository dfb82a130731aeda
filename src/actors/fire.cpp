// One shot of one weapon, whoever fires it.
#include <array>
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

double Rad(double a) { return a * 3.14 / 180; }
bool PowerUpActive(int16_t kind) { return PowerUpKind == kind && PowerUpTimer > 0; }

// hitsAll is 0 for one target or -1 for everyone in the cone. A projectile above 0 replaces the
// direct hit, so such rows can leave range and damage at 0. stunDrawn adds a random part of up to
// 5 to stunBase.
struct NpcGun {
  int16_t range, damage, hitsAll, stunBase, projectile, speed;
  bool stunDrawn;
};

// The NPCs' own weapon table; every number without a row fires a zero-range shot.
NpcGun NpcGunOf(int16_t weapon) {
  switch (weapon) {
    case 0: return {250, 55, 0, 17, 0, 0, true};
    case 1: return {150, 100, -1, 2, 0, 0, true};
    case 2: return {0, 0, 0, 20, EffectFlare, 15, false};
    case 3: return {300, 75, 0, 0, 0, 0, true};
    case 4: return {250, 35, 0, 8, 0, 0, true};
    case 5: return {200, 200, -1, 2, 0, 0, true};
    case 6: return {0, 0, 0, 20, EffectFire, 7, false};
    case 7: return {0, 0, 0, 20, EffectFire, 0, false};
    case 8: return {0, 0, 0, 20, EffectMolotov, 7, false};
    case 9: return {300, 150, 0, 0, 0, 0, true};
    case 13: return {250, 25, 0, 17, 0, 0, true};
    case 14: return {300, 75, 0, 0, 0, 0, true};
    default: return {0, 0, 0, 20, 0, 0, false};
  }
}

bool ValidShooter(int16_t shooter) {
  // Shooter numbers: 0 or less is the player, 1 to kNpcSlots is an NPC slot plus one, and 100 to
  // 103 is a party slot plus 100.
  return shooter <= 0 || (shooter >= 1 && shooter <= kNpcSlots) || (shooter >= 100 && shooter <= 103);
}

// Rounds of the weapon in hand, spent without a lower limit; the table ends at 19.
void SpendRound(int16_t weapon) {
  // The bounds test keeps numbers without an ammo slot from writing outside the table.
  if (weapon >= 0 && weapon < kAmmoSlots) Ammo[weapon] = plat::S16(Ammo[weapon] - 1);
}

// The silencer fires the handgun's rounds and gives way to the best other weapon when they run out.
void SilencerRound() {
  Ammo[0] = plat::S16(Ammo[0] - 1);
  if (Ammo[0] <= 0) EquipWeapon(PickBestWeapon(), 0, 0);
}

void Casing(int16_t mx, int16_t my, int16_t variant) {
  int16_t vx = plat::N16(2 - plat::Rnd() * 4.0);
  int16_t vy = plat::N16(2 - plat::Rnd() * 4.0);
  int16_t p6 = plat::N16(5 - plat::Rnd() * 5.0);
  SpawnEffect(mx, my, 48, vx, vy, p6, EffectCasing, 0, variant, 0);
}

void MuzzleSmoke(int16_t mx, int16_t my, double c, double s) {
  int16_t vx = plat::N16(2 * c);
  int16_t vy = plat::N16(2 * s);
  int16_t p6 = plat::N16(5 - plat::Rnd() * 5.0);
  SpawnEffect(mx, my, 48, vx, vy, p6, EffectSmoke, 0, 0, 0);
}

// The angle (0..180 degrees) between the facing a and the direction from (x, y) to (tx, ty).
int32_t BearingDiff(int16_t x, int16_t y, int16_t tx, int16_t ty, int16_t a) {
  // GetAngle's result turns the opposite way to the facing, so it is subtracted. The added half
  // turn puts a perfect aim at 180, away from the wrap at 0. With deg 90 and a 260: 90 - 260 =
  // -170, plus 360 is 190, a difference of 10.
  int32_t deg = plat::N16(GetAngle(x, y, tx, ty) * 180.0 / 3.14);
  int32_t e = plat::Mod(540 - deg, 360) - a;
  if (e < 0) e += 360;
  return std::abs(e - 180);
}

// Distance counts for three quarters and aim for one. Dead ahead at half of range 250 with damage
// 55: (3 * 0.71 + 1) / 4 * 55, about 43.
float TargetScore(int16_t diff, float w, int16_t d, int16_t range, int16_t damage) {
  float f1 = Falloff(0, plat::N16(w), diff);
  float f2 = Falloff(0, range, d);
  return (3 * f2 + f1) / 4 * damage;
}

bool Clear(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return TraceShot(x1, y1, x2, y2, 0, 0, 0) == plat::kTrue;
}

// Once a standing falls below zero, that faction's NPCs start aiming at the player and the party
// in FireWeapon.
void LowerStanding(int16_t kind) {
  if (kind == KindRebel) RebelStanding = plat::S16(RebelStanding - 1);
  else if (kind == KindSwat) SwatStanding = plat::S16(SwatStanding - 1);
}

}  // namespace

// Checks the shooter, spends rounds, finds the muzzle, reads the gun's numbers, then either
// launches a projectile and returns or scores targets and deals damage. shooter is a reference and
// is renumbered in net games, so a caller that passes a variable sees the new number.
void FireWeapon(int16_t& weapon, int16_t& shooter, int16_t /*extra*/, int16_t fromClone) {
  // Replayed shots name their shooter and weapon from a peer's payload.
  if (!ValidShooter(shooter)) return;
  // NPC shooters skip this test because NpcGunOf has a default row for unknown weapons.
  if ((shooter <= 0 || shooter >= 100) && (weapon < 0 || weapon > 22)) return;

  ShotWeapon = weapon;

  // A scripted quiet moment of a mission: gunfire out of doors calls a street wave.
  if (OpenWorld == plat::kTrue && MissionRunning == plat::kTrue && CurrentArea < 2 &&
      QuietMode == plat::kTrue && weapon != WeaponFlamethrower && weapon != WeaponKnife &&
      weapon != WeaponCrossbow && weapon != WeaponSilencer) {
    // The quotas are lifted to 64 for this one RespawnNpc call and must be put back, or the raised
    // numbers would stay in force.
    int16_t zombies = SpawnQuota.Zombies, infected = SpawnQuota.Infected;
    SpawnQuota.Zombies = SpawnQuota.Infected = 64;
    RespawnNpc(0, 0);
    SpawnQuota.Zombies = zombies;
    SpawnQuota.Infected = infected;
  }

  if (NetGame == plat::kTrue) {
    // Rounds are spent here because shooter is then renumbered to the party range, and the
    // player's branch further down, which spends them otherwise, is skipped.
    if (shooter <= 0) {
      if (weapon == WeaponSilencer && UnlimitedAmmo == 0) SilencerRound();
      // The thrown weapons have no rounds of their own in the table.
      if (weapon != WeaponKnife && weapon != WeaponChainsaw && weapon != WeaponTec9 &&
          UnlimitedAmmo == 0 && ArcadeMode == 0 && weapon >= 0 && weapon <= 19)
        SpendRound(weapon);
      if (Hosting == plat::kTrue) {
        shooter = 100;
        EquipWeapon(PlayerWeapon, 1, 0);
      } else {
        // The host is 100 and guests follow: OwnSlot 0 becomes 101.
        shooter = plat::S16(101 + OwnSlot);
      }
    }
    if (shooter >= 100 && shooter <= 103) {
      NpcX[shooter - 100] = 0;  // the shooter's own stand-in is no target
      NpcY[shooter - 100] = 0;
    }
  }
  // Tested again because OwnSlot may have changed the number, and shooter - 100 indexes the party
  // tables below.
  if (!ValidShooter(shooter)) return;
  if ((Hosting == plat::kTrue || Joined == plat::kTrue) && fromClone != plat::kTrue) {
    // Maps the shooter to a player slot: the host is 0 and a guest is OwnSlot + 1. NPC shots give
    // -1 and are not counted, and neither are the clone's.
    const int slot = shooter >= 100 ? shooter - 100 : shooter <= 0 ? (Hosting == plat::kTrue ? 0 : OwnSlot + 1) : -1;
    if (slot >= 0 && slot < 4) ++PlayerSlotShots[static_cast<size_t>(slot)];
  }

  int16_t x = 0, y = 0, a = 0;
  if (shooter <= 0) {
    x = PlayerX;
    y = PlayerY;
    // Numbers from 20 up are the thrown weapons, which spend no rounds here. In arcade mode weapon
    // 0 is free and the others below 20 cost one.
    if (weapon < 20) {
      if (weapon == WeaponSilencer && UnlimitedAmmo == 0) SilencerRound();
      if (weapon != WeaponKnife && weapon != WeaponChainsaw && UnlimitedAmmo == 0 && ArcadeMode == 0)
        SpendRound(weapon);
      if (ArcadeMode == plat::kTrue && weapon != 0) SpendRound(weapon);
      if (weapon == WeaponChainsaw) {
        double r1 = plat::Rnd(), r2 = plat::Rnd();
        x = plat::N16(x - r1 * 8 + r2 * 8);
        r1 = plat::Rnd();
        r2 = plat::Rnd();
        y = plat::N16(y - r1 * 8 + r2 * 8);
      }
    }
    a = PlayerAngle;
    if (fromClone == plat::kTrue) {
      // The clone circles the player at 80 pixels, moving about ten degrees for each count of
      // PowerUpTimer.
      x = plat::N16(PlayerX + std::cos(PowerUpTimer * 0.1744) * 80);
      y = plat::N16(PlayerY + std::sin(PowerUpTimer * 0.1744) * 80);
    }
  } else if (shooter < 100) {
    x = NpcX[shooter - 1];
    y = NpcY[shooter - 1];
    a = NpcAngle[shooter - 1];
  } else {
    x = PartyX[shooter - 100];
    y = PartyY[shooter - 100];
    a = PartyAngle[shooter - 100];
  }
  const double c = std::cos(Rad(a)), s = std::sin(Rad(a));

  // Casings and smoke from the muzzle.
  const int16_t mx = plat::N16(x + 10 * c), my = plat::N16(y + 10 * s);
  switch (weapon) {
    case WeaponHandgun:
    case WeaponSmg:
    case WeaponSilencer:
    case WeaponTec9: Casing(mx, my, 0); break;
    case WeaponHandcannon:
    case WeaponShotgun:
      Casing(mx, my, 1);
      MuzzleSmoke(mx, my, c, s);
      // The player's handcannon takes a further round here, one for each of its two casings.
      // Unlike SpendRound, this stops at zero.
      if (weapon == WeaponHandcannon && shooter <= 0 && Ammo[1] > 0) --Ammo[1];
      Casing(mx, my, 1);
      break;
    case WeaponChainsaw:
      if (plat::Rnd() < 0.3f) {
        int16_t vx = plat::N16(2 - plat::Rnd() * 4.0);
        int16_t vy = plat::N16(2 - plat::Rnd() * 4.0);
        int16_t p6 = plat::N16(5 - plat::Rnd() * 5.0);
        SpawnEffect(mx, my, 48, vx, vy, p6, EffectSmoke, 0, 0, 0);
      }
      break;
    case WeaponRifle:
    case WeaponMiniSaw:
      MuzzleSmoke(mx, my, c, s);
      Casing(mx, my, 0);
      break;
    default: break;
  }

  // A Laser Tracers round: every shot also throws a laser bolt.
  if (ArcadeMode == plat::kTrue && plat::Mod(Round, 10) == 5)
    SpawnEffect(x, y, 48, plat::N16(25 * c), plat::N16(25 * s), 0, EffectLaser, 0, 0, 0);

  int16_t stun = 20, range = 0, damage = 0, hitsAll = 0, projectile = 0, speed = 0;
  if (shooter >= 100) {
    const int n = shooter - 100;
    range = PartyGunRange[n];
    damage = PartyGunDamage[n];
    EquipWeapon(PartyWeapon[n], static_cast<int16_t>(n + 1), 0);
    hitsAll = PartyGunHitsAll[n];
    stun = plat::N16(plat::Rnd() * 5.0 + PartyGunHitStun[n]);
    projectile = PartyGunProjectile[n];
    speed = PartyGunProjectileSpeed[n];
  } else if (shooter >= 1) {
    NpcGun gun = NpcGunOf(weapon);
    range = gun.range;
    damage = gun.damage;
    hitsAll = gun.hitsAll;
    stun = gun.stunDrawn ? plat::N16(plat::Rnd() * 5.0 + gun.stunBase) : gun.stunBase;
    projectile = gun.projectile;
    speed = gun.speed;
  } else {
    range = PlayerGunRange;
    damage = PlayerGunDamage;
    hitsAll = PlayerGunHitsAll;
    if (LaserSightTimer > 0 && (PlayerWeapon == 0 || PlayerWeapon == 3 || PlayerWeapon == 4))
      damage = plat::N16(damage * 1.5);
    // Bonuses stack on the laser sight's. Damage 100 from weapon 3 with the sight is 150, arcade
    // mode makes it 225 and power-up 2 makes it 450. Power-up 3 turns a single-target gun into one
    // that hits all, or doubles one that already does.
    if (ArcadeMode == plat::kTrue) {
      if (PlayerWeapon > 0) damage = plat::N16(damage * 1.5);
      if (PowerUpActive(2)) damage = plat::S16(damage * 2);
      if (PowerUpActive(3)) {
        if (hitsAll == 0) hitsAll = plat::kTrue;
        else damage = plat::S16(damage * 2);
      }
    }
    stun = plat::N16(plat::Rnd() * 5.0 + PlayerGunHitStun);
    projectile = PlayerGunProjectile;
    speed = PlayerGunProjectileSpeed;
  }

  if (projectile > 0) {
    // A party shooter is passed on as its number plus one, so 100 becomes 101, while other
    // shooters give 0.
    const int16_t owner = shooter >= 100 ? plat::S16(shooter + 1) : 0;
    SpawnEffect(x, y, 48, plat::N16(speed * c), plat::N16(speed * s), 0, projectile, 0, owner, 0);
    if (shooter < 100 && PowerUpActive(3)) {
      for (int turn : {30, -30}) {
        double ta = Rad(a + turn);
        SpawnEffect(x, y, 48, plat::N16(speed * std::cos(ta)), plat::N16(speed * std::sin(ta)), 0,
                    projectile, 0, owner, 0);
      }
    }
    // Projectile weapons leave here, so the scoring and direct damage below never apply to them.
    return;
  }

  // Entries below 64 are NPC slots, 64 is the player and 65 to 68 are the party. A score of 0
  // means no target.
  std::array<int16_t, 69> scores{};
  const int16_t meleeAll = plat::Truth(weapon == WeaponKnife || weapon == WeaponChainsaw);
  const bool singlePlay = Hosting == 0 && Joined == 0;
  for (int i = 0; i < kNpcSlots; ++i) {
    if (NpcActive[i] != plat::kTrue || NpcState[i] == StateDying || NpcX[i] <= 63 || NpcY[i] <= 63)
      continue;
    const double dy = y - NpcY[i], dx = x - NpcX[i];
    int16_t d = plat::N16(std::sqrt(dy * dy + dx * dx));
    const int16_t kind = NpcKind[i];
    // A distance of 9000 is the mark for not a target: it lies far beyond the longest NPC range,
    // 300. The same value below spares banshees and the shooter's own side.
    if (shooter - 1 == i) d = 9000;
    // Factions on good terms count as three times as far away, so 60 pixels score like 180 and a
    // hostile nearby is preferred. The limit of 9000 keeps the product within 16 bits.
    if (singlePlay && shooter <= 0 &&
        ((kind == KindSwat && SwatStanding >= 0) || (kind == KindRebel && RebelStanding >= 0)) && d < 9000)
      d = plat::S16(3 * d);
    if (kind == KindBanshee) d = 9000;
    if (shooter >= 1 && shooter < 100) {
      const int16_t own = NpcKind[shooter - 1];
      if (own == KindSwat && kind == KindSwat) d = 9000;
      if (own == KindRebel && (kind == KindRebel || kind == KindCivilian)) d = 9000;
    }
    // A range of 0 stops here too, before the division by range below.
    if (d >= range) continue;
    const int32_t diff = BearingDiff(x, y, NpcX[i], NpcY[i], a);
    const double open = 1 - static_cast<double>(d) / range;
    float w;
    // The cone narrows with distance. At half range it is 45 degrees to each side for guns that
    // hit all, 27.5 with a cigarette and 17.5 otherwise.
    if (hitsAll != 0) w = static_cast<float>(open * 90);
    else if (shooter <= 0 && OpenWorld == plat::kTrue && CigaretteTimer > 0) w = static_cast<float>(open * 55);
    else w = static_cast<float>(open * 35);
    if (!(diff < w)) continue;
    const float score = TargetScore(static_cast<int16_t>(diff), w, d, range, damage);
    scores[i] = plat::N16(score);
    // Guns that hit all deal damage inside this loop; the others just record scores and choose one
    // target afterwards.
    if (hitsAll != 0 && Clear(x, y, NpcX[i], NpcY[i])) {
      if (shooter <= 0 && OpenWorld == plat::kTrue && SiegeCount == 0) LowerStanding(kind);
      DamageActor(static_cast<int16_t>(i), plat::N16(score), stun, shooter, meleeAll, 0, 0);
    }
  }

  // Hostile rebels, SWAT and the boss also aim at the player and the party.
  if (shooter >= 1 && shooter < 100) {
    const int16_t own = NpcKind[shooter - 1];
    if ((own == KindRebel && RebelStanding < 0) || (own == KindSwat && SwatStanding < 0) || own == KindBoss) {
      int16_t t = NpcTarget[shooter - 1];
      // An invalid target is treated as -1, the player, so the party tables are never read out of
      // bounds.
      if (!(t == -1 || (t >= 0 && t < kNpcSlots) || (t >= 100 && t <= 103))) t = -1;
      int16_t tx = PlayerX, ty = PlayerY;
      int16_t d;
      if (t >= 100) {
        tx = PartyX[t - 100];
        ty = PartyY[t - 100];
        d = plat::N16(Dist(x, y, tx, ty));
      } else {
        const double dx = x - PlayerX, dy = y - PlayerY;
        d = plat::N16(std::sqrt(dx * dx + dy * dy));
      }
      if (d < range) {
        const int32_t diff = BearingDiff(x, y, tx, ty, a);
        const float w = static_cast<float>((1 - static_cast<double>(d) / range) * 120);
        if (diff < w) {
          const float score = TargetScore(static_cast<int16_t>(diff), w, d, range, damage);
          // Turns the target into a score entry: the player is 64 and party number 100 becomes 65.
          // An NPC target gives -1, since the loop above has already scored it.
          const int16_t entry = t == -1 ? 64 : t >= 100 ? static_cast<int16_t>(t - 35) : -1;
          if (entry >= 0) {
            scores[entry] = plat::N16(score);
            if (hitsAll != 0 && Clear(x, y, tx, ty)) DamageActor(entry, plat::N16(score), stun, shooter, 0, 0, 0);
          }
        }
      }
    }
  }

  if (hitsAll == 0) {
    int best = -1;
    int16_t bestScore = 0;
    for (int i = 0; i < 69; ++i) {
      // The comparison is strict, so on equal scores the lower entry wins: NPCs before the player,
      // and the player before the party.
      if (scores[i] > 0 && scores[i] > bestScore) {
        best = i;
        bestScore = scores[i];
      }
    }
    if (best < 0) {
      // With no target, the shot is still traced straight ahead to the gun's full range.
      TraceShot(x, y, plat::N16(x + range * c), plat::N16(y + range * s), 0, 0, 0);
    } else if (best >= 64) {
      const int16_t tx = best == 64 ? PlayerX : PartyX[best - 65];
      const int16_t ty = best == 64 ? PlayerY : PartyY[best - 65];
      // The player is hit half the time and a party member six times in ten. A miss is traced to a
      // random point within 32 pixels of the target and deals no damage here.
      if (plat::Rnd() < (best == 64 ? 0.5f : 0.6f)) {
        if (Clear(x, y, tx, ty)) DamageActor(static_cast<int16_t>(best), scores[best], stun, shooter, 0, 0, 0);
      } else {
        const int16_t missX = plat::N16(tx - 32 + plat::Rnd() * 64.0);
        const int16_t missY = plat::N16(ty - 32 + plat::Rnd() * 64.0);
        TraceShot(x, y, missX, missY, 0, 0, 0);
      }
    } else if (Clear(x, y, NpcX[best], NpcY[best])) {
      if (shooter <= 0) LowerStanding(NpcKind[best]);
      const int16_t melee =
          plat::Truth(weapon == WeaponKnife || weapon == WeaponChainsaw || weapon == WeaponCrossbow);
      DamageActor(static_cast<int16_t>(best), scores[best], stun, shooter, melee, 0, 0);
    }
  } else if (weapon != WeaponKnife && weapon != WeaponChainsaw) {
    // The cone's damage is already dealt, so these four traces add shot paths spread within ten
    // degrees of the facing. Knife and chainsaw have none.
    for (int n = 0; n < 4; ++n) {
      const double ca = std::cos(Rad(a - 10 + plat::Rnd() * 20.0));
      const double sa = std::sin(Rad(a - 10 + plat::Rnd() * 20.0));
      TraceShot(x, y, plat::N16(x + range * ca), plat::N16(y + range * sa), 0, 0, 0);
    }
  }
  if (NetGame == plat::kTrue) SyncPlayerProxies();
}

// Works on a copy of the number, so renumbering in a net game stays hidden from the caller. The
// overload below does the same for the weapon and then comes through here.
void FireWeapon(int16_t& weapon, int shooter, int16_t extra, int16_t fromClone) {
  int16_t s = plat::S16(shooter);
  FireWeapon(weapon, s, extra, fromClone);
}

void FireWeapon(int weapon, int shooter, int16_t extra, int16_t fromClone) {
  int16_t w = plat::S16(weapon);
  FireWeapon(w, shooter, extra, fromClone);
}
