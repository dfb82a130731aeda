// The selection rings through the blit, draw, text, sound and service recorders: what the
// opening puts on them, their input, the weapon ring's places and turn, the skill drum and the
// row markers.
#include <cmath>
#include <filesystem>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "play/hud.h"
#include "skills_fixture.h"

using namespace skilltest;

namespace {

using Strings = std::vector<std::string>;

// SetUp puts the ring globals in a known state, and the helpers drive the panel in two ways:
// Input() runs only the weapon ring's drawing and input step, while Drawn() runs the whole HUD
// with the recorders on. Tests fill the inventory first, then call BuildSelectionRings(), because
// the rings are built from what is owned at that moment.
struct Rings : SkillTest {
  std::string oldDir = plat::ProgramDir();
  void SetUp() override {
    SkillTest::SetUp();
    plat::SetProgramDir(DM_DIST_DIR);
    // Builds without the generated pictures skip the drawn checks.
    const bool pictures = std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/fx.bmp");
    if (pictures && !MiscSheet) LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
    if (pictures && !FxSheet) LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
    if (pictures && !BansheeSheet) LoadSheet(BansheeSheet, "\\gfx\\banshee.bmp", true, 256, 256, true);
    // A single -1 is how a ring without entries looks; BuildSelectionRings() leaves the same value
    // when no skill is learned.
    SkillRing = {-1};
    WeaponRing = {-1};
    WeaponRingCursor = SkillCursor = SkillScroll = RingAngle = RowMarkerY = 0;
    RingMode = 0;
    RingInput = 0;
    SelectedItemSlot = 0;
    CombineSlot = -1;
    DescriptionLines.fill("");
  }
  // The recorders, SkipDrawing and the rings are globals, so they are put back here for the tests
  // that follow.
  void TearDown() override {
    RecordBlits(false);
    RecordTexts(false);
    plat::D3D().Record(false);
    SkipDrawing = plat::kTrue;
    WeaponRing = {-1};
    SkillRing = {-1};
    HudSlide = 0;
    plat::SetProgramDir(oldDir);
    SkillTest::TearDown();
  }
  // Rounds are given along with ownership because a weapon without rounds cannot be taken up from
  // the ring.
  static void Own(std::initializer_list<int16_t> weapons) {
    for (int16_t w : weapons) {
      WeaponsOwned[static_cast<size_t>(w)] = plat::kTrue;
      Ammo[static_cast<size_t>(w)] = 12;
    }
  }
  // One frame of the open panel (slide offset 75) with one input.
  static void Input(int16_t input, int16_t slide = 15) {
    // Sounds and calls are restarted here, so a check after several inputs sees only what the last
    // one did.
    RecordSounds(true);
    Calls.clear();
    HudSlide = slide;
    RingInput = input;
    DrawWeaponRingAndInput(HudSlideOffset(slide));
  }
  static void Drawn(int16_t slide = 15) {
    SkipDrawing = 0;
    RecordBlits(true);
    RecordTexts(true);
    plat::D3D().Record(true);
    HudSlide = slide;
    // The full HUD pass also does work that Input() alone is not relied on for: it corrects a
    // stale skill cursor, sets SelectedSkill and resets the row in a network game.
    DrawHud();
  }
};

TEST_F(Rings, TheOpeningFillsTheRingsInTheirOrder) {
  Own({WeaponKnife});
  EquipWeapon(WeaponKnife, 0, -1);
  Day = 3;
  CombineSlot = 4;
  BuildSelectionRings();
  EXPECT_EQ(WeaponRing, (std::vector<int16_t>{WeaponKnife, GearMap})) << "knife and map; no medkit carried";
  EXPECT_EQ(SkillRing, std::vector<int16_t>{-1});
  EXPECT_EQ(WeaponRingCursor, 0);
  EXPECT_EQ(CombineSlot, -1);
  // The opening only starts the slide; input counts once HudSlide has reached 15.
  EXPECT_EQ(HudSlide, 1);
  EXPECT_EQ(Calls, Strings{"ShowItemDescription 999"}) << "a tip in the first week";
  ASSERT_FALSE(RecordedSounds().empty());
  EXPECT_EQ(RecordedSounds()[0].id, SoundInventory);
  EXPECT_EQ(RecordedSounds()[0].force, 0);

  // Every weapon, the silencer left out, in the ring's order; the chainsaw topped up; the
  // cursor on the weapon in hand; the passive skills on the drum as well.
  SetUp();
  // This owns the silencer (12) too, the one weapon number missing from the ring expected below.
  // The last two entries, 15 and 16, are the medkit and the map.
  for (int w = 0; w <= 14; ++w) Own({static_cast<int16_t>(w)});
  Ammo[WeaponChainsaw] = 3;
  // The medkit entry is there only while at least one kit is carried; the first half of this test
  // has none.
  Ammo[AmmoMedkits] = 1;
  EquipWeapon(WeaponShotgun, 0, -1);
  for (int16_t s : {3, 18, 29}) SkillsLearned[static_cast<size_t>(s)] = plat::kTrue;
  BuildSelectionRings();
  EXPECT_EQ(WeaponRing, (std::vector<int16_t>{7, 8, 0, 1, 2, 3, 9, 10, 13, 4, 5, 6, 14, 11, 15, 16}));
  EXPECT_EQ(SkillRing, (std::vector<int16_t>{3, 18, 29}));
  EXPECT_EQ(Ammo[WeaponChainsaw], 20);
  // The shotgun is weapon 5, which stands at index 10 of the ring above.
  EXPECT_EQ(WeaponRingCursor, 10);
  EXPECT_TRUE(Calls.empty()) << "no tip from day 7";
}

TEST_F(Rings, ALostWeaponLeavesTheHandsAndTheSilencerKeepsTheCursor) {
  Own({WeaponKnife, WeaponRevolver});
  // Equipping does not check ownership here, which lets the test hold a weapon that the opening
  // must then take away.
  EquipWeapon(WeaponShotgun, 0, -1);  // held, but no longer owned
  WeaponRingCursor = 0;
  BuildSelectionRings();
  EXPECT_EQ(PlayerWeapon, WeaponRevolver) << "the best weapon left";
  EXPECT_EQ(WeaponRingCursor, 0) << "the revolver was passed before the shotgun's turn came";
  Own({WeaponHandgun, WeaponSilencer});
  EquipWeapon(WeaponSilencer, 0, -1);
  // The ring has four entries now (knife, handgun, revolver, map), so 9 is past its end. The
  // opening leaves it alone, and the next input first clamps it to 3 and then steps on to 0.
  WeaponRingCursor = 9;
  BuildSelectionRings();
  EXPECT_EQ(WeaponRingCursor, 9) << "the silencer is not on the ring: the old cursor stays";
  Input(2);
  EXPECT_EQ(WeaponRingCursor, 0) << "clamped to the last entry, then past it to the first";
}

TEST_F(Rings, TheHandgunTakesTheSilencerOnAndOff) {
  Own({WeaponKnife, WeaponHandgun, WeaponHandcannon});
  EquipWeapon(WeaponHandgun, 0, -1);
  BuildSelectionRings();
  ASSERT_EQ(WeaponRing[1], WeaponHandgun);
  std::vector<int16_t> held;
  for (int n = 0; n < 3; ++n) {
    // The cursor is put back each round so that all three uses fall on the handgun's entry. What
    // is held then alternates, starting from the plain handgun.
    WeaponRingCursor = 1;
    Input(3);
    held.push_back(PlayerWeapon);
  }
  EXPECT_EQ(held, (std::vector<int16_t>{WeaponSilencer, WeaponHandgun, WeaponSilencer}));
  EXPECT_EQ(Sounds(), (std::vector<int>{SoundChoose, SoundInventory, SoundChoose}));
  for (const SoundRecord& r : RecordedSounds()) EXPECT_EQ(r.force, plat::kTrue);
  EXPECT_EQ(PlayerPose, 4);
  // No rounds: nothing, not even a sound.
  Ammo[WeaponHandcannon] = 0;
  // The pose was left at 4 by the last use; clearing it shows that a refused use does not set it
  // again.
  PlayerPose = 0;
  WeaponRingCursor = 2;
  Input(3);
  EXPECT_EQ(PlayerWeapon, WeaponSilencer);
  EXPECT_TRUE(RecordedSounds().empty());
  EXPECT_EQ(PlayerPose, 0);
}

TEST_F(Rings, TheMedkitServesTheParty) {
  Own({WeaponKnife});
  Ammo[AmmoMedkits] = 2;
  BuildSelectionRings();
  ASSERT_EQ(WeaponRing[1], GearMedkit);
  struct Case { int16_t player, member; bool present; int16_t playerAfter, kitsAfter; };
  // In order: a hurt member who is present uses up a kit even though the player is at 99; a player
  // at 60 gains 30; a hurt member who is absent does not count; and a member at 98 is not hurt
  // enough to spend one.
  for (Case c : {Case{99, 50, true, 99, 1}, Case{60, 99, false, 90, 1}, Case{99, 50, false, 99, 2}, Case{99, 98, true, 99, 2}}) {
    Ammo[AmmoMedkits] = 2;
    PlayerHealth = c.player;
    PartyPresent[0] = c.present ? plat::kTrue : 0;
    PartyHealth[0] = c.member;
    PartyInfection[0] = 7;
    WeaponRingCursor = 1;
    Input(3);
    EXPECT_EQ(PlayerHealth, c.playerAfter) << c.player << " " << c.member;
    EXPECT_EQ(Ammo[AmmoMedkits], c.kitsAfter) << c.player << " " << c.member;
    const bool used = c.kitsAfter == 1;
    EXPECT_EQ(PartyHealth[0], used ? 99 : c.member);
    // One kit serves everybody at once. In the second case the member's infection is cleared even
    // though he is absent and it was the player who needed the kit.
    EXPECT_EQ(PartyInfection[0], used ? 0 : 7);
    EXPECT_EQ(HealthFlash, used ? 59 : 0);
    HealthFlash = 0;
  }
}

TEST_F(Rings, TheMapEntryOpensTheCityMap) {
  Own({WeaponKnife});
  BuildSelectionRings();
  WeaponRingCursor = 1;
  // Both flags are set beforehand so that the zeros below prove that opening the map releases
  // them.
  MenuHeld = AttackHeld = plat::kTrue;
  Input(3);
  EXPECT_EQ(CityMapOpen, plat::kTrue);
  EXPECT_EQ(MenuHeld, 0);
  EXPECT_EQ(AttackHeld, 0);
  CityMapOpen = 0;
}

TEST_F(Rings, RowsWrapAndCursorsWrapOrClamp) {
  Own({WeaponKnife, WeaponHandgun});
  for (int16_t s : {SkillGps, SkillC4}) SkillsLearned[static_cast<size_t>(s)] = plat::kTrue;
  Inventory[0] = 5;
  Inventory[1] = 9;
  BuildSelectionRings();
  struct Step { int16_t input; int16_t mode; const char* call; };
  RingMode = 0;
  // Input 4 steps the row down by one and input 5 up by one, wrapping within -1 (inventory), 0
  // (weapons) and 1 (skills): 0, -1, 1 and then back 1, -1, 0. Each change describes the entry
  // under the new row's cursor; item 5 in the selected slot gives 105.
  for (Step st : {Step{4, -1, "ShowItemDescription 105"}, Step{4, 1, "ShowItemDescription 31"},
                  Step{5, -1, "ShowItemDescription 105"}, Step{5, 0, "ShowItemDescription 7"}}) {
    Input(st.input);
    EXPECT_EQ(RingMode, st.mode) << st.input;
    EXPECT_EQ(Calls, Strings{st.call}) << st.input;
    EXPECT_EQ(Sounds(), std::vector<int>{SoundChoose});
    EXPECT_EQ(RingInput, 0);
  }
  // The weapon ring wraps both ways.
  WeaponRingCursor = 0;
  // The ring holds knife, handgun and map, so a step back from 0 lands on 2.
  Input(1);
  EXPECT_EQ(WeaponRingCursor, 2);
  Input(2);
  EXPECT_EQ(WeaponRingCursor, 0);
  // The inventory stops at the last filled slot and at 0.
  RingMode = -1;
  SelectedItemSlot = 1;
  Input(2);
  EXPECT_EQ(SelectedItemSlot, 1);
  Input(1);
  // The second step back finds the cursor at 0 already and must leave it there, not wrap as the
  // weapon ring does.
  Input(1);
  EXPECT_EQ(SelectedItemSlot, 0);
  // The drum stops at its ends.
  RingMode = 1;
  SkillCursor = 1;
  Input(2);
  EXPECT_EQ(SkillCursor, 1);
  Input(1);
  Input(1);
  EXPECT_EQ(SkillCursor, 0);
  // Calls holds the last input only: a step that cannot move the cursor still shows the
  // description of the entry it rests on.
  EXPECT_EQ(Calls, Strings{"ShowItemDescription 31"});
}

TEST_F(Rings, InputCountsOnlyWhileThePanelIsFullyOpenOutsideTheHouseMenu) {
  Own({WeaponKnife, WeaponHandgun});
  BuildSelectionRings();
  WeaponRingCursor = 0;
  Input(2, 5);
  EXPECT_EQ(WeaponRingCursor, 0) << "sliding";
  // An input that arrives while the panel slides is dropped, not kept until the panel is open.
  EXPECT_EQ(RingInput, 0);
  HouseMenuOpen = plat::kTrue;
  Input(2);
  EXPECT_EQ(WeaponRingCursor, 0) << "under the house menu";
  HouseMenuOpen = 0;
  // In a network game the row goes back to the weapons every frame.
  Hosting = plat::kTrue;
  RingMode = 1;
  // A full HUD pass is needed, as the row is reset during drawing.
  Drawn();
  EXPECT_EQ(RingMode, 0);
  Hosting = 0;
}

TEST_F(Rings, StaleSkillCursorsAndAnEmptyDrum) {
  for (int16_t s : {SkillLaserSight, SkillSpeedBoost, SkillGps}) SkillsLearned[static_cast<size_t>(s)] = plat::kTrue;
  Own({WeaponKnife});
  BuildSelectionRings();
  // The cursor is on the last of three skills. After the rebuild only one is left, so index 2 is
  // stale until the drum is drawn and brings it back to 0.
  SkillCursor = 2;
  ClearSkills();
  SkillsLearned[SkillSpeedBoost] = plat::kTrue;
  BuildSelectionRings();
  Ammo[AmmoChemicals] = 1;
  Drawn();
  EXPECT_EQ(SkillCursor, 0);
  EXPECT_EQ(SelectedSkill, SkillSpeedBoost);
  RingMode = 1;
  // The draw above has set SelectedSkill, and this use acts on that value, so the order matters.
  Input(3);
  EXPECT_EQ(SpeedTimer, 2000);
  // No skill: no drum, and a use only sounds.
  ClearSkills();
  BuildSelectionRings();
  // A skill left over from before is planted and a chemical supplied again, so the empty drum is
  // the only thing that can stop the use.
  SelectedSkill = SkillSpeedBoost;
  Drawn();
  if (BansheeSheet)
    for (const auto& r : plat::D3D().Records()) EXPECT_NE(r.texture, BansheeSheet.get());
  SpeedTimer = 0;
  Ammo[AmmoChemicals] = 1;
  RingMode = 1;
  Input(3);
  EXPECT_EQ(SpeedTimer, 0);
  EXPECT_EQ(Sounds(), (std::vector<int>{SoundChoose, SoundChoose}));
}

TEST_F(Rings, TheWeaponRingsPlacesAndTurn) {
  Own({WeaponKnife});
  BuildSelectionRings();
  RingAngle = 0;
  Drawn(15);
  std::vector<std::pair<int, int>> icons;
  for (const BlitRecord& b : RecordedBlits())
    if (b.rect.left == 7 * 32 && b.rect.top == 4 * 32) icons.emplace_back(b.x, b.y);
    else if (b.rect.left == 224 && b.rect.top == 224) icons.emplace_back(b.x, b.y);
  // With two entries the icons stand opposite each other, 150 pixels apart. Each is 75 from the
  // middle at y 184, the same 75 as the slide offset of the open panel.
  EXPECT_EQ(icons, (std::vector<std::pair<int, int>>{{304, 259}, {304, 109}}));
  // The open ring eases the cursor entry (1 of 4) round to the bottom by thirds.
  Own({WeaponHandgun, WeaponRevolver});
  BuildSelectionRings();
  ASSERT_EQ(WeaponRing.size(), 4u);
  WeaponRingCursor = 1;
  RingAngle = 0;
  std::vector<int16_t> angles;
  for (int n = 0; n < 11; ++n) {
    // The slide value picks the kind of turn: 15 eases towards the cursor entry, while 5, further
    // down, makes the ring spin.
    HudSlide = 15;
    TurnWeaponRing();
    angles.push_back(RingAngle);
  }
  // Entry 1 of 4 belongs at 270, and the ring goes the short way, down from 360. A third of the 90
  // left gives 330, a third of 60 gives 310, and so on. At 271 a third of 1 rounds to nothing, so
  // it rests there, one short.
  EXPECT_EQ(angles, (std::vector<int16_t>{330, 310, 297, 288, 282, 278, 275, 273, 272, 271, 271}));
  // Sliding it spins by 25.
  RingAngle = 350;
  HudSlide = 5;
  TurnWeaponRing();
  // 350 + 25 is 375, which wraps to 15.
  EXPECT_EQ(RingAngle, 15);
}

TEST_F(Rings, TheDrumScrollsToTheCursorAndShowsTheSelectedEntry) {
  for (int16_t s : {SkillLaserSight, SkillHealthBoost, SkillSpeedBoost}) SkillsLearned[static_cast<size_t>(s)] = plat::kTrue;
  SkillsLearned[25] = plat::kTrue;
  Own({WeaponKnife});
  BuildSelectionRings();
  SkillCursor = 1;
  SkillScroll = 0;
  std::vector<int16_t> scroll;
  for (int n = 0; n < 9; ++n) {
    DrawSkillDrum(75);
    scroll.push_back(SkillScroll);
  }
  // An entry is 32 high, so entry 1 is reached at 32. The steps match a fifth of the distance
  // left, rounded, plus one: 32 gives 6 + 1, then 25 gives 5 + 1. The extra one carries the drum
  // all the way to its target.
  EXPECT_EQ(scroll, (std::vector<int16_t>{7, 13, 18, 22, 25, 27, 29, 31, 32}));
  // DrawSkillDrum() sets the selection even while SkipDrawing keeps it from drawing.
  EXPECT_EQ(SelectedSkill, SkillHealthBoost);
  if (!BansheeSheet) GTEST_SKIP() << "no generated pictures";
  Drawn(15);
  const plat::DrawRecord* selected = nullptr;
  int greys = 0;
  for (const auto& r : plat::D3D().Records()) {
    if (r.texture != BansheeSheet.get()) continue;
    // Full white marks the selected entry and 0.4 grey its neighbours, so colour alone tells them
    // apart among the records of this sheet.
    if (r.v[0].diffuse == plat::PackColor(1, 1, 1, 1)) selected = &r;
    else if (r.v[0].diffuse == plat::PackColor(0.4f, 0.4f, 0.4f, 1)) ++greys;
    EXPECT_FALSE(r.additive);
  }
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(greys, 2) << "skill 25 has no cell: no icon";
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const auto& v : selected->v) {
    x0 = std::min(x0, v.sx), x1 = std::max(x1, v.sx), y0 = std::min(y0, v.sy), y1 = std::max(y1, v.sy);
  }
  // The icon spans 299 to 348 across and ends at 358. The name is looked for centred at x 324 and
  // y 358, directly beneath it.
  EXPECT_EQ(x0, 299);
  EXPECT_EQ(x1, 348);
  EXPECT_EQ(y0, 315);
  EXPECT_EQ(y1, 358);
  bool named = false;
  for (const auto& t : RecordedTexts())
    if (t.text == "Health Boost" && t.centred == plat::kTrue && t.x == 324 && t.y == 358) named = true;
  EXPECT_TRUE(named);
  // The last entry past the sheet still shows its name.
  SkillCursor = 3;
  SkillScroll = 96;
  Drawn(15);
  named = false;
  for (const auto& t : RecordedTexts()) named |= t.text == "???";
  EXPECT_TRUE(named);
}

