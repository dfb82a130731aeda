// One hit on an NPC, the player or a party member.
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/loadout.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/state.h"

// Applies one hit to whoever the target code names: DamageActor passes it to DamageNpc,
// DamagePlayer or DamageParty. For an NPC the steps run in a fixed order of score, health, armour,
// facing, stagger, death and wounds, and later steps rely on or overwrite what earlier ones set.
// The damage is a reference that shrinks on the way, so each step sees what the one before left. A
// sound's pitch is varied before it is played, because the buffer is shared.
void VaryLoadedSoundPitch(int16_t soundId, double base, double spread) {
  if (soundId < 0 || soundId >= kSoundSlots || SoundLoaded[soundId] <= 0) return;
  plat::SoundSetFrequency(SoundBuffer[soundId], plat::Near(plat::Rnd() * spread + base));
}

namespace {

double Rad(int a) { return a * 3.14 / 180; }

void PlayAtNpc(int16_t soundId, int slot) {
  PlaySound(soundId, SoundVolumeAt(NpcX[slot], NpcY[slot]), SoundPanAt(NpcX[slot], NpcY[slot]), 0);
}

// A hot spark flying off armour.
void SparkFlash(int16_t x, int16_t y) {
  int16_t vx = plat::N16(plat::Rnd() * 10.0 - 5);
  int16_t vy = plat::N16(plat::Rnd() * 10.0 - 5);
  int16_t p6 = plat::N16(plat::Rnd() * 10.0 - 5);
  SpawnEffect(x, y, 48, vx, vy, p6, EffectFlash, 0, 0, 0);
}

void BloodSplashes(int slot, int16_t height, int count) {
  for (int n = 0; n < count; ++n) {
    int16_t vx = plat::N16(5 - plat::Rnd() * 10.0);
    int16_t vy = plat::N16(5 - plat::Rnd() * 10.0);
    int16_t p6 = plat::N16(5 - plat::Rnd() * 10.0);
    SpawnEffect(NpcX[slot], NpcY[slot], height, vx, vy, p6, EffectBloodSplash, 0, 0, 0);
  }
}

// The severed head or body of a zombie flies on in the direction of the shot.
void FlyingPart(int slot, int16_t kind) {
  // Relies on DamageNpc having turned the victim towards the shot: with the shooter at angle 0 the
  // victim faces 180, and -10 * cos gives +10, away from the shooter.
  int16_t vx = plat::N16(-10 * std::cos(Rad(NpcAngle[slot])));
  int16_t vy = plat::N16(-10 * std::sin(Rad(NpcAngle[slot])));
  int16_t p6 = plat::N16(5 - plat::Rnd() * 5.0);
  SpawnEffect(NpcX[slot], NpcY[slot], 50, vx, vy, p6, kind, 0, static_cast<int16_t>(slot), 0);
}

void Critter(int slot) { SpawnEffect(NpcX[slot], NpcY[slot], 42, 0, 0, 2, EffectCritter, 0, 0, 0); }

bool PowerUpActive(int16_t kind) { return PowerUpKind == kind && PowerUpTimer > 0; }

void DeathCry(int slot) {
  switch (NpcKind[slot]) {
    case KindCivilian:
    case KindRebel:
    case KindSwat:
      // Rounding down Rnd() * 1.9 picks one of two consecutive sounds and 3.9 one of four, the
      // last a little less often than the others.
      if (IsFemaleLook(NpcTorsoLook[slot]) == plat::kTrue)
        PlayAtNpc(plat::S16(SoundFdie + plat::Floor(plat::Rnd() * 1.9)), slot);
      else
        PlayAtNpc(plat::S16(SoundDie + plat::Floor(plat::Rnd() * 3.9)), slot);
      break;
    case KindInfected:
    case KindCarl: PlayAtNpc(plat::S16(SoundIdie + plat::Floor(plat::Rnd() * 4.9)), slot); break;
    case KindZombie:
    case KindZombie2:
      // Zombies cry out in only 30 percent of deaths, and a tenth of those stay silent too, which
      // leaves 27 percent.
      if (plat::Rnd() < 0.3f) {
        float r = plat::Rnd();
        if (r < 0.3f) PlayAtNpc(SoundZombieDie, slot);
        else if (r < 0.6f) PlayAtNpc(SoundZombieDie2, slot);
        else if (r < 0.9f) PlayAtNpc(SoundZombieDie3, slot);
      }
      break;
    default: break;
  }
}

void DamageParty(int m, int16_t damage, int16_t quiet) {
  // Integer division: a damage of 50 takes 12 health, and one below 4 takes none though blood is
  // still drawn.
  PartyHealth[m] = plat::S16(PartyHealth[m] - damage / 4);
  if (quiet == 0) SpawnBlood(PartyX[m], PartyY[m], plat::N16(32 + plat::Rnd() * 24.0), damage, 0);
  if (PartyHealth[m] <= 0) {
    PartyState[m] = 3;
    PartyStateTimer[m] = 10;
  }
}

void DamagePlayer(int16_t damage, int16_t quiet) {
  if (PlayerIsGhost == plat::kTrue) return;
  // Armour takes the hit whatever the god mode says.
  if (ArmorHits > 0) {
    for (int n = 0; n < 3; ++n) SparkFlash(PlayerX, PlayerY);
    VaryLoadedSoundPitch(SoundRicochet, 20000, 4000);
    PlaySound(SoundRicochet, 0, 0, 0);
    --ArmorHits;
    return;
  }
  // A player already at zero is left alone, so further hits do not restart the death pose.
  if (PlayerHealth <= 0 || GodMode != 0 || EpisodeEndTimer >= 1512) return;
  if (quiet == 0) PlaySound(SoundBodyHit, 0, 0, 0);
  HealthFlash = 29;
  PlayerHealth = plat::S16(PlayerHealth - damage / 4);
  if (quiet == 0) SpawnBlood(PlayerX, PlayerY, plat::N16(32 + plat::Rnd() * 24.0), damage, 0);
  if (PlayerHealth <= 0) {
    PlayerPose = 3;
    PlayerPoseTimer = 10;
  }
}

// Follows the player's facing, so it fits only hits that come from the player. The step is 15
// units long, starting at the victim.
void WallSplatter(int slot) {
  TraceShotWalls(NpcX[slot], NpcY[slot], plat::N16(15 * std::cos(Rad(PlayerAngle))),
                 plat::N16(15 * std::sin(Rad(PlayerAngle))));
}

void DamageNpc(int t, int16_t& damage, int16_t stun, int16_t attacker, int16_t melee, int16_t gore,
               int16_t quiet) {
  // A thrown body ignores hits entirely, before any score is counted.
  if (NpcState[t] == StateThrown) return;
  if (ArcadeMode == plat::kTrue) {
    // The score stops at its largest value.
    auto add = [](double points) {
      const double v = static_cast<double>(Score) + points;
      Score = v >= 2147483647.0 ? 2147483647 : plat::Near(v);
    };
    // Scored from the full damage, before halving and armour: 100 gives 25 points, and power-up 1
    // adds another 50.
    add(damage / 4.0);
    if (PowerUpActive(1)) add(damage / 2.0);
    if (PowerUpActive(4)) PlayerHealth = static_cast<int16_t>(std::min(PlayerHealth + 1, 99));
  }
  // A banshee scores but loses no health here.
  if (NpcKind[t] == KindBanshee) return;

  if (melee != 0) {
    PlayAtNpc(SoundStab, t);
    PlayAtNpc(plat::S16(SoundHit + plat::Floor(plat::Rnd() * 3.9)), t);
  } else if (damage > 0) {
    if (quiet == 0) PlayAtNpc(SoundBodyHit, t);
    if (plat::Rnd() < 0.2f) PlayAtNpc(plat::S16(SoundHit + plat::Floor(plat::Rnd() * 3.9)), t);
  }
  // The halved value is what the blood, the wound thresholds and the caller see from here on.
  if (t < 4 && NetGame == plat::kTrue) damage = plat::N16(damage / 2.0);
  NpcHealth[t] = plat::S16(NpcHealth[t] - damage);

  // Armoured fighters lose the health but take none of the rest of the hit.
  if ((NpcKind[t] == KindRebel || NpcKind[t] == KindSwat) && NpcHealth[t] > 150) {
    for (int n = 0; n < 3; ++n) SparkFlash(NpcX[t], NpcY[t]);
    VaryLoadedSoundPitch(SoundRicochet, 20000, 4000);
    PlayAtNpc(SoundRicochet, t);
    damage = 0;
  }
  if (damage > 0 && quiet == 0) {
    int16_t bx = plat::N16(NpcX[t] - 5 + plat::Rnd() * 10.0);
    int16_t by = plat::N16(NpcY[t] - 5 + plat::Rnd() * 10.0);
    int16_t bh = plat::N16(32 + plat::Rnd() * 24.0);
    SpawnBlood(bx, by, bh, damage, static_cast<int16_t>(t + 1));
  }

  // The victim turns to face the attacker.
  if (attacker >= 1 && attacker <= kNpcSlots) {
    // Uses the attacker's facing, not its position: an attacker at 270 turns the victim to 90.
    NpcAngle[t] = static_cast<int16_t>(plat::Mod(NpcAngle[attacker - 1] + 180, 360));
  } else if (attacker >= 100 && attacker <= 103) {
    NpcAngle[t] = static_cast<int16_t>(plat::Mod(PartyAngle[attacker - 100] + 180, 360));
  } else if (attacker <= 0 && damage > 0) {
    // Boss variant 6 keeps its facing under the player's shots, but the wall behind it is still
    // marked.
    if (!(NpcKind[t] == KindBoss && BossKind == 6)) {
      NpcAngle[t] = static_cast<int16_t>(plat::Mod(PlayerAngle + 180, 360));
      if (damage > 50) {
        // A heavy hit spins the victim to between 130 and 230 degrees from the player's facing,
        // and marks the wall once more than a light one.
        int32_t stagger = plat::Near(plat::Rnd() * 100.0);
        NpcAngle[t] = static_cast<int16_t>(plat::Mod(PlayerAngle + 130 + stagger, 360));
        WallSplatter(t);
      }
    }
    WallSplatter(t);
  }

  // Rebels are not interrupted by a hit; for the others stun becomes the starting value of the
  // state timer.
  if (NpcKind[t] != KindRebel) {
    NpcState[t] = StateStagger;
    NpcStateTimer[t] = stun;
  }
  // Comes after the stagger so that dying replaces it, for rebels as well.
  if (NpcHealth[t] <= 0) {
    DeathCry(t);
    NpcState[t] = StateDying;
    NpcStateTimer[t] = static_cast<int16_t>(plat::Floor(plat::Rnd() * 8.0));
    // Slot 0 stands for the host only where the players have stand-ins.
    if (t == 0 && Hosting == plat::kTrue && NetGame == plat::kTrue) BuildObituary(0);
  }

  // Wounds are chosen only for an NPC without one, and not on a network client.
  if (NpcMode[t] == 0 && Joined == 0 && damage > 0) {
    const bool zombie = NpcKind[t] == KindZombie;
    const int16_t torso = NpcTorsoLook[t];
    // One draw decides: 15 percent get mode 1, 15 percent mode 2, and the rest stay unmarked.
    float wound = plat::Rnd();
    if (wound < 0.15f) {
      NpcMode[t] = 1;
      if (zombie && (torso == 0 || torso == 2 || torso == 7)) Critter(t);
    } else if (wound < 0.3f) {
      NpcMode[t] = 2;
      if (zombie && (torso == 1 || torso == 3 || torso == 8)) Critter(t);
    }
    if (melee == 0) {
      // Both draws are made before the test, so the number of random values used does not depend
      // on health or skill.
      bool c1 = plat::Rnd() < 0.4f;
      bool c2 = plat::Rnd() < 0.15f;
      if ((NpcHealth[t] < 30 && c1) || (SkillsLearned[SkillHeadhunter] == plat::kTrue && c2)) {
        NpcMode[t] = 3;
        BloodSplashes(t, 55, 2);
        if (zombie) FlyingPart(t, EffectFlyingHead);
      }
      // A killing hit above 75 gives another chance, 20 percent each for mode 4 and mode 3; the
      // limit below 3 keeps a head from flying off twice.
      if (NpcHealth[t] <= 0 && damage > 75 && NpcMode[t] < 3) {
        float r = plat::Rnd();
        if (r < 0.2f) {
          NpcMode[t] = 4;
          BloodSplashes(t, 48, 3);
          if (zombie) FlyingPart(t, EffectFlyingBody);
        } else if (r < 0.4f) {
          NpcMode[t] = 3;
          BloodSplashes(t, 55, 2);
          if (zombie) FlyingPart(t, EffectFlyingHead);
        }
      }
      // Overrides the dying or stagger state set above, even if health remains. It must follow the
      // flying parts, which need the facing before this half turn, and it clears the wound and the
      // burn.
      if (damage > 100 && gore != 0 &&
          (NpcKind[t] == KindZombie || NpcKind[t] == KindZombie2 || NpcKind[t] == KindCarl)) {
        BloodSplashes(t, 32, 3);
        NpcAngle[t] = static_cast<int16_t>(plat::Mod(NpcAngle[t] + 180, 360));
        NpcState[t] = StateThrown;
        NpcStateTimer[t] = 0;
        NpcMode[t] = 0;
        NpcBurn[t] = 0;
      }
    }
  }
  if (NpcKind[t] == KindDog) NpcMode[t] = 0;  // a dog shows no wound
}

}  // namespace

void DamageActor(int16_t target, int16_t& damage, int16_t stun, int16_t attacker, int16_t melee,
                 int16_t gore, int16_t quiet) {
  if (target < 0 || target > 68) return;
  // Recorded before the hit is applied, because DamageNpc may build the obituary within the same
  // call. Subtracting 100 turns shooter code 102 into 2, while an NPC's code becomes negative.
  if (NetGame == plat::kTrue && target < 4) {
    LastHitWeapon[target] = ShotWeapon;
    LastHitBy[target] = plat::S16(attacker - 100);
  }
  if (target >= 65) DamageParty(target - 65, damage, quiet);
  else if (target == 64) DamagePlayer(damage, quiet);
  else DamageNpc(target, damage, stun, attacker, melee, gore, quiet);
}

void DamageActor(int16_t target, int damage, int16_t stun, int16_t attacker, int16_t melee,
                 int16_t gore, int16_t quiet) {
  // The hit works on a local copy, so the halved or zeroed damage does not reach this caller.
  int16_t d = plat::S16(damage);
  DamageActor(target, d, stun, attacker, melee, gore, quiet);
}
