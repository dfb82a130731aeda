// Loot: what a search, a stash, a reward or a pickup hands out, the inventory item a building
// gives, and the found-items window that lists it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/numbers.h"
#include "world/state.h"

namespace {

// Marks a found-items line as free. Lines are compared with this exact text when one is searched
// for and when the window is drawn, so whatever empties a line must store it.
constexpr std::string_view kFree = "fat";

// A weapon found for the first time, by loot kind 1..15: its line and the rounds it comes with.
struct FirstFind {
  std::string_view line;
  int16_t rounds;
};
// Row order matters: loot kind k reads row k - 1, which is also the index of the weapon in
// WeaponsOwned.
constexpr std::array<FirstFind, 15> kFirstFinds = {{
    {"Handgun", 17},
    {"Handcannon", 12},
    {"Flare gun", 12},
    {"Revolver", 12},
    {"SMG", 32},
    {"Combat Shotgun", 4},
    {"Flamethrower", 100},
    {"Combat Knife", 8},
    {"Chainsaw", 1},
    {"Hunting Rifle", 8},
    {"Crossbow", 10},
    {"Laser Gun", 50},
    {"Silencer", 17},
    {"Tec-9", 50},
    {"Mini-SAW", 50},
}};

// The ammunition pack of weapon 0..13 (the flamethrower, knife and chainsaw have none).
struct Pack {
  std::string_view line;
  int16_t rounds;
};
// Indexed by weapon number, so the blank rows must stay to keep the later ones in place. They are
// not handed out, since GenerateLoot leaves those three weapons out of its candidates.
constexpr std::array<Pack, 14> kPacks = {{
    {"Handgun Clip", 17},
    {"Shotgun Shells", 6},
    {"Flares", 16},
    {".357 Drums", 12},
    {"SMG Clip", 32},
    {"Combat Shot Shells", 4},
    {"", 0},
    {"", 0},
    {"", 0},
    {"Rifle Bullets", 8},
    {"Crossbow Bolts", 5},
    {"Laser Battery", 25},
    {"Handgun Clip", 17},
    {"Tec-9 Clip", 50},
}};

// Icons of the lines that are neither items nor cash.
constexpr int16_t kIconMedkit = AmmoMedkits;
constexpr int16_t kIconHardware = 32;
constexpr int16_t kIconElectronics = 33;
constexpr int16_t kIconChemicals = 34;

bool SinglePlayer() { return Hosting != plat::kTrue && Joined != plat::kTrue; }

// The first free line, -1 when all six are taken.
int FreeLine() {
  for (int s = 0; s < kFoundItemLines; ++s)
    if (FoundItemText[static_cast<size_t>(s)] == kFree) return s;
  return -1;
}

void SetLine(int s, const std::string& text, int16_t icon) {
  FoundItemText[static_cast<size_t>(s)] = text;
  FoundItemCode[static_cast<size_t>(s)] = icon;
}

void AddAmmo(size_t entry, int n) { Ammo[entry] = plat::S16(static_cast<int32_t>(Ammo[entry]) + n); }

void AddCash(int32_t n) { Cash = plat::S32(static_cast<int64_t>(Cash) + n); }

// A resource (or a Medkit) handed out on a line of its own.
void GiveResource(int s, size_t entry) {
  static constexpr std::array<std::string_view, 4> kNames = {"Medkit", "Hardware", "Electronics", "Chemicals"};
  static constexpr std::array<int16_t, 4> kIcons = {kIconMedkit, kIconHardware, kIconElectronics, kIconChemicals};
  // Medkit is entry 0 of both tables; the others follow from their distance to AmmoHardware, so
  // Hardware is 1. This needs the three resources to keep consecutive numbers in this order.
  const size_t k = entry == AmmoMedkits ? 0 : entry - AmmoHardware + 1;
  // Counted even when s is -1: with all lines taken the resource is still received, just not
  // listed.
  AddAmmo(entry, 1);
  if (s >= 0) SetLine(s, std::string(kNames[k]), kIcons[k]);
}

bool Owned(int weapon) { return WeaponsOwned[static_cast<size_t>(weapon)] != 0; }

// The rounds and ownership of a weapon found for the first time, on the given line.
void FirstFindOf(int16_t& kind, int line) {
  // The row is bound before kind can change below, so a silencer keeps its own text and rounds
  // while the rounds and icon go to the handgun. Needs kind 1..15, which GenerateLoot ensures.
  const FirstFind& f = kFirstFinds[static_cast<size_t>(kind - 1)];
  WeaponsOwned[static_cast<size_t>(kind - 1)] = plat::kTrue;
  if (kind == WeaponSilencer + 1) {
    // The silencer comes on a handgun: its rounds are the handgun's.
    kind = WeaponHandgun + 1;
    WeaponsOwned[WeaponHandgun] = plat::kTrue;
  }
  Ammo[static_cast<size_t>(kind - 1)] = f.rounds;
  SetLine(line, std::string(f.line), static_cast<int16_t>(kind - 1));
}

bool ValidKind(int16_t kind) { return (kind >= 0 && kind <= 15) || kind == 99 || kind == 199; }

// Building kinds the item table names; others take its "any other" row.
int16_t BuildingKindHere() {
  // Building areas start at 2, so area 2 is building 0. An area outside the table gives -1, which
  // matches no named kind and lands in the default rows.
  const int n = CurrentArea - 2;
  if (n < 0 || n > BuildingKind.Last()) return -1;
  return BuildingKind[BuildingNumber(n)];
}

// Rnd() stays below 1, so the floor is 0 or 1: the energy bar in about 53 of 100 draws, else the
// item numbered after it. Vial() picks among three consecutive items in the same way, the last
// slightly rarer.
int16_t Snack() { return plat::S16(plat::Floor(plat::Rnd() * 1.9) + ItemEnergyBar); }
int16_t Vial() { return plat::S16(plat::Floor(plat::Rnd() * 2.9) + ItemRedVial); }
bool Chance(double p) { return plat::Rnd() < p; }
bool Carried(int item) { return HasInventoryItem(item) != 0; }

// In these tables a later line overrides an earlier one, so the order sets the priority. In the
// warehouse a missing car battery beats a missing duct tape; with both carried it is a snack in
// 30%, a pipe bomb in 0.7 * 0.85 = 59.5% and otherwise nothing.
int16_t PickCity(int16_t kind) {
  int16_t pick = ItemNone;
  switch (kind) {
    case BuildingHouse:
      return Snack();
    case BuildingWarehouse:
      if (Chance(0.85)) pick = ItemPipeBomb;
      if (Chance(0.3)) pick = Snack();
      if (!Carried(ItemDuctTape)) pick = ItemDuctTape;
      if (!Carried(ItemCarBattery)) pick = ItemCarBattery;
      return pick;
    case BuildingClinic:
      return Vial();
    case BuildingBar:
      pick = ItemMolotov;
      if (Chance(0.1)) pick = ItemCigarettes;
      return pick;
    case BuildingStore:
      pick = Snack();
      if (Chance(0.05)) pick = ItemCigarettes;
      if (!Carried(ItemSkiMask)) pick = ItemSkiMask;
      return pick;
    default:
      if (Chance(0.03)) pick = plat::S16(plat::Floor(plat::Rnd() * 2.9) + ItemYellowWhistle);
      if (!Carried(ItemGhostCrystal) && Hardcore == plat::kTrue) pick = ItemGhostCrystal;
      return pick;
  }
}

int16_t PickSewers(int16_t kind) {
  int16_t pick = ItemNone;
  switch (kind) {
    case BuildingHouse:
    case BuildingBar:
    case BuildingStore:
      pick = Snack();
      if (Chance(0.25)) pick = ItemFilthyMeat;
      return pick;
    case BuildingWarehouse:
      // Draws item number 0 or 1, which stays only in the 15% where the pipe bomb does not replace
      // it.
      pick = plat::S16(plat::Floor(plat::Rnd() * 1.9));
      if (Chance(0.85)) pick = ItemPipeBomb;
      return pick;
    case BuildingClinic:
      return Vial();
    default:
      return ItemFilthyMeat;
  }
}

int16_t PickCompound(int16_t kind) {
  int16_t pick = ItemNone;
  switch (kind) {
    case BuildingHouse:
      return Snack();
    case BuildingWarehouse:
      pick = Snack();
      if (Chance(0.1)) pick = ItemGps;
      return pick;
    case BuildingClinic: {
      pick = Vial();
      // Both halves of the test are evaluated: the draw happens in every episode.
      const bool draw = Chance(0.8);
      if (draw && Episode > 0) pick = ItemCatalyst;
      return pick;
    }
    default:
      // Overriding from below gives the real odds: Tesla generator 10%, GPS 0.9 * 0.1 = 9%, sentry
      // gun 0.81 * 0.2 = 16.2%, one of the three items from the adrenaline shot on 25.9%, and the
      // EMP bomb the remaining 38.9%.
      pick = ItemEmpBomb;
      if (Chance(0.4)) pick = plat::S16(plat::Floor(plat::Rnd() * 2.9) + ItemAdrenalineShot);
      if (Chance(0.2)) pick = ItemSentryGun;
      if (Chance(0.1)) pick = ItemGps;
      if (Chance(0.1)) pick = ItemTeslaGenerator;
      return pick;
  }
}

int16_t PickBurnt(int16_t kind) {
  int16_t pick = ItemNone;
  switch (kind) {
    case BuildingHouse:
      if (Chance(0.6)) pick = ItemRedMirror;
      return pick;
    case BuildingWarehouse:
      if (Chance(0.6)) pick = ItemSeveredHand;
      return pick;
    case BuildingClinic:
      if (Chance(0.6)) pick = ItemRedCrystal;
      return pick;
    case BuildingStore:
      pick = Snack();
      if (Chance(0.2)) pick = ItemBroodwich;
      return pick;
    case BuildingChurch:
      if (Chance(0.3)) pick = plat::S16(plat::Floor(plat::Rnd() * 2.9) + ItemYellowWhistle);
      return pick;
    default:
      return ItemNone;
  }
}

}  // namespace

