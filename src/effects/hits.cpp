// Projectiles touching characters: the player's side against the NPCs, hostile missiles
// against the humans, the party and the player. And the players' stand-ins in network games.
#include <cmath>

#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// The victim turns to face where the projectile came from.
int16_t FacingBack(int16_t i) {
  const int16_t f = plat::N16(360 - GetAngle(0, 0, EffectVX[i], EffectVY[i]) * 180.0 / 3.14);
  return static_cast<int16_t>(plat::Mod(f + 180, 360));
}

bool Touches(int16_t i, int16_t x, int16_t y) {
  const double dx = EffectX[i] - x, dy = EffectY[i] - y;
  return std::sqrt(dx * dx + dy * dy) < 24;
}

void IgniteFromFlame(int j) {
  NpcBurn[j] = plat::S16(NpcBurn[j] + 10);
  if (NpcBurn[j] > 150) NpcBurn[j] = 150;
  if (NpcBurn[j] < 50) NpcBurn[j] = 50;
}

}  // namespace

void SyncPlayerProxies() {
  for (int p = 0; p < 4; ++p) {
    NpcActive[p] = plat::kTrue;
    // A freed party slot lies off the map at (-500, -500) until the player's next state: its
    // stand-in waits where it stood, on the map that the NPC rules look it up in.
    if (PartyX[p] >= 0 && PartyY[p] >= 0) {
      NpcX[p] = plat::S16(PartyX[p] + 2);
      NpcY[p] = plat::S16(PartyY[p] + 2);
    }
    NpcKind[p] = KindCivilian;  // so that the human-hit rules apply
    NpcInfection[p] = 0;
  }
}

int16_t ProjectileHitsNpcs(int16_t i) {
  const int16_t kind = EffectKind[i];
  const int16_t owner = plat::S16(EffectP9[i] - 1);
  // A network player's own projectile never hits that player.
  if (NetGame == plat::kTrue && EffectP9[i] >= 101 && EffectP9[i] <= 104) {
    NpcX[EffectP9[i] - 101] = 0;
    NpcY[EffectP9[i] - 101] = 0;
  }
  bool result = false;
  for (int j = 0; j < kNpcSlots; ++j) {
    if (NpcActive[j] != plat::kTrue || NpcKind[j] == KindBanshee || NpcState[j] == StateDying) continue;
    if (!Touches(i, NpcX[j], NpcY[j])) continue;
    result = true;
    const int16_t back = FacingBack(i);
    if (OpenWorld == plat::kTrue && EffectP9[i] == 0 && SiegeCount == 0 &&
        (kind == EffectFlare || kind == EffectFire || kind == EffectGodBolt || kind == EffectLaser)) {
      if (NpcKind[j] == KindRebel) RebelStanding = plat::S16(RebelStanding - 1);
      else if (NpcKind[j] == KindSwat) SwatStanding = plat::S16(SwatStanding - 1);
    }
    switch (kind) {
      case EffectFlare:
        NpcAngle[j] = back;
        ShotWeapon = 2;
        DamageActor(j, 20, 2, owner, 0, 0, 0);
        NpcBurn[j] = 200;
        break;
      case EffectFire:
        ShotWeapon = 6;
        if (EffectP9[i] != kRingFlame) {
          DamageActor(j, 0, 10, owner, 0, 0, 0);
          IgniteFromFlame(j);
        } else {
          DamageActor(j, plat::N16(plat::Rnd() * 250.0), 10, -1, 0, 0, 0);
        }
        NpcAngle[j] = back;
        if (NpcState[j] == StateCharge) NpcState[j] = StateWalk;
        break;
      case EffectGodBolt: DamageActor(j, plat::N16(plat::Rnd() * 200.0), 0, owner, -1, 0, 0); break;
      case EffectLaser:
        ShotWeapon = 11;
        DamageActor(j, 40, 10, owner, 0, 0, 0);
        NpcAngle[j] = back;
        break;
      case EffectBossBomb:
        if (NpcKind[j] != KindBoss) DamageActor(j, plat::N16(plat::Rnd() * 200.0), 0, owner, -1, 0, 0);
        break;
      default: break;  // the touch still counts
    }
  }
  if (NetGame == plat::kTrue) SyncPlayerProxies();
  return plat::Truth(result);
}

int16_t ProjectileHitsHumans(int16_t i) {
  const int16_t kind = EffectKind[i];
  const int16_t owner = plat::S16(EffectP9[i] - 1);
  const bool spit = kind == EffectGreenBlob || kind == EffectThrownHead || kind == EffectBossBomb;
  const bool bossShot = kind == EffectBossSeeker || kind == EffectBossShot;
  bool result = false;
  for (int j = 0; j < kNpcSlots; ++j) {
    if (NpcActive[j] != plat::kTrue || NpcHealth[j] <= 0 || !Touches(i, NpcX[j], NpcY[j])) continue;
    const int16_t k = NpcKind[j];
    if (k != KindCivilian && k != KindRebel && k != KindSwat) continue;
    result = true;
    const int16_t back = FacingBack(i);
    if (spit) {
      NpcAngle[j] = back;
      DamageActor(j, 20, 2, owner, 0, 0, 0);
    } else if (bossShot) {
      DamageActor(j, 1, 0, owner, 0, 0, -1);
    }
  }
  if (OpenWorld == plat::kTrue) {
    for (int m = 0; m < kPartySlots; ++m) {
      if (PartyPresent[m] != plat::kTrue || !(Dist(PartyX[m], PartyY[m], EffectX[i], EffectY[i]) < 24.0f)) continue;
      result = true;
      const int16_t back = FacingBack(i);
      // Hurt directly: no sound, no armour, no quarter damage.
      if (spit) {
        PartyAngle[m] = back;
        PartyHealth[m] = plat::S16(PartyHealth[m] - 10);
      } else if (bossShot) {
        PartyHealth[m] = plat::S16(PartyHealth[m] - 10);
      }
      if (PartyState[m] != 3 && PartyHealth[m] < 0) PartyState[m] = 3;
      else if (PartyState[m] == 3 && PartyHealth[m] < 0) PartyHealth[m] = 0;
    }
  }
  if (PlayerHealth > 0 && Dist(PlayerX, PlayerY, EffectX[i], EffectY[i]) < 16.0f) {
    result = true;
    if (spit) DamageActor(64, plat::N16(plat::Rnd() * 40.0), 2, 0, 0, 0, 0);
    else if (bossShot) DamageActor(64, 4, 0, 0, 0, 0, -1);
  }
  return plat::Truth(result);
}
