// The effect pool's frame step: gates, the per-frame chores, then every slot in order.
#include <algorithm>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"
#include "world/world.h"

namespace {

// Runs after the slot has moved and lost life but before the common height step, so a rule can
// still undo the move, end the effect or set its height for this frame.
void RunKindRule(int16_t i, int16_t oldX, int16_t oldY) {
  const int16_t kind = EffectKind[i];
  switch (kind) {
    case EffectBloodDrop:
    case EffectSplatDrop:
      if (WallBetween(oldX, oldY, EffectX[i], EffectY[i], 0) == plat::kTrue) EffectLife[i] = 0;
      return;
    case EffectFlare:
    case EffectFire:
    case EffectMolotov:
    case EffectGreenBlob:
    case EffectThrownHead:
    case EffectPipeBomb:
    case EffectGodBolt:
    case EffectEmpBomb:
    case EffectLaser:
    case EffectBossSeeker:
    case EffectBossShot:
    case EffectBossBomb: UpdateProjectileEffect(i, oldX, oldY); return;
    case EffectSmokeEmitter:
      // Climbs slowly and sinks again with the fall step.
      if (plat::Mod(EffectLife[i], 4) == 0) EffectP6[i] = plat::S16(EffectP6[i] + 1);
      // Over four frames it gains 1 of vertical speed here and loses 2 to the fall step, so it
      // sinks at half the normal rate. It ends at height 1, before it would lie on the ground.
      if (EffectHeight[i] <= 1) EffectLife[i] = 0;
      return;
    case EffectTracer:
    case EffectArc:
      // Their speed is the far end of the line: they never move.
      EffectX[i] = oldX;
      EffectY[i] = oldY;
      EffectHeight[i] = 32;
      if (kind == EffectArc && EffectLife[i] < 6) EffectLife[i] = 0;
      return;
    case EffectWallSplatter:
      EffectX[i] = oldX;
      EffectY[i] = oldY;
      // Life 60 gives height 36 and life 30 gives 26. The vertical speed is set again each time,
      // so no fall speed builds up on top of the slide.
      EffectHeight[i] = static_cast<int16_t>(EffectLife[i] / 3 + 16);  // slides down the wall
      EffectP6[i] = 1;
      return;
    case EffectBonusMarker:
    case EffectAmmoHandcannon:
    case EffectAmmoRevolver:
    case EffectItemDrop:
    case EffectLootBag:
    case EffectMarkerLoose:
    case EffectMarkerPost: UpdatePickupEffect(i, oldX, oldY); return;
    case EffectCrawler:
    case EffectFlyingHead:
    case EffectFlyingBody:
    case EffectDrifter:
    case EffectDeliveryTruck:
    case EffectSeeker: UpdateCreatureEffect(i, oldX, oldY); return;
    default:
      if (kind > 80) {
        UpdatePickupEffect(i, oldX, oldY);
        return;
      }
      MoveWithCollision(oldX, oldY, EffectX[i], EffectY[i], 0, 0, 0);
      return;
  }
}

// The kinds that give way when the pool is busy: with more than 300 live slots in the last update
// they lose 3 points of life a frame instead of 1.
bool Crowded(int16_t kind) {
  return kind < 0 || kind == EffectBloodSplash || kind == EffectBloodDrop || kind == EffectSplatDrop ||
         kind == EffectFlash || kind == EffectFlyingHead || kind == EffectCasing;
}

// A landed casing clinks once, at a pitch of its own; a shotgun shell sounds duller.
void CasingLands(int16_t i) {
  const int16_t x = EffectX[i], y = EffectY[i];
  if (EffectP9[i] == 0) {
    PlaySound(SoundCasing, SoundVolumeAt(x, y), SoundPanAt(x, y), 0);
    VaryLoadedSoundPitch(SoundCasing, 44000, 1000);
  } else {
    PlaySound(SoundShell, SoundVolumeAt(x, y), SoundPanAt(x, y), 0);
  }
}

}  // namespace

