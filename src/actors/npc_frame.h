// The per-slot values of one NPC update and the state steps that use them (inside this
// subsystem only).
#pragma once
#include <cmath>
#include <cstdint>

#include "actors/npc_util.h"
#include "actors/state.h"
#include "platform/rt.h"

// What one slot's update works with: the slot, its target point and its start point.
struct NpcFrame {
  int s = 0;
  int16_t tx = 0, ty = 0;  // where the target is
  int16_t ox = 0, oy = 0;  // where the slot stood when its update began
};

// A step of `pixels` along a facing in degrees (positive angles turn from +x toward +y).
inline void StepAlong(int s, double pixels, double degrees) {
  NpcX[s] = plat::N16(NpcX[s] + pixels * std::cos(degrees * kDegToRad));
  NpcY[s] = plat::N16(NpcY[s] + pixels * std::sin(degrees * kDegToRad));
}

// GetAngle's direction in degrees (counted with y decreasing).
double AimDegrees(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// The facing test of the walking and charging NPCs: 180 when the NPC faces aim a exactly.
inline int32_t FacingDiff(int16_t angle, double aimDegrees) {
  int32_t desired = plat::Mod(plat::Near(540 - aimDegrees), 360);
  int32_t diff = desired - angle;
  if (diff < 0) diff += 360;
  return diff;
}
inline int32_t FacingError(int32_t diff) { return diff > 180 ? diff - 180 : 180 - diff; }

// Wraps a facing back into 0..360 after one turn step.
inline int16_t WrapFacing(int32_t a) {
  if (a > 360) a -= 360;
  if (a < 0) a += 360;
  return plat::S16(a);
}

// The NPC's target as the rules read it: a value outside -1, 0..63 and 100..103 (only a peer
// or a bad script writes one) stands for the player.
inline int16_t TargetOf(int s) {
  int16_t t = NpcTarget[s];
  if (t == kTargetPlayer || (t >= 0 && t < kNpcSlots) || (t >= kTargetParty && t < kTargetParty + 4)) {
    return t;
  }
  return kTargetPlayer;
}

// -1 when the line from the NPC to the point is clear (silent, no trail, objects ignored).
int16_t ClearLine(int s, int16_t x, int16_t y);

// A bite's damage applied to a health value.
int16_t Bitten(int16_t health);

// The weapon drop table, shared by death and infection.
void DropWeapon(int s);

// Whether a burst of the weapon fires on frame t of the state.
inline bool BurstShotFrame(int16_t weapon, int16_t t) {
  switch (weapon) {
    case 0: return t % 10 == 1;
    case 4: return t % 4 == 1;
    case 13:
    case 14: return t % 3 == 1;
    default: return t == 1;
  }
}

// Whether this machine is a network client.
bool OnClient();

void StepIdle(NpcFrame& f);
void StepWalk(NpcFrame& f);
void StepStagger(NpcFrame& f);
void StepLeapIn(NpcFrame& f);
void StepCharge(NpcFrame& f);
void StepBite(NpcFrame& f);
void StepEaten(NpcFrame& f);
void StepShoot(NpcFrame& f);
void StepBurst(NpcFrame& f);
void StepLunge(NpcFrame& f);
void StepSpew(NpcFrame& f);
void StepDying(NpcFrame& f);
void StepThrown(NpcFrame& f);
void StepLifted(NpcFrame& f);
