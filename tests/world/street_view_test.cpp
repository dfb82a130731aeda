// The street view's drawing: cells with their objects, walls, doors and roofs, the ground and
// weather passes, the screen effects and the frame's order, checked through the device's draw
// records and, for blits, the pixels they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "actors/state.h"
#include "effects/state.h"
#include "gen_fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/frame.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"
#include "world/street_view.h"

namespace {

using plat::DrawRecord;

constexpr uint32_t kSpriteInk = 0x20C840;  // every plain scene sheet is this colour
constexpr uint32_t kDot = 0xFF0000;        // the automap dot of the blitted pieces

// A shift of 16 picks red, 8 green and 0 blue; the alpha byte above them is left out.
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255; }

struct Pt {
  int x, y;
};

// The screen point of a world point, as the cell drawing projects it.
Pt P(int32_t x, int32_t y) {
  // The projection leaves its result in the globals ProjX and ProjY, and the camera is subtracted
  // here. A point taken before LookAt is therefore stale once the camera moves, and a call
  // overwrites whatever those globals held.
  ProjectToScreen(x, y);
  return {ProjX - CameraX, ProjY - CameraY};
}

// A scratch set of sheets whose texels tell which sheet was read.
void MakeSheets() {
  auto tex = [](Sheet& s, uint32_t c, bool keyed) {
    s = plat::CreateSurface(256, 256, keyed);
    plat::ColorFill(*s, nullptr, c);
  };
  // The index sits in the low bits of the colour, so floor sheet 3 is 0x404003 and a texel read
  // back names its sheet.
  for (size_t i = 0; i < FloorSheets.size(); ++i) tex(FloorSheets[i], 0x404000 + static_cast<uint32_t>(i), false);
  for (size_t i = 0; i < WallSheets.size(); ++i) tex(WallSheets[i], 0x004040 + static_cast<uint32_t>(i), false);
  for (size_t i = 0; i < ScenePlain.size(); ++i) {
    tex(ScenePlain[i], kSpriteInk, true);
    tex(SceneTexture[i], 0x808080, false);
  }
  tex(DoorSheet, 0x604020, false);
  tex(FxSheet, 0xFFFFFF, true);
  tex(MapSheet, 0, false);
  MiscSheet = plat::CreateSurface(640, 480, true);
  plat::ColorFill(*MiscSheet, nullptr, 0);
  // The frames lie eight to a row, 32 wide and 24 high below a strip of 8 black rows. Frame 9, for
  // instance, covers x 32 to 64 and y 40 to 64. Green rises by 10 a frame, so frame 9 has green
  // 100 and a pixel count can tell which frame was blitted.
  for (int f = 0; f < 15; ++f) {
    plat::Rect r{(f % 8) * 32, (f / 8) * 32 + 8, (f % 8) * 32 + 32, (f / 8) * 32 + 32};
    plat::ColorFill(*MiscSheet, &r, plat::Rgb(100, 10 + f * 10, 50));
  }
  // The dot lies in the strip above frame 7, whose picture starts at row 8, so neither overwrites
  // the other.
  plat::Rect dot{224, 2, 228, 6};
  plat::ColorFill(*MiscSheet, &dot, kDot);
}