// Picks by map style and building kind, then lets force 1 override the result. It only chooses:
// adding the item to the inventory is left to the caller, and ItemNone means nothing was found.
int16_t PickKeyItem(int16_t force) {
  plat::Randomize();
  int16_t pick = ItemNone;
  if (CurrentArea >= 2) {
    const int16_t kind = BuildingKindHere();
    switch (MapStyle) {
      case MapStyleSurface:
        pick = PickCity(kind);
        break;
      case MapStyleSewers:
        pick = PickSewers(kind);
        break;
      case MapStyleCompound:
        pick = PickCompound(kind);
        break;
      case MapStyleX:
        pick = PickBurnt(kind);
        break;
      default:
        break;
    }
  }
  // The last match wins, so forced finds come in a fixed order: the dirtbike keys while they are
  // not carried, then a mask if none of the three is, then a whistle on half of the draws. With
  // all of these carried the ordinary pick stands.
  if (force == 1) {
    const bool draw = Chance(0.5);
    if (!Carried(ItemYellowWhistle) && !Carried(ItemRedWhistle) && draw) pick = ItemYellowWhistle;
    if (!Carried(ItemDemonMask) && !Carried(ItemHockeyMask) && !Carried(ItemGasMask)) {
      const double r = plat::Rnd();
      pick = r < 0.33 ? ItemDemonMask : r < 0.67 ? ItemHockeyMask : ItemGasMask;
    }
    if (!Carried(ItemDirtbikeKeys)) pick = ItemDirtbikeKeys;
  }
  return pick;
}

