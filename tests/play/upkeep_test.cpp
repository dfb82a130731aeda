// The world update's upkeep (timers, pauses, the city map, the waves) and the area changes.
#include <unistd.h>

#include <filesystem>

#include "fixture.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/projection.h"

using namespace playtest;

namespace {

// The tests run UpdateWorld, UpdateArea or RunGameFrame one call at a time and compare the globals
// these leave behind. CleanPlayer comes first, directly or through AreaFixture's constructor;
// timers, flags and held keys are set after it, and then the frames run. Since the state is shared
// by the whole program, tests that switch the program directory put the old one back before they
// end.
TEST(Upkeep, ACigarettePuffsEveryFiftyFramesAndChangesTheNeedsEverySix) {
  CleanPlayer();
  CigaretteTimer = 3000;
  std::vector<int> puffs;
  int needChanges = 0;
  // Frames count from 1, so after frame f the timer holds 3000 - f. Puffs fall on f = 50, 100 and
  // so on to 3000, which makes 60, and the needs change 3000 / 6 = 500 times. The five extra
  // frames show that nothing more happens once the timer is at 0.
  for (int f = 1; f <= 3005; ++f) {
    const int before = LiveEffects(34);
    const int16_t hunger = Hunger;
    UpdateWorld();
    if (LiveEffects(34) > before) puffs.push_back(f);
    if (Hunger != hunger) ++needChanges;
    // Emptying the pool after each frame keeps old smoke from hiding a new puff in the
    // before-and-after count, or from filling the pool over 3000 frames.
    ResetEffectPool();
  }
  ASSERT_FALSE(puffs.empty());
  EXPECT_EQ(puffs.front(), 50);
  EXPECT_EQ(puffs.back(), 3000) << "the last in the frame the timer reaches 0";
  EXPECT_EQ(puffs.size(), 60u);
  EXPECT_EQ(needChanges, 500) << "at every multiple of 6 of the counted-down value, 0 included";
  EXPECT_EQ(Hunger, 3000 + 500);
  EXPECT_EQ(Fatigue, 3000 - 500);
}

TEST(Upkeep, StimulyteHoldsTheNeedsAndDropsThemAtItsEnd) {
  CleanPlayer();
  StimulyteTimer = 3;
  UpdateWorld();
  EXPECT_EQ(Hunger, 20000);
  EXPECT_EQ(Fatigue, 20000);
  // The timer stood at 2 after the first frame, so these two calls take it to 1 and then 0, where
  // the needs drop.
  UpdateWorld();
  UpdateWorld();
  EXPECT_EQ(StimulyteTimer, 0);
  EXPECT_EQ(Hunger, -20000) << "in the frame it reaches 0";
  EXPECT_EQ(Fatigue, -20000);
}

TEST(Upkeep, TheHouseMenuAndTheHudHoldThePlayerTimersAndWaves) {
  for (int which = 0; which < 2; ++which) {
    CleanPlayer();
    OpenWorld = plat::kTrue;
    (which == 0 ? HouseMenuOpen : HudSlide) = which == 0 ? plat::kTrue : 5;
    SpeedTimer = 10;
    // Walking, firing and a running speed timer are all requested, so values that stand still show
    // the pause at work and not a lack of input.
    ForwardHeld = plat::kTrue;
    AttackHeld = plat::kTrue;
    Arm(WeaponHandgun, 9);
    const int16_t x = PlayerX;
    for (int i = 0; i < 5; ++i) UpdateWorld();
    EXPECT_EQ(SpeedTimer, 10) << which;
    EXPECT_EQ(PlayerX, x) << which;
    EXPECT_EQ(WorldCounter, 0) << which;
    EXPECT_EQ(AttackPose, 0) << which;
    EXPECT_NE(ViewTurn, 0) << "the view sways " << which;
  }
  HudSlide = 0;
  HouseMenuOpen = 0;
}

TEST(Upkeep, TheCityMapHoldsTheWorldUntilAttackOrMenuClosesIt) {
  // Looping over pointers to the two keys runs the same sequence for either one, from a fresh
  // state.
  for (int16_t* key : {&AttackHeld, &MenuHeld}) {
    CleanPlayer();
    CityMapOpen = plat::kTrue;
    ForwardHeld = plat::kTrue;
    const int16_t x = PlayerX;
    UpdateWorld();
    EXPECT_EQ(PlayerX, x);
    EXPECT_EQ(CityMapOpen, plat::kTrue);
    *key = plat::kTrue;
    UpdateWorld();
    EXPECT_EQ(CityMapOpen, 0);
    // The key press is used up by closing the map, so it cannot also fire a shot or activate a
    // power-up in the next frame.
    EXPECT_EQ(*key, 0);
    EXPECT_EQ(PlayerX, x) << "nothing else runs in the frame the map closed";
    // The forward key is still held from before, so the first frame after the closing one moves
    // the player.
    UpdateWorld();
    EXPECT_NE(PlayerX, x);
  }
}

TEST(Upkeep, MenuActivatesTheHeldPowerUpAndOtherwiseOnlyClearsTheKey) {
  CleanPlayer();
  ArcadeMode = plat::kTrue;
  MenuHeld = plat::kTrue;
  UpdateWorld();
  EXPECT_EQ(MenuHeld, 0);
  EXPECT_EQ(PowerUpKind, 0);
  // Activation moves the held kind into PowerUpKind, starts its 400-frame timer and empties the
  // pending slot. The speed of 7 is set to show that the player is also brought to a stop.
  PendingPowerUp = 12;
  PlayerVelX = 7;
  MenuHeld = plat::kTrue;
  UpdateWorld();
  EXPECT_EQ(PowerUpKind, 12);
  EXPECT_EQ(PowerUpTimer, 400);
  EXPECT_EQ(PendingPowerUp, 0);
  EXPECT_EQ(PlayerVelX, 0);
}

TEST(Upkeep, TheWorldCounterBeatsTheWavesOnlyOutdoors) {
  CleanPlayer();
  WorldCounter = 10;
  for (int f = 0; f < 100; ++f) UpdateWorld();
  EXPECT_EQ(WorldCounter, 110) << "one a frame on the street";
  WorldCounter = 1000;
  UpdateWorld();
  EXPECT_NE(WorldCounter, 1001) << "above 1000 it starts again from 500 (where the street pass may roll it)";
  // Indoors in single play it stands still.
  CleanPlayer();
  for (int x = 60; x <= 70; ++x)
    for (int y = 60; y <= 70; ++y) CellBuilding(x, y) = 5;
  // The centre of cell 65, inside the 11 by 11 block just marked as area 5. The counter still goes
  // from 10 to 11 because CurrentArea holds the street when the first frame begins.
  PlayerX = PlayerY = 65 * 64 + 32;
  WorldCounter = 10;
  for (int f = 0; f < 100; ++f) UpdateWorld();
  EXPECT_EQ(CurrentArea, 5);
  EXPECT_EQ(WorldCounter, 11) << "no waves indoors (the first frame still saw the street)";
}

TEST(Upkeep, TheViewTiltsWithTheTurnKeysAndComesBack) {
  CleanPlayer();
  TurnLeftHeld = plat::kTrue;
  // At 1.5 a frame the limit of 40 is reached in the 27th frame (27 * 1.5 = 40.5, cut to 40); the
  // rest show that it holds.
  for (int i = 0; i < 40; ++i) UpdateWorld();
  EXPECT_EQ(ViewTurn, 40) << "1.5 a frame up to 40 on the street";
  TurnLeftHeld = 0;
  for (int i = 0; i < 80; ++i) UpdateWorld();
  EXPECT_EQ(ViewTurn, 0);
  EXPECT_FLOAT_EQ(ViewAngle, 3.925f);
}

// ---- Areas ----------------------------------------------------------------------------------

struct AreaFixture {
  // An id's block begins at column 10 * id, so 3, 8 and 9 take columns 30 to 32, 80 to 82 and 90
  // to 92, with rows 40 to 42 in common.
  AreaFixture() {
    CleanPlayer();
    // Buildings of area ids 3, 8 and 9 side by side, each 3 x 3 cells.
    for (int16_t id : {3, 8, 9})
      for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) CellBuilding(10 * id + x, 40 + y) = id;
  }
  // Puts the player in the middle cell of the block and runs the area change. Id 3 gives cell 31,
  // so x is 31 * 64 + 32 = 2016.
  static void StepInto(int16_t id) {
    PlayerX = static_cast<int16_t>((10 * id + 1) * 64 + 32);
    PlayerY = 41 * 64 + 32;
    UpdateArea();
  }
  // Cell (100, 100) lies outside the three blocks, so this counts as leaving whichever one the
  // player was in.
  static void StepOut() {
    PlayerX = PlayerY = 100 * 64;
    UpdateArea();
  }
};

