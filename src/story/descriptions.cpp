// The description box's texts (gear, skills, items, the resupply row and the tips), their wrap
// into the box's seven lines, and the two skills that turn resources into items and back.
#include <array>
#include <string>
#include <string_view>

#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/items.h"
#include "story/state.h"

namespace {

// Gear codes 0..16: the loadout's numbers, 15 the Medkit, 16 the map.
constexpr std::array<std::string_view, 17> kGearTexts = {
    "The handgun has a decent rate of fire and damage level. Select twice to use silencer.",
    "The handcannon has short range, high damage, and runs through ammo like nobody's business.",
    "The flare gun is deadly if used effectively (aiming is the hard part).",
    "The revolver is slow, but has a good range and damage level.",
    "The SMG has a good rate of fire, damage level, and range.",
    "The combat shotgun may require hard to find ammo, but its effectiveness is worth it.",
    "The flamethrower is an all-in-one siege machine. Its ammo is only available for sale.",
    "The knife is a poor weapon to be stuck with.  Conserve ammo.",
    "The chainsaw is slightly less miserable than the knife.  Especially on a dirtbike.",
    "The rifle has fantastic range and damage, but slow firing rate.",
    "The crossbow is the ultimate sniping weapon, but suicide in close quarters.",
    "The laser gun kicks tons of ass!",
    "The handgun has a decent rate of fire and damage level. Select twice to use silencer.",
    "The tec-9 chews up ammo at a ridiculous rate, but does the damage to show for it.",
    "The Mini-SAW is essentially a rapid-fire rifle.  Sounds good?",
    "Medkits heal you and, unlike other healing items, your entire party.",
    "The map shows locations of zombie concentrations, human bases, and mission destinations.",
};

// Codes 20..43: the skills 0..23.
constexpr std::array<std::string_view, 24> kSkillTexts = {
    "Laser Sight increases effectiveness of handgun, revolver, and SMG. Cost: 1 Elec.",
    "Health Boost adds health. Cost: 1 Chem.",
    "Speed Boost increases speed for a duration. Cost: 1 Chem.",
    "Scrap Armor protects you from 5 bullet impacts. Cost: 1 HW.",
    "Molotov Cocktail equips you with one molotov cocktail. Cost: 1 Chem.",
    "Adrenaline Boost protects you from bites for a duration. Cost: 1 Chem.",
    "Pipe Bomb equips you with one pipe bomb. Cost: 1 HW.",
    "EMP Bomb equips you with one EMP bomb. Cost: 1 Elec.",
    "Sentry Gun creates one automated sentry gun. Cost: 2 HW 1 Elec.",
    "Tesla Generator creates one Tesla Generator. Cost: 1 HW 2 Elec.",
    "Heavy Armor protects you from 10 bullet impacts. Cost 2 HW.",
    "GPS shows you the location of monsters. Cost: 1 Elec.",
    "Healthy Meal increases your health. Cost: 1 Food.",
    "C4 must be used on walls and must be detonated with C4 Detonator. Cost: 1 Chem.",
    "C4 Detonator detonates all placed C4. Cost: 1 Elec.",
    "Assemble turns resources into inventory randomly.",
    "Disassemble turns inventory into resources randomly.",
    "Heavy Weapons allows use of heavy weapons with no speed penalty. Passive.",
    "Storage increases resource storage capacity by 10. Passive.",
    "Runner increases running speed by 20%. Passive.",
    "Regen slowly regenerates health. Passive.",
    "Headhunter gives you a 15% chance of instant headshots. Passive.",
    "Pistol God increases firing rate for Handgun and Revolver. Passive.",
    "Sharpshooter increases your firing range. Passive.",
};

// Codes 100..140: the items 0..40 (the blank item 36 has none, which hides the box).
constexpr std::array<std::string_view, 41> kItemTexts = {
    "Duct tape can be used on a house leader, a house leader you don't like.",
    "Car battery can be used on a house leader that's been duct taped, but why? Probably something horrible.",
    "Potion the color of blood.",
    "Potion the color of delicious fast food.",
    "Potion the color of a caffeine-packed popular beverage.",
    "Potion the color of GO!",
    "Potion the color of kevlar.",
    "Potion the color of... well... purple.",
    "This vial may be combined with another vial to create a potion.",
    "This vial may be combined with another vial to create a potion.",
    "This vial may be combined with another vial to create a potion.",
    "Equips you with a molotov cocktail.",
    "Equips you with an EMP bomb.",
    "Equips you with a pipe bomb.",
    "The demon mask is a part of traditional Japanese theatre culture.",
    "The ski mask will protect your identity, and is disposable.",
    "Nothing inspires fear more than a madman in a hockey mask.",
    "Gasmasks were in high demand following the rise of the undead. They've since become hard to find.",
    "A yellow whistle.",
    "A red whistle.",
    "Hungry and on the go? Sounds like an energy bar is the thing for you!",
    "Nothing eases the sleepy mind like a dose of caffeine.",
    "Creates one automated sentry gun.",
    "Creates on tesla generator.",
    "Adrenaline shot protects you from bites for a duration.",
    "Amphetamine shot gives you a duration of sprinting speed.",
    "Health shot recovers a portion of your health.",
    "Filthy meat may be full of food-borne illness, but the undead can't resist its delicious smell.",
    "GPS shows you the locations of all monsters for a duration.",
    "The ghost crystal glows softly...",
    "Cigarettes are a great appetite suppressant. They do make you a little tired though...",
    "Dirtbike keys can be used on any dirtbike you may find in a warehouse building.",
    "This vial may be combined with another vial to create a potion.",
    "Perceptol has a pleasant odor to it.",
    "Electrolyte, a designer drug, is incredibly potent and highly addictive. Try selling it.",
    "Mercuronicum is heavy and metallic.",
    "",
    "The Red Mirror reflects everything in a sinister, metallic tone.",
    "The severed hand is still twitching.",
    "The red crystal is hot to the touch.",
    "This looks like it may possibly be the best sandwich ever.",
};

// The array size is tied to the factor 37.0 in ShowItemDescription: a tip added here without
// raising that factor would never be drawn.
constexpr std::array<std::string_view, 37> kTips = {
    "You will get tips for the first week.",
    "Once you do delivery work for a neutral house, the delivery recipient will offer you a mission.",
    "Completing missions for a Rebel or SWAT house will only increase your standing with that camp.",
    "You can combine Red, Yellow, and Blue vials to create potions.",
    "Trading commodities can be extremely lucrative. Buy low, sell high.",
    "If armed humans become infected, they'll drop their weapons. Be an opportunist.",
    "Post-apocalyptic pirates can get rich in a hurry if they don't get knocked off. ",
    "You can't die of hunger, but it sure will slow you down.",
    "You won't fall asleep in the middle of a zombie holocaust, but fatigue sure will get you distracted.",
    "Keep at least one unit of food at hand at all times. Or raid convenience stores for energy bars.",
    "Certain items are specific to certain buildings.",
    "The underground complex holds some of the best items.",
    "Scavenging will keep you well equipped.",
    "Adrenaline is extremely valuable for a tight spot. So are shotguns.",
    "Don't attempt takeovers until you are nothing short of a one-man army.",
    "Enough Sentries or Teslas will ensure you a successful takeover.",
    "Takeovers will increase your chances of recruiting party members.",
    "Finding work, scavenging for resources, trading, and piracy are all decent ways of making money.",
    "Find special items in secret dungeons.",
    "Unlock extra features in arcade mode.",
    "Takeovers give you funds, half-priced weapons and commodities, and missions.",
    "Without opening the menu, the most recently selected skill can be used with the quick special key.",
    "Party members will become infected if their health bar is flashing.",
    "Keep party members healthy with medkits.",
    "Healing items and potions heal only you. Medkits heal you and your entire party. Use medkits wisely.",
    "Every pickup you find will resupply your party a bit. Buying a resupply at a house does the same, only moreso.",
    "The more buildings you have taken over, the larger your party will be.",
    "Higher level takeovers will get your party better weapons.",
    "The frequency and skill of NPCs that join your party depend on the number and level of buildings you take over.",
    "Monsters are more abundant at night.",
    "Masks conceal your standing with SWAT and Rebel factions. Try to find the masks that don't get used up...",
    "Armor protects on a per bullet, not per damage basis.",
    "Long ranged weapons are excellent for bosses and human enemies.",
    "Use pipe bombs on trucks for an instant gift basket.",
    "Ridiculous amounts of caffeine may have pleasant effects...",
    "Observing a SWAT vs Rebel street fight is a great way to pick up some freebies.",
    "Red, Yellow and Blue vials aren't the only things that can be combined...",
};

// Kept apart from the tables because its code, 998, lies outside their ranges.
constexpr std::string_view kResupplyText = "Resupply Party gives every party member a healthy supply of ammo.";

// Measured in the same units as CharAdvance. A line may be exactly this wide; it breaks once the
// sum goes above.
constexpr int kBoxWidth = 200;

}  // namespace

