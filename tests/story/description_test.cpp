// Descriptions and tips (every text letter for letter), their wrap into the box, and the two
// skills that assemble and disassemble.
#include <numeric>
#include <string>
#include <vector>

#include "item_fixture.h"
#include "shell/shell.h"

namespace itemtest {
namespace {

// Pairs a code with the exact text expected for it. The codes do double duty: the sweep in the
// first test takes a code missing from this table as one that must have no text, so a new
// description needs a row here as well.
struct Text {
  int code;
  const char* text;
};
// The comparison is exact, so the double spaces after some full stops count too. The codes have
// gaps: there is nothing for 17 to 19, 44 to 99, 136 or 141 to 997. Code 999 has no row because it
// shows a tip picked by a random draw instead of a fixed text.
const Text kTexts[] = {
      {0, "The handgun has a decent rate of fire and damage level. Select twice to use silencer."},
      {1, "The handcannon has short range, high damage, and runs through ammo like nobody's business."},
      {2, "The flare gun is deadly if used effectively (aiming is the hard part)."},
      {3, "The revolver is slow, but has a good range and damage level."},
      {4, "The SMG has a good rate of fire, damage level, and range."},
      {5, "The combat shotgun may require hard to find ammo, but its effectiveness is worth it."},
      {6, "The flamethrower is an all-in-one siege machine. Its ammo is only available for sale."},
      {7, "The knife is a poor weapon to be stuck with.  Conserve ammo."},
      {8, "The chainsaw is slightly less miserable than the knife.  Especially on a dirtbike."},
      {9, "The rifle has fantastic range and damage, but slow firing rate."},
      {10, "The crossbow is the ultimate sniping weapon, but suicide in close quarters."},
      {11, "The laser gun kicks tons of ass!"},
      {12, "The handgun has a decent rate of fire and damage level. Select twice to use silencer."},
      {13, "The tec-9 chews up ammo at a ridiculous rate, but does the damage to show for it."},
      {14, "The Mini-SAW is essentially a rapid-fire rifle.  Sounds good?"},
      {15, "Medkits heal you and, unlike other healing items, your entire party."},
      {16, "The map shows locations of zombie concentrations, human bases, and mission destinations."},
      {20, "Laser Sight increases effectiveness of handgun, revolver, and SMG. Cost: 1 Elec."},
      {21, "Health Boost adds health. Cost: 1 Chem."},
      {22, "Speed Boost increases speed for a duration. Cost: 1 Chem."},
      {23, "Scrap Armor protects you from 5 bullet impacts. Cost: 1 HW."},
      {24, "Molotov Cocktail equips you with one molotov cocktail. Cost: 1 Chem."},
      {25, "Adrenaline Boost protects you from bites for a duration. Cost: 1 Chem."},
      {26, "Pipe Bomb equips you with one pipe bomb. Cost: 1 HW."},
      {27, "EMP Bomb equips you with one EMP bomb. Cost: 1 Elec."},
      {28, "Sentry Gun creates one automated sentry gun. Cost: 2 HW 1 Elec."},
      {29, "Tesla Generator creates one Tesla Generator. Cost: 1 HW 2 Elec."},
      {30, "Heavy Armor protects you from 10 bullet impacts. Cost 2 HW."},
      {31, "GPS shows you the location of monsters. Cost: 1 Elec."},
      {32, "Healthy Meal increases your health. Cost: 1 Food."},
      {33, "C4 must be used on walls and must be detonated with C4 Detonator. Cost: 1 Chem."},
      {34, "C4 Detonator detonates all placed C4. Cost: 1 Elec."},
      {35, "Assemble turns resources into inventory randomly."},
      {36, "Disassemble turns inventory into resources randomly."},
      {37, "Heavy Weapons allows use of heavy weapons with no speed penalty. Passive."},
      {38, "Storage increases resource storage capacity by 10. Passive."},
      {39, "Runner increases running speed by 20%. Passive."},
      {40, "Regen slowly regenerates health. Passive."},
      {41, "Headhunter gives you a 15% chance of instant headshots. Passive."},
      {42, "Pistol God increases firing rate for Handgun and Revolver. Passive."},
      {43, "Sharpshooter increases your firing range. Passive."},
      {100, "Duct tape can be used on a house leader, a house leader you don't like."},
      {101, "Car battery can be used on a house leader that's been duct taped, but why? Probably something horrible."},
      {102, "Potion the color of blood."},
      {103, "Potion the color of delicious fast food."},
      {104, "Potion the color of a caffeine-packed popular beverage."},
      {105, "Potion the color of GO!"},
      {106, "Potion the color of kevlar."},
      {107, "Potion the color of... well... purple."},
      {108, "This vial may be combined with another vial to create a potion."},
      {109, "This vial may be combined with another vial to create a potion."},
      {110, "This vial may be combined with another vial to create a potion."},
      {111, "Equips you with a molotov cocktail."},
      {112, "Equips you with an EMP bomb."},
      {113, "Equips you with a pipe bomb."},
      {114, "The demon mask is a part of traditional Japanese theatre culture."},
      {115, "The ski mask will protect your identity, and is disposable."},
      {116, "Nothing inspires fear more than a madman in a hockey mask."},
      {117, "Gasmasks were in high demand following the rise of the undead. They've since become hard to find."},
      {118, "A yellow whistle."},
      {119, "A red whistle."},
      {120, "Hungry and on the go? Sounds like an energy bar is the thing for you!"},
      {121, "Nothing eases the sleepy mind like a dose of caffeine."},
      {122, "Creates one automated sentry gun."},
      {123, "Creates on tesla generator."},
      {124, "Adrenaline shot protects you from bites for a duration."},
      {125, "Amphetamine shot gives you a duration of sprinting speed."},
      {126, "Health shot recovers a portion of your health."},
      {127, "Filthy meat may be full of food-borne illness, but the undead can't resist its delicious smell."},
      {128, "GPS shows you the locations of all monsters for a duration."},
      {129, "The ghost crystal glows softly..."},
      {130, "Cigarettes are a great appetite suppressant. They do make you a little tired though..."},
      {131, "Dirtbike keys can be used on any dirtbike you may find in a warehouse building."},
      {132, "This vial may be combined with another vial to create a potion."},
      {133, "Perceptol has a pleasant odor to it."},
      {134, "Electrolyte, a designer drug, is incredibly potent and highly addictive. Try selling it."},
      {135, "Mercuronicum is heavy and metallic."},
      {137, "The Red Mirror reflects everything in a sinister, metallic tone."},
      {138, "The severed hand is still twitching."},
      {139, "The red crystal is hot to the touch."},
      {140, "This looks like it may possibly be the best sandwich ever."},
      {998, "Resupply Party gives every party member a healthy supply of ammo."},
};
// The order matters, because a tip is found by its position and the draws in the second test are
// worked out for 37 entries. The tip at index 6 ends in a space, which the wrap must keep for the
// comparison to hold.
const char* const kTipTexts[] = {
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

// Adds up the game's own character advances, in the same pixels as the 200 that limit a line. This
// gives the wrap checks a measure that does not depend on how WrapDescription adds up its lines.
int Width(const std::string& s) {
  int w = 0;
  for (char c : s) w += CharAdvance(c);
  return w;
}

// Undoes the wrap. A break at a space drops that space, so one is put back between two lines, and
// empty lines add nothing. This restores the text only if no break fell inside a word; a split
// word would gain a space here, which is why the check with the wide word joins its lines by hand.
std::string Joined() {
  std::string all;
  for (const std::string& l : DescriptionLines)
    if (!l.empty()) all += (all.empty() ? "" : " ") + l;
  return all;
}

TEST_F(ItemsTest, EveryDescriptionAndTipLetterForLetter) {
  std::vector<int> withText;
  for (const Text& t : kTexts) {
    EXPECT_EQ(DescriptionText(t.code), t.text) << t.code;
    // Collected for the sweep below, which must know the codes that rightly have a text.
    withText.push_back(t.code);
    // Shown, the box holds the whole text, cut only at spaces.
    ShowItemDescription(static_cast<int16_t>(t.code));
    // Equality also shows that the text fits into the box's seven lines and that a break takes out
    // exactly one space. Where a line ends between two sentences set two spaces apart, the second
    // space has to survive at the edge of a line.
    EXPECT_EQ(Joined(), t.text) << t.code;
  }
  // Runs over the gaps in the table and past both of its ends, from -5 to 1099, so a text given to
  // a wrong code is caught. Code 999 is left out because it stands for the random tip.
  for (int code = -5; code < 1100; ++code)
    if (code != 999 && std::find(withText.begin(), withText.end(), code) == withText.end())
      EXPECT_EQ(DescriptionText(code), "") << code;
  // An ASSERT, so that a table of another length ends the test before the loop below can index
  // past it. The number must also agree with the 37 by which the next test works out its draws.
  ASSERT_EQ(std::size(kTipTexts), 37u);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(TipText(i), kTipTexts[i]) << i;
  // One past the end and one before the start: both must give an empty text and not read outside
  // the list.
  EXPECT_EQ(TipText(37), "");
  EXPECT_EQ(TipText(-1), "");
}

TEST_F(ItemsTest, CodesWithoutTextHideTheBoxAndTipsAreDrawnEvenly) {
  // Mostly codes at the edges of the gaps: 17 and 19 lie between 16 and 20, 44 follows 43, 136
  // sits between 135 and 137, 141 follows 140 and 997 comes just before 998.
  for (int16_t code : {17, 50, 136, 19, 44, 141, 997, -1}) {
    // Code 16 has a text, so the box is filled first. Without this, a call that did nothing at all
    // would pass as having hidden the box.
    ShowItemDescription(16);
    ASSERT_FALSE(DescriptionLines[0].empty());
    ShowItemDescription(code);
    EXPECT_EQ(DescriptionLines[0], "") << code;
  }
  // A text after a hidden box rewrites all seven lines.
  DescriptionLines.fill("stale");
  ShowItemDescription(50);
  // 150 - 50 is code 100, the duct tape text. It is too short for seven lines, so the loop below
  // shows that the lines it does not need are cleared and do not keep their old content.
  ShowItemDescription(150 - 50);
  EXPECT_EQ(Joined(), "Duct tape can be used on a house leader, a house leader you don't like.");
  for (const std::string& l : DescriptionLines) EXPECT_NE(l, "stale");

  // The index is the whole part of the draw times 37: 0.5 gives 18.5 and so tip 18, 0.99999 gives
  // 36.9996 and so the last tip, 36. The fourth draw lies just above 6/37 and picks tip 6, the one
  // that ends in a space.
  struct Tip {
    float draw;
    int index;
  } const tips[] = {{0.0f, 0}, {0.5f, 18}, {0.99999f, 36}, {1.0f / 37 * 6 + 0.001f, 6}};
  for (const Tip& t : tips) {
    plat::ScriptRnd({t.draw});
    ShowItemDescription(999);
    // Nothing left over shows that the tip really came from the scripted draw.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_EQ(Joined(), std::string("TIP: ") + kTipTexts[t.index]) << t.index;
  }
}

TEST_F(ItemsTest, WrapBreaksAtTheLastSpaceBefore200Pixels) {
  // Words of "i" and "m" built to exact widths with the game's advances.
  const int space = CharAdvance(' ');
  auto word = [](char c, int n) { return std::string(static_cast<size_t>(n), c); };
  // Fill a line to exactly 200 pixels: "m..m i..i" padded with narrow letters.
  std::string line = word('m', 5) + " ";
  while (Width(line) + CharAdvance('i') <= 200) line += 'i';
  // The checks below are about the exact limit, so the line has to hit 200 and not merely come
  // close. If the advances ever change so that adding letters skips over 200, this stops the test
  // with a reason.
  ASSERT_EQ(Width(line), 200) << "the advances do not reach 200 exactly: " << CharAdvance('i');
  WrapDescription(line);
  // A line of exactly 200 pixels still fits, so the limit is inclusive and nothing moves to the
  // second line.
  EXPECT_EQ(DescriptionLines[0], line);
  EXPECT_EQ(DescriptionLines[1], "");
  // One pixel more breaks at the space, which is dropped.
  WrapDescription(line + "i");
  EXPECT_EQ(DescriptionLines[0], word('m', 5));
  // The first six characters are the five letters "m" and the space. The second line therefore
  // starts right after the dropped space and ends with the added "i".
  EXPECT_EQ(DescriptionLines[1], line.substr(6) + "i");
  (void)space;

  // Seven lines at most.
  std::string longText;
  // Makes "word0 " to "word59 ", 410 characters in all, which is more than seven lines of 200
  // pixels can hold.
  for (int i = 0; i < 60; ++i) longText += "word" + std::to_string(i) + " ";
  WrapDescription(longText);
  for (const std::string& l : DescriptionLines) {
    EXPECT_FALSE(l.empty());
    EXPECT_LE(Width(l), 200) << l;
  }
  // What was kept must be a prefix of the text: words may be lost at the end, but none in the
  // middle or at a line break.
  EXPECT_EQ(Joined(), longText.substr(0, Joined().size()));
  // The 1 taken off stands for the trailing space. Losing only that space would not prove that the
  // text was cut, so more than that has to be missing.
  EXPECT_LT(Joined().size(), longText.size() - 1);

  // A word wider than the box breaks inside itself and loses nothing; the scan never goes back
  // past the line's start.
  const std::string wide = word('W', 40);
  // The break after "ab" falls on a space, but the 40 letters that follow offer none and have to
  // be split wherever the line is full.
  WrapDescription("ab " + wide + " cd");
  EXPECT_EQ(DescriptionLines[0], "ab");
  std::string rebuilt;
  int i = 1;
  for (; i < 7 && !DescriptionLines[static_cast<size_t>(i)].empty(); ++i) {
    EXPECT_LE(Width(DescriptionLines[static_cast<size_t>(i)]), 200);
    // Joined without a separator, unlike in Joined, because a break inside a word drops no
    // character. The space before "cd" is still there since no break falls on it.
    rebuilt += DescriptionLines[static_cast<size_t>(i)];
  }
  EXPECT_EQ(rebuilt, wide + " cd");
  // An empty text must clear what the wide word left in the first line.
  WrapDescription("");
  EXPECT_EQ(DescriptionLines[0], "");
}

// ---- Assembling and disassembling ------------------------------------------------------------

void Resources(int hw, int el, int ch, int food = 0) {
  // Sets all four counts, so nothing is left from an earlier row. Food is no ingredient in the
  // assembly rows, but it counts towards the storage limit, and the disassembly tests use it to
  // fill the store.
  Ammo[AmmoHardware] = static_cast<int16_t>(hw);
  Ammo[AmmoElectronics] = static_cast<int16_t>(el);
  Ammo[AmmoChemicals] = static_cast<int16_t>(ch);
  Ammo[AmmoFood] = static_cast<int16_t>(food);
}

// One effective try: its draws, then 29 that make nothing.
void AssembleOnce(std::vector<float> draws) {
  // Fills the script up to 30 tries. A draw of 0.9 lies beyond the last recipe, so these tries use
  // up one draw each and leave inventory and resources alone.
  for (int i = 0; i < 29; ++i) draws.push_back(0.9f);
  plat::ScriptRnd(draws);
  AssembleResources();
  // Checks the number of draws as well as the result. A recipe with its own item draw takes 31 in
  // all, as with 0.55 and then 0.0; without the Chemicals it needs, it takes only 30.
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
}

TEST_F(ItemsTest, AssembleEachRowWithItsResourcesAndWithout) {
  // The first draw picks the recipe, with one sample per tenth: 0.05 a pipe bomb, 0.15 an EMP
  // bomb, 0.25 a Molotov, 0.35 a sentry gun, 0.45 a Tesla generator, 0.55 a shot, 0.65 a potion,
  // 0.75 a drug and 0.85 nothing. In the last three that make something, a second draw picks the
  // item.
  struct Row {
    std::vector<float> draws;
    int hw, el, ch;
    int16_t item;  // -1 nothing made
    // What is left afterwards. Resources are spent only when the item is made; a recipe that lacks
    // even one part takes none of the others.
    int hwLeft, elLeft, chLeft;
  } const rows[] = {
      {{0.05f}, 1, 0, 0, ItemPipeBomb, 0, 0, 0},
      {{0.05f}, 0, 1, 1, -1, 0, 1, 1},
      {{0.15f}, 0, 1, 0, ItemEmpBomb, 0, 0, 0},
      {{0.15f}, 1, 0, 1, -1, 1, 0, 1},
      {{0.25f}, 0, 0, 1, ItemMolotov, 0, 0, 0},
      {{0.25f}, 1, 1, 0, -1, 1, 1, 0},
      {{0.35f}, 1, 1, 0, ItemSentryGun, 0, 0, 0},
      {{0.35f}, 1, 0, 0, -1, 1, 0, 0},  // one Hardware, no Electronics: never a sentry gun
      {{0.45f}, 1, 2, 0, ItemTeslaGenerator, 0, 0, 0},
      {{0.45f}, 1, 1, 0, -1, 1, 1, 0},
      {{0.55f, 0.0f}, 0, 0, 1, ItemAdrenalineShot, 0, 0, 0},
      {{0.55f, 0.99f}, 0, 0, 1, ItemHealthShot, 0, 0, 0},
      {{0.55f}, 1, 1, 0, -1, 1, 1, 0},  // no Chemicals: the item's own draw is not made
      {{0.65f, 0.0f}, 0, 0, 1, ItemRedPotion, 0, 0, 0},
      {{0.65f, 0.99f}, 0, 0, 1, ItemVioletPotion, 0, 0, 0},
      {{0.65f}, 0, 0, 0, -1, 0, 0, 0},
      {{0.75f, 0.0f}, 0, 0, 1, ItemPerceptol, 0, 0, 0},
      {{0.75f, 0.5f}, 0, 0, 1, ItemStimulyte, 0, 0, 0},
      {{0.75f, 0.99f}, 0, 0, 1, ItemMercuronicum, 0, 0, 0},
      {{0.85f}, 5, 5, 5, -1, 5, 5, 5},
  };
  for (const Row& r : rows) {
    ResetItems();
    Resources(r.hw, r.el, r.ch);
    SCOPED_TRACE(std::to_string(r.draws[0]) + " with " + std::to_string(r.hw) + "/" + std::to_string(r.el) + "/" +
                 std::to_string(r.ch));
    AssembleOnce(r.draws);
    EXPECT_EQ(Inventory[0], r.item);
    // Slot 1 staying empty shows that the 29 filler tries made nothing.
    EXPECT_EQ(Inventory[1], ItemNone);
    EXPECT_EQ(Ammo[AmmoHardware], r.hwLeft);
    EXPECT_EQ(Ammo[AmmoElectronics], r.elLeft);
    EXPECT_EQ(Ammo[AmmoChemicals], r.chLeft);
  }
}

TEST_F(ItemsTest, AssembleMakesNothingAndDrawsNothingWithTheLastSlotsTaken) {
  // Either of the last two slots being taken is enough to stop the skill, even though slots 0 to
  // 61 are all free.
  for (size_t last : {62u, 63u}) {
    ResetItems();
    Resources(9, 9, 9);
    Inventory[last] = ItemGps;
    // The draw counter is compared, not just the result, because the check of the slots has to
    // come before the first draw.
    const uint64_t draws = plat::RndDraws();
    AssembleResources();
    EXPECT_EQ(plat::RndDraws(), draws) << last;
    EXPECT_EQ(Inventory[0], ItemNone) << last;
    EXPECT_EQ(Ammo[AmmoHardware] + Ammo[AmmoElectronics] + Ammo[AmmoChemicals], 27);
  }
  // Filling up to slot 62 stops the tries that follow.
  ResetItems();
  Resources(90, 0, 0);
  // Takes slots 0 to 60, so the first bomb lands in 61 and the second in 62. From then on no try
  // may draw, which is why only two draws are scripted. The 90 Hardware make sure that it is not
  // the resources that run out.
  for (size_t i = 0; i < 61; ++i) Inventory[i] = ItemGps;
  plat::ScriptRnd({0.05f, 0.05f});
  AssembleResources();
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(Inventory[61], ItemPipeBomb);
  EXPECT_EQ(Inventory[62], ItemPipeBomb);
  EXPECT_EQ(Ammo[AmmoHardware], 88);
}

TEST_F(ItemsTest, DisassembleTurnsBombsBackUntilTheLimit) {
  // Three Molotovs make three Chemicals; the first bomb in slot order goes first; the rest closes up.
  Inventory = {};
  // An empty slot holds ItemNone, which is not zero, so clearing the array to zeros would not
  // empty it.
  Inventory.fill(ItemNone);
  Inventory[0] = ItemGps;
  Inventory[1] = ItemMolotov;
  Inventory[2] = ItemGps;
  Inventory[3] = ItemMolotov;
  // Slot 4 stays empty between two Molotovs. The result below has no hole, so closing up must
  // remove this gap as well as those the bombs leave.
  Inventory[5] = ItemMolotov;
  Inventory[6] = ItemRedPotion;
  DisassembleInventory();
  EXPECT_EQ(Ammo[AmmoChemicals], 3);
  EXPECT_EQ((std::vector<int16_t>(Inventory.begin(), Inventory.begin() + 4)),
            (std::vector<int16_t>{ItemGps, ItemGps, ItemRedPotion, ItemNone}));

  struct Row {
    int16_t bomb;
    size_t into;
  } const rows[] = {{ItemMolotov, AmmoChemicals}, {ItemEmpBomb, AmmoElectronics}, {ItemPipeBomb, AmmoHardware}};
  for (const Row& r : rows) {
    ResetItems();
    // Puts a different bomb behind the one under test. There is room for a single resource, so the
    // bomb in slot 2 has to go and the one in slot 4 has to stay.
    Inventory[4] = ItemPipeBomb == r.bomb ? ItemEmpBomb : ItemPipeBomb;
    Inventory[2] = r.bomb;
    Resources(0, 0, 0, 19);  // one below the limit
    DisassembleInventory();
    EXPECT_EQ(Ammo[r.into], 1) << r.bomb;
    EXPECT_EQ(HasInventoryItem(r.bomb), 0) << r.bomb;
    // The limit applies to the four resources together: 19 Food and the one gained make 20, and
    // the second bomb is not taken apart.
    EXPECT_EQ(Ammo[AmmoHardware] + Ammo[AmmoElectronics] + Ammo[AmmoChemicals] + Ammo[AmmoFood], 20);
  }
  // With Storage the limit is 30.
  ResetItems();
  SkillsLearned[SkillStorage] = -1;
  Resources(0, 0, 0, 28);
  // Five bombs, but 28 Food leave room for only two more under the limit of 30. Two are taken
  // apart and the other three close up into slots 0 to 2.
  for (size_t i = 0; i < 5; ++i) Inventory[i] = ItemEmpBomb;
  DisassembleInventory();
  EXPECT_EQ(Ammo[AmmoElectronics], 2);
  EXPECT_EQ(Inventory[2], ItemEmpBomb);
  EXPECT_EQ(Inventory[3], ItemNone);
}

}  // namespace
}  // namespace itemtest
