// The skills through the sound recorder and the service recorders: the gate, the rows of the
// table, the cheat, the client note, and the C4 charges placed, picked up and set off on a house
// fixture, with the ruin they leave.
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "skills_fixture.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/map.h"

using namespace skilltest;

namespace {

using Strings = std::vector<std::string>;

// Adds nothing to SkillTest; the type only gives these tests their own suite name.
struct Skills : SkillTest {};

TEST_F(Skills, AGatedSkillOnlyPlaysTheSelectionSound) {
  // `learn` has to be false for -1: cast to size_t it would index far outside SkillsLearned.
  struct Case { const char* what; int16_t selected; bool learn; };
  for (Case c : {Case{"passive", SkillStorage, true}, Case{"unlearned", SkillGps, false}, Case{"none", -1, false},
                 Case{"no skill", 24, true}, Case{"beyond the table", 40, false}}) {
    // SetUp runs once for the whole test, so a skill learned by the previous case would still
    // count here.
    SkillsLearned.fill(0);
    if (c.learn) SkillsLearned[static_cast<size_t>(c.selected)] = plat::kTrue;
    SelectedSkill = c.selected;
    // Nine of each resource rules out a shortage as the reason for the refusal; only the gate is
    // left.
    Resources(9, 9, 9, 9);
    // Starts the record again, so the single sound expected below is this case's own and not a
    // running total.
    RecordSounds(true);
    UseSkill();
    ASSERT_EQ(RecordedSounds().size(), 1u) << c.what;
    EXPECT_EQ(RecordedSounds()[0].id, SoundChoose) << c.what;
    EXPECT_EQ(RecordedSounds()[0].force, 0) << c.what;
    EXPECT_EQ(GpsTimer, 0) << c.what;
    EXPECT_EQ(Ammo[AmmoElectronics], 9) << c.what;
    EXPECT_EQ(PlayerPose, 0) << c.what;
  }
}

// Runs UseSkill once per row and compares the four resources, the row's own effect and the pose. A
// row with `used` false must leave its resources as they were: health boost at 99 keeps its 3
// chemicals, while at 90 it spends one and raises health to 99.
TEST_F(Skills, TheRowsSpendWhatTheyNeedAndRefuseWithoutIt) {
  struct Case {
    const char* what;
    int16_t skill;
    std::function<void()> before;
    int16_t hw, el, ch, food;                  // resources before
    int16_t hwAfter, elAfter, chAfter, foodAfter;
    std::function<bool()> effect;  // what the use did (or, refused, did not)
    // Decides the pose expected afterwards: 4 when the skill was used, 0 when it was refused.
    bool used;
  };
  // The two groups of four numbers run hardware, electronics, chemicals, food, first before and
  // then after the use. The timer rows start part-way to show that a use sets the timer and does
  // not add to it: the laser goes from 1500 to 2000, not to 3500.
  const std::vector<Case> cases = {
      {"health boost at 99", SkillHealthBoost, [] { PlayerHealth = 99; }, 0, 0, 3, 0, 0, 0, 3, 0,
       [] { return PlayerHealth == 99 && HealthFlash == 0; }, false},
      {"health boost at 90", SkillHealthBoost, [] { PlayerHealth = 90; }, 0, 0, 3, 0, 0, 0, 2, 0,
       [] { return PlayerHealth == 99 && HealthFlash == 59; }, true},
      {"meal at 90", SkillHealthyMeal, [] { PlayerHealth = 90; }, 0, 0, 0, 2, 0, 0, 0, 1,
       [] { return PlayerHealth == 99; }, true},
      {"meal at 99", SkillHealthyMeal, [] { PlayerHealth = 99; }, 0, 0, 0, 2, 0, 0, 0, 2,
       [] { return PlayerHealth == 99; }, false},
      {"molotov in hand", SkillMolotov, [] { EquipWeapon(WeaponMolotov, 0, -1); }, 0, 0, 2, 0, 0, 0, 2, 0,
       [] { return PlayerWeapon == WeaponMolotov; }, false},
      {"molotov", SkillMolotov, [] {}, 0, 0, 2, 0, 0, 0, 1, 0, [] { return PlayerWeapon == WeaponMolotov; }, true},
      {"pipe bomb", SkillPipeBomb, [] {}, 1, 0, 0, 0, 0, 0, 0, 0, [] { return PlayerWeapon == WeaponPipeBomb; }, true},
      {"emp bomb", SkillEmpBomb, [] {}, 0, 1, 0, 0, 0, 0, 0, 0, [] { return PlayerWeapon == WeaponEmpBomb; }, true},
      {"sentry, hardware 1", SkillSentryGun, [] {}, 1, 1, 0, 0, 1, 1, 0, 0,
       [] { return playtest::LiveEffects(EffectSentryGun) == 0; }, false},
      {"sentry under the open panel", SkillSentryGun, [] { HudSlide = 15; }, 2, 1, 0, 0, 0, 0, 0, 0,
       [] { return playtest::LiveEffects(EffectSentryGun) == 1 && EffectX[0] == PlayerX && EffectHeight[0] == 32; }, true},
      {"tesla", SkillTeslaGenerator, [] {}, 1, 2, 0, 0, 0, 0, 0, 0,
       [] { return playtest::LiveEffects(EffectTeslaCoil) == 1; }, true},
      {"laser restarted", SkillLaserSight, [] { LaserSightTimer = 1500; }, 0, 1, 0, 0, 0, 0, 0, 0,
       [] { return LaserSightTimer == 2000; }, true},
      {"speed restarted", SkillSpeedBoost, [] { SpeedTimer = 1; }, 0, 0, 1, 0, 0, 0, 0, 0,
       [] { return SpeedTimer == 2000; }, true},
      {"gps restarted", SkillGps, [] { GpsTimer = 1999; }, 0, 1, 0, 0, 0, 0, 0, 0, [] { return GpsTimer == 2000; }, true},
      {"adrenaline at 500", SkillAdrenaline, [] { AdrenalineTimer = 500; }, 0, 0, 1, 0, 0, 0, 1, 0,
       [] { return AdrenalineTimer == 500; }, false},
      {"adrenaline", SkillAdrenaline, [] { AdrenalineTimer = 499; }, 0, 0, 1, 0, 0, 0, 0, 0,
       [] { return AdrenalineTimer == 500; }, true},
      {"scrap armor at 5", SkillScrapArmor, [] { ArmorHits = 5; }, 1, 0, 0, 0, 1, 0, 0, 0,
       [] { return ArmorHits == 5; }, false},
      {"scrap armor", SkillScrapArmor, [] { ArmorHits = 2; }, 1, 0, 0, 0, 0, 0, 0, 0, [] { return ArmorHits == 5; }, true},
      {"heavy armor over scrap", SkillHeavyArmor, [] { ArmorHits = 5; }, 2, 0, 0, 0, 0, 0, 0, 0,
       [] { return ArmorHits == 10; }, true},
      {"detonator, no charge", SkillC4Detonator, [] {}, 0, 1, 0, 0, 0, 1, 0, 0, [] { return C4Countdown == 0; }, false},
      {"detonator", SkillC4Detonator, [] { C4Placed[3] = plat::kTrue; }, 0, 1, 0, 0, 0, 0, 0, 0,
       [] { return C4Countdown == 99; }, true},
      {"detonator during a countdown", SkillC4Detonator, [] { C4Placed[3] = plat::kTrue; C4Countdown = 40; }, 0, 2, 0, 0,
       0, 1, 0, 0, [] { return C4Countdown == 99; }, true},
      {"assemble", SkillAssemble, [] {}, 0, 0, 0, 0, 0, 0, 0, 0, [] { return Calls == Strings{"AssembleResources"}; }, true},
      {"disassemble", SkillDisassemble, [] {}, 0, 0, 0, 0, 0, 0, 0, 0,
       [] { return Calls == Strings{"DisassembleInventory"}; }, true},
  };
  for (const Case& c : cases) {
    // Called by hand so that each row starts from the fixture's state, beyond the one call gtest
    // makes. `saved` is filled when the fixture is constructed, so repeating SetUp does not
    // replace the services that TearDown puts back.
    SetUp();
    Learn(c.skill);
    Resources(c.hw, c.el, c.ch, c.food);
    // Runs last before the use, so a row's own health, timer, weapon or charges are not undone by
    // SetUp.
    c.before();
    UseSkill();
    EXPECT_EQ(Ammo[AmmoHardware], c.hwAfter) << c.what;
    EXPECT_EQ(Ammo[AmmoElectronics], c.elAfter) << c.what;
    EXPECT_EQ(Ammo[AmmoChemicals], c.chAfter) << c.what;
    EXPECT_EQ(Ammo[AmmoFood], c.foodAfter) << c.what;
    // The effect reads live globals and Calls, so it has to be checked before the next row's SetUp
    // resets them.
    EXPECT_TRUE(c.effect()) << c.what;
    EXPECT_EQ(PlayerPose, c.used ? 4 : 0) << c.what;
    // The selection sound is the same for a used and a refused skill; only the pose and the
    // resources tell them apart.
    EXPECT_EQ(Sounds(), std::vector<int>{SoundChoose}) << c.what;
    // The row for the open panel sets this to 15; without the reset the panel could still count as
    // open in later rows.
    HudSlide = 0;
    TearDown();
  }
}

// Starting from nothing, the cheat brings hardware, electronics and chemicals to 9 before the cost
// is taken. The sentry gun costs 2 hardware and 1 electronics, which leaves 7, 8 and 9. Food stays
// at 0, so the meal is refused and health stays at 50.
TEST_F(Skills, TheCheatRefillsThreeResourcesButNotFood) {
  UnlimitedResources = plat::kTrue;
  Learn(SkillSentryGun);
  Resources(0, 0, 0, 0);
  UseSkill();
  EXPECT_EQ(Ammo[AmmoHardware], 7);
  EXPECT_EQ(Ammo[AmmoElectronics], 8);
  EXPECT_EQ(Ammo[AmmoChemicals], 9);
  EXPECT_EQ(Ammo[AmmoFood], 0);
  Learn(SkillHealthyMeal);
  PlayerHealth = 50;
  UseSkill();
  EXPECT_EQ(PlayerHealth, 50) << "no food";
  UnlimitedResources = 0;
}

TEST_F(Skills, AClientTellsTheHostOfItsLaserSightAndArmour) {
  Learn(SkillLaserSight);
  Learn(SkillScrapArmor);
  Resources(5, 5, 0, 0);
  // Learn also selects the skill it teaches, so after the two calls above the scrap armor is
  // selected and the laser sight has to be chosen again.
  SelectedSkill = SkillLaserSight;
  UseSkill();
  EXPECT_TRUE(Calls.empty()) << "not a client";
  // The same laser use that sent nothing before must now send a note; only these two flags have
  // changed.
  Joined = Connected = plat::kTrue;
  UseSkill();
  SelectedSkill = SkillScrapArmor;
  UseSkill();
  // The last 1 in each entry is the message kind, which RecClient appends to the text. The laser
  // sight reports e2#0 and the armour e2#1.
  EXPECT_EQ(Calls, (Strings{"ClientSend e2#0 1", "ClientSend e2#1 1"}));
  // TearDown restores neither flag, so they are cleared here.
  Joined = Connected = 0;
}

// ---- C4 ----------------------------------------------------------------------------------

struct C4 : SkillTest {
  // The shared setup comes first because it clears the charges and the countdown; then C4 is
  // learned and selected, with five chemicals at one per charge.
  void SetUp() override {
    SkillTest::SetUp();
    Learn(SkillC4);
    Resources(0, 0, 5, 0);
  }
};

// The eight edges are four sides on two layers. A cell stores only its south edge (WallY) and east
// edge (WallX), so its north edge is the WallY of the cell above and its west edge the WallX of
// the cell to the left.
TEST_F(C4, APlacementNeedsOneOfTheEightWallEdges) {
  // `wall` points straight into the map's wall data, so one loop body can set whichever edge the
  // case names.
  struct Edge { const char* what; int16_t* wall; };
  const int tx = 40, ty = 40;
  for (int layer = 0; layer < 2; ++layer) {
    for (Edge e : {Edge{"own south", &WallY(tx, ty, layer)}, Edge{"own east", &WallX(tx, ty, layer)},
                   Edge{"north", &WallY(tx, ty - 1, layer)}, Edge{"west", &WallX(tx - 1, ty, layer)}}) {
      // The pointers in the case list were taken before this call and are written after it, so
      // they rely on the map being cleared in place. The single edge set next is then the only
      // wall near the player; its value 0 counts as a wall, not as an empty edge.
      ClearMap();
      // A charge left from the previous edge lies on this same cell and would turn the use into a
      // pick-up.
      C4Placed.fill(0);
      Ammo[AmmoChemicals] = 5;
      *e.wall = 0;
      // Puts the player in the middle of the cell: 40 * 64 + 32 = 2592, which divides back to tile
      // 40.
      StandOn(tx, ty);
      UseSkill();
      EXPECT_EQ(Placed(), 1) << e.what << " layer " << layer;
      EXPECT_EQ(C4TileX[0], tx);
      EXPECT_EQ(C4TileY[0], ty);
      EXPECT_EQ(Ammo[AmmoChemicals], 4) << e.what;
    }
  }
  // The player still stands on (40, 40), now with no wall on any of its own edges.
  ClearMap();
  C4Placed.fill(0);
  WallY(tx + 1, ty, 0) = 0;  // a wall of the next cell does not count
  Ammo[AmmoChemicals] = 5;
  // The placements above left the pose at 4, so it is cleared to show that a refused use does not
  // set it.
  PlayerPose = 0;
  UseSkill();
  EXPECT_EQ(Placed(), 0);
  EXPECT_EQ(Ammo[AmmoChemicals], 5);
  EXPECT_EQ(PlayerPose, 0);
}

TEST_F(C4, TheMapsRimAndTheFullSetRefuse) {
  // x and y are map positions at 64 to a cell, not cell numbers: 255 * 64 + 5 = 16325 lies in
  // column 255, and y = 10 lies in row 0.
  struct Case { const char* what; int16_t x, y; };
  for (Case c : {Case{"cell 0", 32, 40 * 64}, Case{"cell 255", 255 * 64 + 5, 40 * 64}, Case{"x -1", -1, 40 * 64},
                 Case{"row 0", 40 * 64, 10}}) {
    ClearMap();
    // A wall on the south edge of each cell means that a missing wall cannot be what refuses the
    // charge.
    for (int x = 0; x < kMapSize; ++x)
      for (int y = 0; y < kMapSize; ++y) WallY(x, y, 0) = 0;
    PlayerX = c.x;
    PlayerY = c.y;
    UseSkill();
    EXPECT_EQ(Placed(), 0) << c.what;
  }
  // Fills all eight slots with charges on row 10, away from the player's cell, so that the next
  // use cannot be a pick-up.
  for (int k = 0; k < 8; ++k) {
    C4Placed[static_cast<size_t>(k)] = plat::kTrue;
    C4TileX[static_cast<size_t>(k)] = static_cast<int16_t>(10 + k);
    C4TileY[static_cast<size_t>(k)] = 10;
  }
  // The walls from the last rim case are still on the map, so this inner cell would take a charge
  // if a slot were free.
  StandOn(40, 40);
  UseSkill();
  EXPECT_EQ(Ammo[AmmoChemicals], 5) << "a ninth is not placed";
}

TEST_F(C4, UsingItOnACellWithChargesPicksThemAllUp) {
  WallY(40, 40, 0) = 0;
  StandOn(40, 40);
  // Two slots that are not neighbours show that the whole set is searched, not just the first
  // match.
  for (size_t k : {2u, 5u}) {
    C4Placed[k] = plat::kTrue;
    C4TileX[k] = C4TileY[k] = 40;
  }
  C4Placed[6] = plat::kTrue;
  C4TileX[6] = 41;
  C4TileY[6] = 40;
  UseSkill();
  // Five chemicals plus one back for each of the two charges picked up.
  EXPECT_EQ(Ammo[AmmoChemicals], 7);
  EXPECT_EQ(Placed(), 1) << "only the one on the next cell stays; nothing new";
  EXPECT_EQ(C4Placed[6], plat::kTrue);
  EXPECT_EQ(PlayerPose, 4);
  PlayerPose = 0;
  // With the cell now empty the same use places a charge again, which takes the chemicals from 7
  // to 6.
  UseSkill();
  EXPECT_EQ(C4Placed[0], plat::kTrue) << "placed in the lowest free slot";
  EXPECT_EQ(Ammo[AmmoChemicals], 6);
}

// House 1 on area 10 over cells (20, 20) to (24, 23); the sides' cells.
struct Detonate : SkillTest {
  // These values index the rows of the table in Charge, so the two have to keep the same order.
  static constexpr int kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kCorner = 4;
  void SetUp() override {
    SkillTest::SetUp();
    MakeHouse(1, 10, 20, 20, 24, 23);
  }
  // Puts a charge in the given slot on a cell just outside the house, moved by dx and dy. The
  // house spans (20, 20) to (24, 23), so its sides are row 19, row 24, column 19 and column 25.
  // The corner cell (19, 19) touches the house only diagonally.
  static void Charge(int slot, int side, int32_t dx = 0, int32_t dy = 0) {
    static const int32_t cells[5][2] = {{22, 19}, {22, 24}, {19, 21}, {25, 21}, {19, 19}};
    const auto k = static_cast<size_t>(slot);
    C4Placed[k] = plat::kTrue;
    C4TileX[k] = static_cast<int16_t>(cells[side][0] + dx);
    C4TileY[k] = static_cast<int16_t>(cells[side][1] + dy);
  }
  // Uses four slots in a row from `first`, one for each side; `s` serves both as the slot offset
  // and as the side.
  static void Wire(int first = 0, int32_t dx = 0) {
    for (int s = 0; s < 4; ++s) Charge(first + s, s, dx);
  }
};

// With a true first argument DetonateC4 only answers whether the given house is wired: C4Threat
// becomes -1 or 0, and the charges and the building stay as they are.
TEST_F(Detonate, TheThreatNeedsAChargeOnEachOfTheFourSides) {
  struct Case { const char* what; std::vector<int> sides; int16_t threat; };
  for (const Case& c : {Case{"three sides", {kTop, kBottom, kLeft}, 0}, Case{"four", {kTop, kBottom, kLeft, kRight}, -1},
                        Case{"a corner for the right", {kTop, kBottom, kLeft, kCorner}, 0}}) {
    C4Placed.fill(0);
    for (size_t i = 0; i < c.sides.size(); ++i) Charge(static_cast<int>(i), c.sides[i]);
    // 5 is neither possible answer, so a call that left C4Threat alone would be noticed.
    C4Threat = 5;
    DetonateC4(plat::kTrue, 1);
    EXPECT_EQ(C4Threat, c.threat) << c.what;
    EXPECT_EQ(Placed(), static_cast<int>(c.sides.size())) << c.what << ": charges kept";
    EXPECT_EQ(CellBuilding(22, 21), 10) << c.what << ": nothing blown up";
    EXPECT_EQ(HealthFlash, 0);
  }
  // Only the house asked about is examined; the far ends of a side still count.
  C4Placed.fill(0);
  // The shifts reach the last cell of each side: (20, 19), (24, 24), (19, 20) and (25, 23).
  Charge(0, kTop, -2);
  Charge(1, kBottom, 2);
  Charge(2, kLeft, 0, -1);
  Charge(3, kRight, 0, 2);
  DetonateC4(plat::kTrue, 0);
  EXPECT_EQ(C4Threat, 0) << "house 0 has no building";
  DetonateC4(plat::kTrue, 1);
  EXPECT_EQ(C4Threat, -1);
}

TEST_F(Detonate, OddHousesAreNeverWired) {
  Wire();
  // The house numbers lie outside the house table; the next loop keeps house 1 but gives it area
  // ids that cannot count as a wired building.
  for (int16_t house : {-1, 32, 200}) {
    C4Threat = 5;
    DetonateC4(plat::kTrue, house);
    EXPECT_EQ(C4Threat, 0) << house;
  }
  for (int16_t area : {0, -1, 1, 513, 600}) {
    HouseBuilding[1] = area;
    DetonateC4(plat::kTrue, 1);
    EXPECT_EQ(C4Threat, 0) << area;
  }
  // Gives house 1 its real area again; the four charges are still in place because the calls so
  // far only asked.
  HouseBuilding[1] = 10;
  // House 5 has no building here, yet house 1 falls: with a first argument of 0 the house number
  // does not limit the search.
  DetonateC4(0, 5);
  EXPECT_EQ(CellBuilding(22, 21), 0) << "the blast examines every house";
}

TEST_F(Detonate, ABlastBringsDownEveryWiredHouseAndClearsTheCharges) {
  MakeHouse(4, 11, 40, 20, 42, 22);
  Wire(0);
  // Moves the side cells to fit the second house, (40, 20) to (42, 22). It is one row shorter, so
  // its bottom charge goes to (22 + 19, 24 - 1) = (41, 23); the others land on (42, 19), (39, 21)
  // and (43, 21). Both houses together use all eight slots.
  Charge(4, kTop, 20);
  Charge(5, kBottom, 19, -1);
  Charge(6, kLeft, 20);
  Charge(7, kRight, 18);
  DetonateC4(0, 0);
  EXPECT_EQ(Calls, (Strings{"GenerateHouseLeader 1", "GenerateHouseLeader 4"}));
  // The list holds area ids, not house numbers, and fills from the front; -1 marks a free entry.
  EXPECT_EQ(BombedBuildings[0], 10);
  EXPECT_EQ(BombedBuildings[1], 11);
  EXPECT_EQ(BombedBuildings[2], -1);
  EXPECT_EQ(Placed(), 0);
  EXPECT_EQ(HealthFlash, 89);
  EXPECT_EQ(CellBuilding(22, 21), 0);
  EXPECT_EQ(CellBuilding(41, 21), 0);
  EXPECT_EQ(playtest::LiveEffects(EffectFireGlow), 4) << "two glows each";
}

// A charge that completes no ring still goes off: the flash is set and the charge is spent, but no
// building falls and no leader is replaced.
TEST_F(Detonate, ALoneChargeOnlyExplodes) {
  Charge(0, kTop);
  DetonateC4(0, 0);
  EXPECT_EQ(HealthFlash, 89);
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(Placed(), 0);
  EXPECT_EQ(CellBuilding(22, 21), 10);
  // With none placed nothing at all happens.
  HealthFlash = 0;
  // No charge is left, so neither the blast nor the query may set the flash again.
  DetonateC4(0, 0);
  DetonateC4(plat::kTrue, 1);
  EXPECT_EQ(HealthFlash, 0);
  EXPECT_EQ(C4Threat, 0);
}

// RecStage only records, so the changes to CurrentStage come from DetonateC4 itself: the query
// takes it from 2 to 3 and, as it leaves the charges, the blast finds them and takes it to 4. The
// stage call comes before the new leader.
TEST_F(Detonate, TheBombingMissionAdvancesInBothModes) {
  MissionRunning = plat::kTrue;
  Objective = ObjectiveC4Building;
  ObjectiveTarget = 1;
  CurrentStage = 2;
  Wire();
  DetonateC4(plat::kTrue, 1);
  EXPECT_EQ(CurrentStage, 3);
  DetonateC4(0, 0);
  EXPECT_EQ(CurrentStage, 4);
  EXPECT_EQ(Calls, (Strings{"AdvanceMissionStage 3 0", "AdvanceMissionStage 4 0", "GenerateHouseLeader 1"}));
  // Another target only blows up.
  Calls.clear();
  ObjectiveTarget = 2;
  // The first blast removed the building and spent the charges, so both are set up again before
  // the target is changed to matter.
  MakeHouse(1, 10, 20, 20, 24, 23);
  Wire();
  DetonateC4(0, 0);
  EXPECT_EQ(Calls, Strings{"GenerateHouseLeader 1"});
}

// Filled with 7, the list has no -1 entry left. The house must still come down, and no older entry
// may be overwritten to make room for it.
TEST_F(Detonate, AFullListStillLetsTheHouseFall) {
  BombedBuildings.fill(7);
  Wire();
  DetonateC4(0, 0);
  EXPECT_EQ(CellBuilding(22, 21), 0);
  for (int16_t b : BombedBuildings) EXPECT_EQ(b, 7);
  BombedBuildings.fill(-1);
}

TEST_F(Detonate, TheRuinOnTheStreetAndInsideAnotherArea) {
  // On the street: rubble on the ground, no roof; the left and top neighbours keep a wall.
  Wire();
  DetonateC4(0, 0);
  for (int x = 20; x <= 24; ++x)
    for (int y = 20; y <= 23; ++y) {
      EXPECT_EQ(CellBuilding(x, y), 0);
      // On the street the rubble, 61, goes into ground layer 0 and layer 1 is emptied; inside
      // another area it goes into layer 1 instead, as checked further down.
      EXPECT_EQ(Ground(x, y, 0), 61);
      EXPECT_EQ(Ground(x, y, 1), -1);
      EXPECT_EQ(Roof(x, y), -1);
      EXPECT_EQ(WallX(x, y, 0), -1);
      EXPECT_EQ(WallY(x, y, 0), -1);
    }
  EXPECT_EQ(WallY(22, 19, 0), -1) << "the street needs no wall toward the ruin";
  EXPECT_EQ(WallY(24, 23, 0), -1) << "the bottom and right edges go with the rest";
  EXPECT_EQ(WallX(24, 22, 0), -1);
  // Inside a hall of area 5: the floor turns to rubble, the roof stays, the strips keep walls.
  SetUp();
  for (int x = 10; x <= 40; ++x)
    for (int y = 10; y <= 40; ++y) CellBuilding(x, y) = 5;
  // Has to follow the loop that fills the hall, which would otherwise overwrite the house's cells
  // with area 5.
  MakeHouse(1, 10, 20, 20, 24, 23);
  CellBuilding(19, 21) = 6;  // a room on the left
  Wire();
  DetonateC4(0, 0);
  // The ruin joins the hall around it, not the single room cell of area 6.
  EXPECT_EQ(CellBuilding(22, 21), 5);
  EXPECT_EQ(Ground(22, 21, 1), 61);
  EXPECT_EQ(Roof(22, 21), 0);
  // MakeHouse put a 3 in layer 0 of this edge, so the 0 found on both layers was written by the
  // blast. One row down the neighbour is hall, the same area as the ruin, and the edge is cleared
  // to -1.
  EXPECT_EQ(WallX(19, 21, 0), 0) << "the room keeps its wall";
  EXPECT_EQ(WallX(19, 21, 1), 0);
  EXPECT_EQ(WallX(19, 22, 0), -1) << "the hall needs none";
}

// The additions file's bombed list leaves the ruin the blast left, cell for cell (the random
// rubble objects on the ruin's ground aside).
TEST_F(Detonate, TheSameRuinAfterTheAdditionsAreSavedAndLoaded) {
  const std::string dir = ::testing::TempDir() + "/c4_ruin";
  std::filesystem::create_directories(dir + "/saves");
  const std::string oldDir = plat::ProgramDir();
  plat::SetProgramDir(dir);
  const int16_t oldSlot = AccountSlot;
  // The slot and the program folder are changed before saving and put back at the end, so the save
  // goes under the temporary folder.
  AccountSlot = 3;
  CellBuilding(19, 21) = 6;
  Wire();
  DetonateC4(0, 0);
  // Copies the cells from 15 to 30 both ways, the house with a margin. Each cell gives 12 values,
  // 256 * 12 = 3072 in all.
  auto snapshot = [] {
    std::vector<int16_t> v;
    for (int x = 15; x <= 30; ++x)
      for (int y = 15; y <= 30; ++y) {
        const bool ruinGround = x >= 20 && x <= 24 && y >= 20 && y <= 23;
        for (int k = 0; k < 2; ++k) {
          v.insert(v.end(), {WallX(x, y, k), WallY(x, y, k), Ground(x, y, k)});
          // The random objects become 0 and are not skipped, so both snapshots keep the same
          // length and order.
          v.push_back(ruinGround && k == 0 ? int16_t{0} : CellObject(x, y, k));
        }
        v.insert(v.end(), {CellBuilding(x, y), EdgeBuildingX(x, y), EdgeBuildingY(x, y), Roof(x, y)});
      }
    return v;
  };
  const std::vector<int16_t> blasted = snapshot();
  ASSERT_TRUE(SaveAdd());
  // Rebuilds the street as it was before the blast, the room at (19, 21) included, since that room
  // decides which edge keeps a wall. The house stands whole again, so the ruin in the second
  // snapshot can only come from LoadAdditions.
  ClearMap();
  MakeHouse(1, 10, 20, 20, 24, 23);
  CellBuilding(19, 21) = 6;
  ASSERT_TRUE(LoadAdditions());
  EXPECT_EQ(snapshot(), blasted);
  AccountSlot = oldSlot;
  plat::SetProgramDir(oldDir);
  BombedBuildings.fill(-1);
}

}  // namespace
