// The HUD panel through the text, blit and draw recorders: its slide, the status lines, the
// resources, the inventory count, the health ring's segments, the party flash, the network
// game's panels and the timing.
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "actors/state.h"
#include "play/hud.h"
#include "shell/shell.h"

using namespace playtest;

namespace {

// Draws the HUD with recorders switched on and checks the texts, blits and quads that come out, so
// most cases need no picture. SetUp gives a known player and built rings; Frame then restarts the
// recorders, sets the slide step and calls DrawHud once, after which Text and FxQuads search what
// was recorded. HudSlide drives the whole panel: it rises from 1 while sliding in, stays open in
// the middle, and falls back to 0 after 29. Cases that count quads of the effect sheet are skipped
// when its picture is not there.
struct Hud : ::testing::Test {
  // Read when the fixture is constructed, before SetUp changes the folder, so TearDown can put the
  // old one back.
  std::string old_ = plat::ProgramDir();
  void SetUp() override {
    CleanPlayer();
    plat::SetProgramDir(DM_DIST_DIR);
    // The pictures are generated and may be absent. Without them FxSheet stays empty, which is
    // what the skipping tests look for.
    if (std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/fx.bmp")) {
      LoadSheet(MiscSheet, "\\gfx\\blah.bmp", false, 640, 480, true);
      LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
      LoadSheet(BansheeSheet, "\\gfx\\banshee.bmp", true, 256, 256, true);
    }
    WeaponRing = {0, 16};
    HudBlink = 0;
    InventoryScroll = 0;
    SelectedItemSlot = 0;
    CombineSlot = -1;
    DescriptionLines.fill("");
    ArmorHits = 0;
    // CleanPlayer turns drawing off, so this must come after it or the recorders would stay empty.
    SkipDrawing = 0;
    RecordTexts(true);
    RecordBlits(true);
    plat::D3D().Record(true);
  }
  void TearDown() override {
    RecordTexts(false);
    RecordBlits(false);
    plat::D3D().Record(false);
    // Back to the unbuilt ring, for which DrawHud does nothing.
    WeaponRing = {-1};
    SkipDrawing = plat::kTrue;
    plat::SetProgramDir(old_);
  }
  // Finds the first recorded text that begins with the prefix. The pointer leads into the
  // recorder's list, so use it before the next Frame starts that list again.
  static const TextRecord* Text(const std::string& prefix) {
    for (const auto& t : RecordedTexts())
      if (t.text.rfind(prefix, 0) == 0) return &t;
    return nullptr;
  }
  // Quads of the effect sheet drawn in one colour (the ring's red segments: one each).
  static int FxQuads(uint32_t colour, float maxX = 1e9f) {
    int n = 0;
    for (const auto& r : plat::D3D().Records())
      if (FxSheet && r.texture == FxSheet.get() && r.v[0].diffuse == colour && r.v[0].sx < maxX) ++n;
    return n;
  }
  static void Frame(int16_t slide) {
    // Switching a recorder on again empties it, so the counts after a Frame belong to that one
    // draw.
    RecordTexts(true);
    RecordBlits(true);
    plat::D3D().Record(true);
    HudSlide = slide;
    DrawHud();
  }
};

// The offset grows by 7.5 pixels a step up to 75, holds from 10 to 20, and shrinks again. Halves
// round up here: step 5 is 37.5 and gives 38, step 21 is 9 * 7.5 = 67.5 and gives 68.
TEST_F(Hud, SlidesInOutAndPlacesTheStatusLines) {
  struct Case { int16_t h, s; };
  for (Case c : {Case{1, 8}, Case{2, 15}, Case{5, 38}, Case{9, 68}, Case{10, 75}, Case{20, 75}, Case{21, 68},
                 Case{28, 15}})
    EXPECT_EQ(HudSlideOffset(c.h), c.s) << c.h;
  Day = 3;
  Clock = 0;
  Cash = 120;
  Frame(15);
  struct Line { const char* text; int16_t y; };
  for (Line l : {Line{"Day 3 9:40 PM", 8}, Line{"Cash: $120", 32}, Line{"Body Count: ", 56}, Line{"Fatigue: 3000", 80},
                 Line{"Hunger: 3000", 96}}) {
    const TextRecord* t = Text(l.text);
    ASSERT_NE(t, nullptr) << l.text;
    EXPECT_EQ(t->x, 8);
    EXPECT_EQ(t->y, l.y) << l.text;
  }
  // One frame into the slide the panels stand 8 pixels in.
  Frame(1);
  // The cash line rests at 32 with the full offset of 75. At offset 8 it stands 67 higher, at -35.
  EXPECT_EQ(Text("Cash: ")->y, 8 - 43);
  ASSERT_FALSE(RecordedBlits().empty());
  // The resources at the bottom move twice as far as the offset, here 2 * 8 = 16.
  EXPECT_EQ(RecordedBlits()[0].y, 525 - 16) << "the first resource icon";
}

TEST_F(Hud, DrawsNothingBeforeTheRingsAreBuilt) {
  WeaponRing = {-1};
  Frame(5);
  EXPECT_TRUE(RecordedTexts().empty());
  EXPECT_EQ(HudSlide, 5) << "nor does it advance";
}

TEST_F(Hud, ResourcesCountAgainstTheStorageSkill) {
  // Four resources of 5 make the 20 in the text. The limit behind the slash is 20, or 30 once the
  // storage skill is learned.
  for (int i = 16; i < 20; ++i) Ammo[static_cast<size_t>(i)] = 5;
  Frame(15);
  ASSERT_NE(Text("20/"), nullptr);
  EXPECT_EQ(Text("20/")->text, "20/20");
  EXPECT_EQ(Text("20/")->y, 533 - 150);
  SkillsLearned[SkillStorage] = plat::kTrue;
  Frame(15);
  EXPECT_EQ(Text("20/")->text, "20/30");
}

TEST_F(Hud, InventoryCountAndArc) {
  Frame(15);
  ASSERT_NE(Text("0/64"), nullptr);
  EXPECT_EQ(Text("0/64")->y, 8);
  for (const auto& b : RecordedBlits())
    EXPECT_FALSE(b.rect.top >= 64 && b.rect.top < 128 && b.rect.left >= 256) << "no item icon";
  for (int k = 0; k < 12; ++k) Inventory[static_cast<size_t>(k)] = static_cast<int16_t>(k);
  SelectedItemSlot = 5;
  // Items stand 32 pixels apart, so 160 puts slot 5 in the middle. Slots 1 to 9 lie at most 4 * 32
  // = 128 away and are drawn; slots 0 and 10 are 160 away, beyond the 152.
  InventoryScroll = 160;
  Frame(15);
  EXPECT_NE(Text("12/64"), nullptr);
  int icons = 0;
  for (const auto& b : RecordedBlits())
    if (b.rect.top >= 64 && b.rect.top < 128 && b.rect.left >= 256) ++icons;
  EXPECT_EQ(icons, 9) << "the items within 152 pixels of the middle";
}

TEST_F(Hud, HealthRingSegments) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  const uint32_t red = plat::PackColor(1, 0, 0, 1);
  struct Case { int16_t health; int segments; };
  for (Case c : {Case{99, 20}, Case{95, 20}, Case{94, 19}, Case{4, 1}, Case{1, 1}, Case{0, 0}}) {
    PlayerHealth = c.health;
    // Set again for each case, so that they are all drawn at the same point of the blink.
    HudBlink = 10;
    Frame(15);
    EXPECT_EQ(FxQuads(red), c.segments) << c.health;
  }
}