// Three code ranges map onto the tables by subtracting their start: 43 is skill 23, and 120 is
// item 20, the energy bar. Codes in the gaps, such as 17 to 19 or 44 to 99, give an empty string.
// The limits are written out by hand, so a table that grows needs its upper limit raised as well.
std::string DescriptionText(int code) {
  if (code >= 0 && code <= 16) return std::string(kGearTexts[static_cast<size_t>(code)]);
  if (code >= 20 && code <= 43) return std::string(kSkillTexts[static_cast<size_t>(code - 20)]);
  if (code >= 100 && code <= 140) return std::string(kItemTexts[static_cast<size_t>(code - 100)]);
  if (code == 998) return std::string(kResupplyText);
  return "";
}

// An index outside the table gives an empty string instead of reading past it.
std::string TipText(int index) {
  if (index < 0 || index >= static_cast<int>(kTips.size())) return "";
  return std::string(kTips[static_cast<size_t>(index)]);
}

// Code 999 asks for a random tip, and any other code goes to DescriptionText. Tips get their
// prefix before wrapping, so it counts towards the width of the first line.
void ShowItemDescription(int16_t code) {
  std::string text;
  if (code == 999) {
    // Rounding down a draw below 1 times 37 gives 0 to 36, matching the tip table from end to end.
    const int tip = plat::Floor(plat::Rnd() * 37.0);
    text = "TIP: " + TipText(tip);
  } else {
    text = DescriptionText(code);
  }
  // An empty first line is enough to hide the box, so the other lines may keep their old text;
  // WrapDescription clears them before the next description is written.
  if (text.empty()) {
    DescriptionLines[0] = "";
    return;
  }
  WrapDescription(text);
}

