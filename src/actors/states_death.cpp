// Falling, lying, rising and the drops of the dead; the thrown and the lifted bodies; turning
// infected.
#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/npc_frame.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/missions.h"
#include "world/collision.h"

using plat::Floor;
using plat::Near;
using plat::Rnd;
using plat::S16;

// Leaves NpcWeapon untouched, so the caller clears it afterwards or the drop would repeat. p9
// carries the weapon number where several codes share EffectItemDrop. A code outside the table,
// such as 2 or -1, keeps kind at -1 and drops nothing.
void DropWeapon(int s) {
  int16_t kind = -1, p9 = 0;
  const int16_t weapon = NpcWeapon[s];
  switch (weapon) {
    case 0: kind = EffectItemDrop; break;
    case 1: kind = EffectAmmoHandcannon; break;
    case 3: kind = EffectAmmoRevolver; break;
    case 4: kind = EffectItemDrop; p9 = 4; break;
    case 5:
    case 9:
    case 10:
    case 13:
    case 14: kind = EffectItemDrop; p9 = weapon; break;
    case kLeaderItem:
      RunAmbientEvents(-1);
      kind = EffectLootBag;
      break;
    default: break;
  }
  if (kind >= 0) SpawnEffect(NpcX[s], NpcY[s], 48, 0, 0, 0, kind, 0, p9, 0);
}

void StepDying(NpcFrame& f) {
  const int s = f.s;
  const int16_t kind = NpcKind[s];
  if (NpcBurn[s] > 0) {
    NpcBurn[s] = S16(NpcBurn[s] - 1);
    if (NpcHealth[s] > -100) NpcHealth[s] = S16(NpcHealth[s] - 1);
  }
  // StepDying runs on each frame of the death, and clearing the weapon at the end of this block
  // makes the roll happen once. About 37.5% leave a resource (0.75 * 0.5), 25% the weapon and the
  // rest nothing; a leader skips the roll and goes to DropWeapon.
  if (IsHumanSide(kind) && NpcWeapon[s] > -1) {
    float r = Rnd();
    if (r < 0.75f && NpcWeapon[s] != kLeaderItem) {
      if (Rnd() < 0.5f) {
        int16_t resource = static_cast<int16_t>(20 + Floor(Rnd() * 1.5));
        SpawnEffect(NpcX[s], NpcY[s], 48, 0, 0, 0, EffectItemDrop, 0, resource, 0);
      }
    } else {
      DropWeapon(s);
    }
    NpcWeapon[s] = -1;
  }
  // Negative steps slide the body backwards from its facing. A death entered with the timer at 10
  // or 15 skips the slide.
  if (NpcStateTimer[s] < 10) {
    double fall = (kind == KindDog ? -7 : -5) * Falloff(0, 15, NpcStateTimer[s]);
    StepAlong(s, Near(fall), NpcAngle[s]);
    MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], 0, 0, 0);
  }
  // Put back to 10 and counted up again below, the timer stays at 11 for a random number of
  // frames, so bodies do not all go on in step.
  if (NpcStateTimer[s] == 11 && Rnd() < 0.5f) NpcStateTimer[s] = 10;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  const int16_t t = NpcStateTimer[s];
  // Arcade bodies go early: from 230 it takes 21 more counts to pass 250, and a health of -50
  // fails the test for rising below.
  if (ArcadeMode == -1) {
    if (NpcHealth[s] > -50) NpcHealth[s] = -50;
    if (t >= 21 && t <= 229) NpcStateTimer[s] = 230;
  }
  const bool riser = kind == KindZombie || kind == KindInfected || kind == KindZombie2 ||
                     kind == KindCarl || kind == KindInfected2;
  // Even values of t from 102 to 198 give 49 rolls of 5%, so roughly 92% get up again if their
  // health stays above -35.
  if (riser && NpcHealth[s] > -35 && NpcMode[s] < 3 && t % 2 == 0 && t > 100 && t < 200) {
    if (Rnd() < 0.05f) {
      NpcState[s] = StateSpew;
      NpcStateTimer[s] = 22;
      return;
    }
  }
  if (kind == KindBansheeAnchor && NpcStateTimer[s] == 20) KillSurplusBanshees();
  if (NpcStateTimer[s] > 250) {
    OnZombieKilled(static_cast<int16_t>(s));
    RegenPlayersTick();
  }
}

void StepThrown(NpcFrame& f) {
  const int s = f.s;
  if (NpcStateTimer[s] < 25) {
    // The slot sets the speed, 10 to 19 pixels a frame: slot 7 gives 21 % 10 + 10 = 11.
    StepAlong(s, ((3 * s) % 10) + 10, NpcAngle[s]);
    MoveWithCollision(f.ox, f.oy, NpcX[s], NpcY[s], 0, 0, 0);
  }
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  // A client leaves the booking to the host's world state, which books the kill once.
  if (NpcStateTimer[s] > 80 && !OnClient()) OnZombieKilled(static_cast<int16_t>(s));
}

void StepLifted(NpcFrame& f) {
  const int s = f.s;
  NpcStateTimer[s] = S16(NpcStateTimer[s] + 1);
  float r = Rnd();
  NpcAngle[s] = static_cast<int16_t>(plat::Mod(Near(NpcAngle[s] + 10 + 35 * r), 360));
  if (NpcStateTimer[s] > 70 && !OnClient()) {
    DamageActor(static_cast<int16_t>(s), 100, 0, 0, -1, 0, 0);
    OnZombieKilled(static_cast<int16_t>(s));
  }
}

void InfectNpc(int16_t slot) {
  if (!IsNpcSlot(slot) || Joined == -1) return;
  NpcKind[slot] = KindInfected;
  NpcHeadLook[slot] = NpcHeadLook[slot] != 0 ? 5 : 1;
  NpcHealth[slot] = 99;
  NpcState[slot] = StateIdle;
  NpcStateTimer[slot] = 0;
  if (NpcWeapon[slot] > -1) DropWeapon(slot);
  NpcWeapon[slot] = -1;
  NpcState[slot] = StateSpew;
  NpcStateTimer[slot] = 0;
  // A mode above 2 survives the change and leaves 3 health in place of 99.
  if (NpcMode[slot] > 2) {
    NpcHealth[slot] = 3;
  } else {
    NpcMode[slot] = 0;
  }
}
