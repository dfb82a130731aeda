// The GPS radar through the draw recorder: the box, the player, NPC and objective dots, the
// network players and the slivers on the box's edges.
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "skills_fixture.h"

using namespace skilltest;

namespace {

// Each rectangle the radar draws is reduced to whole-pixel edges and one colour, so a test can
// compare it with a literal. The fixture's Dots() returns them in draw order: the box at index 0,
// the player's square at 1, then the other dots.
struct Dot {
  int left, top, right, bottom;
  uint32_t colour;
  bool operator==(const Dot&) const = default;
};
// GoogleTest prints failed comparisons through this operator. The colour goes out in hex, and the
// stream is set back to decimal for whatever is printed next.
std::ostream& operator<<(std::ostream& o, const Dot& d) {
  return o << "(" << d.left << "," << d.top << ")-(" << d.right << "," << d.bottom << ") " << std::hex << d.colour
           << std::dec;
}

struct Radar : SkillTest {
  // Read while the fixture is constructed, before SetUp changes the program directory, so that
  // TearDown can put the old one back.
  std::string oldDir = plat::ProgramDir();
  void SetUp() override {
    SkillTest::SetUp();
    plat::SetProgramDir(DM_DIST_DIR);
    // Builds without the generated pictures skip the drawn checks.
    const bool pictures = std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/fx.bmp");
    if (pictures && !FxSheet) LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
    // With no stage counted or reached there is no objective dot, which keeps the dot counts of
    // the other tests exact.
    StageCount = 0;
    StageReached.fill(0);
    StageKillsNeeded.fill(0);
    StageStartSite.fill(-1);
  }
  void TearDown() override {
    plat::D3D().Record(false);
    SkipDrawing = plat::kTrue;
    NpcActive.fill(0);
    plat::SetProgramDir(oldDir);
    StageCount = 0;
    SkillTest::TearDown();
  }
  // The rectangles drawn after the box and the player's square.
  static std::vector<Dot> Dots() {
    // Recording has to start a fresh list on each call, since tests call this in a loop and
    // compare exact sizes.
    SkipDrawing = 0;
    plat::D3D().Record(true);
    DrawGpsRadar();
    std::vector<Dot> dots;
    for (const auto& r : plat::D3D().Records()) {
      // The edges are the smallest and largest corner coordinates, so the corners' order does not
      // matter. The colour is read from the first corner alone.
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      for (const auto& v : r.v) x0 = std::min(x0, v.sx), x1 = std::max(x1, v.sx), y0 = std::min(y0, v.sy), y1 = std::max(y1, v.sy);
      dots.push_back(Dot{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), r.v[0].diffuse});
    }
    return dots;
  }
  // The offsets are added to the player's present position, so PlayerX and PlayerY must be set
  // before this is called.
  static void Npc(int slot, int dx, int dy, bool active = true) {
    NpcActive[static_cast<size_t>(slot)] = active ? plat::kTrue : 0;
    NpcX[static_cast<size_t>(slot)] = static_cast<int16_t>(PlayerX + dx);
    NpcY[static_cast<size_t>(slot)] = static_cast<int16_t>(PlayerY + dy);
  }
};

const uint32_t kRed = plat::PackColor(0.25f, 0, 0, 1), kYellow = plat::PackColor(0.25f, 0.25f, 0, 1),
               kOrange = plat::PackColor(0.6f, 0.4f, 0, 1);

TEST_F(Radar, TheBoxThePlayerAndTheNpcs) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  PlayerX = PlayerY = 8000;
  Npc(10, 0, 0);
  Npc(11, 100, -50);
  Npc(12, 40, 40, false);
  const std::vector<Dot> dots = Dots();
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_EQ(dots[0], (Dot{535, 375, 635, 475, plat::PackColor(0.1f, 0.1f, 0.1f, 1)}));
  EXPECT_EQ(dots[1], (Dot{581, 421, 589, 429, plat::PackColor(0, 0.6f, 0, 1)}));
  EXPECT_EQ(dots[2], (Dot{581, 421, 589, 429, kRed})) << "centred on the player";
  // One pixel stands for 32 world units, rounded: 100 gives 3 and -50 gives -2. From the box's
  // centre (585, 425), less half a dot (4), that puts the corner at (584, 419).
  EXPECT_EQ(dots[3], (Dot{584, 419, 592, 427, kRed}));
  for (const auto& r : plat::D3D().Records()) EXPECT_TRUE(r.additive);
}