TEST(Areas, SomeBuildingsAreDarkInside) {
  struct Case {
    int16_t id;
    int16_t night;
  };
  for (const Case& c : {Case{8, -1}, Case{9, -1}, Case{3, 0}}) {
    AreaFixture f;
    // Starts from the opposite of the expected value, so the result must come from the area
    // change: 8 and 9 turn dark by day, and 3 turns light at night.
    IsNight = c.night == 0 ? plat::kTrue : 0;
    f.StepInto(c.id);
    EXPECT_EQ(CurrentArea, c.id);
    EXPECT_EQ(PlayerArea, c.id);
    EXPECT_EQ(IsNight, c.night) << c.id;
  }
}

TEST(Areas, LeavingABuildingInTheOpenWorldForgetsItsSites) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    AreaFixture f;
    OpenWorld = plat::kTrue;
    PartyPresent.fill(plat::kTrue);  // no survivor rolls
    f.StepInto(3);
    SiteCount = 12;
    // Seeded after the entry, so that draws taken on the way in do not shift those taken on the
    // way out.
    plat::SeedRnd(seed);
    f.StepOut();
    EXPECT_EQ(SiteCount, -1) << seed;
  }
}

TEST(Areas, AQueuedStyleTakesEffectAtTheNextChangeOnly) {
  AreaFixture f;
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);  // the scene set is loaded
  // The queued number is the style plus one, which leaves 0 free to mean that nothing is queued.
  PendingMapStyle = 2;  // style 1
  MapStyle = 0;
  f.StepOut();
  f.StepOut();
  EXPECT_EQ(MapStyle, 0) << "no change, no style";
  f.StepInto(3);
  EXPECT_EQ(MapStyle, 1);
  EXPECT_EQ(PendingMapStyle, 0);
  MapStyle = 0;
  plat::SetProgramDir(old);
}

