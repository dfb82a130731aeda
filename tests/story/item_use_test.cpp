// Item use from the inventory ring: every row of the item table with its condition met and
// not, the vial combinations, masks, the bike keys, Stimulyte and the Broodwich's brood.
#include <functional>
#include <string>

#include "item_fixture.h"
#include "story/script_check.h"
#include "story/script_text.h"

namespace itemtest {
namespace {

// The slot layout every row starts from: the item in slot 0, a gap, a Ghost Crystal in slot 2
// (compaction closes the gap) and a vial chosen in slot 3.
void Lay(int16_t item) {
  // Only four values are laid down here; the other slots must already be empty from ResetItems.
  // Slot 1 above all, because the row loop reads it to see whether compaction ran.
  Inventory[0] = item;
  Inventory[2] = ItemGhostCrystal;
  Inventory[3] = ItemRedVial;
  SelectedItemSlot = 0;
  // The pending choice is there so that every row also shows what its use does to a half-finished
  // combination.
  CombineSlot = 3;
}

// Stands the player dx pixels to the right of the leader's spot, on the same row. HeldLeaderHouse
// carries more than houses: the rows pass 3 for a house, -1 for none, 100 and 103 for exit markers
// and 105 for the trap door.
void AtLeaderSpot(int16_t house, int dx = 0) {
  HeldLeaderHouse = house;
  PlayerX = static_cast<int16_t>(kLeaderX + dx);
  PlayerY = kLeaderY;
}

// One use of one item. setup runs after the common layout, so it can override anything laid down
// before it, and check runs after the expectations that all rows share.
struct Row {
  const char* name;
  int16_t item;
  std::function<void()> setup;
  // True when the use counts: sound 34, pose 4, the choice dropped and the table compacted. It
  // does not always mean that the item is gone, since the Violet Potion leaves a Red Potion in its
  // slot.
  bool done;
  int16_t slotAfter;  // slot 0 after the use: the crystal when used up, else what the slot holds
  std::function<void()> check;
};

TEST_F(ItemsTest, EveryRowOfTheTableWithItsConditionMetAndNot) {
  auto none = [] {};
  // Where an item has a limit, the rows stand on both sides of it. A Red Potion adds 30: health 50
  // becomes 80, 80 stops at 99 instead of 110, and at 99 the potion is refused and kept. In the
  // same way the Blue Potion is refused once ArmorHits is 10, and Mercuronicum once it is 25.
  const Row rows[] = {
      {"tape at the leader", ItemDuctTape, [] { AtLeaderSpot(3); }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(LeaderTaped, -1); }},
      {"tape without a leader", ItemDuctTape, [] { AtLeaderSpot(-1); }, false, ItemDuctTape,
       [] { EXPECT_EQ(LeaderTaped, 0); }},
      {"tape 46 px away", ItemDuctTape, [] { AtLeaderSpot(3, 46); }, false, ItemDuctTape, none},
      {"tape at an exit marker", ItemDuctTape, [] { AtLeaderSpot(100); }, false, ItemDuctTape, none},
      {"tape at the trap door", ItemDuctTape, [] { AtLeaderSpot(105); }, false, ItemDuctTape, none},
      {"battery on a taped leader", ItemCarBattery,
       [] {
         // The battery needs both a house's leader in reach and the tape already on him; the two
         // rows after this one each take one of these away.
         AtLeaderSpot(3);
         LeaderTaped = -1;
         // These four are set to non-zero values so that the check can see the interrogation clear
         // them.
         MenuHeld = AttackHeld = -1;
         HudSlide = 15;
         ShockActive = 4;
       },
       true, ItemGhostCrystal,
       [] {
         EXPECT_EQ(InterrogationActive, -1);
         EXPECT_EQ(InterrogationHealth, 10000);
         EXPECT_EQ(InterrogationWill, 10000);
         // The OR is zero only when all four values are zero, so one comparison covers them.
         EXPECT_EQ(MenuHeld | AttackHeld | HudSlide | ShockActive, 0);
       }},
      {"battery on an untaped leader", ItemCarBattery, [] { AtLeaderSpot(3); }, false, ItemCarBattery,
       [] { EXPECT_EQ(InterrogationActive, 0); }},
      {"battery taped at an exit marker", ItemCarBattery,
       [] {
         // Everything but the marker is right here, so the refusal can come only from 103 being an
         // exit and not a house.
         AtLeaderSpot(103);
         LeaderTaped = -1;
       },
       false, ItemCarBattery, [] { EXPECT_EQ(InterrogationActive, 0); }},
      {"red potion at 50", ItemRedPotion, none, true, ItemGhostCrystal,
       [] {
         EXPECT_EQ(PlayerHealth, 80);
         EXPECT_EQ(HealthFlash, 59);
       }},
      {"red potion at 80", ItemRedPotion, [] { PlayerHealth = 80; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(PlayerHealth, 99); }},
      {"red potion at 99", ItemRedPotion, [] { PlayerHealth = 99; }, false, ItemRedPotion,
       [] { EXPECT_EQ(HealthFlash, 0); }},
      {"health shot at 98", ItemHealthShot, [] { PlayerHealth = 98; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(PlayerHealth, 99); }},
      {"health shot at 99", ItemHealthShot, [] { PlayerHealth = 99; }, false, ItemHealthShot, none},
      {"orange potion 19500 + 3000", ItemOrangePotion, [] { Hunger = 19500; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(Hunger, 20000); }},
      {"yellow potion", ItemYellowPotion, none, true, ItemGhostCrystal, [] { EXPECT_EQ(Fatigue, 6000); }},
      {"green potion", ItemGreenPotion, [] { SpeedTimer = 100; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(SpeedTimer, 2000); }},
      {"amphetamine", ItemAmphetamineShot, none, true, ItemGhostCrystal, [] { EXPECT_EQ(SpeedTimer, 2000); }},
      {"blue potion at 3", ItemBluePotion, [] { ArmorHits = 3; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(ArmorHits, 10); }},
      {"blue potion at 10", ItemBluePotion, [] { ArmorHits = 10; }, false, ItemBluePotion, none},
      {"violet potion", ItemVioletPotion, [] { PlayerHealth = 99; }, true, ItemRedPotion,
       [] {
         // Health was already full, yet the potion is not refused as a Red Potion would be at 99.
         // The slot then holds a Red Potion, so compaction brings the crystal to slot 1 and not to
         // slot 0.
         EXPECT_EQ(PlayerHealth, 99);
         EXPECT_EQ(HealthFlash, 59);
         EXPECT_EQ(Hunger, 3500);
         EXPECT_EQ(Fatigue, 3500);
       }},
      {"molotov", ItemMolotov, none, true, ItemGhostCrystal, [] { EXPECT_EQ(PlayerWeapon, WeaponMolotov); }},
      {"molotov in hand", ItemMolotov, [] { PlayerWeapon = WeaponMolotov; }, false, ItemMolotov, none},
      {"emp", ItemEmpBomb, none, true, ItemGhostCrystal, [] { EXPECT_EQ(PlayerWeapon, WeaponEmpBomb); }},
      {"emp in hand", ItemEmpBomb, [] { PlayerWeapon = WeaponEmpBomb; }, false, ItemEmpBomb, none},
      {"pipe bomb", ItemPipeBomb, none, true, ItemGhostCrystal, [] { EXPECT_EQ(PlayerWeapon, WeaponPipeBomb); }},
      {"pipe bomb in hand", ItemPipeBomb, [] { PlayerWeapon = WeaponPipeBomb; }, false, ItemPipeBomb, none},
      {"yellow whistle", ItemYellowWhistle, none, true, ItemGhostCrystal,
       [] {
         // The new member takes party slot 0, and presence is stored as -1. Only slots 0 to 2 can
         // be filled by a whistle: the row with {-1, -1, -1, 0} still has slot 3 open and is
         // refused.
         EXPECT_EQ(PartyPresent[0], -1);
         EXPECT_EQ(PartyFirstName[0], "Angel");
       }},
      {"red whistle", ItemRedWhistle, none, true, ItemGhostCrystal, [] { EXPECT_EQ(PartyFirstName[0], "Roger"); }},
      {"whistle without a free slot", ItemYellowWhistle, [] { PartyPresent = {-1, -1, -1, 0}; }, false,
       ItemYellowWhistle, [] { EXPECT_EQ(PartyPresent[3], 0); }},
      {"energy bar", ItemEnergyBar, [] { Hunger = 19990; }, true, ItemGhostCrystal, [] { EXPECT_EQ(Hunger, 20000); }},
      {"caffeine", ItemCaffeinePills, none, true, ItemGhostCrystal, [] { EXPECT_EQ(Fatigue, 4000); }},
      {"sentry gun", ItemSentryGun, [] { HudSlide = 15; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(EffectsOfKind(24), (std::vector<std::array<int, 3>>{{640, 640, 32}})); }},
      {"tesla", ItemTeslaGenerator, none, true, ItemGhostCrystal,
       [] { EXPECT_EQ(EffectsOfKind(25), (std::vector<std::array<int, 3>>{{640, 640, 32}})); }},
      {"adrenaline", ItemAdrenalineShot, none, true, ItemGhostCrystal, [] { EXPECT_EQ(AdrenalineTimer, 500); }},
      {"filthy meat", ItemFilthyMeat, none, true, ItemGhostCrystal,
       [] { EXPECT_EQ(EffectsOfKind(47), (std::vector<std::array<int, 3>>{{640, 640, 10}})); }},
      {"gps", ItemGps, [] { GpsTimer = 7; }, true, ItemGhostCrystal, [] { EXPECT_EQ(GpsTimer, 2000); }},
      {"cigarettes", ItemCigarettes, none, true, ItemGhostCrystal, [] { EXPECT_EQ(CigaretteTimer, 3000); }},
      {"perceptol", ItemPerceptol, none, true, ItemGhostCrystal, [] { EXPECT_EQ(PerceptolTimer, 2000); }},
      {"mercuronicum at 10", ItemMercuronicum, [] { ArmorHits = 10; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(ArmorHits, 25); }},
      {"mercuronicum at 25", ItemMercuronicum, [] { ArmorHits = 25; }, false, ItemMercuronicum, none},
      {"mirror in the city", ItemRedMirror, [] { MapStyle = MapStyleCompound; }, true, ItemGhostCrystal,
       [] {
         EXPECT_EQ(MirrorTimer, 2000);
         EXPECT_EQ(MirrorReturnScene, 3);
         EXPECT_EQ(PendingMapStyle, 4);
       }},
      {"mirror in style 3", ItemRedMirror, [] { MapStyle = MapStyleX; }, false, ItemRedMirror,
       [] { EXPECT_EQ(MirrorTimer, 0); }},
      {"severed hand", ItemSeveredHand, none, true, ItemGhostCrystal,
       [] { EXPECT_EQ(EffectsOfKind(51), (std::vector<std::array<int, 3>>{{640, 640, 32}})); }},
      {"red crystal", ItemRedCrystal, none, true, ItemGhostCrystal, [] { EXPECT_EQ(RedCrystalTimer, 500); }},
      {"broodwich at 19999", ItemBroodwich, [] { Hunger = 19999; }, true, ItemGhostCrystal,
       [] { EXPECT_EQ(Hunger, 20000); }},
      {"broodwich at 20000", ItemBroodwich, [] { Hunger = 20000; }, false, ItemBroodwich, none},
      {"ghost crystal", ItemGhostCrystal, none, false, ItemGhostCrystal, none},
      {"blank item", ItemBlank, none, false, ItemBlank, none},
      {"code 41", 41, none, false, 41, none},
      {"empty slot", ItemNone, none, false, ItemNone, none},
  };
  for (const Row& r : rows) {
    // All of the state is global, so without a reset a Molotov in hand or a full armor count from
    // one row would decide the next.
    ResetItems();
    Lay(r.item);
    // Has to follow Lay and come before the use, as it supplies the condition that the row is
    // about.
    r.setup();
    UseSelectedItem();
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Inventory[0], r.slotAfter);
    // Sound 34 marks a completed use throughout these tests, so a refused item has to stay silent.
    EXPECT_EQ(Played(34), r.done);
    EXPECT_EQ(PlayerPose, r.done ? 4 : 0);
    // Done: the choice is dropped and the gap closed; otherwise both stay.
    EXPECT_EQ(CombineSlot, r.done ? -1 : 3);
    // A used-up item turns [item, empty, crystal, vial] into [crystal, vial], which fills slot 1.
    // After a refusal slot 1 is still the gap from Lay.
    EXPECT_EQ(Inventory[1] != ItemNone, r.done);
    r.check();
  }
}

