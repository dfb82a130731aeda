// FireWeapon: rounds, casings, statistics, target choice and the faults of outside input.
#include <cmath>

#include "combat_fixture.h"

using namespace combat_test;
using FireTest = CombatTest;

namespace {

// The score FireWeapon gives a target at distance d straight ahead.
int16_t AheadScore(int16_t d, int16_t range, int16_t damage) {
  return plat::N16((3 * Falloff(0, range, d) + Falloff(0, 20, 0)) / 4 * damage);
}

void Fire(int16_t weapon, int16_t shooter, int16_t clone = 0) {
  int16_t w = weapon, s = shooter;
  FireWeapon(w, s, 0, clone);
}

}  // namespace

TEST_F(FireTest, TheNpcWeaponTable) {
  struct Case {
    int16_t weapon, range, damage, projectile, speed;
  };
  const Case cases[] = {
      {0, 250, 55, 0, 0},   {1, 150, 100, 0, 0}, {3, 300, 75, 0, 0},  {4, 250, 35, 0, 0},
      {5, 200, 200, 0, 0},  {9, 300, 150, 0, 0}, {13, 250, 25, 0, 0}, {14, 300, 75, 0, 0},
      {2, 0, 0, EffectFlare, 15}, {6, 0, 0, EffectFire, 7}, {7, 0, 0, EffectFire, 0},
      {8, 0, 0, EffectMolotov, 7}, {10, 0, 0, 0, 0}, {11, 0, 0, 0, 0}, {12, 0, 0, 0, 0},
      {99, 0, 0, 0, 0},      {-1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    ResetEffectPool();
    EffectPoolFull = 0;
    PlaceNpc(1, KindCivilian, 3000, 3000, 100, 0);
    PlaceNpc(2, KindZombie, 3120, 3000, 1000);
    Fire(c.weapon, 2);
    const int16_t want = c.range > 120 ? AheadScore(120, c.range, c.damage) : 0;
    EXPECT_EQ(1000 - NpcHealth[2], want);
    if (c.projectile) {
      ASSERT_EQ(LiveEffects(c.projectile), 1);
      for (int i = 0; i <= EffectUpper; ++i)
        if (EffectKind[i] == c.projectile) {
          EXPECT_EQ(EffectVX[i], c.speed);
          EXPECT_EQ(EffectP9[i], 0);
          EXPECT_EQ(EffectHeight[i], 48);
        }
    }
  }
}

TEST_F(FireTest, ThePlayersDamageModifiers) {
  struct Case {
    int16_t weapon, hitsAll, laser, arcade, power;
    int16_t wantDamage;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 40},    {0, 0, 50, 0, 0, 60},    {4, 0, 50, 0, 0, 60},   {9, 0, 50, 0, 0, 40},
      {0, 0, 0, -1, 0, 40},   {4, 0, 0, -1, 0, 60},    {4, 0, 0, -1, 2, 120},  // Double Damage
      {4, 0, 0, -1, 3, 60},   {5, -1, 0, -1, 3, 120},  // Shot Multiplier: hits-all, or double
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weapon << " " << c.arcade << " " << c.power);
    PlaceNpc(3, KindZombie, 4100, 4000, 1000);
    PlayerGun(c.weapon, 250, 40, c.hitsAll);
    LaserSightTimer = c.laser;
    ArcadeMode = c.arcade;
    PowerUpKind = c.power;
    PowerUpTimer = c.power ? 100 : 0;
    Ammo.fill(50);
    Fire(c.weapon, 0);
    EXPECT_EQ(1000 - NpcHealth[3], AheadScore(100, 250, c.wantDamage));
  }
}

TEST_F(FireTest, TargetChoice) {
  PlayerGun(0, 250, 55);
  // Equal scores: the lower slot.
  PlaceNpc(9, KindZombie, 4100, 4020, 1000);
  PlaceNpc(6, KindZombie, 4100, 3980, 1000);
  Fire(0, 0);
  EXPECT_LT(NpcHealth[6], 1000);
  EXPECT_EQ(NpcHealth[9], 1000);

  // Exactly at the range: no target; one short of it: hit (a heavy gun, so the score stays above 0).
  npc_test::ClearGame();
  PlayerGun(0, 250, 1000);
  PlaceNpc(4, KindZombie, 4250, 4000, 1000);
  Fire(0, 0);
  EXPECT_EQ(NpcHealth[4], 1000);
  NpcX[4] = 4249;
  Fire(0, 0);
  EXPECT_LT(NpcHealth[4], 1000);

  // A SWAT officer at 60 px counts as far as a zombie at 180 px: the lower slot wins either way.
  for (int swatSlot : {2, 5}) {
    npc_test::ClearGame();
    PlayerGun(0, 250, 55);
    PlaceNpc(swatSlot, KindSwat, 4060, 4000, 100);
    PlaceNpc(3, KindZombie, 4180, 4000, 1000);
    Fire(0, 0);
    if (swatSlot < 3) {
      EXPECT_LT(NpcHealth[swatSlot], 100);
      EXPECT_EQ(SwatStanding, -1);  // a single hit lowers the standing anywhere
    } else {
      EXPECT_LT(NpcHealth[3], 1000);
      EXPECT_EQ(NpcHealth[swatSlot], 100);
    }
  }
}