TEST(Areas, OffTheMapTheAreaStaysAndOnlyTheDarkStyleRuleRuns) {
  AreaFixture f;
  f.StepInto(8);
  // Division truncates toward zero, so -1 and -63 would land in cell 0 if the sign were not looked
  // at first; -64 is the first value that gives cell -1. At the other end, 16384 / 64 = 256.
  for (int16_t x : {-1, -63, -64, 16384}) {
    PlayerX = x;
    PlayerY = 41 * 64;
    // Reset for each position, so that the night seen below was set by this call and not by an
    // earlier one.
    IsNight = 0;
    MapStyle = MapStyleX;
    UpdateArea();
    EXPECT_EQ(CurrentArea, 8) << x;
    EXPECT_EQ(IsNight, plat::kTrue) << x;
  }
  MapStyle = 0;
}

TEST(Areas, TheRainLoopPlaysOutdoorsAndStopsIndoors) {
  AreaFixture f;
  static const std::vector<int16_t> pcm(2 * 4000, 10);
  ReleaseSound(SoundRain);
  // A short made-up tone of 4000 stereo frames, two samples each, stands in the rain slot so that
  // the indoor half needs no sound file.
  SoundBuffer[SoundRain] = plat::CreateSoundFromPcm(pcm.data(), 4000, 22050);
  SoundLoaded[SoundRain] = 1;
  plat::SoundStop(SoundBuffer[SoundRain]);
  f.StepInto(3);
  EXPECT_EQ(SoundLoaded[SoundRain], 1) << "no rain outside the open world: left alone";
  Rain = plat::kTrue;
  // The player has not moved since the last call, so the rain rule has to run on every area update
  // and not just when the area changes.
  UpdateArea();
  EXPECT_EQ(SoundLoaded[SoundRain], 0) << "rain indoors: let go, to be loaded afresh";
  // Outdoors with rain it is loaded and looped.
  const std::string old = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  SoundOn = plat::kTrue;
  ScreenMode = ScreenModeGame;
  f.StepOut();
  EXPECT_GT(SoundLoaded[SoundRain], 0);
  EXPECT_EQ(plat::SoundStatus(SoundBuffer[SoundRain]), 5);
  SoundOn = 0;
  ReleaseSound(SoundRain);
  plat::SetProgramDir(old);
}

TEST(Areas, ASurvivorIsOfferedOnlyWhileThePartyHasRoomAndTheBuildingIsUnmarked) {
  AreaFixture f;
  OpenWorld = plat::kTrue;
  PartyPresent.fill(plat::kTrue);
  SurvivorRolled.fill(0);
  // An empty block of the key sector during a mission: neither the area entry nor a guard
  // squad draws.
  CurrentSector = 5;
  AreaInhabitants[3] = 0;
  MissionRunning = plat::kTrue;
  // Counting draws catches a survivor roll even when its outcome would have been that nobody
  // appears.
  const uint64_t before = plat::RndDraws();
  f.StepInto(3);
  // The street's reaction draws once or twice; a full party takes no survivor draw.
  EXPECT_LE(plat::RndDraws() - before, 2u);
  EXPECT_EQ(SurvivorRolled[3], 0) << "left unmarked";
  CurrentSector = 0;
  MissionRunning = 0;
}

// ---- Deaths with saves ------------------------------------------------------------------------

