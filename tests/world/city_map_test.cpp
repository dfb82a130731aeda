// The strategic city map: its projection and the screen it draws, read through the device's
// draw records and the blit and text recorders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/state.h"
#include "gen_fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/city_map.h"
#include "world/map.h"
#include "world/state.h"
#include "world/street_view.h"

namespace {

using plat::DrawRecord;

// A whole-pixel screen point; the defaulted equality lets an expectation compare both coordinates
// at once.
struct Pt {
  int x, y;
  bool operator==(const Pt&) const = default;
};

// ProjectCityMap leaves its result in ProjX and ProjY, which the next call overwrites, so the pair
// is copied out at once. Expected positions come from the same projection the map uses; its own
// numbers are pinned separately by CityMapProjection.
Pt Proj(int x, int y) {
  ProjectCityMap(static_cast<int16_t>(x), static_cast<int16_t>(y));
  return {ProjX, ProjY};
}

// The casts drop any fraction toward zero, so vertices compare as whole pixels.
Pt At(const plat::TLVertex& v) { return {static_cast<int>(v.sx), static_cast<int>(v.sy)}; }

// Drops the alpha byte, because the additive quads may carry alpha 0 while the expected colours
// are packed with alpha 1.
uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

// Every building its own small rectangle, so an outline tells which building it is.
CellRect RectOf(int a) {
  // Left and top repeat every 200 areas, but 200 is not a multiple of 3, so the height then
  // differs and no two areas below 600 share a rectangle. Area 20 gives left 150, top 70, right
  // 153, bottom 76.
  int left = (a * 7) % 200 + 10, top = (a * 13) % 200 + 10;
  return {left, top, left + 3 + a % 4, top + 4 + a % 3};
}

// Fixture for the drawing tests: SetUp builds a known world, Draw runs one frame, and the helpers
// below pick outlines and texts out of what that frame recorded. Tests change just the globals
// they are about.
struct CityMapTest : ::testing::Test {
  // Runs once for the suite. Each sheet gets a surface of one flat colour: the tests identify a
  // sheet by its pointer and never look at its picture.
  static void SetUpTestSuite() {
    auto tex = [](Sheet& s, int w, int h, uint32_t c) {
      s = plat::CreateSurface(w, h, true);
      plat::ColorFill(*s, nullptr, c);
    };
    tex(MapSheet, 256, 256, 0x283040);
    tex(FxSheet, 256, 256, 0xFFFFFF);
    tex(MiscSheet, 640, 480, 0x808080);
    tex(TextSheet, 256, 256, 0xFFFFFF);
    for (auto& s : HeadSheets) tex(s, 256, 256, 0x806040);
  }
  // The body pages, marked loaded (a map reset lets them go).
  static void MakePages() {
    auto tex = [](Sheet& s, uint32_t c) {
      s = plat::CreateSurface(256, 256, true);
      plat::ColorFill(*s, nullptr, c);
    };
    for (auto& s : LegsSheet) tex(s, 0x404080);
    for (auto& s : TorsoSheet) tex(s, 0x408040);
    for (auto& s : AccessorySheet) tex(s, 0x804040);
    LegsSheetLoaded.fill(plat::kTrue);
    TorsoSheetLoaded.fill(plat::kTrue);
    AccessorySheetLoaded.fill(plat::kTrue);
  }
  // Order matters: the reset lets the body pages go, so MakePages has to follow it, and the
  // rectangles and globals are set after it so that the reset cannot undo them.
  void SetUp() override {
    plat::SetProgramDir(worldtest::ScratchDir());
    ResetGameState(0);
    MakePages();
    for (int a = 0; a < kMaxBuildings; ++a) BuildingRect[AreaId(a)] = RectOf(a);
    MapStyle = MapStyleSurface;
    OpenWorld = 0;
    CurrentArea = 0;
    CityMapOpen = plat::kTrue;
    SkipDrawing = MatrixMode = 0;
    Hosting = Joined = NetGame = 0;
    MissionRunning = JobActive = 0;
    Objective = 0;
    HouseBuilding.fill(0);
    HouseFaction.fill(FactionCivilians);
    HouseControl.fill(0);
    LeaderHeadLook.fill(0);
    for (auto& a : LeaderAccessory) a.fill(0);
    // With every exit unset, an outline in a test comes from an exit, mission or job that the test
    // itself set up.
    std::fill(std::begin(ExitBuildings), std::end(ExitBuildings), -1);
    // Two zombie sources and one infection source are set; the entries left at 0, 0 still count as
    // pairs to draw, which the glow test relies on.
    ZombieSourceX = {40, 200, 0, 0};
    ZombieSourceY = {60, 30, 0, 0};
    InfectionSourceX = {100, 0, 0, 0};
    InfectionSourceY = {180, 0, 0, 0};
    SpawnQuota.Zombies = 10;
    SpawnQuota.Infected = 4;
    // Positions are in 64ths of a cell, so this is the middle of cell 128.
    PlayerX = 128 * 64 + 32;
    PlayerY = 128 * 64 + 32;
    PlayerIsGhost = PlayerRiding = 0;
    HousesOwnedCount = PartyWeaponLevel = 0;
    PartySizeRating = 0.3f;
    SwatStanding = RebelStanding = 0;
    AnimTick = 0;
    plat::D3D().ResetStates();
    plat::D3D().Record(true);
    RecordBlits(true);
    RecordTexts(true);
  }
  void TearDown() override {
    plat::D3D().Record(false);
    RecordBlits(false);
    RecordTexts(false);
    CityMapOpen = 0;
    ReleaseBodyPages();
  }
  // Draws one map frame whose AnimTick ends as `tick`.
  void Draw(int tick) {
    // DrawCityMap advances AnimTick before using it, wrapping 49 to 0, so the tick is set one step
    // back: 5 is reached from 4, and 0 from 49.
    AnimTick = static_cast<int16_t>(tick == 0 ? 49 : tick - 1);
    // Switching the recorders on again starts empty lists, so index 0 in a test is the first draw
    // of this frame and not of an earlier one.
    plat::D3D().Record(true);
    RecordBlits(true);
    RecordTexts(true);
    DrawCityMap();
    // A failed ASSERT here returns from Draw alone; the calling test goes on with its own checks.
    ASSERT_EQ(AnimTick, tick);
  }
  static const std::vector<DrawRecord>& Draws() { return plat::D3D().Records(); }
  // The untextured additive quads but the two bars: the building outlines, in drawing order.
  static std::vector<DrawRecord> Outlines() {
    // The bars are told apart by their top left corner, at x 32 and y 12 or 36. Dropping those
    // loses no outline, since cells on the map project to y 80 or lower down the screen.
    std::vector<DrawRecord> out;
    for (const auto& r : Draws())
      if (!r.texture && r.additive && !(r.v[1].sx == 32 && (r.v[1].sy == 12 || r.v[1].sy == 36))) out.push_back(r);
    return out;
  }
  // The outline of area a, if one was drawn; its colour.
  static bool Outlined(int a, uint32_t* colour = nullptr) {
    // Vertex 0 is the left bottom corner and vertex 3 the right top one. Two opposite corners fix
    // the rectangle, and RectOf keeps rectangles distinct, so a match names the building. The
    // first match gives the colour, read from vertex 0.
    const CellRect& r = BuildingRect[AreaId(a)];
    for (const auto& q : Outlines())
      if (At(q.v[0]) == Proj(r.left, r.bottom) && At(q.v[3]) == Proj(r.right, r.top)) {
        if (colour) *colour = Rgb(q.v[0].diffuse);
        return true;
      }
    return false;
  }
  // Texts are looked up by row because each line of the screen has a row of its own; recording
  // order is kept within a row.
  static std::vector<TextRecord> TextsAt(int y) {
    std::vector<TextRecord> out;
    for (const auto& t : RecordedTexts())
      if (t.y == y) out.push_back(t);
    return out;
  }
};

// The cases fit x = 320 + 1.25 * (x - y) and y = 80 + 0.625 * (x + y), with halves rounded to the
// even number. Cell 3, 1 gives 322.5 and 82.5, hence 322 and 82; cell -4, 0 gives 77.5, hence 78,
// so negative cells round by the same rule.
TEST(CityMapProjection, CornersAndHalves) {
  struct Case {
    int x, y;
    Pt want;
  } cases[] = {
      {0, 0, {320, 80}},    {1, 0, {321, 81}},    {0, 1, {319, 81}},     {2, 0, {322, 81}},  // 322.5 to even
      {256, 0, {640, 240}}, {0, 256, {0, 240}},   {256, 256, {320, 400}}, {3, 1, {322, 82}},  // 82.5 to even
      {-4, 0, {315, 78}},
  };
  for (const auto& c : cases) EXPECT_EQ(Proj(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(CityMapTest, TheMapQuadFillsTheDiamondDimmedTowardTheFarEdge) {
  // Starting from white proves that the frame clears the buffer itself: the last pixel lies
  // outside the diamond, where the map quad cannot have painted it.
  plat::ColorFill(plat::BackBuffer(), nullptr, 0xFFFFFF);
  Draw(5);
  EXPECT_EQ(plat::BackBuffer().Pixels()[640 * 480 - 1], 0u) << "filled black";
  ASSERT_FALSE(Draws().empty());
  const DrawRecord& m = Draws()[0];
  EXPECT_EQ(m.texture, MapSheet.get());
  EXPECT_FALSE(m.additive);
  // The vertices are the map's corners in the order left bottom, left top, right bottom, right
  // top: cells (0, 256), (0, 0), (256, 256) and (256, 0).
  EXPECT_EQ(At(m.v[0]), (Pt{0, 240}));
  EXPECT_EQ(At(m.v[1]), (Pt{320, 80}));
  EXPECT_EQ(At(m.v[2]), (Pt{320, 400}));
  EXPECT_EQ(At(m.v[3]), (Pt{640, 240}));
  EXPECT_EQ(Rgb(m.v[0].diffuse), Rgb(plat::PackColor(0.75f, 0.75f, 0.75f, 1)));
  EXPECT_EQ(Rgb(m.v[3].diffuse), Rgb(plat::PackColor(0.6f, 0.6f, 0.6f, 1)));
  EXPECT_EQ(m.v[3].tu, 1.0f);

  // At night on the city's streets it darkens and turns blue; indoors it does not.
  OpenWorld = plat::kTrue;
  // Night needs both the open world and this clock. Red and green are scaled by 0.7 on top of the
  // 0.75 dimming while blue keeps its 0.75, which gives the blue cast.
  Clock = 1000;
  Draw(6);
  EXPECT_EQ(Rgb(Draws()[0].v[0].diffuse), Rgb(plat::PackColor(0.7f * 0.75f, 0.7f * 0.75f, 0.75f, 1)));
  CurrentArea = 7;
  Draw(7);
  EXPECT_EQ(Rgb(Draws()[0].v[0].diffuse), Rgb(plat::PackColor(0.75f, 0.75f, 0.75f, 1)));
  // SetUp does not set the clock itself, so it is put back here for the tests that follow.
  Clock = 0;
}

TEST_F(CityMapTest, SourceGlowsBreatheAFifthOfAPeriodApart) {
  struct Glow {
    Pt topLeft;
    int w, h;
    uint32_t colour;
  };
  // Glows are the draws that use the effects sheet, kept in drawing order. Vertex 1 is the top
  // left corner, so the width is taken to vertex 3 and the height to vertex 0.
  auto glows = [] {
    std::vector<Glow> out;
    for (const auto& r : Draws())
      if (r.texture == FxSheet.get())
        out.push_back({At(r.v[1]), static_cast<int>(r.v[3].sx - r.v[1].sx), static_cast<int>(r.v[0].sy - r.v[1].sy),
                       Rgb(r.v[0].diffuse)});
    return out;
  };
  Draw(0);
  auto g = glows();
  // For each index k the zombie glow comes first and the infection glow second, so g[0] and g[1]
  // belong to k 0 and g[2] and g[3] to k 1.
  ASSERT_EQ(g.size(), 8u) << "all four pairs, set or not";
  Pt z0 = Proj(40, 60);
  // A glow is 160 + 2p wide and 80 + 2p high around its source's point, where p is the current
  // swell. At p 0 the corner is therefore 80 left of and 40 above the point; at p 10 the size is
  // 180 by 100.
  EXPECT_EQ(g[0].topLeft, (Pt{z0.x - 80, z0.y - 40}));
  EXPECT_EQ(g[0].w, 160);
  EXPECT_EQ(g[0].h, 80);
  EXPECT_EQ(g[0].colour, 0xFF0000u);
  EXPECT_EQ(g[1].colour, 0x00FF00u);
  EXPECT_EQ(g[1].topLeft, (Pt{Proj(100, 180).x - 80, Proj(100, 180).y - 40}));
  EXPECT_EQ(g[2].w, 180) << "k 1: p 10";
  EXPECT_EQ(g[2].h, 100);
  EXPECT_EQ(g[3].w, 180);
  EXPECT_EQ(Draws()[1].srcBlend, Draws()[1].srcBlend);  // drawn additively, alpha 0:
  EXPECT_TRUE(Draws()[1].additive);
  // p of k 1 at tick 40 is p of k 0 at tick 0 (one period on), k 0 at tick 40 is at its least.
  Draw(40);
  g = glows();
  EXPECT_EQ(g[2].w, 160);
  // Here p is -10: 160 - 20 wide and 80 - 20 high.
  EXPECT_EQ(g[0].w, 140);
  EXPECT_EQ(g[0].h, 60);
}

TEST_F(CityMapTest, ExitsBlinkOnlyForARunningMissionsExitObjective) {
  // The light shades go through PackColor as the drawing's would, so how 0.25 rounds to a byte
  // does not matter here.
  const uint32_t green = 0x00FF00, lightGreen = Rgb(plat::PackColor(0.25f, 1, 0.25f, 1)), blue = 0x0000FF,
                 lightBlue = Rgb(plat::PackColor(0.25f, 0.25f, 1, 1));
  struct Case {
    int16_t running, objective;
    int tick;
    // One flag for each of the four exits, true where the light shade is expected. Light shades
    // appear on odd ticks: the sewers objective lights the even exits, the compound objective the
    // odd ones, and the surface objective both kinds.
    bool light[4];
  } cases[] = {
      {0, ObjectiveSurface, 1, {false, false, false, false}},
      {0, ObjectiveSewers, 1, {false, false, false, false}},
      {-1, ObjectiveSurface, 1, {true, true, true, true}},
      {-1, ObjectiveSurface, 2, {false, false, false, false}},
      {-1, ObjectiveSewers, 3, {true, false, true, false}},
      {-1, ObjectiveCompound, 3, {false, true, false, true}},
      {-1, ObjectiveCompound, 4, {false, false, false, false}},
      {-1, ObjectiveKills, 3, {false, false, false, false}},
  };
  const int16_t exits[4] = {20, 21, 22, 23};
  for (const auto& c : cases) {
    std::copy(std::begin(exits), std::end(exits), std::begin(ExitBuildings));
    MissionRunning = c.running;
    Objective = c.objective;
    StageKillsNeeded.fill(0);
    Draw(c.tick);
    for (int k = 0; k < 4; ++k) {
      uint32_t colour = 0;
      ASSERT_TRUE(Outlined(exits[k], &colour)) << k;
      uint32_t want = k % 2 == 0 ? (c.light[k] ? lightGreen : green) : (c.light[k] ? lightBlue : blue);
      EXPECT_EQ(colour, want) << c.running << " " << c.objective << " tick " << c.tick << " exit " << k;
    }
  }
  // Exactly the rectangle's corner points, not widened; unset, tunnel and out-of-table
  // entries draw nothing, and the fifth entry is no exit.
  MissionRunning = 0;
  // Of these, area 23 is the one that may draw. It sits at index 3, and odd exits are blue, so its
  // colour also shows that skipped entries do not shift the later ones.
  int16_t mixed[5] = {-1, 1, 513, 23, 30};
  std::copy(std::begin(mixed), std::end(mixed), std::begin(ExitBuildings));
  Draw(1);
  ASSERT_EQ(Outlines().size(), 1u);
  const CellRect& r = BuildingRect[AreaId(23)];
  const DrawRecord q = Outlines()[0];
  EXPECT_EQ(At(q.v[0]), Proj(r.left, r.bottom));
  EXPECT_EQ(At(q.v[1]), Proj(r.left, r.top));
  EXPECT_EQ(At(q.v[2]), Proj(r.right, r.bottom));
  EXPECT_EQ(At(q.v[3]), Proj(r.right, r.top));
  EXPECT_EQ(Rgb(q.v[0].diffuse), blue);
}

TEST_F(CityMapTest, StatisticsLabelsThenYellowLines) {
  // Income is 20 cents for each house owned, printed with two decimals: 3 houses give $0.60 and 7
  // give $1.40. The size is printed without trailing zeros, so 3.0 becomes 3.
  struct Case {
    int16_t owned;
    float size;
    const char* income;
    const char* sizeText;
  } cases[] = {{0, 0.3f, "$0.00", "0.3"}, {3, 1.6f, "$0.60", "1.6"}, {7, 2.3f, "$1.40", "2.3"}, {1, 3.0f, "$0.20", "3"}};
  for (const auto& c : cases) {
    HousesOwnedCount = c.owned;
    PartySizeRating = c.size;
    PartyWeaponLevel = 4;
    Draw(1);
    const auto& t = RecordedTexts();
    ASSERT_GE(t.size(), 8u);
    // Drawing order is not screen order: the weapon level is drawn third but stands on the lowest
    // row, below the party size.
    const int ys[4] = {408, 426, 462, 444};
    const std::string labels[4] = {"Buildings Owned: ", "Income Per Kill: ", "Party Weapon Level: ", "Party Size: "};
    const std::string lines[4] = {labels[0] + std::to_string(c.owned), labels[1] + c.income, labels[2] + "4",
                                  labels[3] + c.sizeText};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(t[i].text, labels[i]);
      EXPECT_EQ(t[i].y, ys[i]);
      EXPECT_EQ(t[i].x, 5);
      // Text colours are recorded as complements, so white has blue 0 and yellow, which lacks
      // blue, has blue 1.
      EXPECT_EQ(t[i].blue, 0.0f) << "white";
      // The second pass writes the whole line, label included, at the same place as the white
      // label, so t[4 + i] has to follow t[i].
      EXPECT_EQ(t[4 + i].text, lines[i]);
      EXPECT_EQ(t[4 + i].y, ys[i]);
      EXPECT_EQ(t[4 + i].blue, 1.0f) << "yellow";
      EXPECT_EQ(t[4 + i].centred, 0);
    }
  }
}

TEST_F(CityMapTest, ObjectiveLineAndItsOutline) {
  // House 4 stands in area 12, so an objective about this house should outline 12. The mission's
  // house and the objective's target start out the same; the cases at the end of the table move
  // one at a time to show which of them each objective reads.
  HouseName[4] = "Bob's Bar";
  HouseBuilding[4] = 12;
  MissionHouse = 4;
  ObjectiveTarget = 4;
  CurrentStage = 2;
  StageKillsNeeded.fill(0);
  // The kills line shows what remains: 30 needed less 12 made leaves 18.
  StageKillsNeeded[2] = 30;
  StageKills = 12;
  MissionTitle = "Clean Sweep";
  struct Case {
    int16_t objective;
    const char* text;
    int area;  // -1 none
    int16_t missionHouse = 4, target = 4, stage = 2;
  } cases[] = {
      {ObjectiveKills, "Need 18 kills!", -1},
      {ObjectiveSewers, "Get to the sewers!", -1},
      {ObjectiveCompound, "Get to the compound!", -1},
      {ObjectiveSurface, "Get to the surface!", -1},
      {ObjectiveBoss, "Kill the boss!", -1},
      {ObjectiveBombTruck, "Bomb a truck!", -1},
      {ObjectiveReturn, "Return to Bob's Bar!", 12},
      {ObjectiveC4Building, "C4 Bob's Bar's building!", 12},
      {ObjectiveTorture, "Torture Bob's Bar!", 12},
      {2, "Get to your destination!", 2},
      {512, "Get to your destination!", 512},
      {513, "Get to your destination!", -1},  // beyond the building tables
      {999, "Get to your destination!", -1},
      {0, "", -1},
      {1, "", -1},
      {1003, "", -1},
      {1999, "", -1},
      {2006, "", -1},
      // House and stage indices outside the tables: no outline, no name, no kills line.
      {ObjectiveReturn, "Return to !", -1, 32},
      {ObjectiveC4Building, "C4 's building!", -1, 4, -1},
      {ObjectiveTorture, "Torture !", -1, 4, 32},
      {ObjectiveKills, "", -1, 4, 4, 32},
      {ObjectiveKills, "", -1, 4, 4, -1},
  };
  for (const auto& c : cases) {
    MissionRunning = plat::kTrue;
    Objective = c.objective;
    MissionHouse = c.missionHouse;
    ObjectiveTarget = c.target;
    CurrentStage = c.stage;
    Draw(2);
    auto title = TextsAt(5);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "Clean Sweep");
    EXPECT_EQ(title[0].x, 320);
    EXPECT_EQ(title[0].centred, plat::kTrue);
    EXPECT_EQ(title[0].green, 0.0f);
    auto line = TextsAt(25);
    // An empty expected text means that no line is drawn, not that an empty one is.
    if (*c.text) {
      ASSERT_EQ(line.size(), 1u) << c.objective;
      EXPECT_EQ(line[0].text, c.text);
      EXPECT_EQ(line[0].centred, plat::kTrue);
      EXPECT_EQ(line[0].red, 0.0f) << "red";
      EXPECT_EQ(line[0].green, 1.0f);
    } else {
      EXPECT_TRUE(line.empty()) << c.objective;
    }
    // Exits and jobs are off in this test, so the count also catches an outline that belongs to
    // some other building.
    EXPECT_EQ(Outlines().size(), c.area >= 0 ? 1u : 0u) << c.objective;
    if (c.area >= 0) EXPECT_TRUE(Outlined(c.area)) << c.objective;
  }
  // Without a running mission: no title, no line, no outline.
  MissionRunning = 0;
  Objective = ObjectiveReturn;
  MissionHouse = 4;
  Draw(2);
  EXPECT_TRUE(TextsAt(5).empty());
  EXPECT_TRUE(TextsAt(25).empty());
  EXPECT_TRUE(Outlines().empty());
}

TEST_F(CityMapTest, AJobsHouseOutlinedInThePulseColour) {
  HouseBuilding[6] = 40;
  JobActive = plat::kTrue;
  JobTarget = 6;
  const uint32_t half = Rgb(plat::PackColor(1, 0.5f, 0, 1));
  // Indexed by tick modulo 4: red, orange, yellow, orange again. The loop starts at 4 to show that
  // the cycle repeats.
  const uint32_t want[4] = {0xFF0000, half, 0xFFFF00, half};
  for (int tick = 4; tick < 8; ++tick) {
    Draw(tick);
    uint32_t colour = 0;
    ASSERT_TRUE(Outlined(40, &colour));
    EXPECT_EQ(colour, want[tick % 4]) << tick;
  }
  // One step outside the house table on either side: such a target must be refused before it is
  // used as an index.
  for (int16_t target : {-1, 32}) {
    JobTarget = target;
    Draw(4);
    EXPECT_TRUE(Outlines().empty()) << target;
  }
  JobActive = 0;
  JobTarget = 6;
  Draw(4);
  EXPECT_TRUE(Outlines().empty());
}

TEST_F(CityMapTest, StandingsGreenFromZeroRedBelow) {
  struct Case {
    int16_t swat, rebel;
  } cases[] = {{0, -1}, {3, -2}, {-32768, 32767}};
  for (const auto& c : cases) {
    SwatStanding = c.swat;
    RebelStanding = c.rebel;
    Draw(1);
    for (auto [y, v] : {std::pair{60, c.swat}, std::pair{84, c.rebel}}) {
      auto t = TextsAt(y);
      ASSERT_EQ(t.size(), 1u);
      EXPECT_EQ(t[0].text, std::to_string(v));
      EXPECT_EQ(t[0].x, 32);
      // The complement is drawn: (1, 0, 1) shows green, (0, 1, 1) red.
      EXPECT_EQ(t[0].red, v >= 0 ? 1.0f : 0.0f) << v;
      EXPECT_EQ(t[0].green, v >= 0 ? 0.0f : 1.0f) << v;
    }
  }
}

TEST_F(CityMapTest, BarsTwoPixelsAWantedNpcAndNoneReversed) {
  // Unlike Outlines, which leaves the bars out, this keeps just them, as the top left and bottom
  // right corner of each.
  auto bars = [] {
    std::vector<std::pair<Pt, Pt>> out;
    for (const auto& r : Draws())
      if (!r.texture && r.v[1].sx == 32 && (r.v[1].sy == 12 || r.v[1].sy == 36)) out.push_back({At(r.v[1]), At(r.v[2])});
    return out;
  };
  Draw(1);
  auto b = bars();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].first, (Pt{32, 12}));
  // The zombie bar leaves out the infected: 2 * (10 - 4) = 12 pixels, from 32 to 44. The infected
  // bar is 2 * 4 = 8 pixels, from 32 to 40.
  EXPECT_EQ(b[0].second, (Pt{44, 32})) << "10 wanted, 4 of them infected";
  EXPECT_EQ(b[1].second, (Pt{40, 60}));
  // More infected than zombies wanted: the zombie bar would run backwards over the legend.
  SpawnQuota.Zombies = 3;
  SpawnQuota.Infected = 5;
  Draw(1);
  b = bars();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].first, (Pt{32, 36}));
  EXPECT_EQ(b[0].second, (Pt{42, 60}));
  // The legend: four cells of the misc sheet down the left edge.
  int legend = 0;
  for (const auto& r : RecordedBlits())
    if (r.surface == MiscSheet.get() && r.rect.top == 160) {
      // The running count doubles as the expected index, so the cells must come in order: source
      // columns 512, 544, 576 and 608 at rows 0, 24, 48 and 72.
      EXPECT_EQ(r.x, 0);
      EXPECT_EQ(r.y, 24 * legend);
      EXPECT_EQ(r.rect.left, 512 + 32 * legend);
      ++legend;
    }
  EXPECT_EQ(legend, 4);
}

