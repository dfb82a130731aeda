#include <gtest/gtest.h>

#include <cmath>

#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "gen_fixture.h"
#include "platform/sound.h"
#include "platform/time.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/frame.h"
#include "world/projection.h"

namespace {

// The persistent city surface at midday, on a frame whose clock ticks, nothing open.
struct FrameTest : ::testing::Test {
  void SetUp() override {
    plat::SetProgramDir(worldtest::ScratchDir());
    plat::SeedRnd(5);
    MapStyle = MapStyleSurface;
    ClearMap();
    ResetGameState(0);
    OpenWorld = -1;
    ArcadeMode = 0;
    CurrentArea = 0;
    AnimTick = 0;
    HudSlide = HouseMenuOpen = CityMapOpen = 0;
    Clock = 3001;
    Day = 4;
    Fatigue = Hunger = 3000;
    Ammo.fill(0);
    HouseControl.fill(0);
    BodyCount = 0;
    Cash = 100;
    SwatStanding = RebelStanding = 0;
    JobActive = 0;
    BlackoutTimer = RainTimer = FogTimer = FlickerTimer = 0;
    IsNight = Rain = Fog = 0;
    GhostTimer = 0;
    GhostFlash = 0;
    ScreenShake = 0;
    MatrixMode = 0;
    C4Placed.fill(0);
    BikeTileX = BikeTileY = 0;
    PartyTopic.fill(0);
    ScriptRunning = 0;
    EpisodeEndTimer = 0;
    PlayerX = PlayerY = 8000;
    PlayerAngle = 0;
    PlayerPose = PlayerAttackPose = 0;
    AttackHeld = 0;
    HeldLeaderHouse = -1;
    SkipDrawing = 0;
    ViewAngle = 3.925f;
    Zoom = 1.5f;
  }
  void TearDown() override {
    OpenWorld = 0;
    Zoom = 0;
    Clock = 0;
    SoundOn = 0;
  }
  static void Frame() { UpdateWorldFrameState(); }
  // Where the camera eases to from the player's place and facing, outdoors.
  static std::pair<int32_t, int32_t> LookAhead() {
    IsoProject(PlayerX, PlayerY);
    const double a = (PlayerAngle + 45) * 3.14 / 180;
    return {plat::Near(ProjX + std::cos(a) * 60 - 320), plat::Near(ProjY + std::sin(a) * 30 - 240)};
  }
};

TEST_F(FrameTest, DayClockMidnightAndDaysEnd) {
  Clock = 484;
  HouseControl[3] = 3;
  HouseControl[4] = 2;
  Frame();
  EXPECT_EQ(Clock, 486);
  EXPECT_EQ(Day, 5);
  EXPECT_EQ(HouseControl[3], 2);
  // The day's end pays a fifth of the kills per owned building.
  Clock = 4999;
  BodyCount = 7;
  HouseControl.fill(0);
  HouseControl[1] = 1;
  HouseControl[9] = 3;
  SwatStanding = 4;
  RebelStanding = 5;
  Frame();
  EXPECT_EQ(Clock, 0);
  EXPECT_EQ(Cash, 103);
  EXPECT_EQ(BodyCount, 0);
  EXPECT_EQ(SwatStanding, 5);
  EXPECT_EQ(RebelStanding, 5);
  // Only every fifth frame ticks; a job runs out at its deadline.
  AnimTick = 3;
  Clock = 700;
  JobActive = -1;
  JobDeadline = 700;
  Frame();
  EXPECT_EQ(Clock, 700);
  EXPECT_EQ(JobActive, 0);
  // Outside the persistent world or off the surface the clock stands.
  AnimTick = 0;
  OpenWorld = 0;
  Frame();
  EXPECT_EQ(Clock, 700);
  OpenWorld = -1;
  MapStyle = MapStyleSewers;
  Frame();
  EXPECT_EQ(Clock, 700);
}

TEST_F(FrameTest, OpenMenusStopClockAndNeeds) {
  struct Case {
    const char* what;
    int16_t* flag;
    int16_t value;
  };
  const Case cases[] = {{"house menu", &HouseMenuOpen, -1}, {"HUD slide", &HudSlide, 4}, {"city map", &CityMapOpen, -1}};
  for (const Case& c : cases) {
    SetUp();
    *c.flag = c.value;
    Frame();
    EXPECT_EQ(Clock, 3001) << c.what;
    EXPECT_EQ(Fatigue, 3000) << c.what;
    EXPECT_EQ(Hunger, 3000) << c.what;
  }
  SetUp();
  Frame();
  EXPECT_EQ(Clock, 3002);
  EXPECT_EQ(Fatigue, 2999);
  EXPECT_EQ(Hunger, 2999);
}

TEST_F(FrameTest, AutomaticMeal) {
  Ammo[19] = 1;
  Hunger = 100;
  AnimTick = 1;
  Frame();
  EXPECT_EQ(Hunger, 100);
  EXPECT_EQ(Ammo[19], 1);
  AnimTick = 0;
  Frame();  // 99 after the decrement: one meal
  EXPECT_EQ(Hunger, 3099);
  EXPECT_EQ(Ammo[19], 0);
  Hunger = -29999;
  Fatigue = -30000;
  Frame();
  EXPECT_EQ(Hunger, -30000);
  EXPECT_EQ(Fatigue, -30000);
  Frame();
  EXPECT_EQ(Hunger, -30000);
}

TEST_F(FrameTest, CameraEasesByATwelfth) {
  OpenWorld = 0;
  struct Case {
    int32_t offset, moved;
  };
  for (Case c : {Case{120, 10}, Case{11, 0}, Case{-11, 0}, Case{-120, -10}, Case{23, 1}, Case{-25, -2}}) {
    const auto [tx, ty] = LookAhead();
    CameraX = tx - c.offset;
    CameraY = ty;
    Frame();
    EXPECT_EQ(CameraX - (tx - c.offset), c.moved) << c.offset;
    EXPECT_EQ(CameraY, ty);
  }
  EXPECT_EQ(Zoom, 1.5f);
}

TEST_F(FrameTest, ShakeShrinks) {
  OpenWorld = 0;
  const auto [tx, ty] = LookAhead();
  ScreenShake = 15;
  for (int s = 15; s >= 1; --s) {
    CameraX = tx;
    CameraY = ty;
    Frame();
    EXPECT_LE(std::abs(CameraX - tx), s);
    EXPECT_LE(std::abs(CameraY - ty), s);
    EXPECT_EQ(ScreenShake, s - 1);
  }
  CameraX = tx;
  Frame();
  EXPECT_EQ(CameraX, tx);
}

// The camera placed on the target that the plain projection of (x, y) less (320, up) gives stays
// there through a frame.
void ExpectCameraRestsOn(int32_t x, int32_t y, int32_t up, const char* what) {
  IsoProject(x, y);
  const int32_t tx = ProjX - 320, ty = ProjY - up;
  CameraX = tx;
  CameraY = ty;
  UpdateWorldFrameState();
  EXPECT_EQ(CameraX, tx) << what;
  EXPECT_EQ(CameraY, ty) << what;
}

TEST_F(FrameTest, CameraTargetsIndoorsTalkAndEnding) {
  // Indoors the look point stays two cells inside the building's rectangle.
  OpenWorld = 0;
  CurrentArea = 9;
  BuildingRect[AreaId(9)] = CellRect{100, 100, 110, 106};
  PlayerX = 100 * 64 + 10;
  PlayerY = 106 * 64 + 60;
  ExpectCameraRestsOn(102 * 64, 104 * 64, 240, "indoors");
  // An area id beyond the building tables counts as outdoors.
  CurrentArea = 600;
  const auto [ox, oy] = LookAhead();
  CameraX = ox;
  CameraY = oy;
  Frame();
  EXPECT_EQ(CameraX, ox);
  CurrentArea = 0;
  // Talk focus on a party member in the persistent world.
  OpenWorld = -1;
  PartyTopic[2] = 1;
  PartyX[2] = static_cast<int16_t>(PlayerX + 100);
  PartyY[2] = PlayerY;
  ExpectCameraRestsOn(PartyX[2], PartyY[2], 250, "talk");
  // The ending follows its focus point.
  EpisodeEndTimer = 1600;
  ExitMission = 1;
  EndingFocusX = 5000;
  EndingFocusY = 3000;
  ExpectCameraRestsOn(5000 - 356, 3000 - 128, 240, "ending");
  ExitMission = 0;
  EpisodeEndTimer = 0;
}

TEST_F(FrameTest, StyleXHoldsTheClock) {
  MapStyle = MapStyleX;
  SkipDrawing = -1;
  for (int16_t c : {0, 482, 483, 2500, 4999}) {
    Clock = c;
    DrawWorldFrame();
    EXPECT_EQ(Clock, 483);
  }
}

TEST_F(FrameTest, ArcadeNightRounds) {
  OpenWorld = 0;
  ArcadeMode = -1;
  struct Case {
    int16_t round, night;
  };
  for (Case c : {Case{10, 0}, Case{11, -1}, Case{12, 0}, Case{21, -1}, Case{1, -1}}) {
    Round = c.round;
    Frame();
    EXPECT_EQ(IsNight, c.night) << c.round;
  }
}

TEST_F(FrameTest, BlackoutRollsOutsideThePersistentWorld) {
  OpenWorld = 0;
  Clock = 2050;
  // Each frame draws one roll (the tile flicker draws after it): 0.2 starts it.
  plat::ScriptRnd({0.5f, 0.0f, 0.25f, 0.0f, 0.19f, 0.0f});
  Frame();
  EXPECT_EQ(BlackoutTimer, 0);
  Frame();
  EXPECT_EQ(BlackoutTimer, 0);
  Frame();
  EXPECT_EQ(BlackoutTimer, 1);
  EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  EXPECT_EQ(Clock, 2050);
  // Running: the spots come on outdoors, it counts up and ends after 1000 frames.
  Frame();
  EXPECT_EQ(BlackoutTimer, 2);
  EXPECT_EQ(SpotLightsOn, -1);
  BlackoutTimer = 1000;
  Frame();
  EXPECT_EQ(BlackoutTimer, 0);
  // Clock values outside 2000..4000 or off the fifty never roll.
  for (int16_t c : {2000, 4000, 2051}) {
    Clock = c;
    const uint64_t before = plat::RndDraws();
    Frame();
    EXPECT_EQ(plat::RndDraws() - before, 1u) << c;  // the tile flicker only
  }
}

TEST_F(FrameTest, WeatherSpellsAndStyles) {
  Clock = 2100;  // a multiple of 50 and 100
  AnimTick = 1;
  plat::ScriptRnd({0.9f, 0.05f, 0.1f});  // no blackout, rain starts, fog starts
  Frame();
  EXPECT_EQ(RainTimer, 1);
  EXPECT_EQ(FogTimer, 1);
  EXPECT_EQ(Fog, 0);
  Frame();
  EXPECT_EQ(RainTimer, 2);
  EXPECT_EQ(FogTimer, 2);
  EXPECT_EQ(Fog, -1);
  RainTimer = 2000;
  FogTimer = 999;
  Frame();
  EXPECT_EQ(RainTimer, 0);
  EXPECT_EQ(FogTimer, 0);
  // Away from the surface the weather resets: no rain, fog, and indoors no night.
  MapStyle = MapStyleM;
  Rain = -1;
  IsNight = -1;
  MissionOption4 = -1;
  Frame();
  EXPECT_EQ(Rain, 0);
  EXPECT_EQ(Fog, -1);
  EXPECT_EQ(IsNight, 0);
  EXPECT_EQ(MissionOption4, 0);
  struct Case {
    int16_t style, spots, fog;
  };
  OpenWorld = 0;
  for (Case c : {Case{MapStyleSewers, -1, -1}, Case{MapStyleX, -1, 0}, Case{MapStyleCompound, 0, -1}}) {
    MapStyle = c.style;
    Fog = 0;
    Frame();
    EXPECT_EQ(SpotLightsOn, c.spots) << c.style;
    EXPECT_EQ(Fog, c.fog) << c.style;
  }
}

TEST_F(FrameTest, NightFlagAndFlicker) {
  Clock = 1500;
  AnimTick = 1;
  Frame();
  EXPECT_EQ(IsNight, -1);
  // The light origin follows the player at night.
  EXPECT_EQ(LightOriginX, PlayerX - 60);
  Clock = 2500;
  Frame();
  EXPECT_EQ(IsNight, 0);
  // A building whose area id is a multiple of 6 flickers for one to four frames.
  Clock = 2501;  // no blackout roll
  CurrentArea = 12;
  AnimTick = 4;
  plat::ScriptRnd({0.4f, 0.9f});
  Frame();
  EXPECT_EQ(IsNight, -1);
  EXPECT_EQ(FlickerTimer, 4);
  AnimTick = 1;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(IsNight, -1);
  Frame();
  EXPECT_EQ(IsNight, 0);
  EXPECT_EQ(FlickerTimer, 0);
  // Not in other buildings, nor in an area id beyond the tables.
  for (int16_t area : {13, 600}) {
    CurrentArea = area;
    AnimTick = 4;
    const uint64_t before = plat::RndDraws();
    Frame();
    EXPECT_EQ(plat::RndDraws() - before, 1u) << area;
  }
  CurrentArea = 12;
  HeldLeaderHouse = 3;
  const uint64_t before = plat::RndDraws();
  Frame();
  EXPECT_EQ(plat::RndDraws() - before, 1u);
}

TEST_F(FrameTest, ChargeMarksOnEachWallSide) {
  struct Case {
    int wall;  // 0 WallY here, 1 WallX here, 2 WallY north, 3 WallX west
    int16_t x, y, side;
  };
  const Case cases[] = {
      {0, 20 * 64 + 32, 30 * 64 + 48, 2},
      {1, 20 * 64 + 48, 30 * 64 + 32, 3},
      {2, 20 * 64 + 32, 30 * 64 + 8, 0},
      {3, 20 * 64 + 8, 30 * 64 + 32, 1},
  };
  for (const Case& c : cases) {
    ClearMap();
    ResetEffectPool();
    if (c.wall == 0) WallY(20, 30, 1) = 3;
    if (c.wall == 1) WallX(20, 30, 1) = 3;
    if (c.wall == 2) WallY(20, 29, 1) = 3;
    if (c.wall == 3) WallX(19, 30, 1) = 3;
    C4Placed[5] = -1;
    C4TileX[5] = 20;
    C4TileY[5] = 30;
    Frame();
    int found = 0;
    for (int i = 0; i <= EffectUpper; ++i)
      if (EffectLife[i] > 0 && EffectKind[i] == 45) {
        ++found;
        EXPECT_EQ(EffectX[i], c.x);
        EXPECT_EQ(EffectY[i], c.y);
        EXPECT_EQ(EffectP9[i], c.side);
        EXPECT_EQ(EffectHeight[i], 48);
      }
    EXPECT_EQ(found, 1) << c.wall;
  }
  // A charge at the edge does not read walls off the grid; one off the grid reads nothing.
  ClearMap();
  ResetEffectPool();
  C4TileX[5] = 0;
  C4TileY[5] = 0;
  C4Placed[6] = -1;
  C4TileX[6] = 300;
  C4TileY[6] = -4;
  Frame();
  for (int i = 0; i <= EffectUpper; ++i) EXPECT_FALSE(EffectLife[i] > 0 && EffectKind[i] == 45);
}

int LiveOfKind(int16_t kind) {
  int n = 0;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == kind) ++n;
  return n;
}