// The renderer works on global state, so SetUp puts back what these tests change. Tests that loop
// over cases call it again themselves, or the first case's walls and timers would leak into the
// next.
struct StreetTest : ::testing::Test {
  // The sheets are made once and shared by the suite. A test that paints into a sheet another test
  // depends on has to repaint it.
  static void SetUpTestSuite() { MakeSheets(); }
  void SetUp() override {
    plat::SetProgramDir(worldtest::ScratchDir());
    plat::SeedRnd(7);
    ClearMap();
    ResetGameState(0);
    // Code 0 is a real floor, so the whole map starts with ground; a test that wants a bare cell
    // writes -1.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) Ground(x, y, 0) = 0;
    MapStyle = MapStyleSurface;
    OpenWorld = ArcadeMode = 0;
    CurrentArea = 0;
    IsNight = SpotLightsOn = Rain = Fog = 0;
    GhostTimer = 0;
    GhostFlash = 0;
    HealthFlash = 0;
    PlayerIsGhost = 0;
    PerceptolTimer = StimulyteTimer = 0;
    TileFlicker = 5;
    AnimTick = 1;
    Clock = 3001;
    SkipDrawing = 0;
    MatrixMode = 0;
    FloorWobble = 0;
    BlackoutTimer = RainTimer = FogTimer = 0;
    HudSlide = CityMapOpen = 0;
    ScreenShake = 0;
    RainPhase = FogDrift = 0;
    std::fill(std::begin(RainSplashX), std::end(RainSplashX), 0);
    std::fill(std::begin(RainSplashY), std::end(RainSplashY), 0);
    std::fill(std::begin(WallFadeX), std::end(WallFadeX), 0);
    std::fill(std::begin(WallFadeY), std::end(WallFadeY), 0);
    // Angle, turn and zoom are set before the matrix is built from them, and the matrix before
    // LookAt projects with it. In another order the camera would be placed by the previous test's
    // view.
    ViewAngle = 3.925f;
    ViewTurn = 0;
    Zoom = 1.5f;
    UpdateViewMatrix();
    PlayerAngle = 0;
    LookAt(100, 100);
    // The middle of cell (100, 100) is 6432 in both directions, the same point LookAt centres, so
    // the player stands at the middle of the screen.
    PlayerX = 100 * 64 + 32;
    PlayerY = 100 * 64 + 32;
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    plat::D3D().ResetStates();
    // Starting the recording also empties the list. Tests call it again between two draws to see
    // just the second one's records.
    plat::D3D().Record(true);
  }
  void TearDown() override {
    // The globals outlive the fixture, so recording is stopped and the values that would disturb
    // other tests in the same process are zeroed.
    plat::D3D().Record(false);
    OpenWorld = 0;
    Zoom = 0;
    Clock = 0;
    MapStyle = 0;
    CurrentArea = 0;
    SkipDrawing = 0;
    SoundOn = 0;
  }
  // Puts the middle of cell (x, y) under the screen's centre.
  static void LookAt(int x, int y) {
    // Half of the 640 by 480 screen is taken off the projected middle, so P() of that point gives
    // (320, 240).
    IsoProject(x * 64 + 32, y * 64 + 32);
    CameraX = ProjX - 320;
    CameraY = ProjY - 240;
  }
  static const std::vector<DrawRecord>& Records() { return plat::D3D().Records(); }
  // Sheets are told apart by texture pointer, and the records keep the order in which they were
  // drawn. Plain blits leave no record; they are checked with Count and Box instead.
  static std::vector<DrawRecord> With(const Sheet& s) {
    std::vector<DrawRecord> out;
    for (const auto& r : Records())
      if (r.texture == s.get()) out.push_back(r);
    return out;
  }
  static int Count(uint32_t colour) {
    const uint32_t* px = plat::BackBuffer().Pixels();
    return static_cast<int>(std::count(px, px + 640 * 480, colour));
  }
  // The box of the back buffer's pixels of a colour.
  static plat::Rect Box(uint32_t colour) {
    // The box starts inside out, so the first matching pixel sets all four sides. Without a match
    // it stays at left 640 and right -1. Right and bottom are exclusive, hence the + 1 below.
    plat::Rect b{640, 480, -1, -1};
    const uint32_t* px = plat::BackBuffer().Pixels();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (px[y * 640 + x] == colour) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  // A building door on the south edge of cell (x, y), seen from the street.
  static void SouthDoor(int x, int y, int16_t kind) {
    // The entrance number selects an element of the kind list, so the list must reach that number
    // before the kind is stored. The cell gets an area of its own while its neighbours stay
    // street, which makes its south edge an outer wall.
    BuildingKind.ResizeTo(1);
    BuildingKind[BuildingNumber(1)] = kind;
    Entrance(x, y) = 1;
    WallY(x, y, 0) = 2;
    WallHeightY(x, y) = 192;
    CellBuilding(x, y) = 3;
  }
};

// ---- Cells -------------------------------------------------------------------------------

TEST_F(StreetTest, DoorSwingEndsAtThirtyOneWithItsAutomapDotAndSwingsOffScreenToo) {
  SouthDoor(100, 100, BuildingHouse);
  // Drawing advances a moving door by one step. The step after 31 ends the swing: the counter
  // returns to 0 and the door is drawn shut.
  DoorOpen(100, 100) = 31;
  DrawMapCell(100, 100);
  EXPECT_EQ(DoorOpen(100, 100), 0);
  EXPECT_EQ(MapSheet->GetPixel(100, 100), kDot);
  auto doors = With(DoorSheet);
  ASSERT_EQ(doors.size(), 1u);
  // Shut, the door's far foot stands 57 pixels along the cell's south edge, at (6457, 6464); the
  // hinge is at 7.
  const Pt closed = P(100 * 64 + 57, 100 * 64 + 64);
  EXPECT_FLOAT_EQ(doors[0].v[2].sx, closed.x);
  EXPECT_FLOAT_EQ(doors[0].v[2].sy, closed.y);
  // Far off screen the door still swings on, and nothing is drawn.
  DoorOpen(100, 100) = 5;
  // Eighty cells away nothing of the door is visible. The swing is game state, though, so it must
  // not depend on where the camera looks.
  LookAt(20, 20);
  plat::D3D().Record(true);
  DrawMapCell(100, 100);
  EXPECT_EQ(DoorOpen(100, 100), 6);
  EXPECT_TRUE(Records().empty());
}

TEST_F(StreetTest, DoorAtSixteenStandsOutNearlyAtRightAngles) {
  SouthDoor(100, 100, BuildingHouse);
  DoorOpen(100, 100) = 15;  // drawn at 16
  DrawMapCell(100, 100);
  ASSERT_EQ(DoorOpen(100, 100), 16);
  auto doors = With(DoorSheet);
  ASSERT_EQ(doors.size(), 1u);
  // Step 16 gives sin(1.6) = 0.9996, or 89.96 degrees, and with 3.14 for pi about 1.569 radians.
  // The cosine is then near 0.0015, so 55 times it adds less than a tenth of a pixel and fx rounds
  // to 6407. The sine is practically 1, so fy is 6464 - 55 = 6409.
  const double a = std::sin(1.6) * 90 * 3.14 / 180;
  const int fx = plat::Near(std::cos(a) * 55 + 6400 + 7), fy = plat::Near(std::sin(a) * -55 + 6400 + 64);
  EXPECT_EQ(fx, 6400 + 7);  // straight north of the hinge
  EXPECT_EQ(fy, 6400 + 9);
  const Pt far = P(fx, fy), hinge = P(6400 + 7, 6464);
  // The corners come in the order hinge foot, hinge top, far foot, far top. The last check gives
  // the door's height: 100 pixels above the far foot.
  EXPECT_FLOAT_EQ(doors[0].v[0].sx, hinge.x);
  EXPECT_FLOAT_EQ(doors[0].v[2].sx, far.x);
  EXPECT_FLOAT_EQ(doors[0].v[2].sy, far.y);
  EXPECT_FLOAT_EQ(doors[0].v[3].sy, far.y - 100);
}

TEST_F(StreetTest, WallHeightsOutdoorsFadedIndoorsAndInTheSecondComplex) {
  struct Case {
    int16_t style, area, fade, stored;
    int expected;
  } cases[] = {
      {MapStyleSurface, 0, 0, 192, 192},  // as stored
      {MapStyleSurface, 5, 10, 192, 40},  // indoors at full fade: 100 - 60
      {MapStyleSurface, 5, 0, 192, 100},  // indoors unfaded
      {MapStyleM, 1, 3, 150, 192},        // the second complex always 192
  };
  for (const auto& c : cases) {
    SetUp();
    MapStyle = c.style;
    CurrentArea = c.area;
    // Walls of the street are read from layer 0 and those inside an area from layer 1, so the wall
    // has to be stored in the layer the case looks at.
    const int layer = c.area > 0 ? 1 : 0;
    WallY(100, 100, layer) = 2;
    WallHeightY(100, 100) = c.stored;
    WallFadeY[100] = c.fade;
    // The southern neighbour belongs to the viewer's area and the cell itself to area 9, so the
    // wall is seen from the viewer's side. Height is measured between corner 0, the foot, and
    // corner 1 above it; fade 10 takes off 6 pixels a step, leaving 100 - 60 = 40.
    CellBuilding(100, 101) = c.area;
    CellBuilding(100, 100) = 9;
    DrawMapCell(100, 100);
    auto walls = With(WallSheets[0]);
    ASSERT_EQ(walls.size(), 1u) << c.expected;
    const Pt foot = P(6400, 6464);
    EXPECT_FLOAT_EQ(walls[0].v[0].sy, foot.y) << c.expected;
    EXPECT_FLOAT_EQ(walls[0].v[1].sy, foot.y - c.expected) << c.expected;
    EXPECT_EQ(CurrentArea, c.area) << "the tint's area is given back";
  }
}

TEST_F(StreetTest, ObjectsAtNightGlowDimlyAreBlittedOrStayDark) {
  // The cell lies behind the player, so only the twilight lights it: 1 - Clock / 200.
  IsNight = plat::kTrue;
  // The player faces east at angle 0 and the light starts 60 pixels behind him. The cell is 300
  // pixels to his west, so it lies outside the beam.
  PlayerX = 100 * 64 + 32 + 300;
  PlayerAngle = 0;
  LightOriginX = plat::S16(PlayerX - 60);
  LightOriginY = PlayerY;
  CellObject(100, 100, 0) = 8;
  struct Case {
    int16_t clock;
    bool glow, blit;
  } cases[] = {{140, true, false}, {100, false, true}, {200, false, false}};
  // The twilight is 0.3 at clock 140, 0.5 at 100 and 0 at 200. The weakest light above zero gives
  // an additive quad, the middle one a plain blit, and no light gives neither.
  for (const auto& c : cases) {
    Clock = c.clock;
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    plat::D3D().Record(true);
    DrawMapCell(100, 100);
    // The two ways of drawing use different sheets: the glow is a quad textured from SceneTexture,
    // while the blit copies ScenePlain and shows up as sprite ink in the back buffer.
    auto glow = With(SceneTexture[1]);
    ASSERT_EQ(glow.size(), c.glow ? 1u : 0u) << c.clock;
    if (c.glow) {
      EXPECT_TRUE(glow[0].additive);
      // 2.5 x 0.3 is 0.75, and 0.75 x 255 = 191.25 packs to 191.
      EXPECT_EQ(Channel(glow[0].v[0].diffuse, 16), 191u) << "2.5 x 0.3";
    }
    EXPECT_EQ(Count(kSpriteInk) > 0, c.blit) << c.clock;
  }
}

TEST_F(StreetTest, WideFurnitureIsCentredOnTheCellsNearCorner) {
  CellObject(100, 100, 0) = 21;
  DrawMapCell(100, 100);
  const Pt a = P(6464, 6464);
  // The scene sheets are one solid colour, so the box of that colour is exactly the blitted
  // rectangle, provided it lies wholly on the screen.
  const plat::Rect b = Box(kSpriteInk);
  EXPECT_EQ(b.left, a.x - 96);
  // 72 + 56 equals the picture's height of 128, so its bottom edge rests on the corner point, and
  // 96 is half its width of 192.
  EXPECT_EQ(b.top, a.y - 72 - 56);
  EXPECT_EQ(b.right - b.left, 192);
  EXPECT_EQ(b.bottom - b.top, 128);
}

TEST_F(StreetTest, RoofRimLightsOnlyTheOuterCorners) {
  // A block of three by three roofs gives one cell with a single open side, (100, 101), and one
  // with none, (101, 101).
  for (int y = 100; y <= 102; ++y)
    for (int x = 100; x <= 102; ++x) {
      Roof(x, y) = 0;
      CellBuilding(x, y) = 5;
    }
  DrawMapCell(100, 101);  // the west edge of the roof
  auto rim = With(WallSheets[0]);
  ASSERT_EQ(rim.size(), 1u);
  EXPECT_TRUE(rim[0].additive);
  // Corners 0 and 1 are on the open west side and shine fully; 2 and 3 are on the inner side and
  // are black. As the quad is additive, the light fades to nothing across the roof.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Channel(rim[0].v[i].diffuse, 0), i < 2 ? 255u : 0u) << i;
  const Pt top = P(6400, 101 * 64 + 64);
  // The rim lies at roof height, 192 pixels above the ground point of the cell's south-west
  // corner.
  EXPECT_FLOAT_EQ(rim[0].v[0].sy, top.y - 192);
  plat::D3D().Record(true);
  DrawMapCell(101, 101);  // roofs all round: nothing
  EXPECT_TRUE(With(WallSheets[0]).empty());
  // A roof whose sheet lies beyond the last takes the first sheet, as walls do.
  Roof(100, 101) = 40;
  plat::D3D().Record(true);
  DrawMapCell(100, 101);
  EXPECT_EQ(With(WallSheets[0]).size(), 1u);
}

TEST_F(StreetTest, TheLastRowAndColumnHaveNoOuterWalls) {
  LookAt(255, 255);
  PlayerX = PlayerY = 255 * 64;
  // The map ends at index 255. An east wall in column 255 or a south wall in row 255 would need a
  // neighbour at 256, so these two must be skipped.
  WallX(255, 254, 0) = 2;
  WallY(254, 255, 0) = 2;
  WallY(255, 254, 0) = 2;  // a wall that can stand: the control
  // Area 4 against the street gives the control wall two different sides.
  CellBuilding(255, 255) = 0;
  CellBuilding(255, 254) = 4;
  DrawMapCell(255, 254);
  DrawMapCell(254, 255);
  EXPECT_EQ(With(WallSheets[0]).size(), 1u) << "only the south wall of (255, 254)";
}

TEST_F(StreetTest, CodesFromOutsideNeverReadBeyondTheSheets) {
  // An object code outside the list draws nothing at all, unlike walls and doors below, which fall
  // back to their first picture.
  for (int16_t o : {-5, 88, 200}) {
    CellObject(100, 100, 0) = o;
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    DrawMapCell(100, 100);
    EXPECT_EQ(Count(kSpriteInk), 0) << o;
  }
  // With -1 the cell holds no object, so what follows tests the wall alone.
  CellObject(100, 100, 0) = -1;
  // A wall code beyond the six sheets draws from the first.
  WallY(100, 100, 0) = 60;
  WallHeightY(100, 100) = 192;
  CellBuilding(100, 100) = 7;
  plat::D3D().Record(true);
  DrawMapCell(100, 100);
  EXPECT_EQ(With(WallSheets[0]).size(), 1u);
  // A door kind outside the eight pictures, or an entrance beyond the kind list: the house door.
  for (int16_t kind : {9, -3}) {
    SouthDoor(100, 100, kind);
    plat::D3D().Record(true);
    DrawMapCell(100, 100);
    auto doors = With(DoorSheet);
    ASSERT_EQ(doors.size(), 1u);
    // The house door is the first picture and starts at texel 1 of the 256 wide sheet, so u = 1 /
    // 256 and v = 0 identify the fallback.
    EXPECT_FLOAT_EQ(doors[0].v[0].tu, 1 / 256.0f) << kind;
    EXPECT_FLOAT_EQ(doors[0].v[1].tv, 0.0f) << kind;
  }
  Entrance(100, 100) = 300;
  plat::D3D().Record(true);
  DrawMapCell(100, 100);
  ASSERT_EQ(With(DoorSheet).size(), 1u);
  EXPECT_FLOAT_EQ(With(DoorSheet)[0].v[0].tu, 1 / 256.0f);
  // Floors outside 0..79 draw nothing.
  FloorCellCount = 1;
  // The floor pass walks the list of floor cells rather than the map, so a cell has to be entered
  // here before its ground code matters.
  FloorCellX[0] = FloorCellY[0] = 100;
  for (int16_t g : {80, -7}) {
    Ground(100, 100, 0) = g;
    plat::D3D().Record(true);
    DrawFloorPass(false);
    EXPECT_TRUE(Records().empty()) << g;
  }
}

TEST_F(StreetTest, BrightnessBeyondTheRangeIsClampedWhenPacked) {
  // The swinging east door shines at a / 3 + 0.65, far beyond 1.
  BuildingKind.ResizeTo(1);
  Entrance(100, 100) = 1;
  WallX(100, 100, 0) = 2;
  WallHeightX(100, 100) = 192;
  DoorOpen(100, 100) = 4;
  DrawMapCell(100, 100);
  auto doors = With(DoorSheet);
  ASSERT_EQ(doors.size(), 1u);
  // The mask leaves alpha out. A value above 1 that was packed unclamped would spill out of its
  // byte into the next channel.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(doors[0].v[i].diffuse & 0xFFFFFFu, 0xFFFFFFu);
  // A floor corner 600 pixels and more from the player is black, never wrapped round.
  PlayerX = 6400 + 1500;
  FloorCellCount = 1;
  FloorCellX[0] = FloorCellY[0] = 100;
  plat::D3D().Record(true);
  DrawFloorPass(false);
  ASSERT_EQ(Records().size(), 1u);
  // Light falls off in a line to 0 at 600 pixels. The nearest corner is 1500 - 64 = 1436 away,
  // which gives about -1.4 and has to be held at 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Records()[0].v[i].diffuse & 0xFFFFFFu, 0u);
}

// ---- Ground and weather ------------------------------------------------------------------

TEST_F(StreetTest, FloorPassSkipsOtherAreasAndBareCellsAndBlackensTheBorder) {
  FloorCellCount = 3;
  FloorCellX[0] = 100, FloorCellY[0] = 100;  // another area
  FloorCellX[1] = 101, FloorCellY[1] = 100;  // no ground
  FloorCellX[2] = 102, FloorCellY[2] = 100;  // drawn
  // The viewer is in area 0, so a cell of area 4 is passed over although it has ground.
  CellBuilding(100, 100) = 4;
  Ground(101, 100, 0) = -1;
  DrawFloorPass(false);
  EXPECT_EQ(With(FloorSheets[0]).size(), 1u);
  // Column 0: the west corners are black.
  LookAt(0, 100);
  // The player stands in column 0 itself, so distance cannot darken the corners. Black at corners
  // 0 and 1 comes from the map's edge, and corner 2 on the east side stays lit.
  PlayerX = 32;
  FloorCellCount = 1;
  FloorCellX[0] = 0, FloorCellY[0] = 100;
  plat::D3D().Record(true);
  DrawFloorPass(false);
  ASSERT_EQ(Records().size(), 1u);
  const auto& v = Records()[0].v;
  EXPECT_EQ(v[0].diffuse & 0xFFFFFFu, 0u);
  EXPECT_EQ(v[1].diffuse & 0xFFFFFFu, 0u);
  EXPECT_NE(v[2].diffuse & 0xFFFFFFu, 0u);
}

TEST_F(StreetTest, FloorCornerThreeHundredPixelsAwayAtNightIsHalfTheLight) {
  IsNight = plat::kTrue;
  PerceptolTimer = 5;  // light 1 everywhere
  FloorCellCount = 1;
  FloorCellX[0] = FloorCellY[0] = 100;
  PlayerX = 6400 + 300;
  // Corner 0 is the south-west one at (6400, 6464). On the same y the distance is exactly 300, and
  // 1 - 300 / 600 = 0.5.
  PlayerY = 6464;  // 300 pixels east of corner 0
  DrawFloorPass(false);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Channel(Records()[0].v[0].diffuse, 16), 128u);  // 0.5 (nearest of 127.5)
  EXPECT_EQ(Channel(Records()[0].v[0].diffuse, 0), 128u);
}

