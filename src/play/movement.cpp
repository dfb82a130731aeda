// The player's movement under the three control styles, riding, and the poses that take the
// controls away (hit, busy, dying), ending with the skill and ring keys.
#include <cmath>

#include "actors/actors.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"
#include "world/world.h"

namespace {

constexpr double kRad = 3.14 / 180;

// Corrects by one full turn at most, so the input must lie within -360..720. 368 becomes 8 and -8
// becomes 352; 0 and 360 both stay as they are.
int16_t WrapAngle(int32_t a) {
  if (a > 360) a -= 360;
  if (a < 0) a += 360;
  return plat::S16(a);
}

bool ArcadeOrNetwork() {
  return ArcadeMode == plat::kTrue || Hosting == plat::kTrue || Joined == plat::kTrue;
}

bool HeavyWeaponSlowed() {
  if (AttackPose <= 0 || SkillsLearned[SkillHeavyWeapons] != 0) return false;
  return PlayerWeapon == WeaponSmg || PlayerWeapon == WeaponShotgun ||
         PlayerWeapon == WeaponFlamethrower || PlayerWeapon == WeaponMiniSaw;
}

// The needs, the Runner skill and a heavy weapon in the firing cycle, in the open world.
int32_t OpenWorldStep(int32_t s) {
  if (OpenWorld != plat::kTrue) return s;
  // Hunger replaces the step instead of scaling it, and the second test overrides the first. A
  // forward step of 4 at Hunger -600 becomes 3, Runner makes it 4, and a heavy weapon then cuts it
  // to 1. The tests for s > 0 leave backward steps to the weapon alone.
  if (s > 0 && Hunger < -500) s = 3;
  if (s > 0 && Hunger < -5000) s = 2;
  if (s > 0 && SkillsLearned[SkillRunner] == plat::kTrue) s += 1;
  if (HeavyWeaponSlowed()) s = plat::Near(s / 3.0);
  return s;
}

// The order matters: the run bonus is added last and is not multiplied. A step of 4 doubles to 8,
// grows to 12 under SpeedTimer, and gains at most 3, since RunBoost stops at 500.
int32_t BoostStep(int32_t s) {
  if (FastRunning == plat::kTrue) s *= 2;
  if (SpeedTimer > 0) s = plat::Near(s * 1.5);
  if (s > 0) s += RunBoost / 150;
  return s;
}

int32_t RelativeStep(bool backward) {
  int32_t s = backward ? -2 : 4;
  s = OpenWorldStep(s);
  // Overwrites what OpenWorldStep returned, so hunger, Runner and heavy weapons do not count in
  // arcade or network play.
  if (ArcadeOrNetwork()) s = backward ? -3 : 5;
  return BoostStep(s);
}

// Boosts come before the needs here, the reverse of RelativeStep, so hunger also wipes out the
// boosts.
int32_t AbsoluteStep() {
  int32_t s = ArcadeOrNetwork() ? 5 : 4;
  return OpenWorldStep(BoostStep(s));
}

void SpeedDust() {
  if (SpeedTimer <= 0 || PlayerPoseTimer % 3 != 0) return;
  int16_t x = plat::N16(PlayerX - 2 + 5.0 * plat::Rnd());
  int16_t y = plat::N16(PlayerY - 2 + 5.0 * plat::Rnd());
  int16_t h = plat::N16(2 + 2.0 * plat::Rnd());
  SpawnEffect(x, y, h, 0, 0, 2, 14, 0, 0, 0);
}

void StepAlong(double radians, int32_t s) {
  PlayerX = plat::N16(PlayerX + s * std::cos(radians));
  PlayerY = plat::N16(PlayerY + s * std::sin(radians));
}

bool InsideBuilding(int16_t x, int16_t y) {
  // Tested before the division, because -10 / 64 is 0 in C++ and would pass for the first cell.
  if (x < 0 || y < 0) return false;
  int cx = x / 64, cy = y / 64;
  return cx <= 255 && cy <= 255 && CellBuilding(cx, cy) > 1;
}

// Arcade players stay on the street; elsewhere the player pushes doors open, unless he walks
// through everything.
void WalkCollision(int16_t oldX, int16_t oldY) {
  if (ArcadeMode == plat::kTrue) {
    MoveWithCollision(oldX, oldY, PlayerX, PlayerY, 0, 0, 0);
    if (InsideBuilding(PlayerX, PlayerY)) {
      PlayerX = oldX;
      PlayerY = oldY;
    }
  } else if (NoClip != plat::kTrue) {
    MoveWithCollision(oldX, oldY, PlayerX, PlayerY, plat::kTrue, 0, 0);
  }
}

void RelativeWalking(int16_t oldX, int16_t oldY) {
  if (AboutFaceTimer > 0) {
    AboutFaceTimer = static_cast<int16_t>(AboutFaceTimer - 1);
    // Values above 100 form a range of their own that ends at 100: a timer of 110 lasts ten
    // frames, while one of 20 lasts twenty.
    if (AboutFaceTimer == 100) AboutFaceTimer = 0;
  }
  int32_t angle = PlayerAngle;
  if (TurnLeftHeld == plat::kTrue) {
    angle -= 8;
    // The test for more than 2 keeps RunBoost from going negative.
    if (RunBoost > 2) RunBoost = static_cast<int16_t>(RunBoost - 3);
  }
  if (TurnRightHeld == plat::kTrue) {
    angle += 8;
    if (RunBoost > 2) RunBoost = static_cast<int16_t>(RunBoost - 3);
  }
  if (ArcadeMode == plat::kTrue) RunBoost = 0;
  PlayerAngle = WrapAngle(angle);
  if (ForwardHeld != plat::kTrue && BackwardHeld != plat::kTrue) {
    // Runs only on the frame the walk ends, since the pose is 0 from then on.
    if ((PlayerPose == 1 || PlayerPose == 2) && OpenWorld == plat::kTrue) PlaceFormationPoints();
    PlayerPose = 0;
    return;
  }
  int32_t s = RelativeStep(ForwardHeld != plat::kTrue);
  SpeedDust();
  StepAlong(PlayerAngle * kRad, s);
  WalkCollision(oldX, oldY);
  if (PlayerPose != 1 && PlayerPose != 2) {
    PlayerPose = BackwardHeld == plat::kTrue ? 2 : 1;
    PlayerPoseTimer = 0;
    RunBoost = 0;
  } else {
    PlayerPoseTimer = static_cast<int16_t>(PlayerPoseTimer + 1 > 19 ? 0 : PlayerPoseTimer + 1);
    if (PlayerPose == 1) RunBoost = static_cast<int16_t>(std::min(500, RunBoost + 1));
    else RunBoost = 0;
  }
}

// The walking direction of the absolute styles, in degrees.
int32_t AbsoluteDirection() {
  // 90 points to larger y, 270 to smaller. Back wins over forward, and right over left on the
  // diagonals, but left wins when only those two are held. The caller has checked that some key is
  // down, so the last value means right.
  const bool f = ForwardHeld == plat::kTrue, b = BackwardHeld == plat::kTrue;
  const bool l = TurnLeftHeld == plat::kTrue, r = TurnRightHeld == plat::kTrue;
  if (b) return r ? 45 : l ? 135 : 90;
  if (f) return r ? 315 : l ? 225 : 270;
  return l ? 180 : 360;
}

void AbsoluteWalking(int16_t oldX, int16_t oldY) {
  if (ForwardHeld != plat::kTrue && BackwardHeld != plat::kTrue && TurnLeftHeld != plat::kTrue &&
      TurnRightHeld != plat::kTrue) {
    if (PlayerPose != 0 && OpenWorld == plat::kTrue) PlaceFormationPoints();
    PlayerPose = 0;
    RunBoost = 0;
    return;
  }
  const int32_t d = AbsoluteDirection();
  int32_t s = AbsoluteStep();
  SpeedDust();
  StepAlong(d * kRad, s);
  WalkCollision(oldX, oldY);
  if (PlayerPose == 0) {
    PlayerPose = 1;
    PlayerPoseTimer = 1;
  } else {
    PlayerPoseTimer = static_cast<int16_t>(PlayerPoseTimer + 1 > 19 ? 0 : PlayerPoseTimer + 1);
  }
  RunBoost = static_cast<int16_t>(std::min(500, RunBoost + 1));
  if (ControlStyle == 1) {
    // Finds the shorter way round, in -180..179, and turns a quarter of it. With d 45 and
    // PlayerAngle 315, 225 - 315 is -90, plus 360 is 270, minus 180 is 90: the turn goes up
    // through 360, not back through 180.
    int32_t diff = (d + 180) % 360 - PlayerAngle;
    if (diff < 0) diff += 360;
    diff -= 180;
    PlayerAngle = WrapAngle(plat::Near(PlayerAngle + diff / 4.0));
  }
}

void StopEngineLoop() {
  size_t id = static_cast<size_t>(SoundChainRun);
  if (SoundLoaded[id] > 0) plat::SoundStop(SoundBuffer[id]);
}

void Riding() {
  if (PlayerPose > 2) {
    // Thrown off: the vehicle rolls on as an object of its own.
    PlayerRiding = 0;
    SpawnEffect(PlayerX, PlayerY, 20, plat::N16(PlayerVelX), plat::N16(PlayerVelY), 1, 49, 0, 0, 0);
    StopEngineLoop();
  }
  if (PlayerPose < 3) {
    PlayerPose = 1;
    PlayerPoseTimer = static_cast<int16_t>(PlayerPoseTimer + 1 > 19 ? 0 : PlayerPoseTimer + 1);
  }
  const double speed = std::sqrt(static_cast<double>(PlayerVelX) * PlayerVelX +
                                 static_cast<double>(PlayerVelY) * PlayerVelY);
  int turns = 1;
  if (AttackHeld == plat::kTrue) {
    AttackHeld = 0;
    turns = 2;
  }
  for (int i = 0; i < turns; ++i) {
    // Steering grows with speed: 10 turns 5 degrees, and a standing vehicle does not turn. Attack
    // runs the loop twice for this frame.
    if (TurnLeftHeld == plat::kTrue) PlayerAngle = WrapAngle(plat::Near(PlayerAngle - speed / 2));
    if (TurnRightHeld == plat::kTrue) PlayerAngle = WrapAngle(plat::Near(PlayerAngle + speed / 2));
  }
  const double a = PlayerAngle * kRad;
  double v;
  if (BackwardHeld == plat::kTrue) v = -5;
  else if (ForwardHeld == plat::kTrue) v = 20;
  else v = plat::Near(0.9 * speed);
  const double tx = v * std::cos(a), ty = v * std::sin(a);
  // Dust flies while the velocity still differs much from the one wanted, as in a sharp turn; the
  // pose timer's parity switches its side.
  if (Dist(plat::N16(tx), plat::N16(ty), plat::N16(PlayerVelX), plat::N16(PlayerVelY)) > 10) {
    const double side = (PlayerPoseTimer % 2 == 0 ? PlayerAngle + 180 : PlayerAngle - 1) * kRad;
    int16_t x = plat::N16(PlayerX + 11 * std::cos(side));
    int16_t y = plat::N16(PlayerY + 11 * std::sin(side));
    int16_t h = plat::N16(2 + 2.0 * plat::Rnd());
    SpawnEffect(x, y, h, 0, 0, 2, 14, 6, 0, 0);
  }
  // Closing 1/25 of the gap each frame gives the vehicle its drift: from rest towards 20 the speed
  // is 0.8, then about 1.57.
  PlayerVelX = static_cast<float>(PlayerVelX + (tx - PlayerVelX) / 25);
  PlayerVelY = static_cast<float>(PlayerVelY + (ty - PlayerVelY) / 25);
  const int16_t oldX = PlayerX, oldY = PlayerY;
  PlayerX = plat::N16(PlayerX + static_cast<double>(PlayerVelX));
  PlayerY = plat::N16(PlayerY + static_cast<double>(PlayerVelY));
  if (ArcadeMode == plat::kTrue) MoveWithCollision(oldX, oldY, PlayerX, PlayerY, 0, 0, 0);
  else if (NoClip != plat::kTrue) MoveWithCollision(oldX, oldY, PlayerX, PlayerY, plat::kTrue, 0, 0);
  // More than 10 pixels between the place aimed for and the place reached counts as a crash, and
  // the vehicle rebounds at half speed.
  if (std::abs(plat::Near(oldX + static_cast<double>(PlayerVelX)) - PlayerX) > 10 ||
      std::abs(plat::Near(oldY + static_cast<double>(PlayerVelY)) - PlayerY) > 10) {
    PlayerVelX *= -0.5f;
    PlayerVelY *= -0.5f;
  }
}

// A ghost crystal turns death into a ghost's life and returns before the hardcore loss and the
// fade. Otherwise a hardcore account's name is copied to HardcoreDeadName before it becomes "nil"
// and is saved.
void Dying() {
  PlayerHealth = -2;
  if (HasInventoryItem(ItemGhostCrystal) == plat::kTrue && OpenWorld == plat::kTrue &&
      ArcadeMode == 0) {
    PlayerPose = 0;
    PlayerHealth = 99;
    PlayerIsGhost = plat::kTrue;
    UpdateScreenGamma(0, 0);
    SiegeCount = 0;
    if (Hardcore == plat::kTrue) {
      // The saved health -1 tells a later load that this player walks as a ghost.
      PlayerHealth = -1;
      SaveAccount();
      PlayerHealth = 99;
    }
    return;
  }
  if (Hardcore == plat::kTrue && OpenWorld == plat::kTrue && ArcadeMode == 0) {
    LoggedOn = 0;
    if (UserName != "nil") HardcoreDeadName = UserName;
    HardcoreDeadSlot = AccountSlot;
    UserName = "nil";
    SaveAccount();
    HardcoreDead = plat::kTrue;
  }
  SessionResumable = 0;
  DeathFadeTimer = 3;
  ScreenFade = 3;
}

void PoseRules(int16_t oldX, int16_t oldY) {
  AttackPose = 0;
  if (PlayerPose == 3) {
    PlayerPoseTimer = static_cast<int16_t>(PlayerPoseTimer + 1);
    if (PlayerPoseTimer > 20) {
      PlayerPose = 0;
      AdrenalineTimer = 14;
      // Death waits for the end of the hit pose. The timer must restart at 1, because pose 5 calls
      // Dying when it reads 2.
      if (PlayerHealth <= 0) {
        PlayerPose = 5;
        PlayerPoseTimer = 1;
      }
    }
    const int16_t t = PlayerPoseTimer;
    // For ten frames the player shakes one pixel forth and back, forward on odd counts; after that
    // Falloff scales a push against his facing.
    const int32_t k = t > 10 ? plat::Near(Falloff(10, 24, t) * -5) : 2 * (t % 2) - 1;
    StepAlong(PlayerAngle * kRad, k);
    MoveWithCollision(oldX, oldY, PlayerX, PlayerY, 0, 0, 0);
  } else if (PlayerPose == 4) {
    PlayerPoseTimer = static_cast<int16_t>(PlayerPoseTimer + 1);
    if (PlayerPoseTimer > 10) PlayerPose = 0;
  } else if (PlayerPose == 5) {
    // Tested before the timer advances, so one pass through the pose calls Dying once.
    if (PlayerPoseTimer == 2) Dying();
    PlayerPoseTimer = static_cast<int16_t>(PlayerPoseTimer + 1);
    if (PlayerPoseTimer > 100) {
      PlayerPose = 0;
      PlayerPoseTimer = 1;
    }
  }
}

void SkillAndRingKeys() {
  if (QuickSpecialHeld == plat::kTrue) {
    QuickSpecialHeld = 0;
    UseSkill();
  }
  // MenuHeld stays set here; the test of HudSlide stops the rings from being built again once the
  // panel has moved.
  if (MenuHeld == plat::kTrue && HudSlide == 0) BuildSelectionRings();
}

}  // namespace

// Returns false when a pose has taken the controls away, even on the frame that pose ends. The old
// position is taken before Riding, so a thrown rider's collision check in PoseRules covers both
// moves.
bool UpdatePlayerMovement() {
  const int16_t oldX = PlayerX, oldY = PlayerY;
  if (PlayerRiding == plat::kTrue) Riding();
  if (PlayerPose >= 3) {
    PoseRules(oldX, oldY);
    return false;
  }
  if (PlayerRiding != plat::kTrue) {
    if (ControlStyle == 0) RelativeWalking(oldX, oldY);
    else AbsoluteWalking(oldX, oldY);
  }
  SkillAndRingKeys();
  return true;
}