TEST_F(FrameTest, ParkedBikeAndNightDrifters) {
  // The bike shows while the player is in a building within 19 cells of it.
  BikeTileX = 130;
  BikeTileY = 120;
  CurrentArea = 5;
  AnimTick = 1;
  Frame();
  EXPECT_EQ(LiveOfKind(48), 1);
  ResetEffectPool();
  BikeTileX = 145;  // 20 cells east of the player's 125
  Frame();
  EXPECT_EQ(LiveOfKind(48), 0);
  // Night drifters: a clock multiple of 14 between 800 and 1200, on every third tick.
  CurrentArea = 0;
  Clock = 812;
  AnimTick = 3;
  plat::ScriptRnd({0.5f, 0.25f, 0.75f, 0.5f, 1.0f});  // chance, x, y, vx, vy
  Frame();
  ASSERT_EQ(LiveOfKind(44), 1);
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == 44) {
      EXPECT_EQ(EffectX[i], PlayerX - 50);
      EXPECT_EQ(EffectY[i], PlayerY + 50);
      EXPECT_EQ(EffectHeight[i], 48);
      EXPECT_EQ(EffectVX[i], 0);
      EXPECT_EQ(EffectVY[i], 3);
    }
  ResetEffectPool();
  plat::ScriptRnd({0.8f});
  Frame();
  EXPECT_EQ(LiveOfKind(44), 0);
}

