// The house menu's rows that act on the player's stock and on the world: commodities, gear,
// ammunition, skills and inventory for money; work and missions; rest; the bribe and the
// takeover.
#include "story/house_rows.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "world/state.h"

using plat::kTrue;

namespace {

struct Commodity {
  const char* name;
  size_t ammo;  // the resource's Ammo entry
  // Points at the price table of all houses, so a price is looked up at the moment of use and
  // follows changes to the table.
  std::array<int16_t, kHouses>* price;
};
const std::array<Commodity, 4> kCommodities = {{
    {"Hardware", 16, &HousePriceHardware},
    {"Electronics", 17, &HousePriceElectronics},
    {"Chemicals", 18, &HousePriceChemicals},
    {"Food", 19, &HousePriceFood},
}};

// Buy Gear rows 3..14 (offered from HouseStrength k = row - 3 on) and Sell Gear rows 1..12.
struct GearRow {
  const char* name;
  int16_t weapon;
  int32_t price;   // base price, times the price factor
  // Buying sets the weapon's Ammo entry to this number; it does not add to it.
  int16_t rounds;  // the weapon's rounds when bought
  int32_t pay;     // what the house pays for it
  int16_t left;    // the rounds the sale leaves
};
// The order carries meaning: the index is both the menu row and the HouseStrength a house needs to
// sell the weapon. The Chainsaw is sold from strength 0, the Mini-SAW from 11. Moving an entry
// changes both.
const std::array<GearRow, 12> kGear = {{
    {"Chainsaw", WeaponChainsaw, 100, 16, 50, 8},
    {"Handgun", WeaponHandgun, 500, 17, 250, 17},
    {"Handcannon", WeaponHandcannon, 600, 12, 300, 8},
    {"Flare Gun", WeaponFlareGun, 800, 10, 400, 10},
    {"Revolver", WeaponRevolver, 1000, 12, 500, 10},
    {"Tec-9", 13, 1200, 50, 600, 50},
    {"Rifle", WeaponRifle, 1000, 6, 500, 10},
    {"Crossbow", WeaponCrossbow, 1000, 5, 500, 10},
    {"SMG", WeaponSmg, 1250, 32, 625, 32},
    {"Combat Shotgun", WeaponShotgun, 1500, 8, 750, 4},
    {"Flamethrower", WeaponFlamethrower, 6000, 100, 1500, 100},
    {"Mini-SAW", WeaponMiniSaw, 8000, 50, 2000, 50},
}};

struct AmmoRow {
  const char* name;
  int16_t weapon;
  // A flat price: unlike gear, ammunition ignores the house's price factor.
  int32_t price;
  int16_t rounds;
};
const std::array<AmmoRow, 11> kAmmoRows = {{
    {"Handgun Clips", WeaponHandgun, 20, 34},
    {"Shotgun Shells", WeaponHandcannon, 20, 12},
    {"Flares", WeaponFlareGun, 20, 32},
    {".357 Drums", WeaponRevolver, 50, 24},
    {"SMG Clips", WeaponSmg, 80, 64},
    {"Combat Shells", WeaponShotgun, 80, 8},
    {"Napalm Canister", WeaponFlamethrower, 200, 200},
    {"Rifle Bullets", WeaponRifle, 90, 16},
    {"Crossbow Bolts", WeaponCrossbow, 100, 10},
    {"Tec-9 Clips", 13, 30, 100},
    {"Mini-SAW Ammo", WeaponMiniSaw, 200, 100},
}};

constexpr int32_t kSkillPrice = 1000;
constexpr int32_t kRestPrice = 25;
constexpr int16_t kMedkitLimit = 10;
constexpr const char* kEmpty = "(empty)";

size_t H(int16_t house) { return static_cast<size_t>(house); }
bool Owns(int16_t weapon) { return WeaponsOwned[static_cast<size_t>(weapon)] == kTrue; }
// Each house teaches three skills, four apart and wrapped at 24: house 18 offers 18, 22 and 2.
int16_t SkillOf(int16_t house, int16_t row) { return static_cast<int16_t>((house + 4 * (row - 1)) % 24); }
// Maps a page and row to an Inventory index, 16 to a page: state 11, row 3 is slot 18. Rows above
// 16 would run into the next page, so callers check the row first.
size_t SlotOf(int16_t state, int16_t row) { return static_cast<size_t>(16 * (state - 10) + row - 1); }

// Commodities buy at the house's price only while its leader runs it unbothered.
int32_t CommodityBuyPrice(int16_t house, size_t i) {
  const int32_t p = (*kCommodities[i].price)[H(house)];
  // Integer division rounds down: 15 becomes 7.
  return HouseControl[H(house)] == 0 ? p : p / 2;
}
// Half the house's price whatever HouseControl says, so in a house where it is not 0 buying and
// selling cost the same.
int32_t CommoditySellPrice(int16_t house, size_t i) { return (*kCommodities[i].price)[H(house)] / 2; }

// Anything but the rebels yields the SWAT standing, so callers must rule out other factions first.
// The reference lets Bribe write through it.
int16_t& StandingOf(Faction f) { return f == FactionRebels ? RebelStanding : SwatStanding; }
// Five per point of standing, on either side of zero: -40 costs 200.
int32_t BribeCost(Faction f) { return std::abs(5 * static_cast<int32_t>(StandingOf(f))); }

// Does not check that the money is there; each caller compares Cash with the price first.
void Pay(int32_t price) { Cash = plat::S32(static_cast<int64_t>(Cash) - price); }

void Row0Text(int16_t row, int16_t house, MenuRow& r) {
  const size_t h = H(house);
  switch (row) {
    case 4:
      if (HouseControl[h] > 0 || StimulyteDealt == kTrue) r.text = MissionRunning == kTrue ? "Cancel Mission" : "Get Mission";
      else r.text = JobActive == kTrue ? "Cancel Work" : "Get Work";
      break;
    case 5:
      r.text = "Rest";
      // Where HouseControl is 0 or less, the tag shows what the player can afford: 25 with 25 or
      // more, the whole purse with 1 to 24, and no price at all when broke.
      if (HouseControl[h] <= 0) {
        if (Cash >= kRestPrice) r.price = kRestPrice;
        else if (Cash >= 1) r.price = Cash;
        else r.text = "Rest for Free";
      }
      break;
    case 6:
      if (HouseControl[h] != 0) r.text = "Cancel";
      else r.text = HouseFaction[h] == FactionCivilians ? "Take Leadership" : "Hostile Takeover";
      break;
    default: break;
  }
}

// With check at kTrue the row turns red when the price is above Cash; sales pass 0, since their
// price is money coming in.
void Offer(MenuRow& r, const std::string& text, int32_t price, int16_t check) {
  r.text = text;
  r.price = price;
  r.priceCheck = check;
}

// Work or mission (row 4 of the main menu); the text of the row follows only the first case.
void WorkOrMission(int16_t house) {
  const size_t h = H(house);
  const Faction f = HouseFaction[h];
  // Closed before the branches: offering work or loading a mission leaves it closed, while the
  // paths that merely cancel something open it again.
  HouseMenuOpen = 0;
  auto giveUpMission = [] {
    MissionRunning = 0;
    HouseMenuOpen = kTrue;
  };
  auto work = [house] {
    if (JobActive == kTrue) {
      JobActive = 0;
      HouseMenuOpen = kTrue;
    } else {
      HouseMenuCalls.offerWork(house);
    }
  };
  // Tested before the faction, so a house under control gives missions even if it is a civilian
  // one.
  if (HouseControl[h] > 0 || StimulyteDealt == kTrue) {
    if (MissionRunning == kTrue) {
      giveUpMission();
    } else {
      MissionHouse = house;
      HouseMenuCalls.loadStoryMission(0);
    }
  } else if (f == FactionCivilians) {
    // Missions from a side need a standing of 6 or more. Rest and Bribe stop at 5, so neither is
    // enough by itself.
    work();
  } else if ((f == FactionRebels && RebelStanding > 5) || (f == FactionSwat && SwatStanding > 5)) {
    if (MissionRunning == kTrue) {
      giveUpMission();
    } else {
      MissionHouse = house;
      HouseMenuCalls.loadStoryMission(-1);
      // Working for one side turns the other against the player, once the mission is on.
      if (MissionRunning == kTrue) {
        int16_t& other = f == FactionSwat ? RebelStanding : SwatStanding;
        // A standing of 8 drops straight to -1, and RunHouseMenu then shows the unwelcome list in
        // that side's houses while their HouseControl is 0. Zero or less stays as it is.
        if (other > 0) other = -1;
      }
    }
  } else {
    work();
  }
}

void Rest(int16_t house, const HouseRowContext& c) {
  Day = plat::S16(Day + 1);
  JobActive = 0;
  Clock = 1950;
  BlackoutTimer = 0;
  // Raises a low value only: 1200 becomes 3500, 4000 stays.
  if (Fatigue < 3500) Fatigue = 3500;
  PartyInfection.fill(0);
  PlayerHealth = 99;
  PartyHealth.fill(99);
  SectorFade = 1;
  NextSector = -1;
  NextSectorEntry = 0;
  HouseMenuOpen = 0;
  // Each rest mends both sides by one point up to 5, so a standing of -1 is back at 0 after one
  // night.
  if (SwatStanding < 5) SwatStanding = plat::S16(SwatStanding + 1);
  if (RebelStanding < 5) RebelStanding = plat::S16(RebelStanding + 1);
  // A fifth of the body count for every house owned: 12 bodies and 3 houses bring 7.2. The sum is
  // a double so that the limit can be tested before it is turned back into 32 bits.
  const double income = static_cast<double>(Cash) + BodyCount / 5.0 * c.owned;
  Cash = income >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : plat::Near(income);
  // Cleared once paid, so the same bodies do not earn again at the next rest.
  BodyCount = 0;
  // Charged after the income is added: 10 in cash and an income of 20 make 30, and 5 remain. Less
  // than 25 is taken whole, so Cash does not go below zero here.
  if (HouseControl[H(house)] == 0) Cash = Cash >= kRestPrice ? Cash - kRestPrice : 0;
}

void Bribe(int16_t house) {
  const Faction f = HouseFaction[H(house)];
  if (f != FactionRebels && f != FactionSwat) return;
  // Must be worked out before the standing is set to 5, because the cost is derived from that
  // standing.
  const int32_t cost = BribeCost(f);
  if (Cash < cost) return;
  StandingOf(f) = 5;
  Pay(cost);
  // The standing kept for the worn mask is set as well, for masks 0 to 4; other values would fall
  // outside the entries used here.
  if (WornMask >= 0 && WornMask <= 4)
    (f == FactionRebels ? MaskRebelStanding : MaskSwatStanding)[static_cast<size_t>(WornMask)] = 5;
  // Back to the main list. With the standing now 5, RunHouseMenu no longer turns the player over
  // to the unwelcome list.
  HouseMenuState = 0;
  HouseMenuChoice = 1;
}

// Carries out the main rows marked as actions; the trade rows and Cancel are handled by the state
// table and do not come here.
void MainRow(int16_t row, int16_t house, const HouseRowContext& c) {
  switch (row) {
    case 1:
      HouseMenuOpen = 0;
      ReturnToHouseMenu = kTrue;
      HouseMenuCalls.tellLeaderStory(house);
      break;
    case 4: WorkOrMission(house); break;
    case 5: Rest(house, c); break;
    case 6:
      if (HouseControl[H(house)] == 0) {
        // The confirmation's first row is empty and cannot be chosen, so the highlight starts on
        // row 2, OK.
        HouseMenuState = 14;
        HouseMenuChoice = 2;
      } else {
        HouseMenuOpen = 0;
      }
      break;
    default: break;
  }
}

void BuyCommodity(int16_t house, size_t i, const HouseRowContext& c) {
  // The cap covers all four commodities together. With a cap of 20, a total of 19 still allows one
  // more unit and 20 refuses.
  if (c.total >= c.cap) return;
  const int32_t price = CommodityBuyPrice(house, i);
  if (Cash < price) return;
  Pay(price);
  Ammo[kCommodities[i].ammo] = plat::S16(Ammo[kCommodities[i].ammo] + 1);
}

void SellCommodity(int16_t house, size_t i) {
  int16_t& n = Ammo[kCommodities[i].ammo];
  if (n <= 0) return;
  n = static_cast<int16_t>(n - 1);
  Cash = AddCash(CommoditySellPrice(house, i));
}

void BuyGear(int16_t row, int16_t house, const HouseRowContext& c) {
  if (row == 1) {
    bool anyone = false;
    for (int16_t p : PartyPresent) anyone = anyone || p != 0;
    const int32_t price = 100 * c.factor;
    if (!anyone || Cash < price) return;
    Pay(price);
    // Adds 1500 up to a ceiling of 2000: 300 becomes 1800, 900 becomes 2000. Every entry is
    // filled, including those of absent members.
    for (int16_t& food : PartyAmmo) food = static_cast<int16_t>(std::min(food + 1500, 2000));
  } else if (row == 2) {
    const int32_t price = 75 * c.factor;
    if (Ammo[15] >= kMedkitLimit || Cash < price) return;
    Pay(price);
    Ammo[15] = static_cast<int16_t>(Ammo[15] + 1);
  } else if (row >= 3 && row <= 14) {
    const GearRow& g = kGear[static_cast<size_t>(row - 3)];
    const int32_t price = g.price * c.factor;
    // Repeats the threshold of DescribeRow: the Handgun is row 4 and needs a strength of at least
    // 1. A weapon already owned is refused here although its row still shows a price.
    if (HouseStrength[H(house)] < row - 3 || Owns(g.weapon) || Cash < price) return;
    Pay(price);
    WeaponsOwned[static_cast<size_t>(g.weapon)] = kTrue;
    Ammo[static_cast<size_t>(g.weapon)] = g.rounds;
  }
}

void BuyAmmo(int16_t row) {
  if (row < 1 || row > 11) return;
  const AmmoRow& a = kAmmoRows[static_cast<size_t>(row - 1)];
  int16_t& rounds = Ammo[static_cast<size_t>(a.weapon)];
  // The count is 16-bit: a purchase that would not fit is refused.
  if (!Owns(a.weapon) || Cash < a.price || rounds + a.rounds > std::numeric_limits<int16_t>::max()) return;
  Pay(a.price);
  rounds = static_cast<int16_t>(rounds + a.rounds);
}

void SellGear(int16_t row) {
  if (row < 1 || row > 12) return;
  // Selling has no party or medkit rows ahead of the weapons, so the index is row - 1 where
  // BuyGear uses row - 3.
  const GearRow& g = kGear[static_cast<size_t>(row - 1)];
  if (!Owns(g.weapon)) return;
  WeaponsOwned[static_cast<size_t>(g.weapon)] = 0;
  Cash = AddCash(g.pay);
  // Overwrites the count whatever it was, so rounds bought earlier go with the weapon.
  Ammo[static_cast<size_t>(g.weapon)] = g.left;
}

void BuySkill(int16_t row, int16_t house) {
  if (row < 1 || row > 3) return;
  const auto s = static_cast<size_t>(SkillOf(house, row));
  if (SkillsLearned[s] == kTrue || Cash < kSkillPrice) return;
  Pay(kSkillPrice);
  SkillsLearned[s] = kTrue;
}

void SellItem(int16_t state, int16_t row) {
  if (row < 1 || row > 16) return;
  int16_t& slot = Inventory[SlotOf(state, row)];
  if (slot == ItemNone) return;
  // The price has to be read before the slot is emptied on the next line.
  Cash = AddCash(ItemSellPrice(slot));
  slot = ItemNone;
  CompactInventory();
}

}  // namespace

