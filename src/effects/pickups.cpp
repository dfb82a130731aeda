// The kind rules of what the player collects and of the map's markers: bonus markers, ground
// loot, arcade pickups, the network markers, the site markers and the follower.
#include <algorithm>
#include <array>
#include <cmath>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/state.h"
#include "world/world.h"

namespace {

// Set when a marker's post effect has acted in this frame (two overlap: each lives 2 frames).
std::array<int16_t, 11> MarkerSeen{};

float PlayerDist(int16_t i) { return Dist(EffectX[i], EffectY[i], PlayerX, PlayerY); }

void BonusMarker(int16_t i) {
  // Height and p6 are rewritten on each call, so the marker hovers at 48 whatever the spawn gave
  // it.
  EffectHeight[i] = 48;
  EffectP6[i] = 0;
  if (PlayerDist(i) < 50 && ArcadeMode == plat::kTrue) {
    // Spawned while the marker still has life, so the sparkle can't take this slot and be cleared
    // by the next line.
    SpawnEffect(EffectX[i], EffectY[i], 48, 0, 0, 0, EffectSparkle, 0, 0, 0);
    EffectLife[i] = 0;
    Score = plat::S32(int64_t{Score} + 500);
    // Rounds 8, 18, 28 and so on pay 1000 in all. The sum is widened to 64 bits so that it can't
    // overflow before S32 narrows it.
    if (plat::Mod(Round, 10) == 8) Score = plat::S32(int64_t{Score} + 500);  // Double Cash Bonus
  }
}

// Adds to the rounds already held and marks the weapon as owned, but doesn't put it in the
// player's hand as ArcadePickup does.
void GainWeapon(int16_t weapon, int16_t rounds) {
  Ammo[weapon] = plat::S16(Ammo[weapon] + rounds);
  WeaponsOwned[weapon] = plat::kTrue;
}

void GroundLoot(int16_t i) {
  EffectHeight[i] = 48;
  EffectP6[i] = 0;
  // A drop in its last frame of life can no longer be taken.
  if (EffectLife[i] < 2 || !(PlayerDist(i) < 40) || EffectP9[i] == kLootShowOnly) return;
  switch (EffectKind[i]) {
    case EffectAmmoHandcannon: GainWeapon(WeaponHandcannon, 8); break;
    case EffectAmmoRevolver: GainWeapon(WeaponRevolver, 12); break;
    case EffectLootBag:
      for (auto& line : FoundItemText) line = "fat";  // the empty-line mark
      GenerateLoot(0);
      break;
    default:
      // For an item drop p9 names the content: 0 to 14 are weapons, 20 to 23 resources.
      switch (EffectP9[i]) {
        case 0: GainWeapon(WeaponHandgun, 17); break;
        case 4: GainWeapon(WeaponSmg, 32); break;
        case 5: GainWeapon(WeaponShotgun, 4); break;
        case 9: GainWeapon(WeaponRifle, 8); break;
        case 13: GainWeapon(WeaponTec9, 50); break;
        case 14: GainWeapon(WeaponMiniSaw, 50); break;
        case 20:
        case 21:
        case 22:
        case 23: {
          // The limit is on the four resources together: 20, or 30 with the storage skill. At a
          // total of 19 one more fits; at 20 it takes the skill. The drop's 20 to 23 then map to
          // Ammo[16] to Ammo[19].
          const int total = Ammo[AmmoHardware] + Ammo[AmmoElectronics] + Ammo[AmmoChemicals] + Ammo[AmmoFood];
          if (total < 20 || (SkillsLearned[SkillStorage] == plat::kTrue && total < 30))
            Ammo[EffectP9[i] - 4] = plat::S16(Ammo[EffectP9[i] - 4] + 1);
          break;
        }
        default: break;  // picked up, gives nothing
      }
      break;
  }
  // A full resource store still uses the drop up.
  EffectLife[i] = 0;
  PlaySound(SoundChoose, 0, 0, 0);
}

void ArcadePickup(int16_t i) {
  if (!(PlayerDist(i) < 50)) return;
  EffectLife[i] = 0;
  const int16_t kind = EffectKind[i];
  // Kinds 81 to 94 are the weapon number plus 80, so 84 equips weapon 4. Health (87 and 88) and
  // kinds from 95 up are left to the switch.
  if (kind != 87 && kind != 88 && kind < 95) EquipWeapon(static_cast<int16_t>(kind - 80), 0, 0);
  // The rounds are set, not added.
  switch (kind) {
    case 81: Ammo[1] = 12; break;
    case 82: Ammo[2] = 16; break;
    case 83: Ammo[3] = 24; break;
    case 84: Ammo[4] = 64; break;
    case 85: Ammo[5] = 8; break;
    case 86: Ammo[6] = 200; break;
    case 87:
    case 88:
      // Health stops at 99: 60 becomes 90, 80 becomes 99.
      PlayerHealth = static_cast<int16_t>(std::min(PlayerHealth + 30, 99));
      HealthFlash = 59;
      break;
    case 89: Ammo[9] = 12; break;
    case 90: Ammo[10] = 10; break;
    case 91: Ammo[11] = 50; break;
    case 92: Ammo[0] = 34; break;  // the silencer fires the handgun's rounds
    case 93: Ammo[13] = 100; break;
    case 94: Ammo[14] = 50; break;
    case 95: EquipWeapon(WeaponMolotov, 0, 0); break;
    default: {
      // The raw value lies between 1 and just under 12.9. Whatever narrows to more than 12 is
      // stored as 11, so the power-up stays within 1 to 12.
      int16_t roll = plat::N16(plat::Rnd() * 11.9 + 1);
      if (roll < 1) roll = 1;
      if (roll > 12) roll = 11;
      PendingPowerUp = roll;
      break;
    }
  }
  // Runs after the switch so that the new rounds are tripled too: 12 become 36. It covers slots 0
  // to 15 on any pickup of the round, health included. Capping at 1000 first keeps the product at
  // 3000, within 16 bits.
  if (plat::Mod(Round, 10) == 2) {  // Triple Ammo Pickup
    for (int w = 0; w <= 15; ++w) Ammo[w] = plat::S16(std::min<int>(Ammo[w], 1000) * 3);
  }
  if (plat::Mod(Round, 10) == 4) EquipWeapon(WeaponPipeBomb, 0, 0);  // Pipe Bomb Special
}

void MarkerLoose(int16_t i) {
  const int16_t marker = EffectP9[i];
  for (int p = 0; p < 4; ++p) {
    if (!(Dist(NpcX[p], NpcY[p], EffectX[i], EffectY[i]) < 40) || PartyWeapon[p] == WeaponMiniSaw) continue;
    NetMarkerCarrier[marker] = static_cast<int16_t>(p);
    NetMarkerState[marker] = 1;
    EffectLife[i] = -1;
    // The local player gets the Mini-SAW whichever stand-in took the marker.
    EquipWeapon(WeaponMiniSaw, 0, 0);
    PlayerAttackPose = 0;
    PlayerAttackFrame = 0;
  }
}

void MarkerPost(int16_t i) {
  const int16_t marker = EffectP9[i];
  // Without ResetMarkerSeen between frames, a post would act once and then stay idle.
  if (MarkerSeen[marker] != 0) return;
  MarkerSeen[marker] = plat::kTrue;
  const int16_t x = EffectX[i], y = EffectY[i];
  // Fixed before the loop, as the sparks spawned inside can raise EffectUpper.
  const int top = EffectUpper;
  for (int j = 0; j <= top; ++j) {
    const int16_t kind = EffectKind[j];
    if (EffectLife[j] <= 0 ||
        !(kind == EffectArc || kind == EffectTracer || kind == EffectFlare || kind == EffectFire))
      continue;
    if (!(Dist(EffectX[j], EffectY[j], x, y) < 30)) continue;
    // About half the shots are used up. A survivor still within 30 pixels counts against the timer
    // again next frame.
    if (plat::Rnd() < 0.5f) EffectLife[j] = -1;
    for (int n = 0; n < 4; ++n) {
      int16_t vx = plat::N16(5 - plat::Rnd() * 10.0);
      int16_t vy = plat::N16(5 - plat::Rnd() * 10.0);
      int16_t p6 = plat::N16(5 - plat::Rnd() * 10.0);
      SpawnEffect(x, y, 48, vx, vy, p6, EffectFlash, 0, 0, 0);
    }
    NetMarkerTimer[marker] = plat::S16(NetMarkerTimer[marker] - 1);
    // The host alone turns the state to 2; a joined game just counts down.
    if (Hosting == plat::kTrue && NetMarkerTimer[marker] <= 0) NetMarkerState[marker] = 2;  // shot loose
  }
  EffectP6[i] = 0;
  if (NetMarkerFrame[marker] != 5) return;  // the post fires once in ten frames
  for (int n = 0; n < 32; ++n) {
    // The post spares its carrier and fires at the first match in slot order, not the nearest,
    // then stops.
    if (n == NetMarkerCarrier[marker] || NpcState[n] == StateDying) continue;
    if (!(Dist(x, y, NpcX[n], NpcY[n]) < 200)) continue;
    const double a = GetAngle(x, y, NpcX[n], NpcY[n]);
    if (Dist(x, y, PlayerX, PlayerY) < 300) PlaySound(SoundRail, 0, 0, 0);
    // GetAngle measures with y upward while map y grows downward, hence the -10: a target straight
    // up gives a vy of -10.
    SpawnEffect(x, y, 48, plat::N16(std::cos(a) * 10), plat::N16(std::sin(a) * -10), 0, EffectLaser, 0, 0, 0);
    break;
  }
}

void SiteMarker(int16_t i) {
  if (TruckMode == 666) {
    // The script has called the truck boss: it enters at the marker.
    BossKind = 3;
    SpawnNpc(EffectX[i], EffectY[i], KindBoss, 0, 0);
    EffectLife[i] = 0;
  } else {
    // Cleared on each marker update, then raised again below while the follower moves.
    TruckMode = 0;
  }
  if (EffectKind[i] != FollowEffectKind) return;
  EffectLife[i] = 99;  // it never runs out while it follows
  ProjectToScreen(EffectX[i], EffectY[i]);
  // ProjectToScreen leaves its result in ProjX and ProjY, so they are read before another call can
  // replace them.
  BubbleOriginX = ProjX;
  BubbleOriginY = ProjY - 48;
  // Once started, the cycle runs through step 19 even if the follower has already arrived. Zero
  // means at rest.
  if (FollowStep > 0) {
    if (++FollowStep > 19) FollowStep = 0;
    TruckMode = 1;
  }
  const int16_t d = plat::N16(Dist(EffectX[i], EffectY[i], PlayerX, PlayerY));
  if (d > 30) {
    const double a = GetAngle(EffectX[i], EffectY[i], PlayerX, PlayerY);
    // The step shrinks with the distance, so the follower slows as it nears: 10 pixels at a
    // distance of 75, about 4 at 31. It halts at 30.
    EffectX[i] = plat::N16(EffectX[i] + d / 7.5 * std::cos(a));
    EffectY[i] = plat::N16(EffectY[i] - d / 7.5 * std::sin(a));
    TruckMode = 1;
    if (FollowStep == 0) FollowStep = 1;
  }
}

}  // namespace

// Must run once a frame, before the pickups are updated.
void ResetMarkerSeen() { MarkerSeen.fill(0); }

void UpdatePickupEffect(int16_t i, int16_t /*oldX*/, int16_t /*oldY*/) {
  const int16_t kind = EffectKind[i];
  if (kind == EffectMarkerLoose || kind == EffectMarkerPost) {
    // Markers name their slot 0..7 in a peer's payload.
    if (EffectP9[i] < 0 || EffectP9[i] > 7) {
      EffectLife[i] = 0;
      return;
    }
    if (kind == EffectMarkerLoose) MarkerLoose(i);
    else MarkerPost(i);
    return;
  }
  switch (kind) {
    case EffectBonusMarker: BonusMarker(i); return;
    case EffectAmmoHandcannon:
    case EffectAmmoRevolver:
    case EffectItemDrop:
    case EffectLootBag: GroundLoot(i); return;
    default:
      // Kinds at or above EffectSiteMarkerBase are all site markers; an unlisted kind below the
      // arcade range does nothing.
      if (kind >= EffectArcadePickup && kind < EffectSiteMarkerBase) ArcadePickup(i);
      else if (kind >= EffectSiteMarkerBase) SiteMarker(i);
      return;
  }
}