TEST_F(FrameTest, VisibleRangeAndWallFades) {
  OpenWorld = 0;
  CameraX = 0;
  CameraY = 5000;
  for (int i = 0; i < 40; ++i) Frame();
  IsoUnproject(CameraX, CameraY);
  const int cx0 = plat::Near(UnprojX / 1.5) / 64 - 3, cy0 = plat::Near(UnprojY / 1.5) / 64;
  EXPECT_EQ(ViewCellX0, cx0);
  EXPECT_EQ(ViewCellY0, cy0);
  ASSERT_EQ(FloorCellCount, kFloorCells);
  EXPECT_EQ(FloorCellX[0], cx0 + 1);
  EXPECT_EQ(FloorCellY[0], cy0 - 1);
  EXPECT_EQ(FloorCellX[9], cx0 + 1);  // a = 1, b = 0
  EXPECT_EQ(FloorCellY[9], cy0);
  EXPECT_EQ(FloorCellX[188], cx0 + 10 + 8 + 1);
  EXPECT_EQ(FloorCellY[188], cy0 + 10 - 8 - 1);
  EXPECT_EQ(DepthRowY[0], cy0 - 12);
  EXPECT_EQ(DepthRowXlo[0], cx0 + 12);
  EXPECT_EQ(DepthRowXhi[0], cx0 + 12);
  EXPECT_EQ(DepthRowXlo[12], cx0);
  EXPECT_EQ(DepthRowXhi[12], cx0 + 24);
  // Near the map's corner the cells off the grid are left out.
  PlayerX = PlayerY = 100;
  for (int i = 0; i < 80; ++i) Frame();
  EXPECT_LT(FloorCellCount, kFloorCells);
  for (int i = 0; i < FloorCellCount; ++i) {
    EXPECT_GE(FloorCellX[i], 0);
    EXPECT_GE(FloorCellY[i], 0);
  }
  // Wall fades: the player's column and those right of it rise to 10, those left fall to 0.
  for (auto& v : WallFadeX) v = 5;
  PlayerX = 50 * 64 + 10;
  Frame();
  EXPECT_EQ(WallFadeX[50], 6);
  EXPECT_EQ(WallFadeX[60], 6);
  EXPECT_EQ(WallFadeX[49], 4);
  EXPECT_EQ(WallFadeX[40], 4);
  EXPECT_EQ(WallFadeX[39], 5);
  EXPECT_EQ(WallFadeX[61], 5);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(WallFadeX[50], 10);
  EXPECT_EQ(WallFadeX[49], 0);
}