TEST_F(ItemsTest, SelectionsOutsideTheTableUseNothing) {
  // The table has slots 0 to 63, so these are one below it, one past it and far outside.
  for (int16_t sel : {-1, 64, 200}) {
    ResetItems();
    // With a potion in every slot, an index that was clamped or wrapped would still find one to
    // drink, and health would read 80 instead of 50.
    Inventory.fill(ItemRedPotion);
    SelectedItemSlot = sel;
    UseSelectedItem();
    EXPECT_EQ(PlayerHealth, 50) << sel;
    EXPECT_FALSE(Played(34)) << sel;
  }
  // A first pick outside the table counts as none: the vial becomes the first pick.
  ResetItems();
  Inventory[4] = ItemRedVial;
  SelectedItemSlot = 4;
  // 70 is past the last slot and must not be used to read the table for a partner item.
  CombineSlot = 70;
  UseSelectedItem();
  EXPECT_EQ(CombineSlot, 4);
  EXPECT_EQ(Inventory[4], ItemRedVial);
}

TEST_F(ItemsTest, VialsCombineInEitherOrderIntoTheSlotPickedSecond) {
  struct Cell {
    // The three vials give six pairs, doubles included, and the Catalyst goes with each vial,
    // which makes nine recipes.
    int16_t a, b, result;
  } const cells[] = {
      {ItemRedVial, ItemRedVial, ItemRedPotion},       {ItemRedVial, ItemYellowVial, ItemOrangePotion},
      {ItemRedVial, ItemBlueVial, ItemVioletPotion},   {ItemYellowVial, ItemYellowVial, ItemYellowPotion},
      {ItemYellowVial, ItemBlueVial, ItemGreenPotion}, {ItemBlueVial, ItemBlueVial, ItemBluePotion},
      {ItemCatalyst, ItemRedVial, ItemPerceptol},      {ItemCatalyst, ItemYellowVial, ItemStimulyte},
      {ItemCatalyst, ItemBlueVial, ItemMercuronicum},
  };
  for (const Cell& c : cells)
    for (bool aFirst : {true, false}) {
      ResetItems();
      Inventory.fill(ItemGhostCrystal);
      // Slots 0 to 5 stay occupied and the rest are emptied, so that closing up one slot shows as
      // slot 5 becoming empty.
      for (size_t i = 6; i < Inventory.size(); ++i) Inventory[i] = ItemNone;
      Inventory[2] = c.a;
      Inventory[5] = c.b;
      // Each pair is run both ways round. The result must depend only on the two items, while its
      // place depends on which slot was picked second.
      const int16_t first = aFirst ? 2 : 5, second = aFirst ? 5 : 2;
      SelectedItemSlot = first;
      UseSelectedItem();
      SCOPED_TRACE(std::to_string(c.a) + "+" + std::to_string(c.b) + (aFirst ? " a first" : " b first"));
      // The first pick is only remembered. Nothing is consumed and no use is counted until a
      // partner is chosen.
      EXPECT_EQ(CombineSlot, first);
      EXPECT_FALSE(Played(34));
      SelectedItemSlot = second;
      UseSelectedItem();
      EXPECT_TRUE(Played(34));
      EXPECT_EQ(CombineSlot, -1);
      // The first pick's slot is emptied and closed up: the result ends one slot lower when it
      // stood behind it.
      EXPECT_EQ(Inventory[aFirst ? 4 : 2], c.result);
      // Six items have become five, in slots 0 to 4. With slot 2 picked first, the result is made
      // in slot 5 and slides to 4; with slot 5 picked first, it is made in slot 2 and nothing in
      // front of it moves.
      EXPECT_EQ(Inventory[5], ItemNone);
      // The crystals in slots 0, 1, 3 and 4 are bystanders; counting four of them shows that
      // compaction neither lost nor doubled an item.
      int others = 0;
      for (int16_t code : Inventory) others += code == ItemGhostCrystal;
      EXPECT_EQ(others, 4);
    }

  // The same slot twice cancels the choice; two Catalysts do nothing.
  ResetItems();
  Inventory[2] = Inventory[5] = ItemCatalyst;
  SelectedItemSlot = 2;
  UseSelectedItem();
  // The second use finds its own slot as the pending choice and must not treat the vial or
  // Catalyst in it as its own partner.
  UseSelectedItem();
  EXPECT_EQ(CombineSlot, -1);
  EXPECT_EQ(Inventory[2], ItemCatalyst);
  // Picks slot 2 afresh, because the pair above cancelled it. The use of slot 5 then meets a
  // pending Catalyst, and the choice stays on slot 2 instead of moving to 5.
  UseSelectedItem();
  SelectedItemSlot = 5;
  UseSelectedItem();
  EXPECT_EQ(CombineSlot, 2);
  EXPECT_EQ(Inventory[2], ItemCatalyst);
  EXPECT_EQ(Inventory[5], ItemCatalyst);
  EXPECT_FALSE(Played(34));

  // A vial, then a potion: the potion is drunk and the vial stays.
  ResetItems();
  Inventory[2] = ItemBlueVial;
  Inventory[5] = ItemRedPotion;
  SelectedItemSlot = 2;
  UseSelectedItem();
  SelectedItemSlot = 5;
  UseSelectedItem();
  EXPECT_EQ(PlayerHealth, 80);
  // The choice cannot survive the use: compaction moves the vial from slot 2 to slot 0, so the
  // remembered number 2 would name an empty slot.
  EXPECT_EQ(CombineSlot, -1);
  EXPECT_EQ(Inventory[0], ItemBlueVial);  // closed up
  EXPECT_EQ(Inventory[1], ItemNone);
}

