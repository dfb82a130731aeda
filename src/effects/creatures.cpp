// Effects that behave like small actors in the frame step: crawling remains that cling and
// bite, severed heads and body parts, drifters, the delivery truck and the homing seeker.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/collision.h"

namespace {

constexpr double kDegToRad = 3.14 / 180;

// Works in two phases: above height 10 the crawler can cling and bite, at height 0 it creeps after
// the player until contact in a pose above 0 ends it.
void UpdateCrawler(int16_t i, int16_t oldX, int16_t oldY) {
  MoveWithCollision(oldX, oldY, EffectX[i], EffectY[i], 0, 0, 0);
  if (EffectHeight[i] > 10 && EffectLife[i] > 20 && EffectLife[i] % 2 == 0 &&
      ProjectileHitsHumans(i) == plat::kTrue) {
    // Height 52 with all movement stopped keeps it above 10, so the grip can renew itself at a
    // later even life count. Within 20 it takes over the player's position and so moves along.
    EffectHeight[i] = 52;
    EffectVX[i] = EffectVY[i] = EffectP6[i] = 0;
    if (Dist(EffectX[i], EffectY[i], PlayerX, PlayerY) < 20) {
      EffectX[i] = PlayerX;
      EffectY[i] = PlayerY;
      if (plat::Rnd() < 0.03f) {
        // A bite goes straight to the health: no armour stands between.
        PlaySound(SoundBite1, 0, 0, 0);
        PlayerHealth = plat::S16(PlayerHealth - 1);
        HealthFlash = 29;
        SpawnEffect(EffectX[i], EffectY[i], 48, 0, 0, 0, EffectBloodDrop, 0, 0, 0);
        // A bite at life 22 leaves 17, too low for the test above, so no further bite follows.
        EffectLife[i] = static_cast<int16_t>(std::max(0, EffectLife[i] - 5));
      }
    }
  }
  if (EffectHeight[i] != 0) return;
  if (plat::Rnd() < 0.3f) {
    double a = GetAngle(EffectX[i], EffectY[i], PlayerX, PlayerY);
    EffectX[i] = plat::N16(EffectX[i] + 2 * std::cos(a));
    a = GetAngle(EffectX[i], EffectY[i], PlayerX, PlayerY);
    EffectY[i] = plat::N16(EffectY[i] - 2 * std::sin(a));
  }
  if (Dist(EffectX[i], EffectY[i], PlayerX, PlayerY) < 10 && PlayerPose > 0) {
    EffectLife[i] = 0;
    AddScorchMark(EffectX[i], EffectY[i]);
    PlaySound(SoundStab, 0, 0, 0);
  }
}

void UpdateSeveredPart(int16_t i, int16_t oldX, int16_t oldY) {
  MoveWithCollision(oldX, oldY, EffectX[i], EffectY[i], 0, 0, 0);
  if (plat::Rnd() < 0.4f && EffectHeight[i] > 0)
    SpawnEffect(EffectX[i], EffectY[i], EffectHeight[i], 0, 0, 0, EffectBloodDrop, 0, 0, 0);
  // The slot is checked before NpcActive is indexed with it; a part without a valid owner ends at
  // once.
  const int16_t owner = EffectP9[i];
  if (owner < 0 || owner >= kNpcSlots) {
    EffectLife[i] = 0;
    return;
  }
  if (EffectHeight[i] == 0) {
    EffectLife[i] = plat::S16(EffectLife[i] + 1);
    if (Dist(EffectX[i], EffectY[i], PlayerX, PlayerY) < 20 && PlayerPose == 1) {
      // Height 1 lifts the part off the ground, so the kick is not repeated until it lies there
      // again. PlayerAngle is in degrees and its sine is added to y, while the sine of a GetAngle
      // result is subtracted.
      EffectHeight[i] = 1;
      EffectP6[i] = 4;
      EffectVX[i] = plat::N16(std::cos(PlayerAngle * kDegToRad) * 10);
      EffectVY[i] = plat::N16(std::sin(PlayerAngle * kDegToRad) * 10);
      PlaySound(SoundHit, 0, 0, 0);
    }
  }
  if (NpcActive[owner] == 0) EffectLife[i] = 0;
}

// A random walk in speed: draws of 0.25 and 0.75 turn a speed of 3 into 4. Named draws fix their
// order, which C++ leaves open inside one expression.
void UpdateDrifter(int16_t i) {
  const double r1 = plat::Rnd(), r2 = plat::Rnd();
  EffectVX[i] = plat::N16(EffectVX[i] - 2 * r1 + 2 * r2);
  const double r3 = plat::Rnd(), r4 = plat::Rnd();
  EffectVY[i] = plat::N16(EffectVY[i] - 2 * r3 + 2 * r4);
  EffectHeight[i] = 48;
  EffectP6[i] = 0;
}

// The edges do not count: with the truck at (100, 200) and a half width of 30, x from 71 to 129
// and y from 181 to 239 are inside.
bool InTruckBox(int16_t x, int16_t y, int halfWidth, int16_t px, int16_t py) {
  return x - halfWidth < px && px < x + halfWidth && y - 20 < py && py < y + 40;
}

// The truck shoves a body 8 px aside, but never through a wall or off the map.
void PushAside(int16_t& px, int16_t& py, int16_t truckX) {
  // Works on copies, so a move off the map leaves the body where it was. With the truck at x 100,
  // a body at 95 aims for 87 and one at 100 for 108.
  int16_t nx = plat::S16(px < truckX ? px - 8 : px + 8), ny = py;
  MoveWithCollision(px, py, nx, ny, 0, 0, 0);
  if (IsOnMap(nx, ny) != plat::kTrue) return;
  px = nx;
  py = ny;
}

void UpdateTruck(int16_t i) {
  if (EffectLife[i] < 5) DeliveryTimer = 0;
  // Moves first, so hits are tested at the new place. At 9 px a call through a box 60 high, one
  // body can be hit on several calls in a row.
  EffectY[i] = plat::S16(EffectY[i] + 9);
  const int16_t x = EffectX[i], y = EffectY[i];
  for (int16_t n = 0; n < kNpcSlots; ++n) {
    if (NpcActive[n] != plat::kTrue || NpcState[n] == StateDying) continue;
    if (!InTruckBox(x, y, 45, NpcX[n], NpcY[n])) continue;
    DamageActor(n, 100, 0, 0, 0, 0, 0);
    NpcAngle[n] = 270;
  }
  for (int16_t p = 0; p < kPartySlots; ++p) {
    if (PartyPresent[p] != plat::kTrue || PartyState[p] == 3) continue;
    if (!InTruckBox(x, y, 30, PartyX[p], PartyY[p])) continue;
    // DamageActor takes one number for any target: an NPC's slot, 64 for the player, 65 plus the
    // slot for the party, so party slot 2 is 67.
    DamageActor(plat::S16(65 + p), 20, 0, 0, 0, 0, 0);
    PartyAttackPose[p] = 0;
    PartyAngle[p] = 270;
    PushAside(PartyX[p], PartyY[p], x);
  }
  if (PlayerPose != 3 && InTruckBox(x, y, 30, PlayerX, PlayerY)) {
    DamageActor(64, 20, 0, 0, 0, 0, 0);
    PlayerAngle = 270;
    PushAside(PlayerX, PlayerY, x);
  }
  PlaySound(SoundTruck, SoundVolumeAt(x, y), SoundPanAt(x, y), 0);
}

// Steps 10 px a call toward the nearest eligible NPC closer than 900. It sets its position itself,
// so the velocities are held at 0; without a target it stays put.
void UpdateSeeker(int16_t i) {
  int16_t best = 900, target = -1;
  EffectVX[i] = EffectVY[i] = 0;
  EffectHeight[i] = 20;
  EffectP6[i] = 0;
  for (int16_t n = 0; n < kNpcSlots; ++n) {
    if (NpcActive[n] != plat::kTrue || NpcState[n] == StateDying || NpcState[n] == StateStagger) continue;
    const float d = Dist(EffectX[i], EffectY[i], NpcX[n], NpcY[n]);
    if (d < best) {
      best = plat::N16(d);
      target = n;
    }
  }
  if (target < 0) return;
  const double a = GetAngle(EffectX[i], EffectY[i], NpcX[target], NpcY[target]);
  EffectX[i] = plat::N16(EffectX[i] + 10 * std::cos(a));
  EffectY[i] = plat::N16(EffectY[i] - 10 * std::sin(a));
  // Tested after the step: a target 20 away is now about 10 away and is hit. The seeker's life is
  // not changed here, so it can strike again on later calls.
  if (Dist(EffectX[i], EffectY[i], NpcX[target], NpcY[target]) < 13) DamageActor(target, 50, 0, 0, 0, 0, 0);
}

}  // namespace

void UpdateCreatureEffect(int16_t i, int16_t oldX, int16_t oldY) {
  switch (EffectKind[i]) {
    case EffectCrawler: UpdateCrawler(i, oldX, oldY); return;
    case EffectFlyingHead:
    case EffectFlyingBody: UpdateSeveredPart(i, oldX, oldY); return;
    case EffectDrifter: UpdateDrifter(i); return;
    case EffectDeliveryTruck: UpdateTruck(i); return;
    case EffectSeeker: UpdateSeeker(i); return;
    default: return;
  }
}
