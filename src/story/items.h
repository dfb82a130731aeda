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

// ---- Item use --------------------------------------------------------------------------------
// Uses the item in the slot picked on the HUD's inventory ring (a vial or the Catalyst waits for
// its partner in CombineSlot).
void UseSelectedItem();
// The Broodwich's brood: kind-5 creatures 300..499 px round the player in the free slots 0..58.
void SummonBrood();

// ---- Loot and the found-items window -------------------------------------------------------
// Hands out what a search finds and lists it in the found-items window: kind 0 an ordinary
// search, 1..15 weapon kind - 1, 99 a hidden stash, 199 a rich stash with a sure item. The caller
// marks the six lines free ("fat") first and may put a mission item into line 0.
void GenerateLoot(int16_t kind);
// The inventory item a search of the current building gives (-1 none); force 1 adds the rare
// whistle, mask and bike keys.
int16_t PickKeyItem(int16_t force);
// The window of the items just found (or of a skill just learned) while FoundItemsTimer > 0.
void DrawFoundItemsPopup();

// ---- Descriptions, assembling and disassembling ------------------------------------------
// The description box for a code: gear 0..16, skills 20..43, items 100..140, 998 the party's
// resupply, 999 a random tip; any other code hides the box.
void ShowItemDescription(int16_t code);
// Breaks a text into the box's seven lines of at most 200 pixels.
void WrapDescription(const std::string& text);
// The text of a description code ("" none; 999, the tip, is not one text) and tip 0..36.
std::string DescriptionText(int code);
std::string TipText(int index);
// The resource total loot and disassembling stop at: 20, 30 with the Storage skill.
int16_t ResourceLimit();
// The Assemble skill: 30 tries at turning resources into random items.
void AssembleResources();
// The Disassemble skill: 20 tries at turning a thrown bomb of the inventory back into a resource.
void DisassembleInventory();

// -1 when any slot holds the item.
int16_t HasInventoryItem(int item);
// Into the lowest empty slot; lost when all 64 are full.
void AddInventoryItem(int item);
// Closes up to 32 gaps and keeps SelectedItemSlot on an item.
void CompactInventory();

// Registers "at N dump items FILE" for scripted runs.
void RegisterItemScriptVerbs();
