// The weapon table and the routines that arm the player and the party.
#include <array>

#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "story/items.h"
#include "world/state.h"

namespace {

// Keeps the firing stats of each weapon and copies the chosen row into the live fields of the
// player or of a party slot. EquipWeapon does this for both: who 0 is the player, and 1 to 4 are
// party slots 0 to 3. Rows are handed out by value, so skill bonuses change the live fields and
// leave the table alone. PickBestWeapon only names a weapon, while ResetPlayerArsenal rebuilds the
// player's stock and equips from it.
struct WeaponRow {
  int16_t number;
  WeaponStats stats;
};

// delay, pose, fire sound, range, damage, stun base, projectile, speed, hits all.
constexpr std::array<WeaponRow, 18> kWeaponTable = {{
    {0, {9, 1, 1, 250, 45, 17, 0, 0, 0}},
    {1, {20, 2, 2, 150, 220, 2, 0, 0, -1}},
    {2, {15, 3, 3, 200, 0, 0, 5, 15, 0}},
    {3, {15, 4, 4, 300, 75, 0, 0, 0, 0}},
    {4, {6, 5, 5, 250, 35, 8, 0, 0, 0}},
    {5, {30, 6, 29, 200, 200, 2, 0, 0, -1}},
    {6, {4, 7, 30, 150, 0, 0, 6, 9, 0}},
    {7, {10, 8, 43, 45, 80, 7, 0, 0, -1}},
    // The chainsaw has no shot sound: the game frame plays its loops.
    {8, {5, 9, -1, 60, 70, 13, 0, 0, 0}},
    {9, {25, 10, 54, 500, 150, 0, 0, 0, 0}},
    {10, {30, 11, 55, 500, 300, 0, 0, 0, 0}},
    {11, {6, 12, 68, 200, 0, 0, 33, 25, 0}},
    {12, {8, 13, 69, 230, 40, 18, 0, 0, 0}},
    {13, {4, 14, 72, 250, 20, 17, 0, 0, 0}},
    {14, {5, 15, 28, 350, 90, 5, 0, 0, 0}},
    {20, {15, 21, 43, 0, 0, 0, 7, 7, 0}},
    {21, {15, 22, 43, 0, 0, 0, 18, 9, 0}},
    {22, {15, 23, 43, 0, 0, 0, 22, 9, 0}},
}};

// The item a thrown weapon in hand goes back to the inventory as.
int16_t ThrownWeaponItem(int16_t weapon) {
  switch (weapon) {
    case WeaponMolotov: return ItemMolotov;
    case WeaponPipeBomb: return ItemPipeBomb;
    case WeaponEmpBomb: return ItemEmpBomb;
    default: return ItemNone;
  }
}

bool Owned(int w) { return WeaponsOwned[static_cast<size_t>(w)] != 0; }
bool Loaded(int w) { return Ammo[static_cast<size_t>(w)] > 0; }

}  // namespace

// Searches by number because the numbers jump from 14 to 20 and cannot serve as indexes. A number
// without a row, such as 15, yields a default WeaponStats.
WeaponStats WeaponTableRow(int16_t weapon) {
  for (const WeaponRow& row : kWeaponTable)
    if (row.number == weapon) return row.stats;
  return WeaponStats{};
}

