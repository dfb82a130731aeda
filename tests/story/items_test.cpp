/*
 * Checks the lookups for item names, prices, skills and object use, the count of owned guns, and
 * the slot table behind the inventory. The tests call the functions directly on the global
 * Inventory, SelectedItemSlot and WeaponsOwned. No fixture resets these, so each test that uses
 * them first puts them into a known state. The inventory tests pin two rules: an item goes into
 * the lowest empty slot, and compaction keeps the order of the items while holding the selection
 * on one of them.
 */
#include "story/items.h"

#include <gtest/gtest.h>

#include "play/state.h"
#include "story/state.h"

namespace {

void EmptyInventory() {
  Inventory.fill(ItemNone);
  SelectedItemSlot = 0;
}

}  // namespace

TEST(Items, NamesAndSellPrices) {
  struct Case {
    int item;
    const char* name;
    int price;
  };
  // Codes without an item still have a price, 15, and only -1, the empty slot, sells for 0.
  const Case cases[] = {
      {-1, "(empty)", 0},          {0, "Duct Tape", 10},    {7, "Violet Potion", 20},
      {14, "Demon Mask", 100},     {20, "Energy Bar", 2},   {27, "Filthy Meat", 1},
      {28, "GPS", 15},             {35, "Mercuronicum", 20}, {36, "(empty)", 15},
      {39, "Red Crystal", 20},     {40, "Broodwich", 15},   {41, "(empty)", 15},
      {-2, "(empty)", 15},         {1000, "(empty)", 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemName(c.item), c.name) << c.item;
    EXPECT_EQ(ItemSellPrice(c.item), c.price) << c.item;
  }
}

TEST(Items, SkillNamesAndObjectUse) {
  EXPECT_EQ(SkillName(0), "Laser Sight");
  EXPECT_EQ(SkillName(13), "C4");
  EXPECT_EQ(SkillName(17), "Heavy Weapons (P)");
  EXPECT_EQ(SkillName(18), "Storage (P)");
  EXPECT_EQ(SkillName(23), "Sharpshooter (P)");
  EXPECT_EQ(SkillName(24), "???");
  EXPECT_EQ(SkillName(-1), "???");
  // Runs one code past each end of the table; true is stored as -1.
  for (int item = -1; item <= 41; ++item)
    EXPECT_EQ(IsUsableOnObject(item), (item == 0 || item == 1 || item == 34) ? -1 : 0) << item;
}

TEST(Items, OwnedGunsLeaveOutTheKnife) {
  WeaponsOwned.fill(0);
  // Entry 0 is the knife, so of the two owned weapons only number 7 counts.
  WeaponsOwned[0] = -1;
  WeaponsOwned[7] = -1;
  EXPECT_EQ(CountOwnedGuns(), 1);
  WeaponsOwned.fill(-1);  // 15 is no weapon and is not counted either
  // Entries 1 to 14.
  EXPECT_EQ(CountOwnedGuns(), 14);
  WeaponsOwned.fill(0);
}

TEST(Inventory, AddFillsTheLowestGapAndAFullTableLosesTheItem) {
  EmptyInventory();
  AddInventoryItem(ItemGps);
  AddInventoryItem(ItemEnergyBar);
  AddInventoryItem(ItemEnergyBar);  // no counts: two slots
  EXPECT_EQ(Inventory[0], ItemGps);
  EXPECT_EQ(Inventory[2], ItemEnergyBar);
  Inventory[1] = ItemNone;
  AddInventoryItem(ItemStimulyte);
  EXPECT_EQ(Inventory[1], ItemStimulyte);
  EXPECT_EQ(HasInventoryItem(ItemStimulyte), -1);
  EXPECT_EQ(HasInventoryItem(ItemDuctTape), 0);

  Inventory.fill(ItemCatalyst);
  // A full copy, so that an overwrite in any slot would show.
  const auto before = Inventory;
  AddInventoryItem(ItemGps);
  EXPECT_EQ(Inventory, before);
  EXPECT_EQ(HasInventoryItem(ItemGps), 0);
}

TEST(Inventory, CompactionClosesGapsAndKeepsTheSelectionOnAnItem) {
  EmptyInventory();
  Inventory[2] = ItemRedPotion;
  Inventory[5] = ItemBluePotion;
  CompactInventory();
  EXPECT_EQ(Inventory[0], ItemRedPotion);
  EXPECT_EQ(Inventory[1], ItemBluePotion);
  EXPECT_EQ(Inventory[2], ItemNone);

  // 32 passes move a lone item from the last slot 32 places down.
  EmptyInventory();
  Inventory[63] = ItemGps;
  CompactInventory();
  EXPECT_EQ(Inventory[31], ItemGps);
  EXPECT_EQ(Inventory[63], ItemNone);

  // The selected last item used up: the selection moves back once.
  EmptyInventory();
  Inventory = {};
  for (int i = 0; i < 3; ++i) Inventory[static_cast<size_t>(i)] = ItemCatalyst;
  for (size_t i = 3; i < Inventory.size(); ++i) Inventory[i] = ItemNone;
  // The selection stands on the last item, which is then removed.
  SelectedItemSlot = 2;
  Inventory[2] = ItemNone;
  CompactInventory();
  EXPECT_EQ(SelectedItemSlot, 1);
  // At slot 0 there is nowhere further back to go, so the selection stays, even over an empty
  // table.
  SelectedItemSlot = 0;
  Inventory[0] = ItemNone;
  Inventory[1] = ItemNone;
  CompactInventory();
  EXPECT_EQ(SelectedItemSlot, 0);
  // A selection beyond the table (left by other code) is not used as an index.
  SelectedItemSlot = 200;
  CompactInventory();
  EXPECT_EQ(SelectedItemSlot, 200);
  SelectedItemSlot = 0;
}