TEST_F(Hud, AnInfectedMemberFlashesEveryOtherFrame) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  const uint32_t white = plat::PackColor(1, 1, 1, 1);
  PlayerHealth = 0;
  PartyPresent[0] = plat::kTrue;
  PartyHealth[0] = 80;
  PartyAmmo[0] = 400;
  PartyFirstName[0] = "Ann";
  for (int16_t infection : {2, 1}) {
    // Only infection 2 flashes, in two of four frames; infection 1 must not flash at all.
    PartyInfection[0] = infection;
    int flashes = 0;
    for (int f = 0; f < 4; ++f) {
      Frame(15);
      // The limit of 150 keeps the count to the party panel at the left edge.
      flashes += FxQuads(white, 150);
    }
    EXPECT_EQ(flashes, infection == 2 ? 2 : 0) << infection;
  }
  ASSERT_NE(Text("Ann"), nullptr);
  EXPECT_EQ(Text("Ann")->y, 140);
}

TEST_F(Hud, NetworkGamesShowNoSinglePlayerPanels) {
  Hosting = plat::kTrue;
  // Starts at a value that the HUD has to put back to 0 in a network game.
  RingMode = -1;
  PartyPresent[0] = plat::kTrue;
  Frame(15);
  EXPECT_EQ(Text("Cash: "), nullptr);
  EXPECT_EQ(Text("Day "), nullptr);
  EXPECT_NE(Text("0/64"), nullptr) << "the inventory count stays";
  EXPECT_EQ(RingMode, 0);
  Hosting = 0;
}

