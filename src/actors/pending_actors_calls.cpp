// PLACEHOLDER: combat routines (FireWeapon, DamageActor, SpawnBlood, RaisePartyCourage) and the
// special kinds' DevourNearby, until their own code lands; replace each with the real routine
// and delete it here. DamageActor keeps only the health, stagger and fall so that fights end.
#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "play/placeholder_log.h"
#include "play/state.h"

void FireWeapon(int16_t /*weapon*/, int16_t /*shooter*/, int16_t /*third*/, int16_t /*fromClone*/) {
  NotePlaceholderCall("FireWeapon");
}

void DamageActor(int16_t target, int16_t damage, int16_t stun, int16_t /*attacker*/,
                 int16_t /*melee*/, int16_t /*gore*/, int16_t /*quiet*/) {
  if (target == 64) {
    PlayerHealth = plat::S16(PlayerHealth - damage / 4);
    return;
  }
  if (target >= 65 && target <= 68) {
    PartyHealth[target - 65] = plat::S16(PartyHealth[target - 65] - damage / 4);
    return;
  }
  if (!IsNpcSlot(target) || NpcState[target] == StateThrown) return;
  NpcHealth[target] = plat::S16(NpcHealth[target] - damage);
  if (NpcKind[target] != KindRebel) {
    NpcState[target] = StateStagger;
    NpcStateTimer[target] = stun;
  }
  if (NpcHealth[target] <= 0) {
    NpcState[target] = StateDying;
    NpcStateTimer[target] = 0;
    NpcBurn[target] = 0;
  }
}

void SpawnBlood(int16_t, int16_t, int16_t, int16_t, int16_t) {}

void RaisePartyCourage() {}

void DevourNearby(int16_t /*slot*/) {}