// On the null audio device: the sirens with their pans, the night cries, the ghost hum.
struct FrameSoundTest : FrameTest {
  void SetUp() override {
    FrameTest::SetUp();
    plat::UseTestClock(true, 1000);
    plat::OpenAudio();
    SoundOn = -1;
    ScreenMode = ScreenModeGame;
  }
  void TearDown() override {
    StopAllSounds();
    plat::UseTestClock(false);
    FrameTest::TearDown();
  }
};

TEST_F(FrameSoundTest, SirensAndCries) {
  Clock = 14;
  Frame();
  EXPECT_EQ(Clock, 16);
  ASSERT_NE(SoundLoaded[75], 0);
  EXPECT_EQ(plat::SoundGetPan(SoundBuffer[75]), 10000);
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[75]), plat::kStatusPlaying);
  Clock = 4999;
  Frame();
  EXPECT_EQ(Clock, 0);
  ASSERT_NE(SoundLoaded[76], 0);
  EXPECT_EQ(plat::SoundGetPan(SoundBuffer[76]), -10000);
  // At night a cry that plays once is re-pitched on the beat; a looping one is not.
  Clock = 1000;
  PlaySound(19, 0, 0, 0);
  PlaySound(20, 0, 0, 0);
  ASSERT_NE(SoundLoaded[19], 0);
  ASSERT_NE(SoundLoaded[20], 0);
  plat::SoundPlay(SoundBuffer[20], true);
  const int f19 = plat::SoundGetFrequency(SoundBuffer[19]), f20 = plat::SoundGetFrequency(SoundBuffer[20]);
  AnimTick = 5;
  plat::ScriptRnd({0.5f});
  Frame();
  EXPECT_EQ(plat::SoundGetFrequency(SoundBuffer[19]), 32000);
  EXPECT_NE(f19, 32000);
  EXPECT_EQ(plat::SoundGetFrequency(SoundBuffer[20]), f20);
}

TEST_F(FrameSoundTest, GhostHumIsNotRestarted) {
  GhostTimer = 10;
  Frame();
  ASSERT_NE(SoundLoaded[41], 0);
  const plat::SoundRef hum = SoundBuffer[41];
  EXPECT_EQ(plat::SoundStatus(hum), 5);
  plat::SoundSetPosition(hum, 4000);
  Frame();
  EXPECT_EQ(plat::SoundStatus(hum), 5);
  EXPECT_EQ(plat::SoundGetPosition(hum), 4000u);
  EXPECT_EQ(GhostTimer, 8);
  GhostTimer = 1;
  Frame();
  EXPECT_EQ(GhostTimer, 0);
  EXPECT_EQ(GhostFlash, -1);
  EXPECT_EQ(plat::SoundStatus(hum), 0);
}

}  // namespace
