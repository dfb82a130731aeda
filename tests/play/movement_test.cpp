// Walking under the three control styles, riding, the poses that take the controls away and the
// death that follows.
#include <cmath>

#include "fixture.h"

using namespace playtest;

namespace {

// Advances the world by single frames and measures what UpdateWorld does to the player's position,
// angle, pose and timers. Each test starts from CleanPlayer, sets held keys and state directly in
// the globals, runs one or more frames and compares exact pixels or timer values. This helper
// reports the signed change in x for one frame, which equals the step only while the player moves
// along the x axis, as at angle 0. Poses are entered by writing the pose and its timer, which lets
// a test begin in the middle of a hit or a death.
int StepOnce() {
  const int16_t x = PlayerX;
  UpdateWorld();
  return PlayerX - x;
}

TEST(Movement, TheStepByControlStyleNeedsAndSkills) {
  struct Case {
    const char* what;
    int16_t style, openWorld, arcade, hunger, speed, runner, fast;
    int step;
  };
  // The plain step is 4, or 5 in arcade. With the same hunger and Speed the relative style gives 3
  // and the absolute one 2, and Runner adds one pixel to either.
  const Case cases[] = {
      {"relative", 0, 0, 0, 3000, 0, 0, 0, 4},
      {"relative arcade", 0, 0, -1, 3000, 0, 0, 0, 5},
      {"relative hungry", 0, -1, 0, -600, 0, 0, 0, 3},
      {"relative starving with Speed", 0, -1, 0, -6000, 200, 0, 0, 3},
      {"relative starving with Speed and Runner", 0, -1, 0, -6000, 200, -1, 0, 4},
      {"absolute starving with Speed", 1, -1, 0, -6000, 200, 0, 0, 2},
      {"absolute starving with Speed and Runner", 1, -1, 0, -6000, 200, -1, 0, 3},
      {"absolute arcade", 1, 0, -1, 3000, 0, 0, 0, 5},
      {"relative fast running", 0, 0, 0, 3000, 0, 0, -1, 8},
      {"hunger only counts in the open world", 0, 0, 0, -6000, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    CleanPlayer();
    ControlStyle = c.style;
    OpenWorld = c.openWorld;
    ArcadeMode = c.arcade;
    Hunger = c.hunger;
    SpeedTimer = c.speed;
    SkillsLearned[SkillRunner] = c.runner;
    FastRunning = c.fast;
    PlayerPose = 1;  // already walking, so the step is not the first
    PlayerAngle = 0;
    // Under the relative style forward follows the player's angle; under the others the keys are
    // screen directions, so the right key is what moves him along +x.
    if (c.style == 0) ForwardHeld = plat::kTrue;
    else TurnRightHeld = plat::kTrue;  // d 360: along +x
    EXPECT_EQ(StepOnce(), c.step) << c.what;
  }
}

TEST(Movement, HeavyWeaponsSlowTheStepWhileFiringWithoutTheSkill) {
  struct Case {
    int16_t weapon, skill;
    bool backward;
    int step;
  };
  const Case cases[] = {{4, 0, false, 1}, {5, 0, false, 1}, {14, 0, false, 1}, {6, 0, true, -1},
                        {4, -1, false, 4}, {9, 0, false, 4}};
  for (const Case& c : cases) {
    CleanPlayer();
    OpenWorld = plat::kTrue;
    Arm(c.weapon, 99);
    SkillsLearned[SkillHeavyWeapons] = c.skill;
    // Makes the player count as firing without pressing Attack: the attack pose matches the gun in
    // hand and its timer is running. It must come after Arm, which decides the gun's pose.
    AttackPose = PlayerGunPose;
    AttackTimer = 3;
    // The pose fits the key, so the measured step isn't the first one of a walk.
    PlayerPose = c.backward ? 2 : 1;
    (c.backward ? BackwardHeld : ForwardHeld) = plat::kTrue;
    EXPECT_EQ(StepOnce(), c.step) << c.weapon;
  }
  // A boosted step of 5 becomes 2.
  CleanPlayer();
  OpenWorld = plat::kTrue;
  Arm(WeaponSmg, 99);
  AttackPose = PlayerGunPose;
  AttackTimer = 3;
  PlayerPose = 1;
  SkillsLearned[SkillRunner] = plat::kTrue;
  ForwardHeld = plat::kTrue;
  // Three pixels less, just as the plain 4 becomes 1 in the table above.
  EXPECT_EQ(StepOnce(), 2);
}

TEST(Movement, RunBoostAddsAPixelEveryHundredAndFiftyFramesOfStraightWalking) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  ForwardHeld = plat::kTrue;
  std::vector<int> steps;
  // Long enough to pass the third gain at index 451. The first step of the walk is recorded but
  // not checked.
  for (int f = 0; f < 460; ++f) steps.push_back(StepOnce());
  EXPECT_EQ(steps[1], 4);
  EXPECT_EQ(steps[150], 4);
  EXPECT_EQ(steps[151], 5);
  EXPECT_EQ(steps[301], 6);
  EXPECT_EQ(steps[451], 7);
  // A turn key costs 3 a frame.
  const int16_t boost = RunBoost;
  TurnLeftHeld = plat::kTrue;
  UpdateWorld();
  // The walk still adds its 1 in the same frame, so a turning frame costs 2 net.
  EXPECT_EQ(RunBoost, boost - 3 + 1);
  // Arcade play never builds it under Relative control.
  CleanPlayer();
  ArcadeMode = plat::kTrue;
  ForwardHeld = plat::kTrue;
  PlayerPose = 1;
  // Beyond the 151 frames after which a boost would have shown as a step of 6.
  for (int f = 0; f < 200; ++f) EXPECT_EQ(StepOnce(), 5);
}

TEST(Movement, TheAbsoluteStylesWalkTheEightDirectionsAndStyleOneTurnsAQuarterAFrame) {
  struct Case {
    bool f, b, l, r;
    int dx, dy;
  };
  // On a diagonal 4 pixels become 4 * 0.707 = 2.83 along each axis, rounded to 3. Of opposite keys
  // pressed together, backward beats forward and left beats right.
  const Case cases[] = {{true, false, false, false, 0, -4}, {false, true, false, false, 0, 4},
                        {false, false, true, false, -4, 0}, {false, false, false, true, 4, 0},
                        {true, false, true, false, -3, -3}, {true, false, false, true, 3, -3},
                        {false, true, true, false, -3, 3},  {false, true, false, true, 3, 3},
                        {true, true, false, false, 0, 4},   {false, false, true, true, -4, 0}};
  for (const Case& c : cases) {
    CleanPlayer();
    ControlStyle = 2;
    ForwardHeld = c.f ? -1 : 0;
    BackwardHeld = c.b ? -1 : 0;
    TurnLeftHeld = c.l ? -1 : 0;
    TurnRightHeld = c.r ? -1 : 0;
    PlayerAngle = 33;
    const int16_t x = PlayerX, y = PlayerY;
    UpdateWorld();
    EXPECT_EQ(PlayerX - x, c.dx) << c.f << c.b << c.l << c.r;
    EXPECT_EQ(PlayerY - y, c.dy) << c.f << c.b << c.l << c.r;
    EXPECT_EQ(PlayerAngle, 33) << "style 2: only the mouse turns the player";
  }
  CleanPlayer();
  ControlStyle = 1;
  ForwardHeld = plat::kTrue;  // walking up the screen: d 270, facing 270 wanted
  PlayerAngle = 0;
  UpdateWorld();
  // The turn takes the short way round, -90 and not +270.
  EXPECT_EQ(PlayerAngle, 338);  // 0 + (-90) / 4 = -22.5, to even -22, wrapped
  for (int i = 0; i < 40; ++i) UpdateWorld();
  // Not exactly 270: at 2 degrees off, a quarter is only half a degree, which rounds to no turn at
  // all.
  EXPECT_LE(std::abs(PlayerAngle - 270), 2);
}

TEST(Movement, TheAboutFaceCountsDownOnlyInRelativeWalking) {
  CleanPlayer();
  AboutFaceTimer = 5;
  UpdateWorld();
  EXPECT_EQ(AboutFaceTimer, 4);
  // One frame brings it to exactly 100, where it is cleared instead of counting on.
  AboutFaceTimer = 101;
  UpdateWorld();
  EXPECT_EQ(AboutFaceTimer, 0) << "at 100 it becomes 0";
  ControlStyle = 1;
  AboutFaceTimer = 5;
  UpdateWorld();
  EXPECT_EQ(AboutFaceTimer, 5);
}

TEST(Movement, AHitPushesThePlayerBackFortyTwoPixels) {
  CleanPlayer();
  PlayerAngle = 0;
  PlayerPose = 3;
  PlayerPoseTimer = 10;  // damage
  const int16_t x = PlayerX;
  int frames = 0;
  // The limit of 50 keeps a pose that doesn't end from hanging the test.
  while (PlayerPose == 3 && frames < 50) {
    UpdateWorld();
    ++frames;
  }
  EXPECT_EQ(frames, 11);
  // He faces +x, so being pushed back lowers his x.
  EXPECT_EQ(x - PlayerX, 42);
  EXPECT_EQ(PlayerPose, 0);
  EXPECT_EQ(AdrenalineTimer, 14);
  // An NPC's blow (timer 0) shakes him first, one pixel to and fro.
  CleanPlayer();
  PlayerPose = 3;
  const int16_t x0 = PlayerX;
  UpdateWorld();
  EXPECT_EQ(PlayerX - x0, 1);
  UpdateWorld();
  EXPECT_EQ(PlayerX - x0, 0);
}

TEST(Movement, DyingWhileRidingThrowsThePlayerOffFirst) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  PlayerRiding = plat::kTrue;
  PlayerVelX = 12;
  PlayerPose = 3;
  PlayerPoseTimer = 20;
  PlayerHealth = 0;
  UpdateWorld();
  EXPECT_EQ(PlayerRiding, 0);
  EXPECT_EQ(LiveEffects(49), 1);
  // Being thrown off starts the dying pose at timer 1. Death itself waits for timer 2, which is
  // why two more frames are run before health and fades are checked.
  EXPECT_EQ(PlayerPose, 5);
  EXPECT_EQ(PlayerPoseTimer, 1);
  UpdateWorld();  // timer 1 -> 2
  UpdateWorld();  // timer 2: the death
  EXPECT_EQ(PlayerHealth, -2);
  EXPECT_EQ(DeathFadeTimer, 3);
  EXPECT_EQ(ScreenFade, 3);
}