TEST_F(Rings, TheRowMarkersFollowTheRowAndLightUpTheTurn) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  Own({WeaponKnife});
  BuildSelectionRings();
  RowMarkerY = 0;
  RingMode = 1;
  SkipDrawing = 0;
  plat::D3D().Record(true);
  DrawRowMarkers(75);
  // A marker position of 0 is raised to 220 before it moves: 95 are left to 315, and a third of
  // that rounds to 32.
  EXPECT_EQ(RowMarkerY, 252) << "from 220 a third of the way to 315";
  // The brightness follows the slide offset, here 75 out of 190.
  const uint32_t grey = plat::PackColor(75 / 190.0f, 75 / 190.0f, 75 / 190.0f, 1);
  ASSERT_EQ(plat::D3D().Records().size(), 2u);
  for (const auto& r : plat::D3D().Records()) {
    EXPECT_EQ(r.v[0].diffuse, grey);
    EXPECT_TRUE(r.additive);
  }
  EXPECT_EQ(plat::D3D().Records()[0].v[0].sx, 150) << "the left one's point";
  for (int16_t input : {1, 2}) {
    RingInput = input;
    plat::D3D().Record(true);
    DrawRowMarkers(75);
    const auto& recs = plat::D3D().Records();
    // Record 0 is the left marker and record 1 the right. Input 1 lights index 0 and leaves index
    // 1 grey; input 2 does the reverse.
    EXPECT_EQ(recs[input - 1].v[0].diffuse, plat::PackColor(1, 0, 0, 1)) << input;
    EXPECT_EQ(recs[2 - input].v[0].diffuse, grey) << input;
  }
  // Under the house menu the markers stand still and only the right one shows.
  HouseMenuOpen = plat::kTrue;
  const int16_t y = RowMarkerY;
  // On another row the marker would normally move, so an unchanged position shows that the house
  // menu holds it still.
  RingMode = -1;
  plat::D3D().Record(true);
  DrawRowMarkers(75);
  EXPECT_EQ(RowMarkerY, y);
  EXPECT_EQ(plat::D3D().Records().size(), 1u);
  HouseMenuOpen = 0;
  RingInput = 0;
}

