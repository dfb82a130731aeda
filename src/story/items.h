// The item and skill vocabularies, and the 64-slot inventory.
#pragma once
#include <cstdint>
#include <string>

// Item codes 0..40; -1 is an empty inventory slot.
enum : int16_t {
  ItemNone = -1,
  ItemDuctTape = 0,
  ItemCarBattery = 1,
  ItemRedPotion = 2,
  ItemOrangePotion = 3,
  ItemYellowPotion = 4,
  ItemGreenPotion = 5,
  ItemBluePotion = 6,
  ItemVioletPotion = 7,
  ItemRedVial = 8,
  ItemYellowVial = 9,
  ItemBlueVial = 10,
  ItemMolotov = 11,
  ItemEmpBomb = 12,
  ItemPipeBomb = 13,
  ItemDemonMask = 14,
  ItemSkiMask = 15,
  ItemHockeyMask = 16,
  ItemGasMask = 17,
  ItemYellowWhistle = 18,
  ItemRedWhistle = 19,
  ItemEnergyBar = 20,
  ItemCaffeinePills = 21,
  ItemSentryGun = 22,
  ItemTeslaGenerator = 23,
  ItemAdrenalineShot = 24,
  ItemAmphetamineShot = 25,
  ItemHealthShot = 26,
  ItemFilthyMeat = 27,
  ItemGps = 28,
  ItemGhostCrystal = 29,
  ItemCigarettes = 30,
  ItemDirtbikeKeys = 31,
  ItemCatalyst = 32,
  ItemPerceptol = 33,
  ItemStimulyte = 34,
  ItemMercuronicum = 35,
  ItemBlank = 36,
  ItemRedMirror = 37,
  ItemSeveredHand = 38,
  ItemRedCrystal = 39,
  ItemBroodwich = 40,
};
constexpr int16_t kLastItem = 40;
constexpr int16_t kLastSkill = 23;

// "(empty)" for -1, 36 and every code outside -1..40.
std::string ItemName(int item);
// The price the house pays for one; 0 for -1, 15 for 36, 40 and every code outside -1..39.
int32_t ItemSellPrice(int item);
// "???" for codes outside 0..23.
std::string SkillName(int skill);
// -1 for the items used on a map object or person: Duct Tape, Car Battery, Stimulyte.
int16_t IsUsableOnObject(int item);
// Owned weapons among 0..14, the Combat Knife not counted.
int16_t CountOwnedGuns();

// Fills the seven DescriptionLines with the wrapped description of a code: 0..16 gear, 20..43
// the skills, 100..140 the items, 998 the party's resupply, 999 a tip; other codes none.
void ShowItemDescription(int16_t code);

// Fills the six lines of the found-items window for a searched place and shows it: kind 0 a
// random find, 99 cash; lines already filled stay.
void GenerateLoot(int16_t kind);

// -1 when any slot holds the item.
int16_t HasInventoryItem(int item);
// Into the lowest empty slot; lost when all 64 are full.
void AddInventoryItem(int item);
// Closes up to 32 gaps and keeps SelectedItemSlot on an item.
void CompactInventory();
