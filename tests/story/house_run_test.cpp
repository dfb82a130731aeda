// Two visits to house leaders through the real frame loop, driven by the script harness: a
// fixture account (a world from BuildWorld on a fixed seed, the intro seen, cash, items and one
// party member) starts its story at the terminal. Run 1 walks into a civilian house by keys and
// goes through the menu: trade, gear, ammunition, a skill, an item, the takeover's confirmation,
// the leader's story, a rest and a job that runs out. Run 2 comes to a rebel house with a bad
// standing and, with the mouse, bribes its leader and starts the takeover. DM_HOUSE_SHOTS=<folder>
// keeps the shots.
#include "story_run_fixture.h"

namespace {

using storyrun::Door;
using storyrun::DoorOf;
using storyrun::Values;

class HouseRun : public storyrun::StoryRun {
 protected:
  HouseRun() : StoryRun("dm_house_run", "DM_HOUSE_SHOTS") {}

  // The account, with the civilian house C (the strongest) and the rebel house R picked.
  void MakeAccount() {
    BuildAccount();
    for (int16_t h = 0; h < kHouses; ++h) {
      const auto i = static_cast<size_t>(h);
      if (!IsBuildingArea(HouseBuilding[i])) continue;
      if (HouseFaction[i] == FactionCivilians && (c_ < 0 || HouseStrength[i] > HouseStrength[static_cast<size_t>(c_)]))
        c_ = h;
      if (HouseFaction[i] == FactionRebels && r_ < 0) r_ = h;
    }
    ASSERT_GE(c_, 0);
    ASSERT_GE(r_, 0);
    // Strong enough to sell the Flamethrower.
    ASSERT_GE(HouseStrength[static_cast<size_t>(c_)], 10);
    PlaceBefore(c_);
  }
  // The account's surface position on the street cell in front of the house's door.
  void PlaceBefore(int16_t house) {
    const Door d = DoorOf(house);
    SaveAt(d.x, d.y);
  }
  void Dump(const std::string& name) { StoryRun::Dump("house", name); }
  // Row r of the menu, pointed at and clicked.
  void Click(int row) {
    const std::string xy = "400 " + std::to_string(30 + 20 * row + 9);
    At("move " + xy);
    Wait(2);
    At("mdown " + xy);
    Wait(1);
    At("mup " + xy);
    Wait(2);
  }