// The weapon ring with every gear entry and the drum's 24 icons, for a look
// (build/tests/play/hud): rings-weapons.png the ring open with the marks and rounds;
// skill-icons.png each skill as the drum's selected entry with its name, four to a row.
TEST_F(Rings, ScreenshotsOfTheRingAndTheSkillIcons) {
  if (!BansheeSheet || !MiscSheet) GTEST_SKIP() << "no generated pictures";
  LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
  const std::string dir = std::string(DM_DIST_DIR) + "/../tests/play/hud";
  std::filesystem::create_directories(dir);
  for (int w = 0; w <= 14; ++w) {
    WeaponsOwned[static_cast<size_t>(w)] = plat::kTrue;
    // Every weapon gets a different count, from 3 to 73, so a number drawn beside the wrong icon
    // can be spotted in the picture.
    Ammo[static_cast<size_t>(w)] = static_cast<int16_t>(5 * w + 3);
  }
  Ammo[AmmoMedkits] = 4;
  EquipWeapon(WeaponShotgun, 0, -1);
  BuildSelectionRings();
  ASSERT_EQ(WeaponRing.size(), 16u);
  // Set after the rings are built, since the opening puts the cursor on the shotgun at 10.
  WeaponRingCursor = 12;
  PlayerHealth = 0;
  // The background is filled again each time so that nothing of the previous frame shows through.
  auto frame = [](int16_t slide) {
    SkipDrawing = 0;
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(70, 74, 70));
    HudSlide = slide;
    DrawHud();
    plat::D3D().EndScene();
  };
  // The ring eases round a little per frame, so it takes about a dozen to come to rest before the
  // picture is saved.
  for (int n = 0; n < 12; ++n) frame(15);
  ASSERT_TRUE(plat::SavePng(dir + "/rings-weapons.png", plat::BackBuffer().Pixels(), 640, 480));
  // The icons: the drum's selected entry of each skill, cut out and laid out in a grid.
  for (int s = 0; s < 24; ++s) SkillsLearned[static_cast<size_t>(s)] = plat::kTrue;
  BuildSelectionRings();
  // Four cells of 160 across and six of 80 down fill 640 by 480 exactly with the 24 skills.
  std::vector<uint32_t> grid(640 * 480, plat::Rgb(20, 20, 24));
  for (int s = 0; s < 24; ++s) {
    SkillCursor = static_cast<int16_t>(s);
    // Placing the scroll at 32 per entry puts the drum on the skill at once, so a single frame is
    // enough.
    SkillScroll = static_cast<int16_t>(32 * s);
    frame(15);
    const uint32_t* px = plat::BackBuffer().Pixels();
    const int gx = (s % 4) * 160, gy = (s / 4) * 80;
    // A piece of 156 by 72 is cut from (246, 305), whose middle at x 324 is where the name is
    // centred. It lands 2 pixels in and 4 down in its cell; skill 5, for example, has its cell at
    // (160, 80).
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 156; ++x)
        grid[static_cast<size_t>(gy + 4 + y) * 640 + static_cast<size_t>(gx + 2 + x)] =
            px[static_cast<size_t>(305 + y) * 640 + static_cast<size_t>(246 + x)];
  }
  ASSERT_TRUE(plat::SavePng(dir + "/skill-icons.png", grid.data(), 640, 480));
  SkillsLearned.fill(0);
}

}  // namespace