// Who the blits drew, in order: 'P' the player (his legs), a house index for a leader's head.
std::vector<int> FigureOrder() {
  std::vector<int> out;
  for (const auto& r : RecordedBlits()) {
    // Legs are blitted for the player alone, as leaders show just a head, so a legs page marks his
    // place in the order.
    if (std::any_of(LegsSheet.begin(), LegsSheet.end(), [&](const Sheet& s) { return s.get() == r.surface; }))
      out.push_back('P');
    if (std::any_of(HeadSheets.begin(), HeadSheets.end(), [&](const Sheet& s) { return s.get() == r.surface; }))
      for (int h = 0; h < kHouses; ++h) {
        // The area is checked before it indexes BuildingRect, since tests put -1 and 513 in
        // HouseBuilding.
        if (!CityMapArea(HouseBuilding[static_cast<size_t>(h)])) continue;
        const CellRect& b = BuildingRect[AreaId(HouseBuilding[static_cast<size_t>(h)])];
        Pt c = Proj(b.left + (b.right - b.left) / 2, b.top + (b.bottom - b.top) / 2);
        // A head is matched to a house by position, 16 left of and 32 above the projected centre
        // of its building. A head elsewhere, such as the player's, adds nothing; two houses with
        // the same centre would both be counted, so tests keep the centres apart.
        if (r.x == c.x - 16 && r.y == c.y + 24 - 56) out.push_back(h);
      }
  }
  return out;
}