TEST_F(ItemsTest, MasksChangeTheIdentityAndOnlyTheSkiMaskIsThrownAway) {
  // item is used while the mask with code worn is on, 0 meaning a bare face. While a mask is worn,
  // the expected standings are its code and the negated code; bare they are 5 and -5. Every
  // identity therefore has its own pair, and a wrong one shows.
  struct Case {
    const char* name;
    int16_t item, worn;
    int16_t wornAfter, swat, rebel;
    bool kept;
  } const cases[] = {
      {"demon on", ItemDemonMask, 0, 1, 1, -1, true},
      {"demon off", ItemDemonMask, 1, 0, 5, -5, true},
      {"demon to hockey", ItemHockeyMask, 1, 3, 3, -3, true},
      {"gas on over ski", ItemGasMask, 2, 4, 4, -4, true},
      {"ski on", ItemSkiMask, 0, 2, 2, -2, true},
      {"ski on over gas", ItemSkiMask, 4, 2, 2, -2, true},
      {"ski off", ItemSkiMask, 2, 0, 5, -5, false},
  };
  for (const Case& c : cases) {
    ResetItems();
    Inventory[0] = c.item;
    Inventory[1] = ItemGhostCrystal;
    // Starting with another mask worn tests the direct change: the new mask replaces the old one
    // in a single use, without a step through 0.
    WornMask = c.worn;
    UseSelectedItem();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WornMask, c.wornAfter);
    EXPECT_EQ(SwatStanding, c.swat);
    EXPECT_EQ(RebelStanding, c.rebel);
    // Only taking the Ski Mask off uses it up; putting it on, even over the Gas Mask, keeps it.
    // When it goes, the crystal closes up from slot 1 to slot 0.
    EXPECT_EQ(Inventory[0], c.kept ? c.item : ItemGhostCrystal);
    EXPECT_TRUE(Played(34));
  }
}