// Returns the new balance without storing it, so the caller must assign it to Cash. The sum is
// made in 64 bits before it is narrowed.
int32_t AddCash(int64_t amount) { return plat::S32(static_cast<int64_t>(Cash) + amount); }

// Takes a snapshot: RunHouseMenu makes it before any row is carried out, so the total and the
// owned count are those from before the purchase or rest.
HouseRowContext HouseRowContextNow(int16_t house) {
  HouseRowContext c;
  c.cap = SkillsLearned[SkillStorage] == kTrue ? 30 : 20;
  c.total = Ammo[16] + Ammo[17] + Ammo[18] + Ammo[19];
  // Gear costs double except in a house under control: the Handgun is 1000, or 500 there. A house
  // out of range also gets 2.
  c.factor = house >= 0 && house < kHouses && HouseControl[H(house)] > 0 ? 1 : 2;
  for (int16_t control : HouseControl)
    if (control > 0) ++c.owned;
  return c;
}

// Fills in the rows whose text or price depends on the game's state. HouseMenuRows has already
// cleared the row and set its fixed text, so a case that does nothing leaves that text standing.
void DescribeRow(int16_t state, int16_t row, int16_t house, const HouseRowContext& c, MenuRow& r) {
  const size_t h = H(house);
  switch (state) {
    case 0: Row0Text(row, house, r); break;
    case 2:
      if (row <= 4) Offer(r, kCommodities[static_cast<size_t>(row - 1)].name, CommodityBuyPrice(house, static_cast<size_t>(row - 1)), kTrue);
      break;
    case 3:
      if (row <= 4) {
        const auto i = static_cast<size_t>(row - 1);
        if (Ammo[kCommodities[i].ammo] > 0) Offer(r, kCommodities[i].name, CommoditySellPrice(house, i), 0);
        else Offer(r, kEmpty, 0, 0);
      }
      break;
    case 5:
      if (row == 1) {
        Offer(r, "Resupply Party", 100 * c.factor, kTrue);
      } else if (row == 2) {
        if (Ammo[15] < kMedkitLimit) Offer(r, "Medkit", 75 * c.factor, kTrue);
        else Offer(r, kEmpty, 0, 0);
      } else if (row <= 14) {
        const GearRow& g = kGear[static_cast<size_t>(row - 3)];
        // Must stay the same test as in BuyGear and DescribeHighlightedRow, or the list would show
        // gear that cannot be bought.
        if (HouseStrength[h] >= row - 3) Offer(r, g.name, g.price * c.factor, kTrue);
        else Offer(r, kEmpty, 0, 0);
      }
      break;
    case 6:
      if (row <= 11) {
        const AmmoRow& a = kAmmoRows[static_cast<size_t>(row - 1)];
        if (Owns(a.weapon)) Offer(r, a.name, a.price, kTrue);
        else Offer(r, kEmpty, 0, 0);
      }
      break;
    case 7:
      if (row <= 12) {
        const GearRow& g = kGear[static_cast<size_t>(row - 1)];
        if (Owns(g.weapon)) Offer(r, g.name, g.pay, 0);
        else Offer(r, kEmpty, 0, 0);
      }
      break;
    case 8:
      if (row == 1) {
        const Faction f = HouseFaction[h];
        // Checked before BribeCost, which knows only the two sides.
        r.drawn = f == FactionRebels || f == FactionSwat;
        if (r.drawn) Offer(r, "Bribe", BribeCost(f), kTrue);
      }
      break;
    case 9:
      if (row <= 3) {
        const int16_t s = SkillOf(house, row);
        if (SkillsLearned[static_cast<size_t>(s)] == kTrue) Offer(r, kEmpty, 0, 0);
        else Offer(r, SkillName(s), kSkillPrice, kTrue);
      }
      break;
    case 10:
    case 11:
    case 12:
    case 13:
      if (row <= 16) {
        const int16_t code = Inventory[SlotOf(state, row)];
        Offer(r, ItemName(code), ItemSellPrice(code), 0);
      }
      break;
    default: break;
  }
}

