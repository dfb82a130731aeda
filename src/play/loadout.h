// The loadout: weapon and skill numbers, the weapon table and the routines that put a weapon
// into someone's hands.
#pragma once
#include <cstdint>

enum : int16_t {
  WeaponHandgun = 0,
  WeaponHandcannon = 1,
  WeaponFlareGun = 2,
  WeaponRevolver = 3,
  WeaponSmg = 4,
  WeaponShotgun = 5,
  WeaponFlamethrower = 6,
  WeaponKnife = 7,
  WeaponChainsaw = 8,
  WeaponRifle = 9,
  WeaponCrossbow = 10,
  WeaponLaserGun = 11,
  WeaponSilencer = 12,
  WeaponTec9 = 13,
  WeaponMiniSaw = 14,
  // Not a weapon: what PickBestWeapon names when nothing is owned.
  WeaponNone = 15,
  WeaponMolotov = 20,
  WeaponPipeBomb = 21,
  WeaponEmpBomb = 22,
};
enum : int16_t { GearMedkit = 15, GearMap = 16 };
enum : int16_t { AmmoMedkits = 15, AmmoHardware = 16, AmmoElectronics = 17, AmmoChemicals = 18, AmmoFood = 19 };

enum : int16_t {
  SkillLaserSight = 0,
  SkillHealthBoost = 1,
  SkillSpeedBoost = 2,
  SkillScrapArmor = 3,
  SkillMolotov = 4,
  SkillAdrenaline = 5,
  SkillPipeBomb = 6,
  SkillEmpBomb = 7,
  SkillSentryGun = 8,
  SkillTeslaGenerator = 9,
  SkillHeavyArmor = 10,
  SkillGps = 11,
  SkillHealthyMeal = 12,
  SkillC4 = 13,
  SkillC4Detonator = 14,
  SkillAssemble = 15,
  SkillDisassemble = 16,
  SkillHeavyWeapons = 17,
  SkillStorage = 18,
  SkillRunner = 19,
  SkillRegen = 20,
  SkillHeadhunter = 21,
  SkillPistolGod = 22,
  SkillSharpshooter = 23,
};

// One row of the weapon table; a number outside the table has every statistic 0.
struct WeaponStats {
  int16_t delay, pose, fireSound, range, damage, hitStun, projectile, projectileSpeed, hitsAll;
};
WeaponStats WeaponTableRow(int16_t weapon);

// Puts a weapon into the hands of the player (who 0) or of party slot who - 1; keepThrowable
// -1 keeps a thrown weapon in hand from going back to the inventory. who outside 0..4 does
// nothing.
void EquipWeapon(int16_t weapon, int16_t who, int16_t keepThrowable);
// The weapon the player should hold now; 15 when nothing is owned.
int16_t PickBestWeapon();
// The starting kit: the knife, and with withHandgun -1 (or in arcade play) the handgun.
void ResetPlayerArsenal(int16_t withHandgun);
void ClearSkills();