TEST_F(ItemsTest, BikeKeysMountWithin30PixelsIndoorsOnTheSurfaceAndDismountAnywhere) {
  struct Case {
    const char* name;
    // The first row meets every condition, and each later row breaks just one: the distance, the
    // area or the map style.
    int16_t style, area, dx;
    bool mounts;
  } const cases[] = {
      {"29 px", MapStyleSurface, 5, 29, true},
      {"31 px", MapStyleSurface, 5, 31, false},
      {"area 1", MapStyleSurface, 1, 0, false},
      {"style 1", MapStyleSewers, 5, 0, false},
  };
  for (const Case& c : cases) {
    ResetItems();
    Inventory[0] = ItemDirtbikeKeys;
    MapStyle = c.style;
    CurrentArea = c.area;
    BikeTileX = BikeTileY = 10;
    // The distance is measured from the centre of the bike's tile: 10 * 64 + 32 = 672, so the
    // first row stands at 701 and the second at 703.
    PlayerX = static_cast<int16_t>(10 * 64 + 32 + c.dx);
    PlayerY = 10 * 64 + 32;
    UseSelectedItem();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlayerRiding, c.mounts ? -1 : 0);
    // Mounting takes the bike off its tile by clearing the position; a refused mount leaves it
    // parked at 10.
    EXPECT_EQ(BikeTileX, c.mounts ? 0 : 10);
    EXPECT_EQ(Inventory[0], ItemDirtbikeKeys);
    EXPECT_FALSE(Played(34));  // neither counts as a use
    EXPECT_EQ(PlayerPose, 0);
  }

  // Riding: the bike is parked where the player stands and its engine loop stops.
  ResetItems();
  Inventory[0] = ItemDirtbikeKeys;
  PlayerRiding = -1;
  // Mounting is refused in this style, as the last row above shows, so getting off here proves
  // that dismounting does not go through the same conditions.
  MapStyle = MapStyleSewers;
  // The loop is started by hand, so that the check on sound 53 below has something to see stopped.
  plat::SoundPlay(SoundBuffer[53], true);
  UseSelectedItem();
  EXPECT_EQ(PlayerRiding, 0);
  EXPECT_EQ(EffectsOfKind(49), (std::vector<std::array<int, 3>>{{640, 640, 20}}));
  EXPECT_FALSE(Played(53));
  EXPECT_EQ(Inventory[0], ItemDirtbikeKeys);
  EXPECT_FALSE(Played(34));
}