TEST(Movement, AGhostCrystalRevivesOnlyInTheStoryWorld) {
  for (int16_t arcade : {0, -1}) {
    CleanPlayer();
    OpenWorld = plat::kTrue;
    // The story world is on in both passes, so it is arcade alone that stops the crystal from
    // working.
    ArcadeMode = arcade;
    Inventory[3] = ItemGhostCrystal;
    SiegeCount = 4;
    SessionPaused = plat::kTrue;
    PlayerPose = 5;
    // Puts the next update right on the frame that decides between death and revival.
    PlayerPoseTimer = 2;
    UpdateWorld();
    if (arcade == 0) {
      EXPECT_EQ(PlayerPose, 0);
      EXPECT_EQ(PlayerHealth, 99);
      EXPECT_EQ(PlayerIsGhost, plat::kTrue);
      EXPECT_EQ(SiegeCount, 0);
      EXPECT_EQ(DeathFadeTimer, 0);
      EXPECT_EQ(Inventory[3], ItemGhostCrystal) << "not used up";
    } else {
      EXPECT_EQ(PlayerHealth, -2);
      EXPECT_EQ(SessionPaused, 0);
      EXPECT_EQ(DeathFadeTimer, 3);
      EXPECT_EQ(ScreenFade, 3);
    }
  }
  // Only the arcade death is checked to clear this, so it is reset here for the tests that follow.
  SessionPaused = 0;
}