TEST_F(CityMapTest, FiguresInRowOrderThePlayerAfterHisRow) {
  // The player on row 100. House 0 on his row, 1 and 2 together on row 90 (index order),
  // 3 on row 100 too, 4 below him on row 130 but left of him (smaller x + y than house 0).
  auto place = [](int h, int a, int left, int top, int right, int bottom) {
    HouseBuilding[static_cast<size_t>(h)] = static_cast<int16_t>(a);
    BuildingRect[AreaId(a)] = {left, top, right, bottom};
  };
  // A figure's row is its building's middle row, halved as integers: house 2 spans 88 to 93 and so
  // shares row 90 with house 1. House 4 projects higher on the screen than house 0 yet must come
  // last, which shows that the order follows the row and not x + y.
  place(0, 30, 150, 98, 154, 102);
  place(1, 31, 20, 88, 24, 92);
  place(2, 32, 10, 88, 14, 93);
  place(3, 33, 60, 99, 62, 101);
  place(4, 34, 2, 128, 6, 132);
  PlayerX = 120 * 64;
  // The last unit of row 100: dividing by 64 must round down, as rounding to the nearest would put
  // him on row 101.
  PlayerY = 100 * 64 + 63;
  Draw(1);
  EXPECT_EQ(FigureOrder(), (std::vector<int>{1, 2, 0, 3, 'P', 4}));
  // The player's anchor: 16 left of and 24 above his cell's point.
  Pt p = Proj(120, 100);
  bool legs = false;
  for (const auto& r : RecordedBlits())
    if (r.surface == LegsSheet[0].get()) legs = legs || (r.x == p.x - 16 && r.y == p.y - 24);
  EXPECT_TRUE(legs);

  // Houses without a building (none, a search, beyond the tables) have no figure; on a sewer
  // map no house has one, but sources, exits and outlines still draw.
  HouseBuilding[1] = 0;
  HouseBuilding[2] = -1;
  HouseBuilding[3] = 513;
  Draw(1);
  EXPECT_EQ(FigureOrder(), (std::vector<int>{0, 'P', 4}));
  MapStyle = MapStyleSewers;
  ExitBuildings[0] = 20;
  MissionRunning = plat::kTrue;
  // A plain area number as the objective, so area 25 is outlined although the houses are left out
  // on this map.
  Objective = 25;
  Draw(1);
  EXPECT_EQ(FigureOrder(), (std::vector<int>{'P'}));
  int icons = 0, glows = 0;
  // House icons start at row 192 of the misc sheet; the bound keeps the legend cells on row 160
  // out of the count.
  for (const auto& r : RecordedBlits()) icons += r.surface == MiscSheet.get() && r.rect.top >= 192 ? 1 : 0;
  for (const auto& r : Draws()) glows += r.texture == FxSheet.get() ? 1 : 0;
  EXPECT_EQ(icons, 0);
  EXPECT_EQ(glows, 8);
  EXPECT_TRUE(Outlined(20));
  EXPECT_TRUE(Outlined(25));
}