TEST_F(StreetTest, SewerWaterHangsABankBelowADryWestNeighbour) {
  MapStyle = MapStyleSewers;
  FloorCellCount = 1;
  FloorCellX[0] = FloorCellY[0] = 100;
  // In the sewers ground 0 is water. The other neighbours keep SetUp's 0, so the dry cell in the
  // west is the one that brings a bank.
  Ground(99, 100, 0) = 3;
  DrawFloorPass(false);
  auto q = With(FloorSheets[0]);
  ASSERT_EQ(q.size(), 2u);  // the bank, then the water
  EXPECT_FLOAT_EQ(q[0].v[0].tu, 64 / 256.0f);
  EXPECT_FLOAT_EQ(q[0].v[0].tv, 15 / 256.0f);
  const Pt p0 = P(6400, 6464);
  // Screen y grows downwards, so corner 0 hangs 15 pixels below the floor's edge and corner 1 lies
  // on it.
  EXPECT_FLOAT_EQ(q[0].v[0].sy, p0.y + 15);
  EXPECT_FLOAT_EQ(q[0].v[1].sy, p0.y);
  // Water all round: no bank.
  Ground(99, 100, 0) = 0;
  plat::D3D().Record(true);
  DrawFloorPass(false);
  EXPECT_EQ(With(FloorSheets[0]).size(), 1u);
}