  int16_t c_ = -1, r_ = -1;
};

TEST_F(HouseRun, TradeTalkRestAndAJobInACivilianHouseThenABribeAndATakeoverByMouse) {
  MakeAccount();
  const auto c = static_cast<size_t>(c_);
  AtTheTerminal();

  // ---- Run 1: keys, Absolute control. Up moves the highlight up, Down down, Ctrl confirms.
  const int up = 38, down = 40;
  StartStory();
  const Door door = DoorOf(c_);
  At("down " + std::to_string(door.key));
  Wait(45);
  At("up " + std::to_string(door.key));
  Wait(10);
  Dump("inside.txt");
  At("dump goto site0");
  Wait(4);
  Attack();
  Wait(2);
  Dump("main.txt");
  Shot("house-main.png");
  // Trade Commodities, Buy, Hardware.
  Press(down), Attack(), Attack();
  Shot("house-commodities.png");
  Dump("before-buy.txt");
  Attack();
  Dump("bought.txt");
  Press(up), Attack();              // Cancel
  Press(down), Attack();            // Sell
  Attack();                         // Hardware
  Dump("sold.txt");
  Press(up), Attack();              // Cancel
  Press(up), Attack();              // Cancel: the main menu
  // Trade Gear, Buy Gear: the Flamethrower (row 13), then the list with the Mini-SAW out of reach.
  Keys(down, 2), Attack(), Attack();
  Keys(up, 3), Attack();
  Dump("gear.txt");
  Press(down);
  Shot("house-gear.png");
  Press(down), Attack();            // Cancel: Trade Gear
  Press(down), Attack();            // Buy Ammo
  Keys(down, 6), Attack();          // Napalm Canister
  Dump("ammo.txt");
  Keys(down, 5), Attack();          // Cancel
  Keys(down, 2), Attack();          // Sell Gear
  Keys(down, 10), Attack();         // Flamethrower
  Dump("sold-gear.txt");
  Keys(down, 2), Attack();          // Cancel
  Keys(down, 3), Attack();          // Buy Skill
  Attack();                         // the first skill
  Dump("skill.txt");
  Press(up), Attack();              // Cancel
  Keys(down, 4), Attack();          // Sell Inventory
  Shot("house-sell.png");
  Attack();                         // the first item
  Dump("sold-item.txt");
  Press(up), Attack();              // Go Back
  Press(up), Attack();              // Cancel: the main menu
  // Take Leadership, and back out of its confirmation.
  Keys(down, 5), Attack();
  Dump("confirm.txt");
  Shot("house-confirm.png");
  Press(down), Attack();
  Dump("unconfirmed.txt");
  // Talk: the leader's story, then the menu comes back on its row.
  Attack();
  Wait(20);
  Dump("talking.txt");
  Wait(700);
  Dump("talked.txt");
  // Rest.
  Keys(down, 4);
  Dump("before-rest.txt");
  Attack();
  Wait(6);
  Shot("house-rest.png");  // half way into the fade
  Wait(36);
  Dump("rested.txt");
  // Back at the leader's spot: Get Work.
  Attack();
  Wait(2);
  Keys(down, 3);
  Dump("before-work.txt");
  Attack();
  Wait(30);
  Shot("house-job.png");
  Dump("offer.txt");
  Wait(400);
  // The clock a few ticks before the deadline: the job ends in the frame the clock reaches it.
  At("dump row deadline 3");
  Wait(1);
  for (int i = 0; i < 25; ++i) Dump("wait" + std::to_string(i) + ".txt");
  Run();

  const Values inside = D("inside.txt");
  EXPECT_EQ(inside.at("CurrentArea"), HouseBuilding[c]);
  EXPECT_EQ(inside.at("HeldLeaderHouse"), c_);
  const Values main = D("main.txt");
  EXPECT_EQ(main.at("HouseMenuOpen"), -1);
  EXPECT_EQ(main.at("HouseMenuState"), 0);
  EXPECT_EQ(main.at("HouseMenuChoice"), 1);
  const long long hardware = HousePriceHardware[c];
  EXPECT_EQ(D("bought.txt").at("Cash"), D("before-buy.txt").at("Cash") - hardware);
  EXPECT_EQ(D("bought.txt").at("Ammo16"), D("before-buy.txt").at("Ammo16") + 1);
  EXPECT_EQ(D("sold.txt").at("Cash"), D("bought.txt").at("Cash") + hardware / 2);
  const Values gear = D("gear.txt");
  EXPECT_EQ(gear.at("WeaponsOwned6"), -1);
  EXPECT_EQ(gear.at("Cash"), D("sold.txt").at("Cash") - 12000);
  EXPECT_EQ(D("ammo.txt").at("Ammo6"), 300);
  EXPECT_EQ(D("ammo.txt").at("Cash"), gear.at("Cash") - 200);
  EXPECT_EQ(D("sold-gear.txt").at("WeaponsOwned6"), 0);
  EXPECT_EQ(D("sold-gear.txt").at("Ammo6"), 100);
  EXPECT_EQ(D("sold-gear.txt").at("Cash"), D("ammo.txt").at("Cash") + 1500);
  EXPECT_EQ(D("skill.txt").at("SkillsLearned" + std::to_string(c_ % 24)), -1);
  EXPECT_EQ(D("skill.txt").at("Cash"), D("sold-gear.txt").at("Cash") - 1000);
  EXPECT_EQ(D("sold-item.txt").at("Inventory0"), ItemCigarettes);
  EXPECT_EQ(D("sold-item.txt").at("Cash"), D("skill.txt").at("Cash") + ItemSellPrice(ItemEnergyBar));
  EXPECT_EQ(D("confirm.txt").at("HouseMenuState"), 14);
  EXPECT_EQ(D("confirm.txt").at("HouseMenuChoice"), 2);
  EXPECT_EQ(D("unconfirmed.txt").at("HouseMenuState"), 0);
  EXPECT_EQ(D("unconfirmed.txt").at("SiegeCount"), 0);
  EXPECT_EQ(D("talking.txt").at("HouseMenuOpen"), 0);
  EXPECT_EQ(D("talking.txt").at("ScriptRunning"), -1);
  const Values talked = D("talked.txt");
  EXPECT_EQ(talked.at("HouseMenuOpen"), -1);
  EXPECT_EQ(talked.at("HouseMenuState"), 0);
  EXPECT_EQ(talked.at("HouseMenuChoice"), 1);
  const Values before = D("before-rest.txt"), rested = D("rested.txt");
  EXPECT_EQ(before.at("HouseMenuChoice"), 5);
  EXPECT_EQ(rested.at("Day"), before.at("Day") + 1);
  EXPECT_GE(rested.at("Clock"), 1950);
  EXPECT_LE(rested.at("Clock"), 1960);
  EXPECT_EQ(rested.at("Cash"), before.at("Cash") - 25);
  EXPECT_EQ(rested.at("HouseMenuOpen"), 0);

  // The offer as the house's and the target's buildings give it.
  const Values work = D("before-work.txt"), offer = D("offer.txt");
  ASSERT_EQ(offer.at("JobActive"), -1);
  const auto t = static_cast<size_t>(offer.at("JobTarget"));
  ASSERT_LT(t, static_cast<size_t>(kHouses));
  EXPECT_NE(static_cast<int>(t), c_);
  EXPECT_EQ(HouseFaction[t], FactionCivilians);
  const CellRect &a = AreaRect(HouseBuilding[c]), &b = AreaRect(HouseBuilding[t]);
  const float d = Dist(CentreCellX(a), CentreCellY(a), CentreCellX(b), CentreCellY(b));
  int32_t deadline = plat::Near(d * 14.0f + static_cast<float>(work.at("Clock")) + 1000.0f);
  if (deadline >= 5000) deadline %= 5000;
  EXPECT_EQ(offer.at("JobDeadline"), deadline);
  int32_t pay = plat::Near(2.0f * d);
  if (offer.at("JobIsEscort") == 1) pay = plat::Near(pay * 0.9);
  EXPECT_EQ(offer.at("JobPay"), pay);
  // The job ran until the clock read its deadline, and ended unpaid.
  bool before_ = false, after = false;
  for (int i = 0; i < 25; ++i) {
    const Values w = D("wait" + std::to_string(i) + ".txt");
    if (w.at("Clock") < deadline) {
      EXPECT_EQ(w.at("JobActive"), -1) << "frame " << i;
      before_ = true;
    } else {
      EXPECT_EQ(w.at("JobActive"), 0) << "frame " << i;
      EXPECT_EQ(w.at("Cash"), offer.at("Cash"));
      after = true;
    }
  }
  EXPECT_TRUE(before_ && after);

  // The files hold what the last save stored: the state right before "Get Work".
  ASSERT_TRUE(LoadAccount(0));
  EXPECT_EQ(Cash, work.at("Cash"));
  EXPECT_EQ(Day, work.at("Day"));
  EXPECT_EQ(Clock, work.at("Clock"));
  EXPECT_EQ(SwatStanding, work.at("SwatStanding"));
  EXPECT_EQ(RebelStanding, work.at("RebelStanding"));
  for (size_t h = 0; h < kHouses; ++h) EXPECT_EQ(HouseControl[h], work.at("HouseControl" + std::to_string(h)));
  for (size_t i = 0; i < SavedAmmo.size(); ++i) EXPECT_EQ(SavedAmmo[i], work.at("Ammo" + std::to_string(i))) << i;
  for (size_t i = 0; i < SavedWeaponsOwned.size(); ++i)
    EXPECT_EQ(SavedWeaponsOwned[i], work.at("WeaponsOwned" + std::to_string(i))) << i;
  for (size_t i = 0; i < SavedSkills.size(); ++i) EXPECT_EQ(SavedSkills[i], work.at("SkillsLearned" + std::to_string(i)));
  ASSERT_TRUE(LoadStoryWorld());
  for (size_t i = 0; i < kInventorySlots; ++i) EXPECT_EQ(Inventory[i], work.at("Inventory" + std::to_string(i))) << i;
  for (size_t m = 0; m < 3; ++m) EXPECT_EQ(PartyAmmo[m], work.at("PartyAmmo" + std::to_string(m))) << m;

  // ---- Run 2: the mouse, at the rebel house, hated by the rebels in every identity.
  ControlStyle = 2;
  MaskRebelStanding.fill(-4);
  RebelStanding = -4;
  PlaceBefore(r_);
  ASSERT_EQ(HouseControl[static_cast<size_t>(r_)], 0);
  AtTheTerminal();
  StartStory();
  At("dump goto house " + std::to_string(r_));
  Wait(6);
  At("dump goto site0");
  Wait(4);
  Attack();
  Wait(2);
  Dump("unwelcome.txt");
  Shot("house-unwelcome.png");
  At("move 400 " + std::to_string(30 + 20 + 9));
  Wait(2);
  Shot("house-mouse.png");
  Click(1);
  Dump("bribed.txt");
  Click(6);
  Dump("takeover.txt");
  Click(2);
  Wait(40);
  Dump("siege.txt");
  Shot("house-siege.png");
  Run();

  const Values u = D("unwelcome.txt");
  EXPECT_EQ(u.at("HeldLeaderHouse"), r_);
  EXPECT_EQ(u.at("HouseMenuState"), 8);
  const Values bribed = D("bribed.txt");
  EXPECT_EQ(bribed.at("Cash"), u.at("Cash") - 20);
  EXPECT_EQ(bribed.at("RebelStanding"), 5);
  EXPECT_EQ(bribed.at("HouseMenuState"), 0);
  EXPECT_EQ(D("takeover.txt").at("HouseMenuState"), 14);
  const Values siege = D("siege.txt");
  EXPECT_GT(siege.at("SiegeCount"), 0);
  EXPECT_EQ(siege.at("RebelStanding"), -1);
  EXPECT_EQ(siege.at("HouseMenuOpen"), 0);
  for (const char* shot : {"house-main.png", "house-commodities.png", "house-gear.png", "house-sell.png",
                           "house-confirm.png", "house-job.png", "house-rest.png", "house-unwelcome.png",
                           "house-mouse.png", "house-siege.png"})
    EXPECT_TRUE(std::filesystem::exists(P(shot))) << shot;
}

}  // namespace