// Greedy wrapping in one pass: characters are added up until the box width is exceeded, the line
// is cut, and measuring starts again from the cut. Text that does not fit into the available lines
// is dropped.
void WrapDescription(const std::string& text) {
  // Clears all lines first, since a short text fills just some of them and the rest would still
  // show the previous description.
  DescriptionLines.fill("");
  const size_t n = text.size();
  // Here start is the first character not yet placed in a line, and line is the next free entry.
  size_t start = 0, line = 0;
  int width = 0;
  for (size_t i = 0; i < n && line < DescriptionLines.size(); ++i) {
    // Uses the proportional widths whatever the screen mode. A space has no entry of its own there
    // and counts 16, twice a typical letter.
    width += CharAdvance(text[i]);
    if (width <= kBoxWidth) continue;
    // Back to the nearest space, never before the line's own first character; a word that is
    // wider than the box alone breaks in front of the character that overflowed.
    size_t space = i;
    while (space > start && text[space] != ' ') --space;
    // If the overflowing character is itself a space, the search stops on it at once and the whole
    // word before it stays on this line.
    if (space > start) {
      DescriptionLines[line++] = text.substr(start, space - start);
      // The space at the break is consumed, so the next line starts with the following word.
      start = space + 1;
    } else {
      // With 26 letters of width 8 and no space, the last one brings the width to 208, so the line
      // takes the first 25 and the 26th starts the next. The other branch takes at least one
      // character, without which a character wider than the box would repeat forever.
      const size_t cut = i > start ? i : i + 1;
      DescriptionLines[line++] = text.substr(start, cut - start);
      start = cut;
    }
    // The characters between the break and the overflow belong to the next line and are measured
    // again, so the width starts from zero.
    width = 0;
    // The loop's own increment brings i back to start. The subtraction cannot wrap below zero,
    // because both branches above leave start at 1 or more.
    i = start - 1;  // the next line is measured from its start
  }
  // The loop stores a line only on overflow, so the last piece is still waiting here. It is
  // skipped when the lines have run out or the text ended exactly at a break.
  if (line < DescriptionLines.size() && start < n) DescriptionLines[line] = text.substr(start);
}

namespace {

// The four resources share the Ammo array with the weapons' ammunition and count together against
// ResourceLimit. The first is widened so that the sum is made in 32 bits.
int16_t ResourceTotal() {
  return plat::S16(static_cast<int32_t>(Ammo[AmmoHardware]) + Ammo[AmmoElectronics] + Ammo[AmmoChemicals] +
                   Ammo[AmmoFood]);
}

// Has no limits of its own: callers check the stock before a negative delta and the total before a
// positive one.
void AddResource(size_t entry, int delta) { Ammo[entry] = plat::S16(static_cast<int32_t>(Ammo[entry]) + delta); }

}  // namespace

