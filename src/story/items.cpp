/*
 * Answers questions about item and skill codes from fixed tables and keeps the shared Inventory in
 * order. The lookups check the code before indexing, so codes outside the tables get a stand-by
 * answer. Adding fills the first empty slot, while item use empties slots and then has the gaps
 * closed, which keeps the items in order and the selection off an empty slot.
 */
#include "story/items.h"

#include <array>
#include <string_view>

#include "platform/rt.h"
#include "play/state.h"
#include "story/state.h"

namespace {

struct ItemInfo {
  std::string_view name;
  int32_t sell;
};

// The position is the item code, so the order must match the enum. An entry left out at the end
// would still compile, as an empty name with price 0.
constexpr std::array<ItemInfo, kLastItem + 1> kItems = {{
    {"Duct Tape", 10},       {"Car Battery", 10},      {"Red Potion", 20},     {"Orange Potion", 20},
    {"Yellow Potion", 20},   {"Green Potion", 20},     {"Blue Potion", 20},    {"Violet Potion", 20},
    {"Red Vial", 10},        {"Yellow Vial", 10},      {"Blue Vial", 10},      {"Molotov Cocktail", 5},
    {"EMP Bomb", 5},         {"Pipe Bomb", 5},         {"Demon Mask", 100},    {"Ski Mask", 10},
    {"Hockey Mask", 100},    {"Gas Mask", 100},        {"Yellow Whistle", 100}, {"Red Whistle", 100},
    {"Energy Bar", 2},       {"Caffeine Pills", 2},    {"Sentry Gun", 20},     {"Tesla Generator", 20},
    {"Adrenaline Shot", 10}, {"Amphetamine Shot", 10}, {"Health Shot", 10},    {"Filthy Meat", 1},
    {"GPS", 15},             {"Ghost Crystal", 15},    {"Cigarettes", 5},      {"Dirtbike Keys", 100},
    {"Catalyst", 10},        {"Perceptol", 20},        {"Stimulyte", 20},      {"Mercuronicum", 20},
    {"(empty)", 15},         {"Red Mirror", 20},       {"Severed Hand", 20},   {"Red Crystal", 20},
    {"Broodwich", 15},
}};

// Indexed by skill code 0..23, so entries cannot be reordered freely.
constexpr std::array<std::string_view, kLastSkill + 1> kSkills = {
    "Laser Sight",       "Health Boost", "Speed Boost", "Scrap Armor",  "Molotov Cocktail",
    "Adrenaline Boost",  "Pipe Bomb",    "EMP Bomb",    "Sentry Gun",   "Tesla Generator",
    "Heavy Armor",       "GPS",          "Healthy Meal", "C4",          "C4 Detonator",
    "Assemble",          "Disassemble",  "Heavy Weapons (P)", "Storage (P)", "Runner (P)",
    "Regen (P)",         "Headhunter (P)", "Pistol God (P)", "Sharpshooter (P)",
};

constexpr int kKnife = 7;

}  // namespace

std::string ItemName(int item) {
  if (item < 0 || item > kLastItem) return "(empty)";
  return std::string(kItems[static_cast<size_t>(item)].name);
}

int32_t ItemSellPrice(int item) {
  // Must come before the range test, which would otherwise price an empty slot at 15.
  if (item == ItemNone) return 0;
  if (item < 0 || item > kLastItem) return 15;
  return kItems[static_cast<size_t>(item)].sell;
}

std::string SkillName(int skill) {
  if (skill < 0 || skill > kLastSkill) return "???";
  return std::string(kSkills[static_cast<size_t>(skill)]);
}

int16_t IsUsableOnObject(int item) {
  return plat::Truth(item == ItemDuctTape || item == ItemCarBattery || item == ItemStimulyte);
}

int16_t CountOwnedGuns() {
  int16_t n = 0;
  // Weapon 7 is skipped, so the count is at most 14.
  for (int w = 0; w <= 14; ++w)
    if (w != kKnife && WeaponsOwned[static_cast<size_t>(w)] != 0) ++n;
  return n;
}

int16_t HasInventoryItem(int item) {
  for (int16_t code : Inventory)
    if (code == item) return plat::kTrue;
  return 0;
}

void AddInventoryItem(int item) {
  for (int16_t& code : Inventory)
    if (code == ItemNone) {
      code = static_cast<int16_t>(item);
      return;
    }
}

void CompactInventory() {
  // A pass carries one gap to the end by swapping it with each following item: gap, A, gap, B
  // becomes A, gap, B, gap. Items keep their order, and every further gap needs another pass.
  for (int pass = 0; pass < 32; ++pass)
    for (int i = 0; i < kInventorySlots - 1; ++i)
      if (Inventory[static_cast<size_t>(i)] == ItemNone) {
        Inventory[static_cast<size_t>(i)] = Inventory[static_cast<size_t>(i) + 1];
        Inventory[static_cast<size_t>(i) + 1] = ItemNone;
      }
  // The selection may hold any value the HUD left; only a slot inside the table can be tested.
  if (SelectedItemSlot > 0 && SelectedItemSlot < kInventorySlots &&
      Inventory[static_cast<size_t>(SelectedItemSlot)] == ItemNone)
    --SelectedItemSlot;
}
