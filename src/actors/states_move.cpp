// Standing, walking, staggering and leaping in: where nearly every decision of an NPC is taken.
#include <cmath>

#include "actors/actors.h"
#include "actors/npc_frame.h"
#include "effects/effects.h"
#include "net/state.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/collision.h"
#include "world/state.h"

using plat::N16;
using plat::Near;
using plat::Rnd;
using plat::S16;

// Degrees counter-clockwise, with up the screen at 90. NpcAngle runs the other way round, which is
// why AimAt subtracts from 360: a target straight above gives 90 here and 270 there.
double AimDegrees(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return GetAngle(x1, y1, x2, y2) * 180 / 3.14;
}

// -1 means clear and 0 blocked. Walls count but solid objects do not, and a line shorter than 16
// pixels is clear without a test.
int16_t ClearLine(int s, int16_t x, int16_t y) { return TraceShot(NpcX[s], NpcY[s], x, y, -1, 0, 0); }

bool OnClient() { return Joined == -1; }

namespace {

bool Burning(int s) { return NpcBurn[s] > 0; }
bool MortalOrBurning(int s) { return NpcMode[s] > 2 || NpcBurn[s] > 0; }

// Exact aim at the target point.
void AimAt(NpcFrame& f) {
  NpcAngle[f.s] = N16(360 - GetAngle(NpcX[f.s], NpcY[f.s], f.tx, f.ty) * 180 / 3.14);
}

// Pixels per frame of a walking NPC by kind, for facing error e at timer t.
int32_t WalkSpeed(int s, int32_t e, int32_t t) {
  const int16_t kind = NpcKind[s];
  // One swing takes about 20 counts, from 4.5 pixels at t = 0 to about -0.5 at t = 10, which gives
  // a halting gait.
  auto shuffle = [&] { return Near(2 + 2.5 * std::cos(0.314 * t)); };
  auto stray = [] { return Near(2 * Rnd()); };
  switch (kind) {
    case KindDog: return e < 30 ? 4 : stray();
    case KindBanshee: return e < 30 ? 2 : stray();
    case KindBoss: return e < 30 ? shuffle() : Near(3 + 3.5 * std::cos(0.628 * t));
    case KindCivilian:
    case KindRebel:
    case KindSwat: return 3;
    case KindInfected2: {
      double pulse = 3 + 4 * std::cos(0.628 * t);
      return Near(pulse + 2 * Rnd());
    }
    case KindBody:
      // While GhostTimer runs, each third count is a dash of 10 to 18 pixels if the target is
      // ahead; the other counts fall through to the normal gait.
      if (t % 3 == 0 && GhostTimer > 0) {
        if (e < 30) return Near(Rnd() * 8 + 10);
        return stray();
      }
      return e < 30 ? shuffle() : stray();
    default: return e < 30 ? shuffle() : stray();
  }
}

// Turn rate toward the aim, with the humans' quicker turn for larger errors.
int32_t TurnRate(int16_t kind, bool large) {
  switch (kind) {
    case KindDog: return 4;
    case KindInfected:
    case KindInfected2: return 10;
    case KindCivilian:
    case KindRebel:
    case KindSwat: return large ? 8 : 2;
    default: return 2;
  }
}

bool HuntsNpc(int16_t target) { return target >= 0 && target < kNpcSlots; }

}  // namespace

void StepIdle(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = 0;
  const int16_t kind = NpcKind[s];
  // From idle, soldiers open fire on NPC targets alone; shooting at players is decided in
  // StepWalk.
  if ((kind == KindRebel || kind == KindSwat) && HuntsNpc(TargetOf(s))) {
    double a = AimDegrees(NpcX[s], NpcY[s], f.tx, f.ty);
    if (FacingError(FacingDiff(NpcAngle[s], a)) < 20 &&
        Near(Dist(NpcX[s], NpcY[s], f.tx, f.ty)) < 250 && ClearLine(s, f.tx, f.ty) == -1) {
      NpcState[s] = kind == KindRebel ? StateShoot : StateBurst;
      NpcStateTimer[s] = 0;
    }
  }
  // Tested last, so it overrides a shot chosen above: the mortal and the burning go on to
  // StepWalk, where their health drains.
  if (MortalOrBurning(s)) NpcState[s] = StateWalk;
}