// Hands out in order a new weapon, ammunition, an inventory item, cash and a resource, each taking
// a line of the found-items window as it goes. No line is freed here, so earlier finds still
// listed leave less room, and what comes first has the better claim to a line.
void GenerateLoot(int16_t kind) {
  // Kinds nothing asks for are an ordinary search, so the weapon table is read only by 1..15.
  if (!ValidKind(kind)) kind = 0;
  const int16_t limit = ResourceLimit();
  const int32_t total = static_cast<int32_t>(Ammo[AmmoHardware]) + Ammo[AmmoElectronics] + Ammo[AmmoChemicals] +
                        Ammo[AmmoFood];
  int32_t cash = 0;
  int16_t forced = 0;

  // Both kinds end as kind 0, so they also get everything an ordinary search gives. Kind 99 pays
  // 500 to 999; 199 draws again for 2000 to 3999 and forces an item.
  if (kind == 99 || kind == 199) {
    if (MissionRunning == plat::kTrue && Objective == ObjectiveTorture && ObjectiveTarget >= 0 &&
        ObjectiveTarget < kHouses && HouseBuilding[static_cast<size_t>(ObjectiveTarget)] == CurrentArea)
      AdvanceMissionStage(plat::S16(CurrentStage + 1), 0);
    cash = plat::Floor(plat::Rnd() * 500.0 + 500.0);
    if (kind == 199) {
      cash = plat::Floor(plat::Rnd() * 2000.0 + 2000.0);
      forced = 1;
    }
    kind = 0;
  }

  if (OpenWorld == plat::kTrue)
    for (int16_t& food : PartyAmmo) {
      // Example: 1800 becomes 2300 and is cut to 2000.
      food = plat::S16(static_cast<int32_t>(food) + 500);
      if (food > 2000) food = 2000;
    }

  if (kind == 0 && (Hosting == plat::kTrue || Joined == plat::kTrue)) {
    // The more guns owned, the smaller the chance of another: certain with none, then 50%, 25% and
    // 10%. With NetGame set one gun is not counted, so a player holding a single gun is still sure
    // of a draw.
    int n = CountOwnedGuns();
    if (NetGame == plat::kTrue) --n;
    const double p = n <= 0 ? 1.0 : n == 1 ? 0.5 : n == 2 ? 0.25 : 0.1;
    kind = 0;
    if (Chance(p)) {
      // The floor gives 0..10, and 0 means no weapon. Values above 7 move up by one to skip kind
      // 8, the knife, so 8 becomes 9 and 10 becomes 11. One draw in ten is then replaced by 12 or,
      // four times as often, 14.
      kind = plat::S16(plat::Floor(plat::Rnd() * 10.9));
      if (kind > 7) ++kind;
      if (kind > 11) kind = 11;
      if (Chance(0.1)) kind = Chance(0.2) ? 12 : 14;
    }
  }

  const int weaponLine = FoundItemText[0] == kFree ? 0 : 1;
  if (kind > 0 && !Owned(kind - 1)) FirstFindOf(kind, weaponLine);

  // Built after the first find, so a weapon just received can already get ammunition in this
  // search.
  std::vector<int> candidates;
  for (int w = 0; w <= 13; ++w)
    if (w != WeaponFlamethrower && w != WeaponKnife && w != WeaponChainsaw && Owned(w)) candidates.push_back(w);

  if (candidates.empty() && SinglePlayer() && total < limit) {
    const double r = plat::Rnd();
    const size_t entry = r < 0.31 ? AmmoHardware : r < 0.62 ? AmmoElectronics : r < 0.93 ? AmmoChemicals : AmmoMedkits;
    GiveResource(FreeLine(), entry);
  }

  const int rounds = plat::Floor(plat::Rnd() * 3.0) + 1;
  for (int k = 0; k < rounds; ++k) {
    // Drawn before the checks, so each pass uses one random number even when nothing can be given.
    // With no candidates the index is not used.
    const int pick = plat::Floor(plat::Rnd() * static_cast<double>(candidates.size()));
    const int line = FreeLine();
    if (candidates.empty() || line < 0) continue;
    const int w = candidates[static_cast<size_t>(pick)];
    const Pack& pack = kPacks[static_cast<size_t>(w)];
    AddAmmo(static_cast<size_t>(w == WeaponSilencer ? WeaponHandgun : w), pack.rounds);
    // Pack icons lie 16 codes after the weapon icons: weapon 3 has code 19, drawn from column 3,
    // row 19 / 8 + 4 = 6 of the sheet.
    SetLine(line, std::string(pack.line), static_cast<int16_t>(w + 16));
  }

  if (OpenWorld == plat::kTrue) {
    const bool draw = Chance(0.8);
    if (draw || forced == 1) {
      int line = FreeLine();
      // A forced item may take over the last line, while an ordinary one is skipped when the
      // window is full.
      if (line < 0 && forced == 1) line = kFoundItemLines - 1;
      if (line >= 0) {
        const int16_t item = PickKeyItem(forced);
        // An item the full inventory cannot take is not listed as found.
        if (item >= 0 && HasInventoryItem(ItemNone) != 0) {
          AddInventoryItem(item);
          // The leading # tells DrawFoundItemsPopup to read the rest as an item number, as $ marks
          // cash; the icon code is ignored for both.
          SetLine(line, "#" + std::to_string(item), 0);
        }
      }
    }
  }

  if (cash > 0) {
    int line = FreeLine();
    if (line < 0) line = kFoundItemLines - 1;
    SetLine(line, "$" + std::to_string(cash), 0);
    AddCash(cash);
  }

  if (Chance(0.8)) {
    const int line = FreeLine();
    if (line >= 0 && SinglePlayer()) {
      // The resource limit does not hold back medkits. The total was summed on entry, so it leaves
      // out a resource given earlier in this call.
      if (Chance(0.3)) {
        GiveResource(line, AmmoMedkits);
      } else if (total < limit) {
        const double r = plat::Rnd();
        GiveResource(line, r < 0.33 ? AmmoHardware : r < 0.67 ? AmmoElectronics : AmmoChemicals);
      }
    }
  }

  // Must stay below 251, the value from which DrawFoundItemsPopup shows a learned skill instead of
  // the list.
  FoundItemsTimer = 200;
}