TEST_F(FireTest, TheConeEdge) {
  // The cone's half width at 50, 100, 150 and 200 px is a whole 28, 21, 14 and 7 degrees: a
  // target right on that bearing is no candidate, one a degree inside it is.
  int onEdge = 0, inside = 0;
  for (int dx = -200; dx <= 200; ++dx) {
    for (int dy = -200; dy <= 200; ++dy) {
      const int16_t tx = static_cast<int16_t>(4000 + dx), ty = static_cast<int16_t>(4000 + dy);
      const int16_t d = plat::N16(std::sqrt(double(dx) * dx + double(dy) * dy));
      if (d == 0 || d % 50 != 0 || d > 200) continue;
      const int32_t deg = plat::N16(GetAngle(4000, 4000, tx, ty) * 180.0 / 3.14);
      const int32_t diff = std::abs(plat::Mod(540 - deg, 360) - 180);
      const int32_t edge = 35 - 7 * d / 50;
      if (diff != edge && diff != edge - 1) continue;
      if ((diff == edge ? onEdge : inside) >= 3) continue;
      npc_test::ClearGame();
      PlayerGun(0, 250, 1000);
      PlaceNpc(7, KindZombie, tx, ty, 30000);
      Fire(0, 0);
      if (diff == edge) {
        EXPECT_EQ(NpcHealth[7], 30000) << dx << " " << dy;
        ++onEdge;
      } else {
        EXPECT_LT(NpcHealth[7], 30000) << dx << " " << dy;
        ++inside;
      }
    }
  }
  EXPECT_EQ(onEdge, 3);
  EXPECT_EQ(inside, 3);
}

TEST_F(FireTest, RoundsCasingsAndSmoke) {
  // Two shells fly from a handcannon even when its last round is gone after the first.
  Ammo[1] = 1;
  PlayerGun(1, 150, 100, -1);
  Fire(1, 0);
  EXPECT_EQ(Ammo[1], 0);
  EXPECT_EQ(LiveEffects(EffectCasing), 2);
  EXPECT_EQ(LiveEffects(EffectSmoke), 1);
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectKind[i] == EffectCasing) {
      EXPECT_EQ(EffectP9[i], 1);
      EXPECT_EQ(EffectHeight[i], 48);
      EXPECT_EQ(EffectX[i], 4010);  // the muzzle, 10 px ahead
    }

  // Rounds by rule: single play, arcade, and the silencer's handgun rounds.
  struct Case {
    int16_t weapon, arcade, unlimited;
    int16_t wantOwn, wantHandgun;
  };
  const Case cases[] = {
      {0, 0, 0, 49, 49},  {4, 0, 0, 49, 50},   {7, 0, 0, 50, 50},  {8, 0, 0, 50, 50},
      {4, 0, -1, 50, 50}, {0, -1, 0, 50, 50},  {7, -1, 0, 49, 50}, {8, -1, 0, 49, 50},
      {4, -1, 0, 49, 50}, {12, 0, 0, 49, 49},  {12, -1, 0, 49, 49}, {20, 0, 0, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weapon << " " << c.arcade);
    Ammo.fill(50);
    ArcadeMode = c.arcade;
    UnlimitedAmmo = c.unlimited;
    PlayerGun(c.weapon, 100, 10);
    Fire(c.weapon, 0);
    EXPECT_EQ(Ammo[c.weapon < 20 ? c.weapon : 0], c.weapon < 20 ? c.wantOwn : c.wantHandgun);
    EXPECT_EQ(Ammo[0], c.wantHandgun);
  }

  // The silencer's last handgun round: ShotWeapon still names the silencer.
  ArcadeMode = 0;
  Ammo[0] = 1;
  PlayerGun(12, 250, 55);
  Fire(12, 0);
  EXPECT_EQ(Ammo[0], 0);
  EXPECT_EQ(ShotWeapon, 12);
}

