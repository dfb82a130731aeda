// Items through the real frame loop, driven by the script harness: a fixture account at the
// door of a civilian house, hurt, with resources, the two resource skills and a bag of items.
// It walks in, drinks, combines vials, takes Perceptol, tries both masks, readies a Molotov,
// sets a sentry gun down, assembles and disassembles, deals Stimulyte to the leader, tapes and
// wires him, loots the stash he gives away and last eats the Broodwich. The inventory ring,
// the skill drum and the interrogation are not built yet: `dump use` stands in for them.
// DM_ITEM_SHOTS=<folder> keeps the shots and dumps.
#include "play/loadout.h"
#include "story_run_fixture.h"

namespace {

using storyrun::Values;

class ItemRun : public storyrun::StoryRun {
 protected:
  ItemRun() : StoryRun("dm_item_run", "DM_ITEM_SHOTS") {}

  void MakeAccount() {
    BuildAccount();
    for (int16_t h = 0; h < kHouses; ++h) {
      const auto i = static_cast<size_t>(h);
      if (IsBuildingArea(HouseBuilding[i]) && HouseFaction[i] == FactionCivilians && HouseStrength[i] < 10 &&
          house_ < 0)
        house_ = h;
    }
    ASSERT_GE(house_, 0);
    PlayerHealth = PlayerHealthKept = 50;
    SavedSkills[SkillAssemble] = SavedSkills[SkillDisassemble] = plat::kTrue;
    for (size_t r = AmmoHardware; r <= AmmoFood; ++r) SavedAmmo[r] = 3;
    Inventory.fill(ItemNone);
    const int16_t bag[] = {ItemRedVial,   ItemYellowVial, ItemBlueVial,   ItemCatalyst,  ItemRedPotion,
                           ItemDemonMask, ItemSkiMask,    ItemMolotov,    ItemSentryGun, ItemPerceptol,
                           ItemBroodwich, ItemStimulyte,  ItemDuctTape,   ItemCarBattery};
    for (int16_t item : bag) AddInventoryItem(item);
    const storyrun::Door d = storyrun::DoorOf(house_);
    door_ = d;
    SaveAt(d.x, d.y);
  }
  void Items(const std::string& name) { Dump("items", name); }
  void Use(const std::string& what) {
    At("dump use " + what);
    Wait(2);
  }
  int Count(const Values& v, int item) const {
    int n = 0;
    for (int s = 0; s < kInventorySlots; ++s) n += v.at("Inventory" + std::to_string(s)) == item;
    return n;
  }

