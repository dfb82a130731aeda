// PLACEHOLDER: the effect routines the NPC rules call, until their own code lands; replace
// each with the real routine (ExplodeActor, SpawnDebrisBurst, SyncPlayerProxies) and delete it
// here.
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "play/state.h"

void ExplodeActor(int16_t i) {
  if (i >= 0 && i < kNpcSlots) NpcActive[i] = 0;
}

void SpawnDebrisBurst() {}

void SyncPlayerProxies() {
  for (int k = 0; k < 4; ++k) {
    NpcActive[k] = -1;
    NpcKind[k] = KindCivilian;
    NpcX[k] = static_cast<int16_t>(PartyX[k] + 2);
    NpcY[k] = static_cast<int16_t>(PartyY[k] + 2);
    NpcInfection[k] = 0;
  }
}