// ---- Stimulyte ------------------------------------------------------------------------------

const char* const kRefused =
    "say/-2/What's this?;say/-3/Its a mood enhancer I've created.  Try it.;say/-2/Keep your drugs. I've gotta "
    "stay focused.;";
// In these scripts a semicolon ends a command and slashes part its fields. The number is the
// speaker: -2 is the leader, -3 the player and -1 the announcement. The tests compare whole
// strings, so even the runs of spaces in the pauses count.
const char* const kFirstDose =
    "say/-2/What's this?;say/-3/Its a mood enhancer I've created.  Try it.;say/-2/Ok. *Gulp*;say/-2/...     "
    ";say/-2/......    ;say/-2/Ohhhh WOW Ahhhhh Eeee!!!  You've gotta get me more of this!  What's it "
    "called?;say/-3/Stimulyte.;";
const char* const kSecondFree =
    "say/-2/More stimulyte?  More?;say/-3/Yeah... but I'm gonna have to start charging soon.;say/-2/Fine fine "
    "fine.  I can pay.;";
const char* const kSecond50 =
    "say/-2/I uh... I need some stimulyte.;say/-3/You're in luck, pal.  I'll give you this vial for... is $50 "
    "too much?;say/-2/Course not!;say/-3/Well there ya go.;";