// The pool flag is cleared before the gates, so it is fresh even in a frame that returns early. An
// open city map halts everything else outside a network game, while a sliding HUD still lets the
// delivery timer run.
void UpdateEffects() {
  EffectPoolFull = 0;
  if (CityMapOpen == plat::kTrue && Hosting == 0 && Joined == 0) return;
  if (DeliveryTimer > 0) --DeliveryTimer;
  if (HudSlide > 0) return;
  BubbleOriginX = CameraX - 50;
  BubbleOriginY = CameraY - 50;

  if (C4Countdown > 0) {
    --C4Countdown;
    // Sounds at each multiple of 25, so a countdown from 100 is heard at 75, 50, 25 and together
    // with the blast at 0.
    if (plat::Mod(C4Countdown, 25) == 0) PlaySound(SoundBoot, 0, 0, 0);
    if (C4Countdown == 0) DetonateC4(0, 0);
  }

  if (NetGame == plat::kTrue) {
    // Markers are spawned before the loop takes its bound, so a slot added for them is still
    // visited in this frame.
    for (int16_t m = 0; m < 8; ++m) {
      if (++NetMarkerFrame[m] > 10) NetMarkerFrame[m] = 1;
      if (NetMarkerState[m] == 0)
        SpawnEffect(NetMarkerX[m], NetMarkerY[m], 48, 0, 0, 0, EffectMarkerPost, 0, m, 0);
      else if (NetMarkerState[m] == 2)
        SpawnEffect(NetMarkerX[m], NetMarkerY[m], 48, 0, 0, 0, EffectMarkerLoose, 0, m, 0);
    }
  }

  // Serves as switch and phase at once: above 0 it slows the effects, and its remainder by 4 picks
  // the frames in which life falls.
  int16_t slowMotion = 0;
  if (ArcadeMode == plat::kTrue && PowerUpKind == 6 && PowerUpTimer > 0) slowMotion = PowerUpTimer;
  if (OpenWorld == plat::kTrue && Fatigue > 19000) slowMotion = AnimTick;

  AgeScorchMarks();

  // This frame's count is not known until the loop ends, so crowding is judged by the last one.
  const int16_t previousCount = EffectCount;
  EffectCount = 0;
  ResetMarkerSeen();
  const int top = EffectUpper;
  for (int16_t i = 0; i <= top; ++i) {
    if (EffectLife[i] < 1) {
      // Only the end slot can go: at most one a frame.
      if (i == EffectUpper && i > 0) --EffectUpper;
      continue;
    }
    ++EffectCount;
    const int16_t oldX = EffectX[i], oldY = EffectY[i];
    if (slowMotion > 0) {
      if (plat::Mod(slowMotion, 4) == 0) --EffectLife[i];
      // A quarter step can be lost in the whole-number position: from 100 at speed 1 the result
      // 100.25 stays 100, while speed 8 reaches 102.
      EffectX[i] = plat::N16(EffectX[i] + EffectVX[i] / 4.0);
      EffectY[i] = plat::N16(EffectY[i] + EffectVY[i] / 4.0);
    } else {
      --EffectLife[i];
      EffectX[i] = plat::S16(EffectX[i] + EffectVX[i]);
      EffectY[i] = plat::S16(EffectY[i] + EffectVY[i]);
      if (previousCount > 300 && Crowded(EffectKind[i]))
        EffectLife[i] = static_cast<int16_t>(std::max(EffectLife[i] - 2, 0));
    }

    // A slot that came in with life 1 is at 0 here, and its rule still runs once more. Rules that
    // explode or burst at the end depend on this visit.
    RunKindRule(i, oldX, oldY);

    if (slowMotion == 0) {
      EffectHeight[i] = plat::S16(EffectHeight[i] + EffectP6[i]);
      if (plat::Mod(EffectLife[i], 2) == 0) EffectP6[i] = plat::S16(EffectP6[i] - 1);
    } else {
      EffectHeight[i] = plat::N16(EffectHeight[i] + EffectP6[i] / 4.0);
      if (plat::Mod(EffectLife[i], 4) == 0) EffectP6[i] = plat::S16(EffectP6[i] - 1);
    }
    if (EffectHeight[i] > 0) continue;
    // The speeds are cleared just below, so a casing at rest fails this test in later frames and
    // stays silent.
    if ((EffectVX[i] != 0 || EffectVY[i] != 0) && EffectKind[i] == EffectCasing) CasingLands(i);
    EffectHeight[i] = EffectVX[i] = EffectVY[i] = EffectP6[i] = 0;
  }
}