TEST(Deaths, AHardcoreDeathGivesTheAccountUpAndRemembersItsSlot) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  Hardcore = plat::kTrue;
  UserName = "Wren";
  AccountSlot = 6;
  LoggedOn = plat::kTrue;
  const std::string old = plat::ProgramDir();
  // The process id in the name keeps test runs at the same time out of each other's saves.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dm_play_hardcore_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "saves");
  plat::SetProgramDir(dir.string());
  PlayerPose = 5;
  // Two frames are left on the pose timer, yet the single update below must already carry out the
  // whole death: account, slot file and fade.
  PlayerPoseTimer = 2;
  UpdateWorld();
  EXPECT_EQ(UserName, "nil");
  EXPECT_EQ(HardcoreDeadName, "Wren");
  EXPECT_EQ(HardcoreDeadSlot, 6);
  EXPECT_EQ(HardcoreDead, plat::kTrue);
  EXPECT_EQ(LoggedOn, 0);
  EXPECT_EQ(DeathFadeTimer, 3);
  EXPECT_EQ(ScreenFade, 3);
  const std::string saved = plat::ReadFile((dir / "saves" / "KESTAV6.DMS").string()).value_or("");
  // Searching backwards from position 0 can match only at the very start. A missing file reads as
  // an empty string and fails here too.
  EXPECT_EQ(saved.rfind("\"nil\"", 0), 0u) << "the slot is written as empty";
  plat::SetProgramDir(old);
  std::filesystem::remove_all(dir);
  Hardcore = 0;
  HardcoreDead = 0;
  UserName.clear();
}

}  // namespace

namespace {

TEST(Upkeep, ARegeneratingPlayerHealsTwoEveryFiftyFramesWhileMoving) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  SkillsLearned[SkillRegen] = plat::kTrue;
  PlayerHealth = 50;
  ForwardHeld = plat::kTrue;
  for (int f = 0; f < 100; ++f) {
    UpdateWorld();
    // UpdateWorld does not advance this tick itself, so the test does. In 100 frames the cycle of
    // 50 comes round twice, for 50 + 2 * 2 = 54 health.
    AnimTick = static_cast<int16_t>((AnimTick + 1) % 50);  // the NPC update's beat
  }
  EXPECT_EQ(PlayerHealth, 54);
}

TEST(Upkeep, AHissNeverOutlastsTheFrameAfterItStarted) {
  CleanPlayer();
  // Marking the sound as loaded is enough to imitate a hiss begun in the previous frame; one
  // update must release it.
  SoundLoaded[SoundHiss] = 1;
  UpdateWorld();
  EXPECT_EQ(SoundLoaded[SoundHiss], 0);
}

TEST(GameFrameTalk, PartyBalloonsOnlyInTheOpenWorldWithTheCityMapClosed) {
  struct Case {
    int16_t openWorld, cityMap;
    int16_t timerAfter;
    int balloons;
  };
  // The timer tells whether the talk step ran: it falls from 5 to 4 in the open world and stays at
  // 5 in the other two cases.
  for (const Case& c : {Case{-1, 0, 4, 2}, Case{0, 0, 5, 0}, Case{-1, -1, 5, 0}}) {
    CleanPlayer();
    OpenWorld = c.openWorld;
    CityMapOpen = c.cityMap;
    PartyTalkTimer = 5;
    PartyTopic = {0, 3, 0, 1};
    // Catch-up frames draw nothing: a balloon of the player's shows itself by the origin it
    // sets above him.
    Speaker = -3;
    // The open map draws the player's figure: pages marked loaded but empty draw nothing.
    LegsSheetLoaded.fill(c.cityMap);
    TorsoSheetLoaded.fill(c.cityMap);
    AccessorySheetLoaded.fill(c.cityMap);
    RunGameFrame();
    // Projects the player again after the frame, because ProjX and ProjY are shared results that
    // other projections overwrite. The balloon's origin is expected 48 pixels above that point.
    ProjectToScreen(PlayerX, PlayerY);
    const bool drawn = BubbleOriginX == ProjX && BubbleOriginY == ProjY - 48;
    EXPECT_EQ(PartyTalkTimer, c.timerAfter) << c.openWorld << c.cityMap;
    EXPECT_EQ(drawn, c.balloons > 0) << c.openWorld << c.cityMap;
  }
  // Clears the talk state and the sheet marks, since a page marked loaded but empty would leave
  // later drawing blank.
  PartyTopic.fill(0);
  PartyTalkTimer = 0;
  CityMapOpen = 0;
  LegsSheetLoaded.fill(0);
  TorsoSheetLoaded.fill(0);
  AccessorySheetLoaded.fill(0);
  Speaker = 0;
}

}  // namespace