const char* const kThird100 =
    "say/-3/You look a little under the weather.;say/-3/Lucky for you, this doctor makes house calls.;say/-2/"
    "Yeahhh... uh... hey hey hey doc can I get my medicine?;say/-3/Sure... hey inflations been a bitch, I'm "
    "gonna have to charge $100 for this dose.;";
const char* const kThird200 =
    "say/-2/Oh oh just the person I've been looking for.;say/-3/Listen... supplies are running low...;say/-2/"
    "I'll pay you anything I swear!;say/-3/Can you spring for two bills?;say/-2/Anything!;";
const char* const kThird300 =
    "say/-3/Listen... my supplies on the stimulyte aren't holding up well...;say/-2/Alright, alright, ok ok "
    "ok... How about for $300? You'd hook me up for $300 right?;say/-3/Sure thing, pal.;";
// Ends just before the house's name, which is the one variable part of these texts; the test
// appends the name and the closing words.
const char* const kTakeoverHead =
    "say/-3/You want your medicine?;say/-2/Yeah yeah yeah need it I need it.;say/-3/How about I cut you a "
    "deal.;say/-3/You give me control over this building, and I make you a partner.;say/-2/And a dose for now, "
    "right?;say/-3/That's the deal.;say/-2/You got it.;say/-1/Takeover successful! You will now get funds, and "
    "a bottle of stimulyte, from ";
const char* const kOwned = "say/-2/Oh thank you.  Here's $500 for your trouble.";
const char* const kSecondDose = "say/-2/I appreciate the offer... I don't need any stimulyte right now.;";

// A visit to house 3's leader with a vial of Stimulyte in slot 0.
void Visit(int16_t house = 3) {
  // HouseControl and Cash are left alone on purpose, so that repeated calls act as successive
  // visits to the same house.
  Inventory[0] = ItemStimulyte;
  Inventory[1] = ItemGhostCrystal;
  SelectedItemSlot = 0;
  AtLeaderSpot(house);
  // This flag limits a visit to one dose, so clearing it is what makes the next use a new visit.
  StimulyteDealt = 0;
  ScriptRunning = 0;
  // Emptied so that a later comparison cannot pass on the text of the visit before.
  PendingScript.clear();
  PlayerPose = 0;
  HearSounds({34});
}

// With no house leader in reach the vial is not refused, as tape would be, but taken by the
// player. The four cases are the places where the item table turns tape down.
TEST_F(ItemsTest, StimulyteIsTheOwnDoseAwayFromAHeldLeader) {
  struct Case {
    const char* name;
    int16_t house, dx;
  } const cases[] = {{"no house", -1, 0}, {"46 px", 3, 46}, {"exit 100", 100, 0}, {"trap door 105", 105, 0}};
  for (const Case& c : cases) {
    ResetItems();
    Visit(c.house);
    // Must come after Visit, which puts the player back on the leader's exact spot.
    PlayerX = static_cast<int16_t>(kLeaderX + c.dx);
    UseSelectedItem();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StimulyteTimer, 2000);
    EXPECT_EQ(Inventory[0], ItemGhostCrystal);
    EXPECT_TRUE(Played(34));
    EXPECT_EQ(ScriptRunning, 0);
    EXPECT_EQ(HouseControl[3], 0);
  }
}