TEST_F(Radar, NetworkPlayersShowEvenWhenInactive) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  NetGame = plat::kTrue;
  // Only slot 1 is active here, yet slots 0 to 3 each get a yellow dot. With the box, the player
  // and the NPC in slot 5 that makes seven.
  for (int i = 0; i < 4; ++i) Npc(i, 64 * i, 0, i == 1);
  Npc(5, 0, 64);
  const std::vector<Dot> dots = Dots();
  ASSERT_EQ(dots.size(), 7u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dots[static_cast<size_t>(2 + i)].colour, kYellow) << i;
  EXPECT_EQ(dots[6], (Dot{581, 423, 589, 431, kRed}));
  NetGame = 0;
}

TEST_F(Radar, DotsFarOutShrinkToSliversOnTheEdges) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  PlayerX = PlayerY = 8000;
  struct Case { int dx, dy; Dot want; };
  // At 1800 the dot's centre would be 56 pixels out, at 641, so its left edge is held at 634 and
  // its right edge at 635. At 1500 it is 47 out: the left edge stays at 628 and only the right one
  // is cut.
  const std::vector<Case> cases = {
      {1800, 0, {634, 421, 635, 429, kRed}},    {6000, 0, {634, 421, 635, 429, kRed}},
      {-1800, 0, {535, 421, 536, 429, kRed}},   {0, 1800, {581, 474, 589, 475, kRed}},
      {0, -1800, {581, 375, 589, 376, kRed}},   {1800, 1800, {634, 474, 635, 475, kRed}},
      {-1800, -1800, {535, 375, 536, 376, kRed}}, {1800, -1800, {634, 375, 635, 376, kRed}},
      {-1800, 1800, {535, 474, 536, 475, kRed}}, {1500, 0, {628, 421, 635, 429, kRed}},
  };
  for (const Case& c : cases) {
    NpcActive.fill(0);
    Npc(20, c.dx, c.dy);
    const std::vector<Dot> dots = Dots();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[2], c.want) << c.dx << " " << c.dy;
  }
}

TEST_F(Radar, TheObjectiveDoorOnlyInRouteMissions) {
  if (!FxSheet) GTEST_SKIP() << "no generated pictures";
  PlayerX = PlayerY = 3200;
  BuildingDoorX[BuildingNumber(7)] = 52;
  BuildingDoorY[BuildingNumber(7)] = 49;
  StageReached[2] = plat::kTrue;
  StageStartSite[2] = 7;
  struct Case { int16_t count, site; size_t dots; };
  // Two rectangles mean no objective dot. The stage count must reach 1000, and a site number out
  // of range (600 or -5) draws nothing.
  for (Case c : {Case{999, 7, 2}, Case{1000, 7, 3}, Case{1000, 600, 2}, Case{1000, -5, 2}}) {
    StageCount = c.count;
    StageStartSite[2] = c.site;
    const std::vector<Dot> dots = Dots();
    EXPECT_EQ(dots.size(), c.dots) << c.count << " " << c.site;
    // The dot's centre lies 9 pixels right of the player and 3 below.
    if (dots.size() == 3) EXPECT_EQ(dots[2], (Dot{585 + 5, 425 - 1, 585 + 13, 425 + 7, kOrange}));
  }
  // A stage whose next one is reached, or which counts kills, has no dot.
  StageStartSite[2] = 7;
  StageReached[3] = plat::kTrue;
  EXPECT_EQ(Dots().size(), 2u);
  StageReached[3] = 0;
  StageKillsNeeded[2] = 4;
  EXPECT_EQ(Dots().size(), 2u);
}

}  // namespace