TEST_F(Hud, HeldOpenWhileTheMenuKeyIsDownAndClosedAfter29) {
  MenuHeld = plat::kTrue;
  // With the key down, steps 10 to 18 are brought to 15 before the usual advance, hence 16 from
  // each of them. Step 9 is still sliding in and moves on to 10 as it would without the key.
  for (int16_t h : {10, 15, 18}) {
    Frame(h);
    EXPECT_EQ(HudSlide, 16) << h;
  }
  Frame(9);
  EXPECT_EQ(HudSlide, 10);
  MenuHeld = 0;
  Frame(19);
  EXPECT_EQ(HudSlide, 20);
  Frame(29);
  EXPECT_EQ(HudSlide, 0);
}

TEST_F(Hud, ArmourAndDescriptionBox) {
  ArmorHits = 3;
  DescriptionLines[0] = "A crowbar.";
  Frame(15);
  ASSERT_NE(Text("3"), nullptr);
  // The armour count moves by the plain offset, unlike the resource counts, which move by double.
  EXPECT_EQ(Text("3")->y, 520 - 75);
  ASSERT_NE(Text("A crowbar."), nullptr);
  EXPECT_EQ(Text("A crowbar.")->y, 280);
  // The box goes by the step after the advance, while the panel's offset is taken from the step
  // before it.
  Frame(19);  // 20 after the advance: the box is gone
  EXPECT_EQ(Text("A crowbar."), nullptr);
}

// The panel over a grey ground, open and two frames into its slide, for a look
// (build/tests/play/hud): four party members, 12 items, armour and 63 health.
TEST_F(Hud, ScreenshotsOpenAndSliding) {
  // The pictures are for looking at and are not compared with anything; the test fails only if one
  // cannot be written.
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  for (int n = 0; n < 3; ++n) LoadSheet(HeadSheets[n], "\\gfx\\heads" + std::to_string(n) + ".bmp", false, 256, 256, true);
  LoadSheet(TextSheet, "\\gfx\\text.bmp", true, 256, 256, true);
  const std::string dir = std::string(DM_DIST_DIR) + "/../tests/play/hud";
  std::filesystem::create_directories(dir);
  for (int m = 0; m < kPartySlots; ++m) {
    PartyPresent[static_cast<size_t>(m)] = plat::kTrue;
    PartyHeadLook[static_cast<size_t>(m)] = static_cast<int16_t>(m);
    PartyHealth[static_cast<size_t>(m)] = static_cast<int16_t>(99 - 20 * m);
    PartyAmmo[static_cast<size_t>(m)] = static_cast<int16_t>(3000 - 600 * m);
    PartyInfection[static_cast<size_t>(m)] = m == 2 ? 2 : 0;
  }
  PartyFirstName = {"Ann", "Bo", "Cy", "Dee"};
  for (int k = 0; k < 12; ++k) Inventory[static_cast<size_t>(k)] = static_cast<int16_t>(3 * k);
  SelectedItemSlot = 4;
  // 4 * 32 = 128, which puts the selected slot 4 in the middle of the arc.
  InventoryScroll = 128;
  CombineSlot = 5;
  ArmorHits = 7;
  PlayerHealth = 63;
  Cash = 250;
  Day = 2;
  Clock = 1200;
  for (int i = 16; i < 20; ++i) Ammo[static_cast<size_t>(i)] = static_cast<int16_t>(i - 14);
  DescriptionLines[0] = "Cigarettes: calm the nerves.";
  for (auto [slide, name] : {std::pair<int16_t, const char*>{15, "hud-open.png"}, {2, "hud-sliding.png"}}) {
    // Draws directly instead of through Frame, inside a scene and over a filled ground, because
    // the back buffer is what gets saved here.
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, plat::Rgb(70, 74, 70));
    HudSlide = slide;
    DrawHud();
    plat::D3D().EndScene();
    ASSERT_TRUE(plat::SavePng(dir + "/" + name, plat::BackBuffer().Pixels(), 640, 480)) << name;
  }
  PartyPresent.fill(0);
}

}  // namespace
