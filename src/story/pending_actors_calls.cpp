// PLACEHOLDER: OnZombieKilled as the NPC update calls it, until the mission stages' own code
// lands; replace it with the real routine. Only the slot release, the arcade score and pickup
// marker, the boss's blast and the stage's kill count are done here.
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "play/hud.h"
#include "play/state.h"
#include "story/missions.h"
#include "story/state.h"

void OnZombieKilled(int16_t slot) {
  if (slot < 0 || slot >= kNpcSlots) return;
  if (Joined != -1) {
    NpcActive[slot] = 0;
    // A dying boss blows up where it lies.
    if (NpcKind[slot] == KindBoss) DetonateExplosive(NpcX[slot], NpcY[slot], -1, 0);
  }
  if (ArcadeMode == -1) {
    if (Round % 10 == 3 || Round % 10 == 8) SpawnEffect(NpcX[slot], NpcY[slot], 48, 0, 0, 0, 28, 0, 0, 0);
    int32_t value = 250;
    switch (NpcKind[slot]) {
      case KindZombie: value = 100; break;
      case KindDog: value = 150; break;
      case KindInfected: value = 400; break;
      case KindZombie2: value = 300; break;
      case KindBoss: value = 5000; break;
      default: break;
    }
    AddScore(PowerUpKind == 1 && PowerUpTimer > 0 ? 3 * value : value);
  }
  if (StageKills < 30000) ++StageKills;
}
