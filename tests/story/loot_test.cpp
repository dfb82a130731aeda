// Loot: each step of a search under scripted draws (their count included), the item a building
// gives, and the found-items window in its two forms through the blit and text recorders.
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "item_fixture.h"
#include "shell/shell.h"

namespace itemtest {
namespace {

using Lines = std::vector<std::string>;

Lines Shown() {
  Lines out;
  for (size_t s = 0; s < FoundItemText.size(); ++s)
    if (FoundItemText[s] != "fat") out.push_back(std::to_string(s) + " " + FoundItemText[s] + " " + std::to_string(FoundItemCode[s]));
  return out;
}

// Runs a search on exactly these draws: the test fails when it takes more or fewer.
void Loot(int16_t kind, const std::vector<float>& draws) {
  plat::ScriptRnd(draws);
  GenerateLoot(kind);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u) << "draws left over";
  EXPECT_EQ(FoundItemsTimer, 200);
}

void InBuilding(int16_t style, int16_t kind) {
  MapStyle = style;
  CurrentArea = 5;
  BuildingKind.ResizeTo(3);
  BuildingKind[BuildingNumber(3)] = kind;
}

class LootTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    setenv("DREDMOOR_SEED", "31", 1);
  }
  void TearDown() override {
    unsetenv("DREDMOOR_SEED");
    ItemsTest::TearDown();
  }
};