TEST_F(StreetTest, GhostVisionSpreadsOnePictureOverEveryFloor) {
  GhostTimer = 10;
  FloorCellCount = 1;
  FloorCellX[0] = 101, FloorCellY[0] = 102;
  // Any ordinary floor code will do: under ghost vision the texture follows from the cell's
  // position instead.
  Ground(101, 102, 0) = 37;
  DrawFloorPass(false);
  auto q = With(FloorSheets[4]);
  ASSERT_EQ(q.size(), 1u);
  // One 256 pixel picture covers eight by eight cells, 32 texels each. Column 101 leaves remainder
  // 5 and starts at texel 160, row 102 leaves 6 and starts at 192; the next column begins at 192.
  EXPECT_FLOAT_EQ(q[0].v[1].tu, (101 % 8) * 32 / 256.0f);
  EXPECT_FLOAT_EQ(q[0].v[1].tv, (102 % 8) * 32 / 256.0f);
  EXPECT_FLOAT_EQ(q[0].v[2].tu, ((101 % 8) * 32 + 32) / 256.0f);
}

TEST_F(StreetTest, ScorchMarksFadeInAndOut) {
  // This repeats the colour formula of MakeSheets, so the two have to change together.
  auto frameColour = [](int f) { return plat::Rgb(100, 10 + f * 10, 50); };
  struct Case {
    int16_t life;
    int stage;
  } cases[] = {{96, 0}, {50, 2}, {4, 1}, {92, 1}, {1, 0}};
  // Life counts down from 96: the mark starts at stage 0, passes 1, stays at 2 in the middle and
  // goes back the same way. A variant owns three frames in a row, so variant 2 at stage 2 is frame
  // 8, with green 90.
  for (const auto& c : cases) {
    ScorchLife.fill(0);
    ScorchLife[3] = c.life;
    ScorchX[3] = 6432;
    ScorchY[3] = 6432;
    ScorchVariant[3] = 2;
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    DrawScorchMarks();
    const uint32_t expected = frameColour(2 * 3 + c.stage);
    // 32 x 24 is a whole frame, which also shows that the mark was not cut off.
    EXPECT_EQ(Count(expected), 32 * 24) << c.life;
    const Pt s = P(6432, 6432);
    EXPECT_EQ(Box(expected).left, s.x - 16) << c.life;
  }
}

