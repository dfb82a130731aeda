// Items through the real frame loop, driven by the script harness: a fixture account at the
// door of a civilian house, hurt, with resources, the two resource skills and a bag of items.
// It walks in, drinks, combines vials, takes Perceptol, tries both masks, readies a Molotov,
// sets a sentry gun down, assembles and disassembles, deals Stimulyte to the leader, tapes and
// wires and shocks him until he confesses, loots the stash he gives away and last eats the
// Broodwich, all from the HUD's inventory arc and skill drum. DM_ITEM_SHOTS=<folder> keeps the
// shots and dumps.
#include "play/loadout.h"
#include "story_run_fixture.h"

namespace {

using storyrun::Values;

class ItemRun : public storyrun::StoryRun {
 protected:
  ItemRun() : StoryRun("dm_item_run", "DM_ITEM_SHOTS") {}
  // The rings keep their rows and cursors between openings: the next run starts from none.
  void TearDown() override {
    StoryRun::TearDown();
    RingMode = WeaponRingCursor = SkillCursor = SelectedSkill = 0;
    RingAngle = SkillScroll = RowMarkerY = InventoryScroll = HudSlide = 0;
    WeaponRing = {-1};
    SkillRing = {-1};
    SelectedItemSlot = 0;
    CombineSlot = -1;
    DescriptionLines.fill("");
    FoundItemsTimer = 0;
    FoundItemText.fill("fat");
    WornMask = 0;
    PerceptolTimer = StimulyteTimer = SpeedTimer = 0;
    InterrogationActive = LeaderTaped = StimulyteDealt = 0;
    HeldLeaderHouse = -1;
  }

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
  static constexpr int kMenu = 32, kForward = 38, kBackward = 40, kLeft = 37, kRight = 39;
  // The panel opens while Menu is held and slides in over nine frames.
  void OpenHud() {
    At("down " + std::to_string(kMenu));
    Wait(14);
  }
  void CloseHud() {
    At("up " + std::to_string(kMenu));
    Wait(16);
  }
  // Waits n frames with the player's health held at 99.
  void Hold(int n) {
    for (; n > 0; n -= 20) {
      At("dump row health 99");
      Wait(std::min(n, 20));
    }
  }
  // On the inventory arc: back to the first slot, along to the slot, Attack.
  void UseSlot(int slot) {
    Keys(kLeft, 14);
    Keys(kRight, slot);
    Attack();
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

  // The rings: Menu held opens the panel, Forward goes up to the inventory arc.
  OpenHud();
  Press(kForward);
  UseSlot(4);  // the Red Potion
  Items("potion.txt");
  Shot("item-potion.png");
  UseSlot(1), UseSlot(2);  // Yellow, then Blue
  Items("green.txt");
  UseSlot(0), UseSlot(2);  // Red with the Catalyst
  Items("perceptol-made.txt");
  UseSlot(1);  // Perceptol
  Wait(20);
  Items("perceptol.txt");
  Shot("item-perceptol.png");
  UseSlot(1);  // the Demon Mask on
  Items("demon-on.txt");
  UseSlot(1);  // and off
  Items("demon-off.txt");
  UseSlot(2);  // the Ski Mask on
  Items("ski-on.txt");
  UseSlot(2);  // and off: gone
  Items("ski-off.txt");
  UseSlot(2);  // the Molotov
  Items("molotov.txt");
  CloseHud();

  // Out on the open floor by the leader, a step aside, for the sentry gun; then the drum.
  At("dump goto site0");
  Wait(40);
  At("down 40");
  Wait(12);
  At("up 40");
  Wait(4);
  OpenHud();
  UseSlot(2);  // the Sentry Gun, under the open panel
  Wait(10);
  Shot("item-sentry.png");
  Items("sentry.txt");
  Dump("game", "sentry-game.txt");
  Keys(kBackward, 2);  // the skill drum
  Attack();            // Assemble
  Items("assembled.txt");
  Press(kRight);
  Attack();  // Disassemble
  Items("disassembled.txt");
  CloseHud();

  // The leader: the first dose, the tape, the battery, then a shock every 60 frames.
  At("dump goto site0");
  Wait(40);
  Items("leader.txt");
  OpenHud();
  Keys(kForward, 2);  // back up to the inventory arc
  UseSlot(4);         // Stimulyte: the leader's scene closes the panel
  CloseHud();
  Wait(30);
  Shot("item-stimulyte.png");
  Items("stimulyte.txt");
  Wait(600);
  OpenHud();
  UseSlot(4);  // the Duct Tape
  UseSlot(4);  // the Car Battery: the interrogation closes the panel
  CloseHud();
  Wait(10);
  Items("wired.txt");
  Shot("item-interrogation.png");
  for (int shock = 0; shock < 18; ++shock) {
    Attack();
    Wait(57);
  }
  Items("confessed.txt");
  // His confession; his house now sides with SWAT, who turn on the player: the run keeps him
  // alive (a fight is not what it looks at).
  Hold(300);
  At("dump goto site1");
  Wait(40);  // the camera catches up
  Items("before-stash.txt");
  Attack();
  Wait(4);
  Items("stash.txt");
  Shot("loot-stash.png");
  Hold(220);  // the window closes
  OpenHud();
  UseSlot(3);  // the Broodwich
  Items("brood.txt");
  CloseHud();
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
  EXPECT_EQ(confessed.at("InterrogationActive"), 0) << "the 18th shock breaks his will";
  EXPECT_EQ(confessed.at("LeaderTaped"), 0);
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