void EquipWeapon(int16_t weapon, int16_t who, int16_t keepThrowable) {
  if (who < 0 || who > 4) return;
  // Must run before PlayerWeapon is overwritten, since the weapon being put away decides which
  // item returns to the inventory. A nonzero keepThrowable skips the return.
  if (who == 0 && keepThrowable == 0 && OpenWorld == plat::kTrue) {
    int16_t item = ThrownWeaponItem(PlayerWeapon);
    if (item != ItemNone) AddInventoryItem(item);
  }
  // Numbers from 20 up are not remembered, so this still names the last lower-numbered weapon
  // while one of those is in hand.
  if (weapon < 20 && who == 0) LastHeldWeapon = weapon;
  WeaponStats s = WeaponTableRow(weapon);
  if (who == 0) {
    if (SkillsLearned[SkillPistolGod] == plat::kTrue && OpenWorld == plat::kTrue) {
      if (weapon == WeaponHandgun) s.delay = 6;
      if (weapon == WeaponRevolver) s.delay = 8;
    }
    PlayerWeapon = weapon;
    PlayerGunPose = s.pose;
    PlayerFireSound = s.fireSound;
    PlayerFireDelay = s.delay;
    PlayerGunRange = s.range;
    PlayerGunDamage = s.damage;
    PlayerGunHitStun = s.hitStun;
    PlayerGunProjectile = s.projectile;
    PlayerGunProjectileSpeed = s.projectileSpeed;
    PlayerGunHitsAll = s.hitsAll;
    // The table has no such column, so the flag is cleared here and cannot carry over from the
    // previous weapon.
    PlayerGunIgnites = 0;
    // range x 1.225 as an exact decimal product, so that 612.5 goes to the even 612.
    if (SkillsLearned[SkillSharpshooter] == plat::kTrue && OpenWorld == plat::kTrue && s.hitsAll == 0)
      PlayerGunRange = plat::N16(s.range * 1225 / 1000.0);
    return;
  }
  // The player's branch has returned, so who is 1..4 and the subtraction cannot go below zero.
  size_t m = static_cast<size_t>(who - 1);
  PartyWeapon[m] = weapon;
  PartyGunPose[m] = s.pose;
  PartyFireSound[m] = s.fireSound;
  PartyFireDelay[m] = s.delay;
  PartyGunRange[m] = s.range;
  PartyGunDamage[m] = s.damage;
  PartyGunHitStun[m] = s.hitStun;
  PartyGunProjectile[m] = s.projectile;
  PartyGunProjectileSpeed[m] = s.projectileSpeed;
  PartyGunHitsAll[m] = s.hitsAll;
  PartyGunIgnites[m] = 0;
}

int16_t PickBestWeapon() {
  int16_t best = -1;
  if (Owned(WeaponKnife)) best = WeaponKnife;
  if (Owned(WeaponChainsaw)) best = WeaponChainsaw;
  // Runs from least to most wanted, because a later match overwrites an earlier one: with 0 and 4
  // both owned and loaded, 4 wins. The knife and chainsaw above need no ammunition and stay only
  // if nothing here matches.
  static constexpr int16_t kOrder[] = {0, 1, 2, 3, 9, 10, 11, 12, 13, 4, 5, 6};
  for (int16_t w : kOrder)
    if (Loaded(w) && Owned(w)) best = w;
  if (Loaded(WeaponMiniSaw) && Owned(WeaponMiniSaw)) return WeaponMiniSaw;
  if (best > -1) return best;
  // Reached when no choice above applied; it takes the lowest-numbered owned weapon even if it is
  // empty.
  for (int16_t w = 0; w <= 14; ++w)
    if (Owned(w)) return w;
  return WeaponNone;
}

void ResetPlayerArsenal(int16_t withHandgun) {
  WeaponsOwned.fill(0);
  for (int i = 0; i <= 18; ++i) Ammo[static_cast<size_t>(i)] = 0;
  WeaponsOwned[WeaponKnife] = plat::kTrue;
  Ammo[WeaponKnife] = 4;
  // Goes through EquipWeapon so that all live stats match the knife. In the open world, a thrown
  // weapon still in hand returns to the inventory.
  EquipWeapon(WeaponKnife, 0, 0);
  if (withHandgun == plat::kTrue || ArcadeMode == plat::kTrue) {
    // An explicit request gives 68 rounds; arcade mode alone gives 1.
    Ammo[WeaponHandgun] = withHandgun == plat::kTrue ? 68 : 1;
    WeaponsOwned[WeaponHandgun] = plat::kTrue;
    EquipWeapon(WeaponHandgun, 0, 0);
  }
}

void ClearSkills() { SkillsLearned.fill(0); }