TEST_F(ItemsTest, StimulyteRefusedOwnedAndSecondDoses) {
  // Strength 10: refused in silence, the vial kept.
  Visit();
  // At strength 10 the leader says no, whatever the earlier doses; HouseControl must not move.
  HouseStrength[3] = 10;
  AttackHeld = -1;
  HudSlide = 12;
  UseSelectedItem();
  EXPECT_EQ(PendingScript, kRefused);
  EXPECT_EQ(ScriptRunning, -1);
  EXPECT_EQ(ScriptDelay, 4);
  // A conversation starts even on a refusal, so the held attack and the HUD slide are cleared here
  // as well.
  EXPECT_EQ(AttackHeld | HudSlide, 0);
  EXPECT_EQ(Inventory[0], ItemStimulyte);
  EXPECT_FALSE(Played(34));
  EXPECT_EQ(PlayerPose, 0);
  EXPECT_EQ(HouseControl[3], 0);
  // Visit does not touch the strength, so it is lowered again before the following parts use the
  // same house.
  HouseStrength[3] = 9;

  // An owned house pays 500 and keeps the vial.
  Visit();
  HouseControl[3] = 2;
  // 2147483400 + 500 would be 253 above the largest 32-bit value, so the sum has to stop at
  // 2147483647 instead of wrapping to a negative amount.
  Cash = 2147483400;  // the pay saturates
  UseSelectedItem();
  EXPECT_EQ(PendingScript, kOwned);
  EXPECT_EQ(Cash, 2147483647);
  EXPECT_EQ(Inventory[0], ItemStimulyte);
  EXPECT_EQ(HouseControl[3], 2);
  // The visit counts as a use, with its sound and pose, although the vial is not taken.
  EXPECT_TRUE(Played(34));
  EXPECT_EQ(PlayerPose, 4);

  // A second dose in one visit is turned down.
  Visit();
  // Set after Visit, which clears it. This leaves the house as it stands between the first dose
  // and the next visit.
  StimulyteDealt = -1;
  HouseControl[3] = -1;
  UseSelectedItem();
  EXPECT_EQ(PendingScript, kSecondDose);
  EXPECT_EQ(Inventory[0], ItemStimulyte);
  EXPECT_EQ(HouseControl[3], -1);
}

// HouseControl counts the doses downwards, 0, -1, -2, -3, and the fourth turns it to 3, a positive
// value that marks the house as the player's.
TEST_F(ItemsTest, FourDosesOnFourVisitsTakeTheHouseOverThroughEveryBranch) {
  struct Series {
    // The second dose takes one draw: 0.49 gives it away and 0.51 charges $50. The third charges
    // $100 at 0.32; at 0.34 it draws again, and 0.49 then means $200 and 0.51 means $300.
    std::vector<float> second, third;  // the draws of the second and third doses
    const char *secondText, *thirdText;
    // The total after three doses: 0 + 100, 50 + 200 and 50 + 300.
    int32_t pay;
  } const series[] = {
      {{0.49f}, {0.32f}, kSecondFree, kThird100, 100},
      {{0.51f}, {0.34f, 0.49f}, kSecond50, kThird200, 250},
      {{0.51f}, {0.34f, 0.51f}, kSecond50, kThird300, 350},
  };
  for (const Series& s : series) {
    ResetItems();
    // The name holds both script separators. Pasted in unchanged, it would end the say command
    // early and start an exit command.
    HouseName[3] = "Bart's;exit/Bar";
    Visit();
    UseSelectedItem();
    EXPECT_EQ(HouseControl[3], -1);
    EXPECT_EQ(PendingScript, kFirstDose);
    EXPECT_EQ(StimulyteDealt, -1);
    EXPECT_EQ(Inventory[0], ItemGhostCrystal);  // used up
    EXPECT_EQ(Cash, 0);
    EXPECT_EQ(ScriptRunning, -1);

    Visit();
    plat::ScriptRnd(s.second);
    UseSelectedItem();
    // An empty queue shows that the dose used every draw scripted for it, so the branch was chosen
    // by these numbers.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_EQ(HouseControl[3], -2);
    EXPECT_EQ(PendingScript, s.secondText);

    Visit();
    plat::ScriptRnd(s.third);
    UseSelectedItem();
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
    EXPECT_EQ(HouseControl[3], -3);
    EXPECT_EQ(PendingScript, s.thirdText);
    EXPECT_EQ(Cash, s.pay);

    Visit();
    UseSelectedItem();
    EXPECT_EQ(HouseControl[3], 3);
    EXPECT_EQ(PendingScript, std::string(kTakeoverHead) + "Bart'sexitBar daily.;");
    EXPECT_EQ(ScriptDelay, 4);
    // The takeover itself moves no money; the income it announces comes later.
    EXPECT_EQ(Cash, s.pay);
    EXPECT_TRUE(Played(34));
  }
}