// The storage skill raises the shared limit from 20 to 30. DisassembleInventory checks it;
// AssembleResources only spends and has no need to.
int16_t ResourceLimit() { return SkillsLearned[SkillStorage] != 0 ? 30 : 20; }

// Spends resources on random items. One draw picks the recipe, and a recipe that cannot be paid
// for uses up its attempt, so a poor stock yields far fewer than 30 items. Each recipe checks the
// whole price before taking anything, which keeps the resources from going negative.
void AssembleResources() {
  for (int attempt = 0; attempt < 30; ++attempt) {
    // Both places must be empty before an attempt may add an item. Nothing in this loop frees a
    // place, so once one of them is filled the remaining attempts pass without effect.
    if (Inventory[62] != ItemNone || Inventory[63] != ItemNone) continue;
    // A single draw is tested against rising limits: 0.35 fails the first three tests and lands on
    // the sentry gun. From 0.8 up no branch matches, so about a fifth of the attempts make
    // nothing.
    const double r = plat::Rnd();
    auto have = [](size_t entry, int n) { return Ammo[entry] >= n; };
    if (r < 0.1) {
      if (!have(AmmoHardware, 1)) continue;
      AddResource(AmmoHardware, -1);
      AddInventoryItem(ItemPipeBomb);
    } else if (r < 0.2) {
      if (!have(AmmoElectronics, 1)) continue;
      AddResource(AmmoElectronics, -1);
      AddInventoryItem(ItemEmpBomb);
    } else if (r < 0.3) {
      if (!have(AmmoChemicals, 1)) continue;
      AddResource(AmmoChemicals, -1);
      AddInventoryItem(ItemMolotov);
    } else if (r < 0.4) {
      // Both parts are tested before either is taken, so a lack of electronics does not cost the
      // hardware.
      if (!have(AmmoHardware, 1) || !have(AmmoElectronics, 1)) continue;
      AddResource(AmmoHardware, -1);
      AddResource(AmmoElectronics, -1);
      AddInventoryItem(ItemSentryGun);
    } else if (r < 0.5) {
      // The only recipe here that needs two of one resource, so a single unit of electronics is
      // not enough.
      if (!have(AmmoHardware, 1) || !have(AmmoElectronics, 2)) continue;
      AddResource(AmmoHardware, -1);
      AddResource(AmmoElectronics, -2);
      AddInventoryItem(ItemTeslaGenerator);
    } else if (r < 0.8) {
      // This band is three times as wide as the others and covers three groups of chemical items
      // at the same price; r is used again below to choose the group.
      if (!have(AmmoChemicals, 1)) continue;
      AddResource(AmmoChemicals, -1);
      int item = 0;
      if (r < 0.6) {
        // A factor of 2.9 rounded down gives 0, 1 or 2, the last slightly less often. The result
        // is added to the first code of the group, so the codes of a group must stay consecutive.
        item = plat::Floor(plat::Rnd() * 2.9) + ItemAdrenalineShot;
      } else if (r < 0.7) {
        // Six potions follow each other from the red one, so a factor of 5.9 gives offsets 0 to 5.
        // A draw of 0.5 makes 2.95, which is offset 2.
        item = plat::Floor(plat::Rnd() * 5.9) + ItemRedPotion;
      } else {
        item = plat::Floor(plat::Rnd() * 2.9) + ItemPerceptol;
      }
      AddInventoryItem(item);
    }
  }
}

// Turns up to 20 bombs and molotovs back into resources, one for each attempt. No random draw is
// made: the first match in inventory order goes first.
void DisassembleInventory() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    // Tested before each conversion because each adds one unit. With a total of 18 and a limit of
    // 20, two items are converted and the other attempts do nothing.
    if (ResourceTotal() >= ResourceLimit()) continue;
    // Taken by reference so that the entry can be emptied in place.
    for (int16_t& code : Inventory) {
      // Other items are passed over, even those that AssembleResources can make, such as the
      // sentry gun.
      if (code != ItemMolotov && code != ItemEmpBomb && code != ItemPipeBomb) continue;
      // The resource must be worked out before the entry is emptied on the next line, because code
      // refers to that same entry. A molotov gives back chemicals, an EMP bomb electronics and a
      // pipe bomb hardware, the same unit each costs to assemble.
      const size_t entry = code == ItemMolotov ? AmmoChemicals : code == ItemEmpBomb ? AmmoElectronics : AmmoHardware;
      code = ItemNone;
      AddResource(entry, 1);
      // Closes the gap just made. Since this may move entries, the loop must not carry on over the
      // array afterwards; the break ends it, and the next attempt searches again from the start.
      CompactInventory();
      break;
    }
  }
}