TEST(Movement, AfterTheDyingPoseThePlayerStandsAgain) {
  CleanPlayer();
  PlayerPose = 5;
  // Past 2, so the death isn't played again. From 3, 97 frames lead to 100 with the pose still
  // held, and the next one ends it.
  PlayerPoseTimer = 3;
  for (int i = 0; i < 97; ++i) UpdateWorld();
  EXPECT_EQ(PlayerPose, 5);
  UpdateWorld();
  EXPECT_EQ(PlayerPose, 0);
  EXPECT_EQ(PlayerPoseTimer, 1);
}

TEST(Movement, TheKeysFireTheSkillAndOpenTheRings) {
  CleanPlayer();
  SkillsLearned[SkillGps] = plat::kTrue;
  SelectedSkill = SkillGps;
  Ammo[AmmoElectronics] = 1;
  // Both keys are pressed at once to show that one frame handles the two of them.
  QuickSpecialHeld = plat::kTrue;
  MenuHeld = plat::kTrue;
  UpdateWorld();
  EXPECT_EQ(QuickSpecialHeld, 0);
  EXPECT_EQ(GpsTimer, 2000) << "the selected skill repeated";
  EXPECT_EQ(HudSlide, 1) << "the panel opens";
  EXPECT_EQ(WeaponRing.back(), GearMap);
  // The ring and the panel are global, so they are closed again for later tests.
  WeaponRing = {-1};
  HudSlide = 0;
}