TEST_F(ItemsTest, EveryStimulyteScriptPassesTheChecker) {
  // A long name of wide letters is the hard case for the one script whose length depends on the
  // house.
  const std::string longest(40, 'W');
  for (const char* script :
       {kRefused, kFirstDose, kSecondFree, kSecond50, kThird100, kThird200, kThird300, kOwned, kSecondDose})
    EXPECT_EQ(SayScriptProblems(script), std::vector<std::string>{}) << script;
  ResetItems();
  HouseName[3] = longest;
  // Three doses are already given, so the single use below goes straight to the takeover text.
  // Visit keeps both this value and the name.
  HouseControl[3] = -3;
  Visit();
  UseSelectedItem();
  EXPECT_EQ(SayScriptProblems(PendingScript), std::vector<std::string>{}) << PendingScript;
}

// ---- The brood -------------------------------------------------------------------------------

TEST_F(ItemsTest, TheBroodTakesTheFreeSlotsUpTo58AtEmptyCellsOfTheRing) {
  PlayerX = PlayerY = 8192;
  // angle is a fraction of a full turn, and distance runs from 300 px at 0 to almost 500 px at 1.
  // Draws of 0 and 0 from 8192 give x = 8492, which is cell 132. An object in either layer of that
  // cell blocks the spawn, and a player at x = 300 with half a turn lands on x = 0, at the grid's
  // edge.
  struct Case {
    const char* name;
    int slot;
    float angle, distance;
    int x, y;  // -1: nothing spawns
    std::function<void()> setup;
  } const cases[] = {
      {"angle 0 at 300", 0, 0.0f, 0.0f, 8492, 8192, [] {}},
      {"a quarter turn at 499", 58, 0.25f, 0.9999f, 8192 + 0, 8192 + 498, [] {}},
      {"an object below", 10, 0.0f, 0.0f, -1, -1, [] { CellObject(8492 / 64, 8192 / 64, 0) = 3; }},
      {"an object indoors", 10, 0.0f, 0.0f, -1, -1, [] { CellObject(8492 / 64, 8192 / 64, 1) = 3; }},
      {"off the grid's edge", 10, 0.5f, 0.0f, -1, -1, [] { PlayerX = 300; }},
  };
  for (const Case& c : cases) {
    ResetItems();
    PlayerX = PlayerY = 8192;
    // With one slot open, the call makes exactly one attempt, and the two scripted draws are
    // enough for it.
    NpcActive.fill(-1);
    NpcActive[static_cast<size_t>(c.slot)] = 0;
    // Runs after the player is centred, because one case moves him to the edge.
    c.setup();
    plat::ScriptRnd({c.angle, c.distance});
    SummonBrood();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);  // the angle, then the distance
    if (c.x < 0) {
      // A bad place costs its two draws but leaves the slot free; it is not tried again at another
      // angle within the call.
      EXPECT_EQ(NpcActive[static_cast<size_t>(c.slot)], 0);
      continue;
    }
    EXPECT_EQ(NpcActive[static_cast<size_t>(c.slot)], -1);
    EXPECT_EQ(NpcKind[static_cast<size_t>(c.slot)], 5);
    // One pixel of slack covers the rounding of the sine and cosine.
    EXPECT_NEAR(NpcX[static_cast<size_t>(c.slot)], c.x, 1);
    EXPECT_NEAR(NpcY[static_cast<size_t>(c.slot)], c.y, 1);
  }

  // Slots 59 to 63 are never filled, and a busy table draws nothing.
  ResetItems();
  NpcActive.fill(-1);
  for (size_t s = 59; s < 64; ++s) NpcActive[s] = 0;
  // Comparing the draw count shows that the free slot is looked for before any random number is
  // taken.
  const uint64_t draws = plat::RndDraws();
  SummonBrood();
  EXPECT_EQ(plat::RndDraws(), draws);
  for (size_t s = 59; s < 64; ++s) EXPECT_EQ(NpcActive[s], 0);
}

}  // namespace
}  // namespace itemtest
