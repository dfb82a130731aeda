// The firing cycle: its timing, the empty gun, the power-ups that change firing and the network
// notice of a shot.
#include "fixture.h"
#include "shell/shell.h"

using namespace playtest;

namespace {

// One frame of the world rules; true when the player's shot left the weapon in it (the cycle's
// frame 1 ends with its timer at 2).
bool Frame() {
  // Must be reset before every update, or the previous frame's shot would be counted again.
  ShotWeapon = -99;  // every shot names its weapon here
  UpdateWorld();
  return ShotWeapon != -99;
}

std::vector<int> ShotFrames(int frames) {
  std::vector<int> at;
  // Frames count from 1, so a trigger held from the start gives its first shot at 2: one frame
  // starts the cycle, the next fires.
  for (int f = 1; f <= frames; ++f)
    if (Frame()) at.push_back(f);
  return at;
}

TEST(Firing, AHeldTriggerFiresEveryDelayLessTwoFrames) {
  struct Case {
    int16_t weapon;
    std::vector<int> shots;
  };
  const Case cases[] = {
      {WeaponHandgun, {2, 9, 16, 23}},     // D 9: every 7 frames
      {WeaponFlamethrower, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},  // D 4: every 2
      {WeaponShotgun, {2}},                // D 30
  };
  for (const Case& c : cases) {
    // Each case needs a fresh player, or a cycle still running from the previous weapon would
    // shift the first shot.
    CleanPlayer();
    Arm(c.weapon, 999);
    AttackHeld = plat::kTrue;
    // With delay 9 the gap is 9 - 2 = 7, giving 2, 9, 16, 23. With delay 30 the second shot would
    // fall at 2 + 28 = 30, beyond the 24 frames run.
    EXPECT_EQ(ShotFrames(24), c.shots) << c.weapon;
  }
}

TEST(Firing, ATappedTriggerFiresNoEarlierThanDelayPlusOne) {
  CleanPlayer();
  Arm(WeaponHandgun, 999);
  std::vector<int> shots;
  for (int f = 1; f <= 30; ++f) {
    // Pressed for one frame at 1, 5 (mid-cycle: nothing) and 11 (the cycle has run out).
    AttackHeld = f == 1 || f == 5 || f == 11 ? plat::kTrue : 0;
    if (Frame()) shots.push_back(f);
  }
  // The press at 5 is not remembered: no shot comes until the new press at 11, which fires at 12.
  // That is 10 frames after the first shot, the delay of 9 plus one.
  EXPECT_EQ(shots, (std::vector<int>{2, 12}));
}

TEST(Firing, AGunFoundEmptyFiresNothingAndTheBestLoadedOneTakesOver) {
  CleanPlayer();
  Arm(WeaponShotgun, 8);
  // Armed last, so the empty handgun is the one in hand and the loaded shotgun is the fallback.
  Arm(WeaponHandgun, 0);
  AttackHeld = plat::kTrue;
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame()) << "found empty: no shot in this cycle";
  EXPECT_EQ(PlayerWeapon, WeaponShotgun);
  EXPECT_EQ(PlayerPose, 4) << "the switching pose";
  EXPECT_EQ(AttackPose, 0) << "the pose rules cancel the running cycle";
}

TEST(Firing, AnEmptyArcadeGunBecomesTheHandgunOrAHeavyGunInAHeavyWeaponRound) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    for (int16_t round : {3, 6, 16}) {
      CleanPlayer();
      ArcadeMode = plat::kTrue;
      Round = round;
      Arm(WeaponRevolver, 0);
      AttackHeld = plat::kTrue;
      plat::SeedRnd(seed);
      // Peeks at the value the update will draw, then reseeds so that it draws the same one. This
      // holds only while the weapon choice is the first draw in UpdateWorld.
      const float r = plat::Rnd();
      plat::SeedRnd(seed);
      UpdateWorld();  // the trigger frame finds the gun empty at once
      // Heavy weapon rounds are those ending in 6, so 6 and 16 qualify and 3 falls back to the
      // handgun.
      if (round % 10 != 6) {
        EXPECT_EQ(PlayerWeapon, WeaponHandgun) << round;
        continue;
      }
      // Four equal bands choose the weapon, and the ammunition follows the same bands: a draw of
      // 0.6 gives weapon 6 with 100 rounds.
      const int16_t w = r < 0.25 ? 4 : r < 0.5 ? 5 : r < 0.75 ? 6 : 9;
      const int16_t rounds = r < 0.25 ? 32 : r < 0.5 ? 8 : r < 0.75 ? 100 : 10;
      EXPECT_EQ(PlayerWeapon, w) << round;
      EXPECT_EQ(Ammo[static_cast<size_t>(w)], rounds) << round;
    }
  }
}

TEST(Firing, WeaponFifteenStartsNoCycle) {
  CleanPlayer();
  // Nothing has been armed, so the best pick is no weapon at all, which the assertion confirms
  // before the trigger is held.
  EquipWeapon(PickBestWeapon(), 0, 0);
  ASSERT_EQ(PlayerWeapon, WeaponNone);
  AttackHeld = plat::kTrue;
  EXPECT_TRUE(ShotFrames(20).empty());
  EXPECT_EQ(AttackPose, 0);
}