TEST(Movement, TheBikeAcceleratesTowardTwentyAndSkidsWhenItTurns) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  PlayerRiding = plat::kTrue;
  ForwardHeld = plat::kTrue;
  for (int i = 0; i < 200; ++i) UpdateWorld();
  EXPECT_NEAR(PlayerVelX, 20, 0.1);
  EXPECT_EQ(PlayerPose, 1);
  // Counted before the turn, so the dust of straight riding doesn't pass for skidding.
  const int dust = LiveEffects(14);
  TurnLeftHeld = plat::kTrue;
  AttackHeld = plat::kTrue;
  const int16_t a = PlayerAngle;
  UpdateWorld();
  EXPECT_EQ(AttackHeld, 0);
  // At speed 20 each turn is 10 degrees; 20 less than the starting angle drops below zero, hence
  // the 360.
  EXPECT_EQ(PlayerAngle, a - 20 + 360) << "Attack turns a second time: two turns of speed / 2";
  for (int i = 0; i < 5; ++i) UpdateWorld();
  EXPECT_GT(LiveEffects(14), dust);
}

}  // namespace

namespace {

TEST(Collision, ABikeHittingAWallHeadOnBouncesBackAtHalfSpeed) {
  CleanPlayer();
  OpenWorld = plat::kTrue;
  PlayerRiding = plat::kTrue;
  // The east edge lies at 65 * 64 = 4160, 24 pixels ahead. A move of 20 would end at 4156, so the
  // bounce shows that the wall is felt a little before the player's centre reaches it.
  PlayerX = 64 * 64 + 40;
  PlayerY = 64 * 64 + 32;
  WallX(64, 64, 0) = 1;  // the cell's east edge
  PlayerVelX = 20;
  ForwardHeld = plat::kTrue;
  UpdateWorld();
  EXPECT_LT(PlayerX, 65 * 64);
  EXPECT_NEAR(PlayerVelX, -10, 0.01);
  NoClip = plat::kTrue;
  // The bounce left -10 here, so the speed is set anew before riding with NoClip.
  PlayerVelX = 20;
  const int16_t x = PlayerX;
  UpdateWorld();
  EXPECT_EQ(PlayerX, x + 20) << "NoClip rides through";
}

TEST(Collision, ArcadePlayersStayOnTheStreet) {
  for (int16_t arcade : {-1, 0}) {
    CleanPlayer();
    ArcadeMode = arcade;
    for (int x = 65; x <= 67; ++x)
      for (int y = 63; y <= 65; ++y) CellBuilding(x, y) = 4;
    // Two pixels short of the building, so a single step of 4 or 5 enters it. No wall is placed,
    // which leaves the building number as the only thing to hold an arcade player back.
    PlayerX = 65 * 64 - 2;
    PlayerY = 64 * 64 + 32;
    PlayerPose = 1;
    ForwardHeld = plat::kTrue;
    UpdateWorld();
    if (arcade) EXPECT_EQ(PlayerX, 65 * 64 - 2) << "back where he was";
    else EXPECT_GE(PlayerX, 65 * 64);
  }
}

}  // namespace