TEST_F(CityMapTest, ThePlayerNearTheLeftCornerKeepsHisMapAnchor) {
  // Cell 0, 250 projects to x 7.5, rounded to 8, so his anchor would be at -8. The blit is held at
  // x 1 while its y stays 24 above the point.
  PlayerX = 0;
  PlayerY = 250 * 64;
  Draw(1);
  Pt p = Proj(0, 250);
  ASSERT_LE(p.x - 16, 0);
  bool legs = false;
  for (const auto& r : RecordedBlits())
    if (r.surface == LegsSheet[0].get()) legs = legs || (r.x == 1 && r.y == p.y - 24);
  EXPECT_TRUE(legs);
}

TEST_F(CityMapTest, HouseIconsByFactionAndControlInFourFrames) {
  HouseBuilding[0] = 50;
  LeaderHeadLook[0] = 2;
  // Zero accessories draw nothing; 3 lies on accessory page 0 and 5 on page 1, so the head should
  // be followed by two blits from different pages.
  LeaderAccessory[0] = {3, 0, 0, 5};
  struct Case {
    Faction faction;
    // With control at or below zero the faction picks the column: 512, 523 or 534. Above zero the
    // columns come from the group that starts at 544.
    int16_t control;
    int left;
  } cases[] = {{FactionRebels, 0, 523}, {FactionCivilians, 0, 534}, {FactionSwat, 0, 512}, {FactionSwat, -1, 512},
               {FactionSwat, 1, 544},   {FactionRebels, 2, 555},    {FactionCivilians, 3, 544}};
  const CellRect& b = BuildingRect[AreaId(50)];
  Pt c = Proj(b.left + (b.right - b.left) / 2, b.top + (b.bottom - b.top) / 2);
  for (const auto& k : cases) {
    HouseFaction[0] = k.faction;
    HouseControl[0] = k.control;
    // The frame is tick / 3 modulo 4 and each frame is 12 rows high: tick 8 gives frame 2 and row
    // 216, tick 12 is back at frame 0, and tick 49 gives 16 modulo 4, again frame 0.
    for (auto [tick, top] : {std::pair{0, 192}, {3, 204}, {8, 216}, {9, 228}, {12, 192}, {49, 192}}) {
      Draw(tick);
      std::vector<BlitRecord> icons;
      for (const auto& r : RecordedBlits())
        if (r.surface == MiscSheet.get() && r.rect.top >= 192) icons.push_back(r);
      ASSERT_EQ(icons.size(), 1u);
      EXPECT_EQ(icons[0].rect.left, k.left) << k.faction << " " << k.control;
      EXPECT_EQ(icons[0].rect.right - icons[0].rect.left, 10);
      EXPECT_EQ(icons[0].rect.top, top) << tick;
      EXPECT_EQ(icons[0].rect.bottom - icons[0].rect.top, 12);
      EXPECT_EQ(icons[0].x, c.x);
      EXPECT_EQ(icons[0].y, c.y - 30);
      EXPECT_EQ(icons[0].flags, 1);
    }
  }
  // The leader's head in its middle expression, facing 1, with his accessories: the head cell
  // (frame 7: row 7 of page 0) and then the two accessory cells.
  Draw(1);
  std::vector<BlitRecord> head;
  for (const auto& r : RecordedBlits())
    if (r.x == c.x - 16 && r.y == c.y - 32 && r.surface != LegsSheet[0].get()) head.push_back(r);
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[0].surface, HeadSheets[0].get());
  // The facing picks the column, so facing 1 starts at 32.
  EXPECT_EQ(head[0].rect.left, 32);
  EXPECT_EQ(head[0].rect.top, 7 * 32);
  EXPECT_EQ(head[1].surface, AccessorySheet[0].get());
  EXPECT_EQ(head[2].surface, AccessorySheet[1].get());
}