// The silencer's last handgun round equips the best other weapon mid-shot: the rest of the shot
// is that weapon's (its round, its range and damage), while ShotWeapon still names the silencer.
TEST_F(FireTest, TheSilencersLastRoundHandsTheShotToTheNextWeapon) {
  ArcadeMode = 0;
  OpenWorld = 0;
  WeaponsOwned.fill(0);
  WeaponsOwned[WeaponSilencer] = WeaponsOwned[WeaponSmg] = plat::kTrue;
  Ammo.fill(0);
  Ammo[0] = 1;
  Ammo[WeaponSmg] = 10;
  EquipWeapon(WeaponSilencer, 0, 0);
  const WeaponStats smg = WeaponTableRow(WeaponSmg);
  ASSERT_LT(WeaponTableRow(WeaponSilencer).range, 240);
  ASSERT_GT(smg.range, 240);
  PlaceNpc(3, KindZombie, 4240, 4000, 1000);  // beyond the silencer's reach, within the SMG's
  int16_t shooter = 0;
  FireWeapon(PlayerWeapon, shooter, 0, 0);
  EXPECT_EQ(Ammo[0], 0);
  EXPECT_EQ(PlayerWeapon, WeaponSmg);
  EXPECT_EQ(ShotWeapon, WeaponSilencer);
  EXPECT_EQ(Ammo[WeaponSmg], 9);
  EXPECT_EQ(1000 - NpcHealth[3], AheadScore(240, smg.range, smg.damage));
}

TEST_F(FireTest, TheCloneSatelliteFiresFromItsCircle) {
  ArcadeMode = -1;
  PowerUpKind = 9;
  PowerUpTimer = 9;
  PlayerGun(2, 0, 0, 0, 20, EffectFlare, 15);
  Fire(2, 0, -1);
  ASSERT_EQ(LiveEffects(EffectFlare), 1);
  EXPECT_EQ(EffectX[0], plat::N16(4000 + std::cos(9 * 0.1744) * 80));
  EXPECT_EQ(EffectY[0], plat::N16(4000 + std::sin(9 * 0.1744) * 80));
}

TEST_F(FireTest, AShotMultiplierProjectileFans) {
  ArcadeMode = -1;
  PowerUpKind = 3;
  PowerUpTimer = 10;
  PlayerGun(11, 0, 0, 0, 20, EffectLaser, 25);
  Fire(11, 0);
  ASSERT_EQ(LiveEffects(EffectLaser), 3);
  EXPECT_EQ(EffectVX[0], 25);
  EXPECT_EQ(EffectVX[1], plat::N16(25 * std::cos(30 * 3.14 / 180)));
  EXPECT_EQ(EffectVY[1], plat::N16(25 * std::sin(30 * 3.14 / 180)));
  EXPECT_EQ(EffectVY[2], -EffectVY[1]);
  // A party member's projectile names its owner.
  ResetEffectPool();
  PowerUpKind = 0;
  PartyGunProjectile[2] = EffectFlare;
  PartyGunProjectileSpeed[2] = 15;
  PartyWeapon[2] = 2;
  PartyX[2] = PartyY[2] = 3000;
  Fire(2, 102);
  ASSERT_EQ(LiveEffects(EffectFlare), 1);
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0) EXPECT_EQ(EffectP9[i], 103);
}

TEST_F(FireTest, HostileFightersAimAtThePlayer) {
  RebelStanding = -1;
  PlaceNpc(1, KindRebel, 3900, 4000, 100, 0);
  NpcTarget[1] = 200;  // outside the table: read as the player
  int hits = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    plat::SeedRnd(seed);
    PlayerHealth = 99;
    Fire(0, 2);
    hits += PlayerHealth < 99;
  }
  EXPECT_GT(hits, 8);
  EXPECT_LT(hits, 32);
}

TEST_F(FireTest, OutsideInputChangesNothing) {
  PlaceNpc(3, KindZombie, 4100, 4000, 1000);
  PlayerGun(0, 250, 55);
  ShotWeapon = 5;
  for (int16_t shooter : {int16_t(65), int16_t(99), int16_t(104), int16_t(30000)}) Fire(0, shooter);
  for (int16_t weapon : {int16_t(-1), int16_t(23), int16_t(-32768)}) Fire(weapon, 0);
  PartyX[1] = 4000;
  PartyY[1] = 4000;
  Fire(40, 101);
  EXPECT_EQ(NpcHealth[3], 1000);
  EXPECT_EQ(ShotWeapon, 5);
  EXPECT_EQ(LiveEffects(), 0);
  EXPECT_EQ(Ammo[0], 50);

  // A thrown weapon in a network game spends none of the 20 rounds entries.
  NetGame = -1;
  Hosting = -1;
  Ammo.fill(50);
  for (int16_t weapon : {int16_t(20), int16_t(21), int16_t(22)}) {
    PlayerGun(weapon, 0, 0, 0, 20, EffectPipeBomb, 9);
    Fire(weapon, 0);
  }
  for (int16_t a : Ammo) EXPECT_EQ(a, 50);
}