namespace {

void Icon(int16_t x, int16_t y, int32_t sx, int32_t sy) {
  // SrcRect is shared state that the clipping call works on, so it has to be filled before that
  // call and drawn from after it.
  SrcRect = plat::Rect{sx, sy, sx + 32, sy + 32};
  ClipSourceRect(x, y);
  BltSprite(x, y, MiscSheet, SrcRect, 1);
}

}  // namespace

// One timer serves two windows: below 251 the list of finds, from 251 on the new skill, whose
// number is in FoundItemCode[0]. Each drawn call counts it down by one; while HudSlide is 1 or
// more it stands still.
void DrawFoundItemsPopup() {
  if (HudSlide >= 1) return;
  if (FoundItemsTimer < 251) {
    --FoundItemsTimer;
    DrawText(10, 10, "Found Items:", 0, 0, 0, 0);
    for (int s = 0; s < kFoundItemLines; ++s) {
      const std::string& line = FoundItemText[static_cast<size_t>(s)];
      if (line == kFree) continue;
      const int16_t y = plat::S16(26 + 32 * s);
      std::string text = line;
      if (!line.empty() && line[0] == '#') {
        const int item = LeadingNumber(std::string_view(line).substr(1));
        // Codes outside the item table have no cell on the sheet.
        if (item >= 0 && item <= kLastItem) Icon(10, y, 32 * (item % 12 + 8), 32 * (item / 12 + 2));
        text = ItemName(item);
      } else if (!line.empty() && line[0] == '$') {
        Icon(10, y, 256, 192);
      } else {
        const int c = FoundItemCode[static_cast<size_t>(s)];
        if (c >= 0 && c < 80) Icon(10, y, 32 * (c & 7), 32 * (c / 8 + 4));
      }
      DrawText(42, y, text, 0, 0, 0, 0);
    }
  } else {
    --FoundItemsTimer;
    // Ends the skill window before the timer can sink into the range of the list: from 400 it is
    // drawn 101 times, then 299 is turned into 0.
    if (FoundItemsTimer < 300) FoundItemsTimer = 0;
    DrawText(320, 50, "Learned New Skill!", 0, 0, 0, plat::kTrue);
    DrawText(320, 80, SkillName(FoundItemCode[0]), 0, 0, 0.2f, plat::kTrue);
  }
}
