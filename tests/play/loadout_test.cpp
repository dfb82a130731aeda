// The weapon table, EquipWeapon, PickBestWeapon and the starting kit.
#include "fixture.h"

using namespace playtest;

namespace {

// Checks how weapons are chosen and put into the hands of the player and his party by setting the
// ownership, ammunition and skill globals and reading the Player and Party fields afterwards.
// EquipWeapon takes the weapon, who gets it (0 for the player, 1 to 4 for party slots 0 to 3) and
// a flag that keeps a thrown weapon from going back to the inventory. Flags are 0 or -1, and
// CleanPlayer comes before each case so that nothing carries over.
struct Kit {
  const char* what;
  std::vector<std::pair<int16_t, int16_t>> owned;  // weapon, rounds
  int16_t best;
};

TEST(Loadout, PickBestWeaponPrefersLoadedGunsAndTheMiniSaw) {
  // The order these kits pin down: a loaded 14, then other loaded guns, then 8, then 7, both of
  // which need no rounds. An unloaded gun is picked only when nothing better is owned, and 15
  // means empty hands.
  const Kit kits[] = {
      {"knife, handgun and SMG loaded", {{7, 4}, {0, 10}, {4, 10}}, 4},
      {"a loaded Mini-SAW beats everything", {{7, 4}, {8, 0}, {0, 10}, {4, 10}, {14, 5}}, 14},
      {"an unloaded handgun only", {{0, 0}}, 0},
      {"nothing owned", {}, 15},
      {"a loaded gun beats chainsaw and knife", {{7, 4}, {8, 20}, {3, 1}}, 3},
      {"chainsaw over knife", {{7, 4}, {8, 0}}, 8},
      {"the shotgun comes after the rifle", {{9, 5}, {5, 5}}, 5},
      {"an unloaded Mini-SAW is the first owned", {{14, 0}}, 14},
      {"rounds without the weapon do not count", {{7, 4}}, 7},
  };
  for (const Kit& k : kits) {
    CleanPlayer();
    // Kits that own weapon 4 overwrite this with their own rounds; in the others it tempts the
    // choice toward a gun the player lacks.
    Ammo[4] = 99;  // owned by nobody
    for (auto [w, r] : k.owned) {
      WeaponsOwned[static_cast<size_t>(w)] = plat::kTrue;
      Ammo[static_cast<size_t>(w)] = r;
    }
    EXPECT_EQ(PickBestWeapon(), k.best) << k.what;
  }
}

TEST(Loadout, EquipWeaponCopiesTheTableAndSharpshooterRangesInTheStoryWorld) {
  struct Row {
    int16_t w, delay, pose, sound, range, sharpRange;
  };
  // The skill multiplies the range by 1.225 and rounds halves to even: 300 gives 367.5 and so 368,
  // while 500 gives 612.5 and so 612. Weapons 1, 5 and 7 don't gain from it.
  const Row rows[] = {{0, 9, 1, 1, 250, 306},   {1, 20, 2, 2, 150, 150},  {2, 15, 3, 3, 200, 245},
                      {3, 15, 4, 4, 300, 368},  {4, 6, 5, 5, 250, 306},   {5, 30, 6, 29, 200, 200},
                      {6, 4, 7, 30, 150, 184},  {7, 10, 8, 43, 45, 45},   {8, 5, 9, -1, 60, 74},
                      {9, 25, 10, 54, 500, 612}, {10, 30, 11, 55, 500, 612}, {11, 6, 12, 68, 200, 245},
                      {12, 8, 13, 69, 230, 282}, {13, 4, 14, 72, 250, 306}, {14, 5, 15, 28, 350, 429},
                      {20, 15, 21, 43, 0, 0},    {21, 15, 22, 43, 0, 0},    {22, 15, 23, 43, 0, 0}};
  for (const Row& r : rows) {
    CleanPlayer();
    EquipWeapon(r.w, 0, 0);
    EXPECT_EQ(PlayerFireDelay, r.delay) << r.w;
    EXPECT_EQ(PlayerGunPose, r.pose) << r.w;
    EXPECT_EQ(PlayerFireSound, r.sound) << r.w;
    EXPECT_EQ(PlayerGunRange, r.range) << r.w;
    // The skill is switched on before the story world, so the two equips that follow show that it
    // needs both.
    SkillsLearned[SkillSharpshooter] = plat::kTrue;
    EquipWeapon(r.w, 0, 0);
    EXPECT_EQ(PlayerGunRange, r.range) << "outside the story world " << r.w;
    OpenWorld = plat::kTrue;
    EquipWeapon(r.w, 0, 0);
    EXPECT_EQ(PlayerGunRange, r.sharpRange) << r.w;
    // Skill and story world are still on, so the plain range here shows that the bonus is the
    // player's alone and isn't written back into the table.
    EquipWeapon(r.w, 2, 0);
    EXPECT_EQ(PartyGunRange[1], r.range) << "party member " << r.w;
    EXPECT_EQ(PartyFireDelay[1], r.delay) << r.w;
  }
}

TEST(Loadout, PistolGodOnlyForThePlayerInTheStoryWorld) {
  CleanPlayer();
  SkillsLearned[SkillPistolGod] = plat::kTrue;
  EquipWeapon(0, 0, 0);
  EXPECT_EQ(PlayerFireDelay, 9);
  OpenWorld = plat::kTrue;
  EquipWeapon(0, 0, 0);
  EXPECT_EQ(PlayerFireDelay, 6);
  EquipWeapon(3, 0, 0);
  // The cut isn't one ratio for both pistols: weapon 0 goes from 9 to 6, weapon 3 from 15 to 8.
  EXPECT_EQ(PlayerFireDelay, 8);
  EquipWeapon(3, 1, 0);
  EXPECT_EQ(PartyFireDelay[0], 15);
}

TEST(Loadout, NumbersOutsideTheTableAreTheEmptyWeapon) {
  for (int16_t w : {15, 16, 19, 23, 99, -1, -300}) {
    CleanPlayer();
    // A real weapon goes first so that its values are there to be cleared; otherwise the zeros
    // below could be left over from CleanPlayer.
    EquipWeapon(4, 0, 0);
    EquipWeapon(w, 0, 0);
    EXPECT_EQ(PlayerWeapon, w);
    EXPECT_EQ(PlayerGunPose, 0) << w;
    EXPECT_EQ(PlayerFireSound, 0) << w;
    EXPECT_EQ(PlayerFireDelay, 0) << w;
    EXPECT_EQ(PlayerGunRange, 0) << w;
    EXPECT_EQ(PlayerGunHitsAll, 0) << w;
  }
}

TEST(Loadout, WhoOutsideZeroToFourDoesNothing) {
  CleanPlayer();
  EquipWeapon(4, 0, 0);
  // A sentinel no equip would store, so a write to any party slot shows.
  PartyWeapon.fill(-7);
  for (int16_t who : {-1, 5, 100}) EquipWeapon(9, who, 0);
  EXPECT_EQ(PlayerWeapon, 4);
  for (int16_t w : PartyWeapon) EXPECT_EQ(w, -7);
}

TEST(Loadout, AThrownWeaponGoesBackOnlyInTheStoryWorld) {
  struct Case {
    int16_t openWorld, keep, held;
    int16_t item;  // -1: nothing comes back
  };
  const Case cases[] = {{-1, 0, 20, ItemMolotov}, {-1, 0, 21, ItemPipeBomb}, {-1, 0, 22, ItemEmpBomb},
                        {0, 0, 20, -1},           {-1, -1, 20, -1},          {-1, 0, 4, -1}};
  for (const Case& c : cases) {
    CleanPlayer();
    OpenWorld = c.openWorld;
    // The -1 keeps this first equip from returning anything, so what lands in slot 0 comes from
    // the second equip alone.
    EquipWeapon(c.held, 0, -1);
    EquipWeapon(0, 0, c.keep);
    EXPECT_EQ(Inventory[0], c.item) << c.held << " world " << c.openWorld << " keep " << c.keep;
  }
  // Equipping a Molotov over a Molotov in the story world returns the one in hand first.
  CleanPlayer();
  OpenWorld = plat::kTrue;
  EquipWeapon(20, 0, -1);
  EquipWeapon(20, 0, 0);
  EXPECT_EQ(Inventory[0], ItemMolotov);
  EXPECT_EQ(PlayerWeapon, 20);
}

TEST(Loadout, LastHeldWeaponRemembersOnlyWeaponsBelowTwenty) {
  CleanPlayer();
  EquipWeapon(9, 0, 0);
  EquipWeapon(20, 0, 0);
  EXPECT_EQ(LastHeldWeapon, 9);
  EquipWeapon(0, 0, 0);
  EXPECT_EQ(LastHeldWeapon, 0);
  // A party member's weapon must not replace what the player last held.
  EquipWeapon(5, 1, 0);
  EXPECT_EQ(LastHeldWeapon, 0);
}

TEST(Loadout, ResetPlayerArsenalInAndOutsideArcade) {
  for (int16_t arcade : {0, -1}) {
    for (int16_t withHandgun : {0, -1}) {
      CleanPlayer();
      ArcadeMode = arcade;
      // Everything is owned and stocked first, so each zero below was written by the reset.
      WeaponsOwned.fill(-1);
      Ammo.fill(9);
      ResetPlayerArsenal(withHandgun);
      const bool handgun = arcade == -1 || withHandgun == -1;
      EXPECT_EQ(WeaponsOwned[7], -1);
      EXPECT_EQ(Ammo[7], 4);
      EXPECT_EQ(WeaponsOwned[0], handgun ? -1 : 0);
      // The explicit handgun wins over arcade: 68 rounds whenever it is asked for, 1 when only
      // arcade grants it, 0 without it.
      EXPECT_EQ(Ammo[0], !handgun ? 0 : withHandgun == -1 ? 68 : 1);
      EXPECT_EQ(PlayerWeapon, handgun ? 0 : 7);
      for (int w = 1; w <= 15; ++w)
        if (w != 7) EXPECT_EQ(WeaponsOwned[static_cast<size_t>(w)], 0) << w;
      EXPECT_EQ(Ammo[18], 0);
      EXPECT_EQ(Ammo[19], 9) << "the food is kept";
    }
  }
  SkillsLearned.fill(-1);
  ClearSkills();
  for (int16_t s : SkillsLearned) EXPECT_EQ(s, 0);
}

}  // namespace