// Checks further down overwrite an NpcState set further up, so their order is their priority. The
// new state acts from the next frame, because Dispatch has already picked this handler. Movement
// uses the facing from before this frame's turn.
void StepWalk(NpcFrame& f) {
  const int s = f.s;
  const int16_t kind = NpcKind[s];
  int32_t t = NpcStateTimer[s] + 1;
  if (t > 39) t = 0;
  NpcStateTimer[s] = static_cast<int16_t>(t);

  if (MortalOrBurning(s)) {
    int32_t health = NpcHealth[s] - 1;
    float r = Rnd();
    // (s % 3) - 1 is -1, 0 or 1, so by slot these NPCs veer one way, hold straight or veer the
    // other way, by up to 5 degrees a frame. The turn toward the target further down is closed to
    // them.
    NpcAngle[s] = WrapFacing(Near(NpcAngle[s] + r * 5 * ((s % 3) - 1)));
    if (ArcadeMode == -1) {
      // Arcade drains 2 health a frame in all, or 4 under power-up 2. The score is summed in 64
      // bits so that the addition itself cannot overflow.
      health -= 1;
      if (PowerUpKind == 2 && PowerUpTimer > 0) health -= 2;
      if (NpcBurn[s] % 2 == 0) {
        Score = plat::S32(int64_t{Score} + 1);
        if (PowerUpKind == 1 && PowerUpTimer > 0) Score = plat::S32(int64_t{Score} + 2);
      }
    }
    NpcHealth[s] = S16(health);
    if (NpcHealth[s] <= 0) {
      NpcState[s] = StateDying;
      // Starting at 15 skips the backward slide and the random hold at 11 in StepDying.
      NpcStateTimer[s] = 15;
      return;
    }
  }

  const int32_t d = Near(Dist(NpcX[s], NpcY[s], f.tx, f.ty));
  int16_t ax = f.tx, ay = f.ty;
  // Far from the target the aim goes to a point offset by the wander values of ChooseNpcTargets,
  // which spreads a crowd out; within 85 pixels the aim is exact.
  if (d > 85) {
    ax = S16(f.tx + NpcWanderDX[s]);
    ay = S16(f.ty + NpcWanderDY[s]);
  }
  double a = AimDegrees(NpcX[s], NpcY[s], ax, ay);
  const bool leader = (kind == KindRebel || kind == KindSwat) && NpcWeapon[s] == kLeaderItem;
  if (leader) a = AimDegrees(f.tx, f.ty, NpcX[s], NpcY[s]);

  // Probes 100 pixels ahead for a wall. A blocked probe sets wander 2, which turns the aim around
  // below until a later probe or the next think roll changes it. Beyond 400 pixels the probe is
  // skipped. The banshee needs none, as it moves without collision.
  if (t % 15 == 0 && kind != KindBanshee) {
    if (d < 400) {
      double rad = a * kDegToRad;
      int16_t px = N16(NpcX[s] + 100 * std::cos(rad));
      int16_t py = N16(NpcY[s] - 100 * std::sin(rad));
      NpcWander[s] = ClearLine(s, px, py) == -1 ? 1 : 2;
    } else {
      NpcWander[s] = 1;
    }
  }
  if ((d < 100 && PlayerIsGhost == -1) || (kind == KindCivilian && d < 60) ||
      (kind == KindBoss && d < 100 && (BossKind == 2 || BossKind == 6 || BossKind == 7))) {
    NpcWander[s] = 2;
  }
  // Walk the opposite way, wrapped to 0..359: an aim of 300 becomes 480 and then 120.
  if (NpcWander[s] == 2) a = plat::Mod(Near(a + 180), 360);

  const int32_t diff = FacingDiff(NpcAngle[s], a);
  const int32_t e = FacingError(diff);

  const int32_t speed = WalkSpeed(s, e, t);
  if (e < 30 && (kind == KindCarl || (kind == KindBoss && (BossKind == 3 || BossKind == 4)))) {
    NpcState[s] = StateCharge;
  }
  const bool human = kind == KindCivilian || kind == KindRebel || kind == KindSwat || kind == KindInfected2;
  // Shortens the cycle of these kinds from 40 counts to 20.
  if (human && NpcStateTimer[s] > 19) NpcStateTimer[s] = 0;

  if ((NpcMode[s] == 3 || kind == KindInfected || Burning(s)) && kind != KindCivilian &&
      kind != KindRebel && kind != KindSwat && kind != KindBody && kind != KindBiter) {
    NpcState[s] = StateCharge;
    NpcStateTimer[s] = 0;
  }

  // StepAlong moves freely; MoveWithCollision then corrects the result against f.ox and f.oy, the
  // position before the step, so those must still hold the starting point here.
  StepAlong(s, speed, NpcAngle[s]);
  if (kind != KindBanshee) MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], -1, 0, 0);

  if (NpcMode[s] <= 2 && !Burning(s)) {
    const bool humanTurn = kind == KindCivilian || kind == KindRebel || kind == KindSwat;
    // A diff of 180 is dead on aim, and 179 to 181 is left alone so that the facing does not
    // jitter. Humans turn 8 degrees a frame while more than 10 off, then 2, which limits
    // overshoot.
    if (diff < 179) {
      int32_t rate = humanTurn ? TurnRate(kind, diff < 170) : TurnRate(kind, false);
      int32_t na = NpcAngle[s] - rate;
      if (na < 0) na += 360;
      NpcAngle[s] = S16(na);
    } else if (diff > 181) {
      int32_t rate = humanTurn ? TurnRate(kind, diff > 190) : TurnRate(kind, false);
      int32_t na = NpcAngle[s] + rate;
      if (na > 360) na -= 360;
      NpcAngle[s] = S16(na);
    }
  }

  if (kind == KindBiter) DevourNearby(static_cast<int16_t>(s));
  // Slots are stepped one after another, so a banshee that starts biting here already holds back
  // the later ones in the same frame.
  if (kind == KindBanshee && AnyBansheeAttacking() == 0 && d < 50) {
    NpcState[s] = StateBite;
    NpcStateTimer[s] = 0;
  }

  // Both rolls are drawn for all kinds, so the number of Rnd calls here does not depend on the
  // kind.
  float rBoss0 = Rnd();
  float rBoss4 = Rnd();
  bool lunger = kind == KindZombie2 || kind == KindBiter || kind == KindInfected2 ||
                (kind == KindBoss && BossKind == 0 && rBoss0 < 0.5f) ||
                (kind == KindBoss && BossKind == 4 && rBoss4 < 0.5f);
  // A lunge costs 10 health and needs more than 50, so at least 41 is left. A joined client starts
  // the lunge but does not take the cost itself.
  if (lunger && e < 20 && d < 200 && !Burning(s) && NpcMode[s] != 3 && NpcHealth[s] > 50 &&
      ClearLine(s, f.tx, f.ty) == -1) {
    if (!OnClient()) NpcHealth[s] = S16(NpcHealth[s] - 10);
    NpcState[s] = StateLunge;
    NpcStateTimer[s] = 0;
  }

  // At 50 health or less this kind wastes away by 1 per walking frame and keeps walking below
  // zero: from 50 it takes 91 frames to reach -41 and die.
  if (kind == KindInfected2) {
    if (NpcHealth[s] > -50 && NpcHealth[s] <= 50) NpcHealth[s] = S16(NpcHealth[s] - 1);
    if (NpcHealth[s] < -40) NpcState[s] = StateDying;
  }

  const bool meleeKind = kind == KindZombie || kind == KindDog || kind == KindBody ||
                         kind == KindZombie2 || kind == KindCarl || kind == KindBansheeAnchor;
  if (meleeKind && e < 20 && d < 75 && !Burning(s) && NpcMode[s] != 3) {
    NpcState[s] = StateCharge;
    NpcStateTimer[s] = 0;
  }

  if (MortalOrBurning(s)) return;

  const int16_t target = TargetOf(s);
  const bool hostileToPlayers = target == kTargetPlayer || target >= kTargetParty;
  // NPC targets are shot at whatever the standing; a player or party member is shot at only when
  // RebelStanding is negative. AimAt then removes the remaining error of up to 20 degrees.
  if (kind == KindRebel && (HuntsNpc(target) || (hostileToPlayers && RebelStanding < 0)) && e < 20 &&
      d < 250 && NpcWeapon[s] != kLeaderItem && ClearLine(s, f.tx, f.ty) == -1) {
    NpcState[s] = NpcWeapon[s] == 13 ? StateBurst : StateShoot;
    NpcStateTimer[s] = 0;
    AimAt(f);
  }
  if (kind == KindBoss && BossKind == 5 && e < 20 && d < 150 && ClearLine(s, f.tx, f.ty) == -1) {
    NpcState[s] = StateBurst;
    NpcStateTimer[s] = 0;
    AimAt(f);
  }
  if (kind == KindSwat && NpcWeapon[s] != kLeaderItem &&
      (HuntsNpc(target) || (hostileToPlayers && SwatStanding < 0)) && NpcStateTimer[s] > 3 &&
      e < 20 && d < 250 && ClearLine(s, f.tx, f.ty) == -1) {
    NpcState[s] = NpcWeapon[s] == 0 ? StateShoot : StateBurst;
    NpcStateTimer[s] = 0;
    AimAt(f);
  }
  // A friendly soldier with a player as target gets its step undone but keeps the turn made above,
  // so it turns on the spot instead of walking into the player.
  if (((kind == KindSwat && SwatStanding >= 0) || (kind == KindRebel && RebelStanding >= 0)) &&
      hostileToPlayers) {
    NpcState[s] = StateIdle;
    NpcStateTimer[s] = 0;
    NpcX[s] = f.ox;
    NpcY[s] = f.oy;
  }
}