  int16_t house_ = -1;
  storyrun::Door door_;
};

TEST_F(ItemRun, PotionsVialsMasksASentryTheSkillsTheLeaderTheStashAndTheBrood) {
  MakeAccount();
  const int16_t houseArea = HouseBuilding[static_cast<size_t>(house_)];
  AtTheTerminal();
  StartStory();
  At("down " + std::to_string(door_.key));
  Wait(45);
  At("up " + std::to_string(door_.key));
  Wait(10);
  Items("inside.txt");
  Wait(400);  // the leader's greeting ends
  Use("item 2");  // the Red Potion
  Items("potion.txt");
  Shot("item-potion.png");
  Use("item 9"), Use("item 10");  // Yellow, then Blue
  Items("green.txt");
  Use("item 8"), Use("item 32");  // Red with the Catalyst
  Items("perceptol-made.txt");
  Use("item 33");
  Wait(20);
  Items("perceptol.txt");
  Shot("item-perceptol.png");
  Use("item 14");
  Items("demon-on.txt");
  Use("item 14");
  Items("demon-off.txt");
  Use("item 15");
  Items("ski-on.txt");
  Use("item 15");
  Items("ski-off.txt");
  Use("item 11");
  Items("molotov.txt");
  // Out on the open floor by the leader, a step aside, for the sentry gun.
  At("dump goto site0");
  Wait(40);
  At("down 40");
  Wait(12);
  At("up 40");
  Wait(4);
  Use("item 22");
  Wait(10);
  Shot("item-sentry.png");
  Items("sentry.txt");
  Dump("game", "sentry-game.txt");
  Use("skill 15");
  Items("assembled.txt");
  Use("skill 16");
  Items("disassembled.txt");
  // The leader: the first dose, the tape, the battery; he talks and gives his stash away.
  At("dump goto site0");
  Wait(4);
  Items("leader.txt");
  Use("item 34");
  Wait(30);
  Shot("item-stimulyte.png");
  Items("stimulyte.txt");
  Wait(600);
  Use("item 0");
  Use("item 1");
  Wait(10);
  Items("wired.txt");
  Shot("item-interrogation.png");
  Use("confess");
  Items("confessed.txt");
  At("dump goto site1");
  Wait(40);  // the camera catches up
  Items("before-stash.txt");
  Attack();
  Wait(4);
  Items("stash.txt");
  Shot("loot-stash.png");
  Wait(220);  // the window closes
  Use("item 40");
  Items("brood.txt");
  Wait(40);
  Dump("game", "brood-game.txt");
  Shot("item-brood.png");
  Run();

  const Values inside = D("inside.txt");
  ASSERT_EQ(inside.at("CurrentArea"), houseArea) << "the walk in missed the door";
  EXPECT_EQ(inside.at("HeldLeaderHouse"), house_);
  EXPECT_EQ(inside.at("PlayerHealth"), 50);

  const Values potion = D("potion.txt");
  EXPECT_EQ(potion.at("PlayerHealth"), 80);
  EXPECT_EQ(Count(potion, ItemRedPotion), 0);

  // Yellow picked first, Blue second: a Green Potion where Blue was, closed up.
  const Values green = D("green.txt");
  EXPECT_EQ(Count(green, ItemGreenPotion), 1);
  EXPECT_EQ(Count(green, ItemYellowVial) + Count(green, ItemBlueVial), 0);
  EXPECT_EQ(green.at("Inventory1"), ItemGreenPotion);
  EXPECT_EQ(green.at("CombineSlot"), -1);
  const Values made = D("perceptol-made.txt");
  EXPECT_EQ(Count(made, ItemPerceptol), 2);
  EXPECT_EQ(Count(made, ItemRedVial) + Count(made, ItemCatalyst), 0);
  EXPECT_GT(D("perceptol.txt").at("PerceptolTimer"), 1900);
  EXPECT_EQ(Count(D("perceptol.txt"), ItemPerceptol), 1);

  // Masks: the standings of each identity; the Ski Mask is gone once taken off.
  EXPECT_EQ(D("demon-on.txt").at("WornMask"), 1);
  EXPECT_EQ(D("demon-off.txt").at("WornMask"), 0);
  EXPECT_EQ(Count(D("demon-off.txt"), ItemDemonMask), 1);
  EXPECT_EQ(D("ski-on.txt").at("WornMask"), 2);
  EXPECT_EQ(Count(D("ski-on.txt"), ItemSkiMask), 1);
  EXPECT_EQ(Count(D("ski-off.txt"), ItemSkiMask), 0);
  EXPECT_EQ(D("ski-off.txt").at("SwatStanding"), 5);

  EXPECT_EQ(D("molotov.txt").at("PlayerWeapon"), 20);
  EXPECT_EQ(Count(D("molotov.txt"), ItemMolotov), 0);
  EXPECT_EQ(Count(D("sentry.txt"), ItemSentryGun), 0);
  EXPECT_GT(D("sentry-game.txt").at("EffectsLive"), 0);

  // Assembling spends resources on items; disassembling turns bombs back.
  const Values assembled = D("assembled.txt"), disassembled = D("disassembled.txt");
  long long after = 0;
  for (int r = 16; r <= 18; ++r) after += assembled.at("Ammo" + std::to_string(r));
  EXPECT_LT(after, 9);
  long long bombs = 0, bombsLeft = 0;
  for (int item : {ItemMolotov, ItemEmpBomb, ItemPipeBomb}) {
    bombs += Count(assembled, item);
    bombsLeft += Count(disassembled, item);
  }
  EXPECT_EQ(bombsLeft, 0);
  long long total = 0;
  for (int r = 16; r <= 19; ++r) total += disassembled.at("Ammo" + std::to_string(r));
  EXPECT_EQ(total, after + 3 + bombs);

  // The leader: his first dose, then tape and battery.
  const Values leader = D("leader.txt"), dosed = D("stimulyte.txt");
  EXPECT_EQ(leader.at("HouseControl"), 0);
  EXPECT_EQ(dosed.at("HouseControl"), -1);
  EXPECT_EQ(dosed.at("StimulyteDealt"), -1);
  EXPECT_EQ(Count(dosed, ItemStimulyte), Count(leader, ItemStimulyte) - 1);
  const Values wired = D("wired.txt");
  EXPECT_EQ(wired.at("LeaderTaped"), -1);
  EXPECT_EQ(wired.at("InterrogationActive"), -1);
  EXPECT_EQ(Count(wired, ItemDuctTape) + Count(wired, ItemCarBattery), 0);

  // The stash pays 500..999 and the window lists it.
  const Values confessed = D("confessed.txt"), stash = D("stash.txt");
  ASSERT_EQ(confessed.at("SiteCount"), 1);
  EXPECT_EQ(confessed.at("SiteKind1"), 5);
  EXPECT_EQ(stash.at("SiteState1"), 0);
  const long long paid = stash.at("Cash") - confessed.at("Cash");
  EXPECT_GE(paid, 500);
  EXPECT_LE(paid, 999);
  EXPECT_GT(stash.at("FoundItemsTimer"), 190);
  // Every line of the window is something the dump shows added: the cash, an item, a resource.
  const Values before = D("before-stash.txt");
  std::ifstream in(P("stash.txt"));
  bool cashLine = false;
  std::map<std::string, int> listed;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("FoundItemText", 0) != 0) continue;
    const std::string text = line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1);
    if (text == "fat") continue;
    ++listed[text];
    cashLine = cashLine || text == "$" + std::to_string(paid);
  }
  EXPECT_TRUE(cashLine) << "the window lists the cash";
  const std::pair<const char*, int> lines[] = {{"Medkit", 15}, {"Hardware", 16}, {"Electronics", 17}, {"Chemicals", 18}};
  for (const auto& [name, entry] : lines) {
    const std::string a = "Ammo" + std::to_string(entry);
    EXPECT_EQ(stash.at(a) - before.at(a), listed[name]) << name;
  }
  for (int item = 0; item <= kLastItem; ++item)
    EXPECT_EQ(Count(stash, item) - Count(before, item), listed["#" + std::to_string(item)]) << item;

  // The Broodwich: a full stomach and the brood around the player.
  EXPECT_EQ(D("brood.txt").at("Hunger"), 20000);
  EXPECT_GT(D("brood-game.txt").at("NpcKind5"), 0);
}

}  // namespace