void DescribeHighlightedRow(int16_t state, int16_t row, int16_t house) {
  if (state == 5) {
    if (row == 1) {
      HouseMenuCalls.showItemDescription(998);
    } else if (row == 2) {
      HouseMenuCalls.showItemDescription(15);
    } else if (row >= 3 && row <= 14) {
      if (HouseStrength[H(house)] >= row - 3) HouseMenuCalls.showItemDescription(kGear[static_cast<size_t>(row - 3)].weapon);
      else AttackHeld = 0;
    }
  } else if (state == 9 && row >= 1 && row <= 3) {
    // Skill descriptions start at code 20: skill 5 is shown with 25.
    HouseMenuCalls.showItemDescription(static_cast<int16_t>(20 + SkillOf(house, row)));
  }
}

// Drawing a row red or as empty does not stop it from being confirmed, so the trades called here
// check money, stock and ownership again and return without change when a test fails.
void CarryOutRow(int16_t state, int16_t row, int16_t house, const HouseRowContext& c) {
  switch (state) {
    case 0: MainRow(row, house, c); break;
    case 2:
      if (row <= 4) BuyCommodity(house, static_cast<size_t>(row - 1), c);
      break;
    case 3:
      if (row <= 4) SellCommodity(house, static_cast<size_t>(row - 1));
      break;
    case 5: BuyGear(row, house, c); break;
    case 6: BuyAmmo(row); break;
    case 7: SellGear(row); break;
    case 8:
      if (row == 1) Bribe(house);
      break;
    case 9: BuySkill(row, house); break;
    case 10:
    case 11:
    case 12:
    case 13: SellItem(state, row); break;
    case 14:
      if (row == 2) {
        // The menu is closed before the assault is started, so whatever that call sets up is not
        // overridden here.
        HouseMenuOpen = 0;
        HouseMenuCalls.startBuildingAssault(house);
      }
      break;
    default: break;
  }
}