void StepStagger(NpcFrame& f) {
  const int s = f.s;
  const int16_t kind = NpcKind[s];
  if (Burning(s)) {
    NpcHealth[s] = S16(NpcHealth[s] - 1);
    if (NpcHealth[s] <= 0) {
      NpcState[s] = StateDying;
      NpcStateTimer[s] = 15;
      return;
    }
  }
  if (kind == KindBiter) DevourNearby(static_cast<int16_t>(s));
  const double push = (kind == KindDog ? -7 : -5) * Falloff(0, 30, NpcStateTimer[s]);
  StepAlong(s, Near(push), NpcAngle[s]);
  MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], 0, 0, 0);
  float r = Rnd();
  // Adds 1 to 4 counts a frame, 2.5 on average, so a full stagger lasts around 12 frames.
  NpcStateTimer[s] = N16(NpcStateTimer[s] + 1 + 3 * r);
  // These kinds shrug the stagger off after a single frame; BossKind 2 sits it out. BossKind 5
  // then replaces the charge with a burst.
  if (kind == KindInfected || (kind == KindBoss && BossKind != 2)) NpcState[s] = StateCharge;
  if (kind == KindBoss && BossKind == 5) {
    NpcState[s] = StateBurst;
    NpcStateTimer[s] = 3;
  }
  if (kind == KindBoss && BossKind == 4 && MapStyle == MapStyleSurface) {
    SpawnNpc(NpcX[s], NpcY[s], KindSewerDog, 0, 0);
  }
  // KindBiter stays in StateStagger, so it releases another dog on each staggering frame.
  if (kind == KindBiter) SpawnNpc(NpcX[s], NpcY[s], KindSewerDog, 0, 0);
  if (kind == KindCarl && !OnClient()) {
    // The 10% chance is rolled on each staggering frame, not once per hit.
    float rb = Rnd();
    if (rb < 0.1f) {
      ExplodeActor(static_cast<int16_t>(s));
      return;
    }
  }
  // Skips the kinds that were given another state above; ending their stagger here would overwrite
  // it.
  if (NpcState[s] == StateStagger) {
    const bool human = IsHumanSide(kind);
    if (NpcStateTimer[s] > (human ? 25 : 29)) NpcState[s] = StateIdle;
  }
}

void StepLeapIn(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  // Entered with the timer at 0, the leap makes ten steps of 5 pixels, 50 in all, before the
  // charge takes over.
  if (NpcStateTimer[s] > 9) NpcState[s] = StateCharge;
  StepAlong(s, 5, NpcAngle[s]);
  MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], 0, 0, 0);
}