TEST(Firing, ThrownWeaponsAreNeverSwapped) {
  CleanPlayer();
  // A loaded alternative has to exist, or keeping the pipe bomb would not show that swapping was
  // refused.
  Arm(WeaponShotgun, 8);
  EquipWeapon(WeaponPipeBomb, 0, -1);
  AttackHeld = plat::kTrue;
  Frame();
  EXPECT_TRUE(Frame());
  EXPECT_EQ(PlayerWeapon, WeaponPipeBomb);
}

TEST(Firing, TheChainsawJittersAndNeverRunsDry) {
  CleanPlayer();
  Arm(WeaponChainsaw, 0);
  AttackHeld = plat::kTrue;
  // Close to zero, so the jitter can cross it. The lower bound of -5 allows an angle that has
  // dipped below 0 and not yet wrapped.
  PlayerAngle = 2;
  std::vector<int16_t> angles;
  for (int i = 0; i < 40; ++i) {
    Frame();
    EXPECT_GE(PlayerAngle, -5);
    EXPECT_LE(PlayerAngle, 360);
    angles.push_back(PlayerAngle);
  }
  EXPECT_EQ(Ammo[WeaponChainsaw], 15);
  // Fails only if all 40 angles equal the first, that is, if the chainsaw never turned the player.
  EXPECT_NE(std::count(angles.begin(), angles.end(), angles[0]), 40);
}

TEST(Firing, RapidFireShootsEveryThirdFrameAndKeepsTheGunLoaded) {
  CleanPlayer();
  ArcadeMode = plat::kTrue;
  // One round would be spent by the first shot, so the four that follow depend on the top-up.
  Arm(WeaponRevolver, 1);
  PowerUpKind = 10;
  PowerUpTimer = 300;
  AttackHeld = plat::kTrue;
  EXPECT_EQ(ShotFrames(14), (std::vector<int>{2, 5, 8, 11, 14}));
  EXPECT_EQ(Ammo[WeaponRevolver], 2) << "topped up to 3 at every cycle, one spent by the shot";
}

TEST(Firing, HandOfGodThrowsBoltsInsteadOfShots) {
  CleanPlayer();
  ArcadeMode = plat::kTrue;
  Arm(WeaponHandgun, 99);
  PowerUpKind = 8;
  PowerUpTimer = 300;
  AttackHeld = plat::kTrue;
  EXPECT_TRUE(ShotFrames(5).empty());
  // One bolt for each of the five frames, while ShotWeapon stays untouched and no ordinary shot is
  // seen.
  EXPECT_EQ(LiveEffects(20), 5);
  EXPECT_EQ(EffectVX[0], 20);
}

TEST(Firing, TheCloneSateliteFiresASecondShot) {
  CleanPlayer();
  ArcadeMode = plat::kTrue;
  Arm(WeaponHandgun, 99);
  PowerUpKind = 9;
  PowerUpTimer = 300;
  AttackHeld = plat::kTrue;
  // Empties the pool so that the casings counted below come from this shot alone.
  ResetEffectPool();
  Frame();
  Frame();
  // Two handgun casings: one from the player's muzzle, one from the satellite 80 px away.
  ASSERT_EQ(LiveEffects(40), 2);
  // The 60 px limit separates the two casings: the player's falls close by, the satellite's about
  // 80 px off.
  int far = 0;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == 40 && Dist(EffectX[i], EffectY[i], PlayerX, PlayerY) > 60) ++far;
  EXPECT_EQ(far, 1);
}

TEST(Firing, AClientReportsAtMostTwentyShotsAndTheHostMarksItsState) {
  CleanPlayer();
  Joined = plat::kTrue;
  Arm(WeaponFlamethrower, 999);
  AttackHeld = plat::kTrue;
  int shots = 0;
  for (int f = 0; f < 60; ++f) shots += Frame() ? 1 : 0;
  // This weapon fires every second frame, so 60 frames give 30 shots, ten more than the pending
  // count may hold.
  EXPECT_EQ(shots, 30);
  EXPECT_EQ(PendingShots, 20);
  CleanPlayer();
  Hosting = plat::kTrue;
  Arm(WeaponFlamethrower, 999);
  AttackHeld = plat::kTrue;
  Frame();
  Frame();
  // The host's shot marks entries 1 to 3 of its row and leaves entry 0 clear.
  for (size_t j = 1; j <= 3; ++j) EXPECT_EQ(StatePending[0][j], plat::kTrue);
  EXPECT_EQ(StatePending[0][0], 0);
}

TEST(Firing, NothingFiresWhileTheHudSlidesOrInAHitPose) {
  CleanPlayer();
  Arm(WeaponHandgun, 99);
  AttackHeld = plat::kTrue;
  HudSlide = 5;
  EXPECT_TRUE(ShotFrames(10).empty());
  HudSlide = 0;
  PlayerPose = 3;
  PlayerPoseTimer = 0;
  // Puts a cycle under way that would otherwise go on to fire. The hit pose has to cancel it, not
  // merely block a new one.
  AttackPose = 1;
  EXPECT_FALSE(Frame());
  EXPECT_EQ(AttackPose, 0);
}

}  // namespace