TEST_F(StreetTest, FogClearsNearThePlayerAndIsFullAtFourHundredPixels) {
  FloorCellCount = 1;
  FloorCellX[0] = 101, FloorCellY[0] = 100;  // (101 + 200) Mod 4 = 1: a cell that does not pulse
  FogDrift = 63;                             // drifts to 0
  struct Case {
    int distance;
    bool drawn;
  } cases[] = {{150, false}, {500, true}};
  for (const auto& c : cases) {
    PlayerX = plat::S16(101 * 64 + c.distance);
    PlayerY = 100 * 64 + 32;
    // Drawing the fog moves the drift on, so it is put back before each call; the step after 63
    // wraps to 0.
    FogDrift = 63;
    plat::D3D().Record(true);
    DrawFog(false);
    auto puffs = With(FxSheet);
    ASSERT_EQ(puffs.size(), c.drawn ? 1u : 0u) << c.distance;
    if (c.drawn) {
      EXPECT_EQ(Channel(puffs[0].v[0].diffuse, 16), 255u) << "v = 100";
      EXPECT_TRUE(puffs[0].additive);
    }
  }
  // The burnt city's fog is red.
  MapStyle = MapStyleX;
  FogDrift = 63;
  plat::D3D().Record(true);
  DrawFog(false);
  ASSERT_EQ(With(FxSheet).size(), 1u);
  // Green is down to 51, a fifth of 255, where the ordinary fog's brightness reaches 255 in red.
  EXPECT_EQ(Channel(With(FxSheet)[0].v[0].diffuse, 8), 51u);
}

TEST_F(StreetTest, SplashesOutsideTheFlashlightAreNotDrawn) {
  IsNight = plat::kTrue;
  // Twilight is gone from clock 200 on, so the flashlight alone decides what is lit.
  Clock = 1000;
  PlayerAngle = 0;
  LightOriginX = plat::S16(PlayerX - 60);
  LightOriginY = PlayerY;
  // No ground anywhere: the splashes that move are hidden; the others keep their places.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) Ground(x, y, 0) = -1;
  for (int16_t ahead : {1, 0}) {
    for (int k = 0; k < kRainSplashes; ++k) {
      // The beam points east: 150 pixels ahead of the player is inside it, 150 pixels behind is
      // outside.
      RainSplashX[k] = plat::S16(PlayerX + (ahead ? 150 : -150));
      RainSplashY[k] = PlayerY;
    }
    RainPhase = 0;
    plat::D3D().Record(true);
    DrawRainSplashes();
    // The 16 are the splashes that keep their places in this step. The ones that move find no
    // ground and are left out even inside the beam.
    EXPECT_EQ(With(FxSheet).size(), ahead ? 16u : 0u);
  }
}

// ---- Screen effects ----------------------------------------------------------------------