TEST_F(LootTest, StashesPayAndTheRichOneForcesAnItem) {
  // cash, step 7's resource, the packs' count and pick, the extra's chance
  Loot(99, {0.0f, 0.5f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Electronics 33", "1 $500 0"}));
  EXPECT_EQ(Cash, 500);
  EXPECT_EQ(Ammo[AmmoElectronics], 1);

  ResetItems();
  Loot(99, {0.99999f, 0.2f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Hardware 32", "1 $999 0"}));

  // The rich stash draws the ordinary sum first, then its own.
  ResetItems();
  Loot(199, {0.5f, 0.0f, 0.95f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Medkit 15", "1 $2000 0"}));
  EXPECT_EQ(Ammo[AmmoMedkits], 1);
  ResetItems();
  Loot(199, {0.5f, 0.99999f, 0.95f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Cash, 3999);

  // In the open world with every line taken the rich stash's item still comes (line 5), then
  // its cash takes line 5 too; an ordinary stash picks no item then (no reseed, no extras).
  ResetItems();
  OpenWorld = -1;
  FoundItemText.fill("x");
  Loot(199, {0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.9f, 0.4f, 0.5f, 0.9f});
  EXPECT_EQ(HasInventoryItem(ItemDirtbikeKeys), -1);
  EXPECT_EQ(FoundItemText[5], "$2000");
  ResetItems();
  OpenWorld = -1;
  FoundItemText.fill("x");
  Loot(99, {0.5f, 0.5f, 0.0f, 0.0f, 0.9f, 0.9f});
  EXPECT_EQ(Inventory[0], ItemNone);

  // Cash saturates.
  ResetItems();
  Cash = 2147483000;
  Loot(99, {0.99999f, 0.2f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Cash, 2147483647);
}

TEST_F(LootTest, AStashAdvancesATortureMissionOnlyInTheTargetsBuilding) {
  for (int16_t area : {7, 8}) {
    ResetItems();
    MissionRunning = -1;
    Objective = ObjectiveTorture;
    ObjectiveTarget = 2;
    HouseBuilding[2] = 7;
    CurrentArea = area;
    StageKills = 5;  // entering a stage starts its count anew
    Loot(99, {0.0f, 0.5f, 0.0f, 0.0f, 0.9f});
    EXPECT_EQ(StageKills, area == 7 ? 0 : 5) << area;
  }
  // A target outside the house table reads none.
  ResetItems();
  MissionRunning = -1;
  Objective = ObjectiveTorture;
  ObjectiveTarget = 40;
  StageKills = 5;
  Loot(99, {0.0f, 0.5f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(StageKills, 5);
  HouseBuilding.fill(0);
  MissionRunning = 0;
  Objective = ObjectiveTarget = 0;
}

TEST_F(LootTest, PartyFoodRisesTo2000OnlyInTheOpenWorld) {
  for (int16_t open : {-1, 0}) {
    ResetItems();
    OpenWorld = open;
    PartyAmmo = {1800, 0, 2000, 100};
    // open world: step 9's chance (missed) comes before the extra's
    Loot(0, open ? std::vector<float>{0.5f, 0.0f, 0.0f, 0.9f, 0.9f} : std::vector<float>{0.5f, 0.0f, 0.0f, 0.9f});
    EXPECT_EQ(PartyAmmo, open ? (std::array<int16_t, 4>{2000, 500, 2000, 600}) : (std::array<int16_t, 4>{1800, 0, 2000, 100}))
        << open;
  }
}

TEST_F(LootTest, NetworkGamesFindWeaponsByTheGunsOwned) {
  struct Case {
    const char* name;
    std::vector<int> owned;
    int16_t netGame;
    std::vector<float> draws;
    Lines lines;
  } const cases[] = {
      {"no gun: certain", {}, 0, {0.999f, 0.7f, 0.5f, 0.0f, 0.0f, 0.9f}, {"0 Flamethrower 6"}},
      {"the knife is no gun", {7}, 0, {0.999f, 0.7f, 0.5f, 0.0f, 0.0f, 0.9f}, {"0 Flamethrower 6"}},
      {"one gun: half", {0}, 0, {0.49f, 0.734f, 0.5f, 0.0f, 0.0f, 0.9f}, {"0 Chainsaw 8", "1 Handgun Clip 16"}},
      {"one gun missed", {0}, 0, {0.51f, 0.0f, 0.0f, 0.9f}, {"0 Handgun Clip 16"}},
      {"one gun in a network game: certain", {0}, -1, {0.999f, 0.999f, 0.5f, 0.0f, 0.0f, 0.9f},
       {"0 Crossbow 10", "1 Handgun Clip 16"}},
      {"two guns: a quarter", {0, 1}, 0, {0.24f, 0.999f, 0.05f, 0.1f, 0.0f, 0.0f, 0.9f},
       {"0 Laser Gun 11", "1 Handgun Clip 16"}},
      {"two guns missed", {0, 1}, 0, {0.26f, 0.0f, 0.0f, 0.9f}, {"0 Handgun Clip 16"}},
      {"three guns: a tenth", {0, 1, 2}, 0, {0.09f, 0.0f, 0.05f, 0.5f, 0.0f, 0.0f, 0.9f},
       {"0 Tec-9 13", "1 Handgun Clip 16"}},
      {"three guns missed", {0, 1, 2}, 0, {0.11f, 0.0f, 0.0f, 0.9f}, {"0 Handgun Clip 16"}},
      {"nothing drawn", {}, 0, {0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.9f}, {}},
  };
  for (const Case& c : cases) {
    ResetItems();
    Hosting = -1;
    NetGame = c.netGame;
    for (int w : c.owned) WeaponsOwned[static_cast<size_t>(w)] = -1;
    SCOPED_TRACE(c.name);
    Loot(0, c.draws);
    EXPECT_EQ(Shown(), c.lines);
  }
  // Only a search (kind 0) rolls; a given weapon is kept.
  ResetItems();
  Joined = -1;
  Loot(4, {0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Revolver 3", "1 .357 Drums 19"}));
  EXPECT_EQ(Ammo[3], 24);
}

TEST_F(LootTest, FirstFindsSetTheirRoundsAndOwnership) {
  struct Row {
    int16_t kind;
    const char* line;
    int16_t rounds;
  } const rows[] = {
      {1, "Handgun", 17},        {2, "Handcannon", 12}, {3, "Flare gun", 12},      {4, "Revolver", 12},
      {5, "SMG", 32},            {6, "Combat Shotgun", 4}, {7, "Flamethrower", 100}, {8, "Combat Knife", 8},
      {9, "Chainsaw", 1},        {10, "Hunting Rifle", 8}, {11, "Crossbow", 10},     {12, "Laser Gun", 50},
      {13, "Silencer", 17},      {14, "Tec-9", 50},     {15, "Mini-SAW", 50},
  };
  for (const Row& r : rows) {
    ResetItems();
    for (size_t s = 1; s < FoundItemText.size(); ++s) FoundItemText[s] = "x";  // no room for packs
    Ammo.fill(5);
    GenerateLoot(r.kind);
    const size_t w = static_cast<size_t>(r.kind == 13 ? 0 : r.kind - 1);
    SCOPED_TRACE(r.line);
    EXPECT_EQ(FoundItemText[0], r.line);
    EXPECT_EQ(FoundItemCode[0], static_cast<int16_t>(w));
    EXPECT_EQ(Ammo[w], r.rounds);  // set, not added
    EXPECT_EQ(WeaponsOwned[static_cast<size_t>(r.kind - 1)], -1);
    EXPECT_EQ(WeaponsOwned[w], -1);  // the silencer's handgun too
    if (r.kind == 13) EXPECT_EQ(Ammo[12], 5);
  }
  // Owned already: no line; a caller's line 0 moves the weapon to line 1.
  ResetItems();
  WeaponsOwned[4] = -1;
  FoundItemText = {"Key", "x", "x", "x", "x", "x"};
  GenerateLoot(5);
  EXPECT_EQ(FoundItemText[1], "x");
  ResetItems();
  FoundItemText[0] = "Key";
  FoundItemCode[0] = 31;
  for (size_t s = 2; s < FoundItemText.size(); ++s) FoundItemText[s] = "x";
  GenerateLoot(5);
  EXPECT_EQ(Shown().front(), "0 Key 31");
  EXPECT_EQ(FoundItemText[1], "SMG");
}

TEST_F(LootTest, PacksComeForTheOwnedWeaponsThatTakeThem) {
  // Handgun and silencer: three rounds, the silencer's clip goes into the handgun's rounds.
  WeaponsOwned[0] = WeaponsOwned[12] = -1;
  Loot(0, {0.99f, 0.0f, 0.6f, 0.99f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Handgun Clip 16", "1 Handgun Clip 28", "2 Handgun Clip 28"}));
  EXPECT_EQ(Ammo[0], 51);
  EXPECT_EQ(Ammo[12], 0);

  // Every pack once, by the candidates in ascending order.
  const Lines packs = {"Handgun Clip", "Shotgun Shells", "Flares", ".357 Drums", "SMG Clip", "Combat Shot Shells",
                       "Rifle Bullets", "Crossbow Bolts", "Laser Battery", "Handgun Clip", "Tec-9 Clip"};
  const int weapons[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13};
  const int16_t rounds[] = {17, 6, 16, 12, 32, 4, 8, 5, 25, 17, 50};
  for (int k = 0; k < 11; ++k) {
    ResetItems();
    for (int w : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) WeaponsOwned[static_cast<size_t>(w)] = -1;
    Ammo[0] = 32760;  // saturates rather than wraps
    Loot(0, {0.0f, (k + 0.5f) / 11.0f, 0.9f});
    ASSERT_EQ(Shown().size(), 1u) << k;
    EXPECT_EQ(FoundItemText[0], packs[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(FoundItemCode[0], weapons[k] + 16) << k;
    const size_t into = weapons[k] == 12 ? 0 : static_cast<size_t>(weapons[k]);
    EXPECT_EQ(Ammo[into], into == 0 ? 32767 : rounds[k]) << k;
  }

  // The knife alone: no packs, one resource instead (single player, below the limit).
  ResetItems();
  WeaponsOwned[7] = WeaponsOwned[6] = WeaponsOwned[8] = WeaponsOwned[14] = -1;
  Loot(0, {0.7f, 0.99f, 0.0f, 0.5f, 0.9f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Chemicals 34"}));
  EXPECT_EQ(Ammo[AmmoChemicals], 1);
}

TEST_F(LootTest, ResourcesStopAtTheLimitMeasuredBeforeTheSearch) {
  // 20 in all: neither resource step gives one; a Medkit is no resource.
  Ammo[AmmoFood] = 20;
  Loot(0, {0.0f, 0.0f, 0.5f, 0.5f});
  EXPECT_EQ(Shown(), Lines{});
  ResetItems();
  Ammo[AmmoFood] = 20;
  Loot(0, {0.0f, 0.0f, 0.5f, 0.2f});
  EXPECT_EQ(Shown(), (Lines{"0 Medkit 15"}));
  // With Storage the limit is 30.
  ResetItems();
  Ammo[AmmoFood] = 20;
  SkillsLearned[SkillStorage] = -1;
  Loot(0, {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f});
  EXPECT_EQ(Shown(), (Lines{"0 Hardware 32", "1 Hardware 32"}));
  // 19: the first resource makes 20, the second is still measured against 19.
  ResetItems();
  Ammo[AmmoChemicals] = 19;
  Loot(0, {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.7f});
  EXPECT_EQ(Shown(), (Lines{"0 Hardware 32", "1 Chemicals 34"}));
  EXPECT_EQ(Ammo[AmmoChemicals], 20);
  // A network game hands out no resources.
  ResetItems();
  Joined = -1;
  WeaponsOwned[0] = WeaponsOwned[1] = WeaponsOwned[2] = -1;
  Loot(0, {0.9f, 0.0f, 0.0f, 0.5f});
  EXPECT_EQ(Shown(), (Lines{"0 Handgun Clip 16"}));
}

TEST_F(LootTest, TheItemOfAnOpenWorldSearchAndAFullInventory) {
  // A store in the city: the Ski Mask when none is carried.
  InBuilding(MapStyleSurface, BuildingStore);
  OpenWorld = -1;
  Loot(0, {0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Electronics 33", "1 #15 0"}));
  EXPECT_EQ(Inventory[0], ItemSkiMask);

  // A full inventory takes nothing and lists nothing; the draws are those of a kept item.
  ResetItems();
  InBuilding(MapStyleSurface, BuildingStore);
  OpenWorld = -1;
  Inventory.fill(ItemGhostCrystal);
  Loot(0, {0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Electronics 33"}));

  // A kind nothing asks for is an ordinary search.
  ResetItems();
  Loot(42, {0.5f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Electronics 33"}));
  EXPECT_EQ(WeaponsOwned, (std::array<int16_t, 16>{}));
  ResetItems();
  Loot(-3, {0.5f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Electronics 33"}));

  // The objective building's flamethrower takes no packs: the resource goes on the first free
  // line, below the caller's key and the weapon.
  ResetItems();
  FoundItemText[0] = "Key";
  FoundItemCode[0] = 31;
  Loot(7, {0.0f, 0.0f, 0.0f, 0.9f});
  EXPECT_EQ(Shown(), (Lines{"0 Key 31", "1 Flamethrower 6", "2 Hardware 32"}));
}

// ---- The item a building gives --------------------------------------------------------------

TEST_F(LootTest, PickKeyItemByStyleAndBuilding) {
  struct Row {
    int16_t style, kind;
    std::vector<float> draws;
    std::vector<int> carried;
    int16_t pick;
  } const rows[] = {
      {0, BuildingHouse, {0.6f}, {}, ItemCaffeinePills},
      {0, BuildingHouse, {0.5f}, {}, ItemEnergyBar},
      {0, BuildingWarehouse, {0.5f, 0.9f}, {0, 1}, ItemPipeBomb},
      {0, BuildingWarehouse, {0.9f, 0.2f, 0.0f}, {0, 1}, ItemEnergyBar},
      {0, BuildingWarehouse, {0.9f, 0.9f}, {}, ItemCarBattery},
      {0, BuildingWarehouse, {0.9f, 0.9f}, {1}, ItemDuctTape},
      {0, BuildingClinic, {0.99f}, {}, ItemBlueVial},
      {0, BuildingClinic, {0.0f}, {}, ItemRedVial},
      {0, BuildingBar, {0.5f}, {}, ItemMolotov},
      {0, BuildingBar, {0.05f}, {}, ItemCigarettes},
      {0, BuildingStore, {0.0f, 0.5f}, {15}, ItemEnergyBar},
      {0, BuildingStore, {0.0f, 0.01f}, {15}, ItemCigarettes},
      {0, BuildingStore, {0.0f, 0.5f}, {}, ItemSkiMask},
      {0, BuildingChurch, {0.5f}, {}, ItemNone},
      {0, BuildingChurch, {0.02f, 0.5f}, {}, ItemRedWhistle},
      {0, BuildingChurch, {0.02f, 0.9f}, {}, ItemEnergyBar},
      {0, BuildingLocked, {0.5f}, {}, ItemNone},
      {0, 9, {0.02f, 0.0f}, {}, ItemYellowWhistle},  // a kind the table does not name
      {1, BuildingHouse, {0.0f, 0.5f}, {}, ItemEnergyBar},
      {1, BuildingBar, {0.0f, 0.2f}, {}, ItemFilthyMeat},
      {1, BuildingStore, {0.99f, 0.5f}, {}, ItemCaffeinePills},
      {1, BuildingWarehouse, {0.6f, 0.9f}, {}, ItemCarBattery},
      {1, BuildingWarehouse, {0.0f, 0.5f}, {}, ItemPipeBomb},
      {1, BuildingClinic, {0.5f}, {}, ItemYellowVial},
      {1, BuildingChurch, {}, {}, ItemFilthyMeat},
      {2, BuildingHouse, {0.0f}, {}, ItemEnergyBar},
      {2, BuildingWarehouse, {0.0f, 0.05f}, {}, ItemGps},
      {2, BuildingClinic, {0.0f, 0.5f}, {}, ItemRedVial},  // episode 1 only
      {2, BuildingBar, {0.9f, 0.9f, 0.9f, 0.9f}, {}, ItemEmpBomb},
      {2, BuildingStore, {0.3f, 0.99f, 0.9f, 0.9f, 0.9f}, {}, ItemHealthShot},
      {2, BuildingChurch, {0.9f, 0.1f, 0.05f, 0.05f}, {}, ItemTeslaGenerator},
      {2, BuildingChurch, {0.9f, 0.1f, 0.05f, 0.5f}, {}, ItemGps},
      {3, BuildingHouse, {0.5f}, {}, ItemRedMirror},
      {3, BuildingHouse, {0.7f}, {}, ItemNone},
      {3, BuildingWarehouse, {0.5f}, {}, ItemSeveredHand},
      {3, BuildingClinic, {0.5f}, {}, ItemRedCrystal},
      {3, BuildingBar, {}, {}, ItemNone},
      {3, BuildingLocked, {}, {}, ItemNone},
      {3, BuildingStore, {0.0f, 0.1f}, {}, ItemBroodwich},
      {3, BuildingChurch, {0.2f, 0.0f}, {}, ItemYellowWhistle},
      {4, BuildingStore, {}, {}, ItemNone},
  };
  for (const Row& r : rows) {
    ResetItems();
    InBuilding(r.style, r.kind);
    for (int c : r.carried) AddInventoryItem(c);
    plat::ScriptRnd(r.draws);
    SCOPED_TRACE("style " + std::to_string(r.style) + " kind " + std::to_string(r.kind));
    EXPECT_EQ(PickKeyItem(0), r.pick);
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  }
  // The Catalyst from the second episode on; the Ghost Crystal for a hardcore account.
  ResetItems();
  InBuilding(2, BuildingClinic);
  Episode = 1;
  plat::ScriptRnd({0.0f, 0.5f});
  EXPECT_EQ(PickKeyItem(0), ItemCatalyst);
  ResetItems();
  InBuilding(0, BuildingChurch);
  Hardcore = -1;
  plat::ScriptRnd({0.5f});
  EXPECT_EQ(PickKeyItem(0), ItemGhostCrystal);
  AddInventoryItem(ItemGhostCrystal);
  plat::ScriptRnd({0.5f});
  EXPECT_EQ(PickKeyItem(0), ItemNone);
  // Outdoors, and a building number past the kind table, take nothing and the "any other" row.
  ResetItems();
  CurrentArea = 1;
  EXPECT_EQ(PickKeyItem(0), ItemNone);
  ResetItems();
  InBuilding(0, BuildingStore);
  CurrentArea = 400;
  plat::ScriptRnd({0.02f, 0.0f});
  EXPECT_EQ(PickKeyItem(0), ItemYellowWhistle);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
}

TEST_F(LootTest, AForcedPickAddsAWhistleAMaskAndTheBikeKeysWhileNoneAreCarried) {
  struct Row {
    std::vector<float> draws;
    std::vector<int> carried;
    int16_t pick;
  } const rows[] = {
      {{0.4f, 0.2f}, {}, ItemDirtbikeKeys},
      {{0.4f, 0.2f}, {31}, ItemDemonMask},
      {{0.4f, 0.5f}, {31}, ItemHockeyMask},
      {{0.4f, 0.9f}, {31}, ItemGasMask},
      {{0.4f}, {31, 16}, ItemYellowWhistle},
      {{0.6f}, {31, 17}, ItemNone},
      {{0.4f}, {31, 14, 19}, ItemNone},  // the whistle's chance is drawn all the same
  };
  for (const Row& r : rows) {
    ResetItems();
    CurrentArea = 0;
    for (int c : r.carried) AddInventoryItem(c);
    plat::ScriptRnd(r.draws);
    EXPECT_EQ(PickKeyItem(1), r.pick);
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  }
}

// ---- The window ------------------------------------------------------------------------------

struct Blit {
  int x, y, sx, sy;
  bool operator==(const Blit&) const = default;
};

std::vector<Blit> Blits() {
  std::vector<Blit> out;
  for (const BlitRecord& b : RecordedBlits()) out.push_back({b.x, b.y, b.rect.left, b.rect.top});
  return out;
}

TEST_F(LootTest, TheWindowShowsEachLineWithItsIcon) {
  FoundItemText = {"#14", "$700", "fat", "Handgun Clip", "Hardware", "Key"};
  FoundItemCode = {0, 0, 0, 16, 32, 31};
  FoundItemsTimer = 200;
  RecordBlits(true);
  RecordTexts(true);
  DrawFoundItemsPopup();
  EXPECT_EQ(FoundItemsTimer, 199);
  EXPECT_EQ(Blits(), (std::vector<Blit>{{10, 26, 320, 96},
                                        {10, 58, 256, 192},
                                        {10, 122, 0, 192},
                                        {10, 154, 0, 256},
                                        {10, 186, 224, 224}}));
  std::vector<std::string> texts;
  for (const TextRecord& t : RecordedTexts()) {
    texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
    EXPECT_EQ(t.red + t.green + t.blue, 0.0f) << t.text;
    EXPECT_EQ(t.centred, 0) << t.text;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"10,10 Found Items:", "42,26 Demon Mask", "42,58 $700",
                                             "42,122 Handgun Clip", "42,154 Hardware", "42,186 Key"}));

  // Every item's cell, the weapons' and the resources' cells.
  for (int n = 0; n <= kLastItem; ++n) {
    FoundItemText.fill("fat");
    FoundItemText[0] = "#" + std::to_string(n);
    RecordBlits(true);
    DrawFoundItemsPopup();
    EXPECT_EQ(Blits(), (std::vector<Blit>{{10, 26, 32 * (n % 12 + 8), 32 * (n / 12 + 2)}})) << n;
  }
  for (int c = 0; c <= 34; ++c) {
    FoundItemText = {"x", "fat", "fat", "fat", "fat", "fat"};
    FoundItemCode[0] = static_cast<int16_t>(c);
    RecordBlits(true);
    DrawFoundItemsPopup();
    EXPECT_EQ(Blits(), (std::vector<Blit>{{10, 26, 32 * (c & 7), 32 * (c / 8 + 4)}})) << c;
  }
  // An item code past the table draws its name as "(empty)" and no cell.
  FoundItemText = {"#77", "fat", "fat", "fat", "fat", "fat"};
  RecordBlits(true);
  RecordTexts(true);
  DrawFoundItemsPopup();
  EXPECT_TRUE(Blits().empty());
  EXPECT_EQ(RecordedTexts().back().text, "(empty)");
  RecordBlits(false);
  RecordTexts(false);
}

TEST_F(LootTest, TheWindowHoldsStillUnderTheHudAndCountsInCatchUpFrames) {
  FoundItemText[0] = "$5";
  FoundItemsTimer = 200;
  HudSlide = 1;
  RecordTexts(true);
  DrawFoundItemsPopup();
  EXPECT_EQ(FoundItemsTimer, 200);
  EXPECT_TRUE(RecordedTexts().empty());
  HudSlide = 0;
  SkipDrawing = -1;
  DrawFoundItemsPopup();
  EXPECT_EQ(FoundItemsTimer, 199);
  EXPECT_TRUE(RecordedTexts().empty());
  SkipDrawing = 0;
  RecordTexts(false);
}

TEST_F(LootTest, ASkillLearnedShowsFor201Frames) {
  FoundItemCode[0] = 13;
  FoundItemsTimer = 500;
  RecordTexts(true);
  DrawFoundItemsPopup();
  ASSERT_EQ(RecordedTexts().size(), 2u);
  const TextRecord& title = RecordedTexts()[0];
  const TextRecord& name = RecordedTexts()[1];
  EXPECT_EQ(title.text, "Learned New Skill!");
  EXPECT_EQ(std::make_tuple(title.x, title.y, title.centred, title.blue), std::make_tuple(320, 50, -1, 0.0f));
  EXPECT_EQ(name.text, "C4");
  EXPECT_EQ(std::make_tuple(name.x, name.y, name.centred, name.blue), std::make_tuple(320, 80, -1, 0.2f));
  RecordTexts(false);
  int frames = 1;
  while (FoundItemsTimer > 0 && frames < 1000) {
    DrawFoundItemsPopup();
    ++frames;
  }
  EXPECT_EQ(frames, 201);
}

}  // namespace
}  // namespace itemtest