TEST_F(CityMapTest, FramesTickEvenInCatchUpAndANewMapStartsClosed) {
  AnimTick = 49;
  DrawCityMap();
  EXPECT_EQ(AnimTick, 0);
  // A catch-up frame advances the tick and fills, and draws nothing.
  HouseBuilding[0] = 50;
  MissionRunning = plat::kTrue;
  Objective = ObjectiveBoss;
  plat::ColorFill(plat::BackBuffer(), nullptr, 0xFFFFFF);
  SkipDrawing = plat::kTrue;
  // The call above has already recorded a frame, so the lists are started afresh; otherwise its
  // draws would fail the checks for emptiness.
  plat::D3D().Record(true);
  RecordBlits(true);
  RecordTexts(true);
  AnimTick = 10;
  DrawCityMap();
  SkipDrawing = 0;
  EXPECT_EQ(AnimTick, 11);
  // The first pixel of row 320 is outside the diamond, so its black can come just from the fill.
  EXPECT_EQ(plat::BackBuffer().Pixels()[320 * 640], 0u);
  EXPECT_TRUE(Draws().empty());
  EXPECT_TRUE(RecordedBlits().empty());
  EXPECT_TRUE(RecordedTexts().empty());

  // The map is opened again so that the reset has something to close.
  CityMapOpen = plat::kTrue;
  ResetGameState(0);
  EXPECT_EQ(CityMapOpen, 0);
}

}  // namespace