TEST_F(StreetTest, HurtFlashFadesOverTwentyNineFramesAndJerksTheView) {
  HealthFlash = 29;
  // Scripted random values make the jerk repeatable; with these two the view turns by 14.
  plat::ScriptRnd({0.6f, 0.2f});
  DrawScreenFlashes();
  ASSERT_EQ(With(FxSheet).size(), 1u);
  EXPECT_EQ(Channel(With(FxSheet)[0].v[0].diffuse, 16), 246u);  // 29 / 30, half to even
  EXPECT_EQ(Channel(With(FxSheet)[0].v[0].diffuse, 0), 0u);
  EXPECT_EQ(ViewTurn, 14);
  EXPECT_EQ(HealthFlash, 28);
  // One frame has been drawn already. The count goes from 29 to 0 in steps of one, which makes 29
  // frames.
  int frames = 1;
  while (HealthFlash > 0) {
    DrawScreenFlashes();
    ++frames;
  }
  EXPECT_EQ(frames, 29);
}

TEST_F(StreetTest, HealFlashIsBlueFromFiftyNineToThirtyOne) {
  HealthFlash = 59;
  DrawScreenFlashes();
  // The healing range lies 30 above the hurt range, so 59 shines like 29: 29 / 30 of 255, about
  // 246, now in blue.
  EXPECT_EQ(Channel(With(FxSheet)[0].v[0].diffuse, 0), 246u);
  EXPECT_EQ(Channel(With(FxSheet)[0].v[0].diffuse, 16), 0u);
  int frames = 1;
  while (HealthFlash > 0) {
    plat::D3D().Record(true);
    DrawScreenFlashes();
    ++frames;
    // The step after 31 goes straight to 0; counting on below 30 would run into the red flash. The
    // last blue frame has 1 / 30 of 255, about 8.5, packed as 9.
    if (HealthFlash == 0) EXPECT_EQ(Channel(With(FxSheet)[0].v[0].diffuse, 0), 9u);  // the frame that showed 31
  }
  EXPECT_EQ(frames, 29);
  // The ghost's flash is white and leaves the health flash as it was.
  HealthFlash = 20;
  GhostFlash = plat::kTrue;
  plat::D3D().Record(true);
  DrawScreenFlashes();
  EXPECT_EQ(With(FxSheet)[0].v[0].diffuse & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(GhostFlash, 0);
  EXPECT_EQ(HealthFlash, 20);
  // A ghost player shows no health flash.
  PlayerIsGhost = plat::kTrue;
  plat::D3D().Record(true);
  DrawScreenFlashes();
  EXPECT_EQ(HealthFlash, 0);
  EXPECT_TRUE(Records().empty());
}

TEST_F(StreetTest, StimulyteAddsSixteenBlocksOfTheScreensMiddleBand) {
  uint32_t* px = plat::BackBuffer().MutablePixels();
  // Red follows the column and green the row, so a block copied from the wrong place shows up in
  // the comparison.
  for (int i = 0; i < 640 * 480; ++i) px[i] = plat::Rgb(i % 640 / 3, i / 640 / 2, 40);
  std::vector<uint32_t> before(px, px + 640 * 480);
  DrawStimulyteTint();
  auto blocks = With(FloorSheets[3]);
  // Eight columns and two rows cover the screen, so a block is 640 / 8 = 80 wide and 480 / 2 = 240
  // high.
  ASSERT_EQ(blocks.size(), 16u);
  for (const auto& b : blocks) EXPECT_TRUE(b.additive);
  // Column 1, row 1 reaches the screen's top-left corner; column 8, row 2 its bottom right.
  EXPECT_FLOAT_EQ(blocks[0].v[1].sx, 0);
  EXPECT_FLOAT_EQ(blocks[0].v[1].sy, 0);
  EXPECT_FLOAT_EQ(blocks[0].v[2].sy, 240);
  EXPECT_FLOAT_EQ(blocks[15].v[2].sx, 640);
  EXPECT_FLOAT_EQ(blocks[15].v[2].sy, 480);
  // The texture holds the last block as the screen was before that block was added.
  for (int y = 0; y < 128; y += 9)
    for (int x = 0; x < 64; x += 7)
      EXPECT_EQ(FloorSheets[3]->GetPixel(128 + x, 128 + y), before[(240 + y) * 640 + 512 + x]);
  // A catch-up frame copies nothing.
  FloorSheets[3]->SetPixel(130, 130, 0x123456);
  SkipDrawing = plat::kTrue;
  DrawStimulyteTint();
  EXPECT_EQ(FloorSheets[3]->GetPixel(130, 130), 0x123456u);
}

TEST_F(StreetTest, TheBurntCitysMirrorShowsTheScreenInHousesEveryThirdFrame) {
  uint32_t* px = plat::BackBuffer().MutablePixels();
  struct Case {
    int16_t style, kind, tick;
    bool catchUp, captured;
  } cases[] = {
      {MapStyleX, BuildingHouse, 3, false, true},   {MapStyleX, BuildingHouse, 4, false, false},
      {MapStyleX, BuildingStore, 3, false, false},  {MapStyleX, BuildingHouse, 3, true, false},
      {MapStyleSurface, BuildingHouse, 3, false, false},
  };
  for (const auto& c : cases) {
    SetUp();
    MapStyle = c.style;
    // The mirror needs the area within the kind list's last element less two.
    BuildingKind.ResizeTo(7);
    // Area numbers run two ahead of building numbers, so the player's area 5 is building 3.
    BuildingKind[BuildingNumber(3)] = c.kind;
    CurrentArea = 5;
    CellBuilding(100, 100) = 5;
    PlayerX = PlayerY = 6432;
    AnimTick = c.tick;
    SkipDrawing = c.catchUp ? plat::kTrue : 0;
    // Screen pixel (221, 180) lands on this texel when the mirror is captured. The marker
    // surviving means that no capture took place.
    WallSheets[1]->SetPixel(0, 32, 0xABCDEF);
    DrawWorldFrame();
    SkipDrawing = 0;
    if (c.captured) {
      EXPECT_EQ(WallSheets[1]->GetPixel(0, 32), px[180 * 640 + 221]);
      EXPECT_NE(WallSheets[1]->GetPixel(0, 32), 0xABCDEFu);
    } else {
      EXPECT_EQ(WallSheets[1]->GetPixel(0, 32), 0xABCDEFu) << c.style << " " << c.kind << " " << c.tick;
    }
    // SetUp leaves the clock at 3001; in the burnt city the frame sets it to 483 whether or not
    // the mirror was captured.
    if (c.style == MapStyleX) EXPECT_EQ(Clock, 483);
  }
  // The sheets are shared by the suite, so the captured picture is painted over with sheet 1's own
  // colour, 0x004040 + 1.
  plat::ColorFill(*WallSheets[1], nullptr, 0x004041);
}

// ---- The frame ---------------------------------------------------------------------------

// What a draw record belongs to, in the frame's order.
int PhaseOf(const DrawRecord& r) {
  // Several passes share a sheet, so texture coordinates tell them apart. The tests run in order
  // and the first match wins; records that fit none get 0 and are left out of the sequence.
  if (r.texture == FloorSheets[0].get() && !r.additive) return 1;  // floor (the player's light is additive)
  if (r.texture == FxSheet.get() && r.v[1].tu > 0.74f && r.v[1].tu < 0.76f && r.v[1].tv < 0.05f) return 2;  // splash
  if (r.texture == WallSheets[0].get()) return 3;  // depth pass
  if (r.texture == FxSheet.get() && r.v[0].tu > 0.75f && r.v[0].tv > 0.25f && r.v[0].tv < 0.5f) return 4;  // fog
  // A streak is less than 0.01 of the sheet wide, under 3 of its 256 texels.
  if (r.texture == FxSheet.get() && r.v[2].tu - r.v[0].tu < 0.01f) return 5;  // rain streak
  if (r.texture == FxSheet.get() && r.v[1].tu == 0.5f && r.v[1].tv == 0.5f) return 6;  // flash
  return 0;
}

TEST_F(StreetTest, FramePassesRunInOrderAndOnlyWhereTheyBelong) {
  auto scene = [] {
    Fog = Rain = plat::kTrue;
    HealthFlash = 10;
    // A row of walls two cells north of the player gives the depth pass something to draw; area 4
    // behind it makes them outer walls.
    for (int x = 95; x <= 105; ++x) {
      WallY(x, 98, 0) = 2;
      WallHeightY(x, 98) = 192;
      CellBuilding(x, 98) = 4;
    }
  };
  scene();
  DrawWorldFrame();
  std::vector<int> phases;
  for (const auto& r : Records())
    if (int p = PhaseOf(r)) phases.push_back(p);
  // A sorted list says nothing about a pass that did not run, so each of the six has to appear
  // first.
  for (int p = 1; p <= 6; ++p) EXPECT_NE(std::find(phases.begin(), phases.end(), p), phases.end()) << "phase " << p;
  // The phases are strung together as digits so that a failure shows where the order broke.
  std::string seq;
  for (int p : phases) seq += static_cast<char>('0' + p);
  EXPECT_TRUE(std::is_sorted(phases.begin(), phases.end())) << seq;
  EXPECT_EQ(HealthFlash, 9);

  // The later steps by their conditions, in order.
  // The found-items window counts down while it shows and holds still under the HUD.
  struct Case {
    int16_t control, hud, found, cityMap;
    int16_t foundAfter;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {2, 1, 5, plat::kTrue, 5},
      {1, 0, 3, 0, 2},
  };
  for (const auto& c : cases) {
    SetUp();
    ControlStyle = c.control;
    HudSlide = c.hud;
    FoundItemsTimer = c.found;
    FoundItemText.fill("fat");
    CityMapOpen = c.cityMap;
    RecordTexts(true);
    DrawWorldFrame();
    const bool title = std::any_of(RecordedTexts().begin(), RecordedTexts().end(),
                                   [](const TextRecord& t) { return t.text == "Found Items:"; });
    RecordTexts(false);
    EXPECT_EQ(FoundItemsTimer, c.foundAfter) << c.control << " " << c.hud;
    // The title must show in exactly those frames in which the timer moved: 3 goes to 2 with the
    // window drawn, while 5 stays 5 with the HUD out and the window hidden.
    EXPECT_EQ(title, c.foundAfter != c.found) << c.control << " " << c.hud;
    // The city map's diamond, drawn over the rest of the frame.
    bool map = std::any_of(Records().begin(), Records().end(), [](const DrawRecord& r) {
      // The diamond's corners touch the middle of the left edge, (0, 240), and the right edge at
      // 640, which no other use of the map sheet is expected to do here.
      return r.texture == MapSheet.get() && r.v[0].sx == 0 && r.v[0].sy == 240 && r.v[3].sx == 640;
    });
    EXPECT_EQ(map, c.cityMap == plat::kTrue) << c.control << " " << c.hud;
  }
  ControlStyle = 0;
  HudSlide = FoundItemsTimer = CityMapOpen = 0;

  // Indoors the sky pass and the splashes stay away, unless in the compound's tunnels.
  for (int16_t style : {MapStyleSurface, MapStyleCompound}) {
    SetUp();
    // The scene turns fog and rain on in both styles, so whatever is absent afterwards was left
    // out because of the area.
    scene();
    MapStyle = style;
    CurrentArea = 1;
    // Area 1 fills a block of 40 by 40 cells around the player and takes its ground from layer 1.
    for (int y = 80; y < 120; ++y)
      for (int x = 80; x < 120; ++x) {
        CellBuilding(x, y) = 1;
        Ground(x, y, 1) = 0;
      }
    DrawWorldFrame();
    int fog = 0, splash = 0;
    for (const auto& r : Records()) {
      fog += PhaseOf(r) == 4;
      splash += PhaseOf(r) == 2;
    }
    EXPECT_EQ(splash, 0) << style;
    EXPECT_EQ(fog > 0, style == MapStyleCompound) << style;
  }
}

TEST_F(StreetTest, ACatchUpFrameKeepsGameTimeAndDrawsNothing) {
  // These are the values a frame changes that outlast it. A catch-up frame that missed one would
  // let the game drift apart from a drawn one.
  struct Snapshot {
    int16_t clock, rainTimer, fogTimer, blackout, rainPhase, fogDrift, flash;
    int32_t camX, camY;
    std::vector<int16_t> splashes;
    std::vector<uint8_t> doors;
    uint64_t draws;
  };
  auto run = [&](bool catchUp) {
    SetUp();
    OpenWorld = plat::kTrue;
    Clock = 1203;
    FogTimer = 300;
    RainTimer = 50;
    Rain = plat::kTrue;
    HealthFlash = 12;
    PlayerX = 100 * 64;
    PlayerY = 100 * 64;
    for (int x = 95; x <= 105; ++x) {
      Entrance(x, 102) = 1;
      WallY(x, 102, 0) = 2;
      // The doors start at steps 5 to 15, all in mid swing, so each has a step to make in this
      // frame.
      DoorOpen(x, 102) = static_cast<uint8_t>(x - 90);
    }
    BuildingKind.ResizeTo(1);
    // Both runs start from the same seed. The number of draws is compared as well, since a skipped
    // draw would shift all random values after it.
    plat::SeedRnd(99);
    uint32_t* px = plat::BackBuffer().MutablePixels();
    // A pattern rather than a single colour, so that a clear or a copy would be noticed as well as
    // a draw.
    for (int i = 0; i < 640 * 480; ++i) px[i] = 0x010203u * (i % 7);
    std::vector<uint32_t> before(px, px + 640 * 480);
    SkipDrawing = catchUp ? plat::kTrue : 0;
    plat::D3D().Record(true);
    DrawWorldFrame();
    SkipDrawing = 0;
    if (catchUp) {
      EXPECT_TRUE(Records().empty());
      EXPECT_TRUE(std::equal(before.begin(), before.end(), px)) << "the catch-up frame drew";
    }
    Snapshot s{Clock, RainTimer, FogTimer, BlackoutTimer, RainPhase, FogDrift, HealthFlash, CameraX, CameraY, {}, {}, plat::RndDraws()};
    for (int k = 0; k < kRainSplashes; ++k) {
      s.splashes.push_back(RainSplashX[k]);
      s.splashes.push_back(RainSplashY[k]);
    }
    for (int x = 95; x <= 105; ++x) s.doors.push_back(DoorOpen(x, 102));
    return s;
  };
  const Snapshot drawn = run(false), skipped = run(true);
  EXPECT_EQ(drawn.clock, skipped.clock);
  EXPECT_EQ(drawn.rainTimer, skipped.rainTimer);
  EXPECT_EQ(drawn.fogTimer, skipped.fogTimer);
  EXPECT_EQ(drawn.blackout, skipped.blackout);
  EXPECT_EQ(drawn.rainPhase, skipped.rainPhase);
  EXPECT_EQ(drawn.fogDrift, skipped.fogDrift);
  EXPECT_EQ(drawn.flash, skipped.flash);
  EXPECT_EQ(drawn.camX, skipped.camX);
  EXPECT_EQ(drawn.camY, skipped.camY);
  EXPECT_EQ(drawn.splashes, skipped.splashes);
  EXPECT_EQ(drawn.doors, skipped.doors);
  EXPECT_EQ(drawn.draws, skipped.draws);
}

// ---- The stretching blit -----------------------------------------------------------------

TEST(StretchBlit, ScalesAndClipsLikeTheFastBlit) {
  auto src = plat::CreateSurface(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) src->SetPixel(x, y, plat::Rgb(x * 30, y * 60, 7));
  auto dst = plat::CreateSurface(8, 8);
  // Twice as tall, half as wide.
  EXPECT_TRUE(plat::BltStretch(*dst, plat::Rect{0, 0, 4, 8}, *src, plat::Rect{0, 0, 8, 4}));
  // Samples are taken at pixel centres. Column 0 reads (0 + 0.5) x 2 = 1, column 3 reads 3.5 x 2 =
  // 7, and row 7 reads 7.5 / 2 = 3.75, which is row 3.
  EXPECT_EQ(dst->GetPixel(0, 0), src->GetPixel(1, 0));
  EXPECT_EQ(dst->GetPixel(3, 7), src->GetPixel(7, 3));
  EXPECT_EQ(dst->GetPixel(4, 0), 0u);
  // Off the target: the rest lands where it would have; empty or inverted: nothing.
  auto dst2 = plat::CreateSurface(8, 8);
  EXPECT_TRUE(plat::BltStretch(*dst2, plat::Rect{-4, -4, 4, 4}, *src, plat::Rect{0, 0, 8, 4}));
  // The clipped part still counts for the scale: pixel (0, 0) is the fifth in both directions, so
  // it reads column 4 and row 4.5 / 2 = 2.25, which is row 2.
  EXPECT_EQ(dst2->GetPixel(0, 0), src->GetPixel(4, 2));
  // Three ways to have nothing to copy: a target of no width, a source whose right lies left of
  // its left, and a target wholly outside the 8 by 8 surface.
  EXPECT_FALSE(plat::BltStretch(*dst2, plat::Rect{4, 4, 4, 8}, *src, plat::Rect{0, 0, 8, 4}));
  EXPECT_FALSE(plat::BltStretch(*dst2, plat::Rect{0, 0, 4, 4}, *src, plat::Rect{6, 0, 2, 4}));
  EXPECT_FALSE(plat::BltStretch(*dst2, plat::Rect{20, 20, 30, 30}, *src, plat::Rect{0, 0, 8, 4}));
  // A source beyond its surface leaves those pixels alone.
  auto dst3 = plat::CreateSurface(8, 8);
  plat::ColorFill(*dst3, nullptr, 0x111111);
  // Source columns 4 to 7 exist and 8 to 11 do not. Column 7 would read 11 and keeps its old
  // colour, yet the call still reports success.
  EXPECT_TRUE(plat::BltStretch(*dst3, plat::Rect{0, 0, 8, 4}, *src, plat::Rect{4, 0, 12, 4}));
  EXPECT_EQ(dst3->GetPixel(0, 0), src->GetPixel(4, 0));
  EXPECT_EQ(dst3->GetPixel(7, 0), 0x111111u);
}

}  // namespace
