// The layered human: poses from the state and timer, cells from the looks, the order of the
// layers from the facing, and the rules that run while the figure is drawn.
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/draw.h"
#include "actors/figure_view.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

using plat::kTrue;
using plat::N16;
using plat::S16;

// Uses 3.14, as the conversion to degrees in the head turn does; a finer value could shift rounded
// positions.
constexpr double kRad = 3.14 / 180;

// Spares for the NPC-only fields of the player's and the party's views.
int16_t g_spareKind = 2, g_spareMode = 0, g_spareBurn = 0;

// A view holds pointers, so writes through it reach the live globals. Player and party share the
// spare fields, so per-figure data must not be kept in them.
FigureView PlayerView() {
  return FigureView{FigureView::Player, 0, &PlayerX, &PlayerY, &PlayerAngle, &PlayerPose,
                    &PlayerPoseTimer, &PlayerWeapon, &PlayerLegsLook, &PlayerTorsoLook,
                    &PlayerHeadLook, &PlayerAccessory, &g_spareKind, &g_spareMode, &g_spareBurn};
}
// The slot is not checked here; `DrawHuman` limits it to 0 to 63 before calling.
FigureView NpcView(int s) {
  return FigureView{FigureView::Npc, static_cast<int16_t>(s), &NpcX[s], &NpcY[s], &NpcAngle[s],
                    &NpcState[s], &NpcStateTimer[s], &NpcWeapon[s], &NpcLegsLook[s],
                    &NpcTorsoLook[s], &NpcHeadLook[s], &NpcAccessory[s], &NpcKind[s], &NpcMode[s],
                    &NpcBurn[s]};
}
FigureView PartyView(int m) {
  return FigureView{FigureView::Party, static_cast<int16_t>(m), &PartyX[m], &PartyY[m],
                    &PartyAngle[m], &PartyState[m], &PartyStateTimer[m], &PartyWeapon[m],
                    &PartyLegsLook[m], &PartyTorsoLook[m], &PartyHeadLook[m],
                    &PartyAccessory[m], &g_spareKind, &g_spareMode, &g_spareBurn};
}

void SoundAt(int16_t id, int16_t x, int16_t y) { PlaySound(id, SoundVolumeAt(x, y), SoundPanAt(x, y), 0); }

// The centre point of a building's rectangle (area id 2..512), or false outside the table.
bool BuildingCentre(int32_t area, int16_t& px, int16_t& py) {
  if (area < 2 || area >= kMaxBuildings) return false;
  const CellRect& r = BuildingRect[AreaId(area)];
  // Rectangles are in cells of 64 units, and 32 reaches the middle of a cell: edges 10 and 14 give
  // cell 12, so 12 * 64 + 32 = 800.
  px = S16(plat::Near(r.left + (r.right - r.left) / 2.0) * 64 + 32);
  py = S16(plat::Near(r.top + (r.bottom - r.top) / 2.0) * 64 + 32);
  return true;
}
bool HouseCentre(int32_t house, int16_t& px, int16_t& py) {
  // On failure the outputs stay untouched, which lets the caller keep a goal found earlier.
  if (house < 0 || house >= static_cast<int32_t>(HouseBuilding.size())) return false;
  return BuildingCentre(HouseBuilding[house], px, py);
}

// The three sparks and the smoke of the interrogation's shock at the held leader's place.
void ShockSparks(int16_t px, int16_t py) {
  for (int i = 0; i < 6; ++i) {
    // Named draws fix the random order. Subtracting one from another spreads the sprite up to 10
    // units to either side, and up to 30 for the second one.
    double a = plat::Rnd(), b = plat::Rnd(), c = plat::Rnd(), d = plat::Rnd();
    int16_t x = N16(px + 17 + a * 10 - b * 10), y = N16(py - 41 - c * 10 + d * 10);
    int16_t h = N16(plat::Rnd() * 32 + 5);
    DrawEffectSprite(x, y, 0, h, 0.2f, 0.2f, 1.0f, 0);
    a = plat::Rnd(), b = plat::Rnd(), c = plat::Rnd(), d = plat::Rnd();
    x = N16(px + 17 + a * 30 - b * 30), y = N16(py - 41 - c * 30 + d * 30);
    h = N16(plat::Rnd() * 16 + 5);
    DrawEffectSprite(x, y, 0, h, 0.2f, 0.2f, 1.0f, 0);
  }
}

// Player, NPCs, party members and private figures share this path. Pose and timer become frames
// LP, TP and HP for legs, torso and head, with F = -1 marking a shot; weapon and accessories
// adjust them, the looks shift them to their cells, and the facing orders the layers. Several
// steps write game state, so skipping or repeating a draw changes more than the picture.
void DrawFigureView(FigureView& v, int16_t who, int16_t screenX, int16_t screenY, int16_t marker) {
  const bool isPlayer = v.role == FigureView::Player;
  const bool isParty = v.role == FigureView::Party;
  const bool npcLike = v.role == FigureView::Npc || v.role == FigureView::Private;
  // 1. A party member (another player) in the dark outside the open world is not seen.
  if (isParty && OpenWorld == 0 && IsNight == kTrue && LightAt(*v.x, *v.y, -1, 0) == 0.0f) return;
  // 2, 3. The ghost and the bike have drawers of their own; the cart is drawn below.
  bool riding = false;
  if (isPlayer && PlayerIsGhost == kTrue && CityMapOpen == 0) {
    PossessNearestHuman();
    return;
  }
  if (isPlayer && PlayerRiding == kTrue && CityMapOpen == 0) {
    if (OpenWorld == kTrue) {
      DrawPlayerOnBike();
      return;
    }
    riding = true;
  }
  // 4, 5.
  if (isPlayer) {
    ProjectToScreen(PlayerX, PlayerY);
    // Too far left or above, the player is dropped before footsteps, attack sounds and the weapon
    // change below can run.
    if (ProjX - CameraX < -640 || ProjY - CameraY < -480) return;
    DrawnActor = -1;
  } else {
    DrawnActor = v.role == FigureView::Npc ? v.index : v.role == FigureView::Party ? who : int16_t(-2);
    ProjectToScreen(*v.x, *v.y);
  }
  // Points at the caller's view and is cleared on the last line; a return added in between would
  // leave it dangling.
  DrawnFigure = &v;
  // Both read the projection afresh, so later changes to `ProjY`, such as the walking bob, move
  // what is drawn after them.
  auto px = [] { return S16(ProjX - CameraX); };
  auto py = [] { return S16(ProjY - CameraY); };
  // 6. The player's power-up auras.
  if (isPlayer && ArcadeMode == kTrue && PowerUpTimer > 0) {
    if (PowerUpKind == 5) {
      DrawRotatedQuad(px(), py(), PowerUpTimer, 1.0f, 0.6f, 0.0f, 150);
      // A timer unit is about 10 degrees, so steps of 9 place four effects a quarter turn apart on
      // a circle of radius 80.
      for (int k : {0, 9, 18, 27}) {
        double a = (PowerUpTimer + k) * 0.1744;
        SpawnEffect(N16(PlayerX + std::cos(a) * 80), N16(PlayerY + std::sin(a) * 80), 0, 0, 0, 0, 6, 5, 0, 0);
      }
    } else if (PowerUpKind == 7) {
      DrawRotatedQuad(px(), py(), PowerUpTimer, 0.7f, 0.6f, 1.0f, 75);
    }
  }
  // 7. The record's weapon, facing, pose and timer.
  int16_t W = *v.weapon;
  int16_t angle = *v.angle;
  int16_t F0 = FacingOctant(angle);
  // Local copies: the remapping below changes what is shown, not the record.
  int16_t P = *v.pose, T = *v.timer;
  if (npcLike) {
    // The timer stays above 19, so this lands in the lying branch of pose 5, not in the NPC's
    // first twenty ticks of falling.
    if (P == 3 && T > 19) P = 5;
    // Holds an NPC's pose 2 still: 19 - 1 = 18 gives legs frame 4, and the bob is zero.
    if (P == 2) T = 1;
  } else if (isParty && P == 3 && T > 19) {
    P = 5;
  }
  int16_t HF0 = F0;
  // 8. The player's head turns toward the goal.
  if (isPlayer && (MissionRunning == kTrue || JobActive == kTrue) && ArcadeMode == 0 && OpenWorld == kTrue) {
    int16_t gx = 0, gy = 0;
    bool found = false;
    // The lookup stands before `|| found` so that it runs even when a goal is already known. A
    // later success overwrites the point, a failure keeps the earlier one; the last valid goal
    // wins.
    if (JobActive == kTrue) found = HouseCentre(JobTarget, gx, gy) || found;
    if (MissionRunning == kTrue && Objective > 1 && Objective < 1000) found = BuildingCentre(Objective, gx, gy) || found;
    if (Objective == 2004 || Objective == 2005) found = HouseCentre(ObjectiveTarget, gx, gy) || found;
    if (Objective == 2002 && CurrentHouse >= 0 && CurrentHouse < 32) found = HouseCentre(CurrentHouse, gx, gy) || found;
    if (found) {
      int32_t a = plat::Near(GetAngle(PlayerX, PlayerY, gx, gy) * 180 / 3.14);
      // After wrapping, d - 180 is the signed difference. With a = 90 and the player at 0, d is 90
      // and the result -90, so the head turns one column up; within 45 degrees either way it stays
      // with the body.
      int32_t d = ((540 - a) % 360) - PlayerAngle;
      if (d < 0) d += 360;
      if (d - 180 < -45) HF0 = static_cast<int16_t>((HF0 + 1) & 7);
      if (d - 180 > 45) HF0 = static_cast<int16_t>((HF0 + 7) & 7);
    }
  }
  int16_t kind = *v.kind;
  // 9. Infected people.
  if (npcLike && kind == KindInfected) {
    // An infected figure in pose 4 is shown walking instead.
    if (P == 4) P = 1;
    if (P == 13) {
      if (T == 2) {
        SoundAt(51, *v.x, *v.y);
        SoundAt(46, *v.x, *v.y);
      }
      if (T == 18) SoundAt(45, *v.x, *v.y);
    }
  }
  // 10. Poses.
  int16_t LP = 0, TP = 0, HP = 0, F = 0;
  const bool civilianLike = npcLike && (kind == KindCivilian || kind == KindInfected || kind == KindInfected2);
  switch (P) {
    case 0: HP = 1; break;
    case 1:
    case 2: {
      // Pose 2 runs the walk backwards: T = 12 gives legs frame 3 in pose 1, but 19 - 12 = 7 and
      // frame 2 in pose 2.
      int16_t t2 = P == 1 ? T : S16(19 - T);
      LP = static_cast<int16_t>(std::min(t2 / 5 + 1, 4));
      TP = 1, HP = 1;
      // `T / 3` is an integer division, so the bob changes every three ticks: T 3 to 5 lifts the
      // figure by about 2.5 pixels.
      ProjY = plat::Near(ProjY - std::fabs(std::sin(T / 3) * 3));
      if (isPlayer && (T == 0 || T == 10)) PlayFootstep();
      if (civilianLike) TP = 5;
      // The stage person keeps torso pose 1 in place of the civilian one set just above.
      if (who == 64 && (v.role == FigureView::Private || NpcActive[63] == 0)) TP = 1;
      break;
    }
    case 3:
      LP = T < 10 ? 2 : 5;
      TP = T < 10 ? 1 : 2;
      // For the first ten ticks the head is turned one column away from the body.
      if (T < 10) HF0 = static_cast<int16_t>((F0 + 7) & 7);
      if (civilianLike) TP = 5;
      break;
    case 4:
      LP = 5, TP = 1, HP = 1;
      // Must happen before the weapon step reads it, so that an attack in progress is not shown in
      // this pose.
      if (isPlayer) PlayerAttackPose = 0;
      break;
    case 5:
      if (npcLike && T < 20) {
        LP = 0, TP = 6, HP = static_cast<int16_t>((T / 5) % 2);
      } else {
        LP = 6, TP = 4, HP = 2;
        // Blinks the body out on even ticks after 200. A caller's screen position replaces the
        // projected one below, so such a figure doesn't blink.
        if (T > 200 && T % 2 == 0) ProjY = -500;
      }
      break;
    case 6: LP = 5; break;
    case 10:
      TP = T < 5 ? 2 : 1, HP = 1;
      if (T == 1) F = -1;
      break;
    case 11:
      LP = 5, TP = 3;
      if (npcLike) {
        // The timer sets the rate of fire: weapon 0 flashes at ticks 1, 11, 21, weapon 4 every
        // four ticks, 13 and 14 every three, the rest once.
        switch (W) {
          case 0: if (T % 10 == 1) F = -1; break;
          case 4: if (T % 4 == 1) F = -1; break;
          case 13: if (T % 3 == 1) TP = 2, F = -1; break;
          case 14: if (T % 3 == 1) F = -1; break;
          default: if (T == 1) F = -1;
        }
      } else if (T == 1) {
        F = -1;
      }
      HP = F == -1 ? 0 : 1;
      break;
    case 13: LP = 5, TP = 1; break;
    case 14: LP = 1, TP = 5; break;
    default: break;
  }
  // 11. The leader's item, carried ahead.
  if (W == 99) {
    if (TP == 0) TP = 1;
    double a = angle * kRad;
    SpawnEffect(N16(*v.x + std::cos(a) * 12), N16(*v.y + std::sin(a) * 12), 48, 0, 0, 0, 43, 3, 99, 0);
  }
  // 12. Hand Of God.
  if (ArcadeMode == kTrue && PowerUpTimer > 0 && PowerUpKind == 8 && TP != 4) TP = 5;
  // 13. Weapons and accessories.
  std::array<int16_t, 5> acc{(*v.accessory)[0], (*v.accessory)[1], (*v.accessory)[2], (*v.accessory)[3], 0};
  auto oneHanded = [](int16_t w) { return (w >= 0 && w <= 3) || w == 8 || w == 11 || w == 12 || w == 13; };
  if (isPlayer) {
    // An attack belongs to the held weapon when A equals the weapon's number plus one; 0 therefore
    // matches none.
    int16_t A = PlayerAttackPose, N = PlayerAttackFrame;
    if (oneHanded(W)) {
      if (A == W + 1) {
        TP = 2;
        if (N == 1 && W != 8) F = -1;
      }
      if (W == 8) {
        // Drawing is what reports the saw: running while attacking, idle otherwise, with its place
        // updated in both cases.
        if (A == W + 1) ChainsawRunning = kTrue;
        else ChainsawIdle = kTrue;
        ChainsawX = PlayerX;
        ChainsawY = PlayerY;
      }
    } else if ((W == 7 || W > 19) && A == W + 1) {
      if (N == 1) PlaySound(PlayerFireSound, 0, 0, 0);
      if (N < 5) TP = 6;
      // The weapon changes here, in the drawing. The range test protects the `WeaponsOwned` index,
      // and W was copied earlier, so this frame still shows the old weapon.
      if (N == 5 && W > 19) {
        bool kept = LastHeldWeapon >= 0 && LastHeldWeapon < kWeaponSlots && WeaponsOwned[LastHeldWeapon] == kTrue;
        if (kept) EquipWeapon(LastHeldWeapon, 0, -1);
        else EquipWeapon(PickBestWeapon(), 0, -1);
      }
    } else if (W == 4 || W == 5 || W == 6 || W == 9 || W == 10 || W == 14) {
      // Raises the arms to the two-handed pose but keeps higher values, so a lying torso (4) stays
      // lying.
      TP = std::max<int16_t>(TP, 3);
      if (A == W + 1 && N == 1) F = -1;
    }
    HP = S16(HP + PlayerHeadLook * 3);
    if (OpenWorld == kTrue) {
      if (CigaretteTimer > 0) acc[4] = 32;
      if (WornMask > 0) {
        // A mask replaces the figure's own accessories; the last two are cleared first because the
        // table fills just the first two.
        acc[2] = 0, acc[3] = 0;
        static const int16_t kMask[5][2] = {{0, 0}, {15, 14}, {15, 0}, {15, 31}, {10, 9}};
        if (WornMask <= 4) acc[0] = kMask[WornMask][0], acc[1] = kMask[WornMask][1];
      }
    }
  } else if (npcLike) {
    int16_t mode = *v.mode;
    // Spurts until the body lies flat (legs frame 6), from a lower height when the legs are in
    // frame 5.
    if (mode == 3 && LP <= 5) {
      int16_t h = LP < 5 ? 50 : 32;
      int16_t vx = N16(plat::Rnd() * 3);
      int16_t vy = N16(plat::Rnd() * 3);
      int16_t up = N16(plat::Rnd() * 5 + 10);
      SpawnEffect(*v.x, *v.y, h, vx, vy, up, 2, 0, 0, 0);
    }
    // Written to the record itself, so the NPC keeps head look 8 after this frame. The skin layer
    // below depends on it.
    if (mode == 4) *v.headLook = 8;
    if (W == 4 || W == 5 || W == 9 || W == 14) TP = std::max<int16_t>(TP, 3);
    HP = S16(HP + *v.headLook * 3);
    if (OpenWorld == kTrue && kind > 4 && GhostTimer > 0) acc[4] = 43;
  } else {
    int m = v.index;
    int16_t A = PartyAttackPose[m];
    if (oneHanded(W) && A == W + 1) {
      TP = 2;
      // For party members `PartyMode` plays the part of the attack frame counter.
      if (PartyMode[m] == 1 && W != 8) F = -1;
      // A saw already reported as running keeps its place; this member claims it when none is.
      if (W == 8 && ChainsawRunning == 0) {
        ChainsawRunning = kTrue;
        ChainsawX = PartyX[m];
        ChainsawY = PartyY[m];
      }
    } else if ((W == 7 || W > 19) && A == W + 1) {
      if (PartyMode[m] == 2) PlaySound(PartyFireSound[m], 0, 0, 0);
      if (PartyMode[m] < 5) TP = 6;
    } else if (W == 4 || W == 5 || W == 6 || W == 9 || W == 10 || W == 14) {
      TP = std::max<int16_t>(TP, 3);
      if (A > 0 && PartyMode[m] == 1) F = -1;
    }
    HP = S16(HP + PartyHeadLook[m] * 3);
  }
  // 14. The interrogation chair.
  if (isPlayer && InterrogationActive == kTrue) {
    SrcRect = plat::Rect{288, 64, 320, 96};
    int16_t cx = px(), cy = S16(py() - 34);
    ClipSourceRect(cx, cy);
    BltSprite(cx, cy, MiscSheet, SrcRect, 1);
    LP = 5;
    HP = S16(PlayerHeadLook * 3 + 1);
    SrcRect = plat::Rect{377, 249, 384, 256};
    if (ShockActive < 1) {
      int16_t qx = S16(px() + 9), qy = S16(py() - 40);
      ClipSourceRect(qx, qy);
      BltSprite(qx, qy, MiscSheet, SrcRect, 1);
      TP = 1;
    } else {
      // The shock is counted down here, so its length is measured in drawn frames.
      ShockActive = S16(ShockActive - 1);
      int16_t qx = S16(px() + 13), qy = S16(py() - 44);
      ClipSourceRect(qx, qy);
      BltSprite(qx, qy, MiscSheet, SrcRect, 1);
      TP = 2;
      ShockSparks(px(), py());
      int16_t x0 = S16(SiteX[0] * 64 + 48), y0 = S16(SiteY[0] * 64 + 48);
      if (ShockActive % 2 == 0) {
        double a = plat::Rnd(), b = plat::Rnd(), c = plat::Rnd(), d = plat::Rnd();
        SpawnEffect(x0, y0, 48, N16(a * 5 - b * 5), N16(c * 5 - d * 5), 5, 34, 0, 0, 0);
      }
      double a = plat::Rnd(), b = plat::Rnd(), c = plat::Rnd(), d = plat::Rnd();
      SpawnEffect(x0, y0, 48, N16(a * 5 - b * 5), N16(c * 5 - d * 5), 3, 2, 0, 0, 0);
    }
    // Empty hands in the chair, whatever the player holds.
    W = -1;
  }
  // 15. The skin layer under the clothes, by the head look.
  int16_t headLook = static_cast<int16_t>(HP / 3);
  int16_t base = -1;
  switch (headLook) {
    case 0: base = 98; break;
    case 1: case 2: base = 140; break;
    case 3: base = 126; break;
    case 4: base = 133; break;
    case 5: case 6: base = 147; break;
    case 7: base = 168; break;
    case 8: base = 210; break;
    default: break;
  }
  // Skin cells come in sevens like the torso poses: look 3 with pose 2 gives 126 + 2 = 128. An
  // unlisted look falls back to cell 0.
  int16_t U = base < 0 ? int16_t(0) : S16(TP + base);
  // 16. The muzzle glow on the ground.
  if (F == -1 && W != 7 && W != 10) {
    // The 45 degrees turn the world angle to the screen's, and halving the height flattens the
    // circle: angle 0 puts the glow about 23 pixels right and 11 down.
    double a = (angle + 45) * kRad;
    int16_t gx = N16(px() + std::cos(a) * 32), gy = N16(py() + std::sin(a) * 16);
    DrawRotatedQuad(gx, gy, N16(plat::Rnd() * 360), 0.5f, 0.5f, 0.0f, 16);
  }
  // 17. The anchor.
  int16_t sx = S16(px() - 16), sy = S16(py() - 32);
  // Both coordinates must be above zero to count; otherwise the projected place is used. The leap
  // and the lowered legs still apply to a given position.
  if (screenX > 0 && screenY > 0) sx = screenX, sy = screenY;
  if (P == 14) sy = N16(sy - std::cos(T * 0.157) * 48);
  if (LP == 5 && !riding) sy = S16(sy + 12);
  if (LP > 6) LP = 6;
  // Keeps the bare torso pose for choosing the layout, as TF includes the look.
  int16_t O = TP;
  // 18. The looks.
  int16_t LF, TF;
  bool ownLooks = npcLike || (isParty && OpenWorld != kTrue);
  if (ownLooks) {
    LF = S16(LP + 7 * *v.legsLook);
    TF = S16(TP + 7 * *v.torsoLook);
    // Set after the skin cell U was worked out, so the skin layer keeps its frame while clothes
    // and head are marked absent.
    if (npcLike && *v.mode == 4) TF = -1, HP = -1;
    if (npcLike && *v.mode == 3) HP = -1;
  } else {
    // Mission outfits replace the frames in solo play outside arcade mode, leaving the looks
    // untouched. Seven frames make a look: 14 is look 2, 112 look 16, 49 look 7.
    bool outfits = ArcadeMode == 0 && Joined != kTrue && Hosting != kTrue;
    LF = S16(LP + 7 * *v.legsLook);
    TF = S16(TP + 7 * *v.torsoLook);
    if (outfits && MissionSupplied == kTrue) {
      LF = S16(LP + 14);
      TF = IsFemaleLook(*v.torsoLook) == kTrue ? S16(TP + 112) : S16(TP + 14);
    } else if (outfits && ScientistMission == kTrue && IsFemaleLook(*v.torsoLook) != kTrue) {
      LF = S16(LP + 49);
      TF = S16(TP + 49);
    }
  }
  if (riding) {
    // The back of the cart goes under the figure. Raising sy by 8 afterwards and drawing the front
    // at sy - 16 brings both halves to the same base height.
    DrawMiscCell64(S16(sx - 16), S16(sy - 24), F0, 0);
    LF = 5;
    sy = S16(sy - 8);
  }
  // 19. The layers in the order of the facing.
  auto legs = [&] { DrawLegs(sx, sy, LF, F0); };
  // The weapon goes with one of the two torso layers and the other gets -1, so it isn't drawn
  // twice; the facing decides which.
  auto skin = [&](int16_t w, int16_t f) { DrawTorso(sx, sy, U, F0, w, f); };
  auto torso = [&](int16_t w, int16_t f) { DrawTorso(sx, sy, TF, F0, w, f); };
  auto head = [&](int dx, int dy) {
    DrawHead(S16(sx + dx), S16(sy + dy), HP, HF0, acc[0], acc[1], acc[2], acc[3], acc[4]);
  };
  int16_t g = 0;
  if (O == 0 || O == 5) {
    if (F0 == 0 || F0 == 1 || F0 == 7) {
      // Passes 0 for firing, so torso poses 0 and 5 show no shot.
      legs(), skin(-1, 0), torso(W, 0), head(0, 0);
    } else {
      head(0, 0), legs(), skin(W, 0), torso(-1, 0);
    }
  } else if (O == 4) {
    // Pairs neighbouring facings into four lying directions: 7 and 0 give 0, 1 and 2 give 1, 3 and
    // 4 give 2, 5 and 6 give 3.
    g = static_cast<int16_t>(((F0 + 1) / 2) & 3);
    static const int16_t kTx[4] = {-12, 12, 12, -12}, kTy[4] = {36, 36, 15, 15};
    static const int16_t kHx[4] = {-13, 13, 13, -13}, kHy[4] = {69, 69, 43, 43};
    DrawLegs(sx, sy, LF, g);
    auto body = [&] {
      DrawTorso(S16(sx + kTx[g]), S16(sy + kTy[g]), U, g, -1, 0);
      DrawTorso(S16(sx + kTx[g]), S16(sy + kTy[g]), TF, g, -1, 0);
    };
    auto lyingHead = [&] {
      DrawHead(S16(sx + kHx[g]), S16(sy + kHy[g]), HP, g, acc[0], acc[1], acc[2], acc[3], acc[4]);
    };
    // For directions 0 and 1 the head lies lower on the screen than the body and is drawn over it;
    // for 2 and 3 it lies higher and goes first.
    if (g <= 1) body(), lyingHead();
    else lyingHead(), body();
  } else if (O == 1 || O == 2 || O == 3 || O == 6) {
    switch (F0) {
      case 0: legs(), skin(-1, 0), torso(W, F), head(0, 1); break;
      case 1: legs(), skin(-1, 0), torso(W, F), head(4, 0); break;
      // Facings 2 to 4 put skin and weapon down first, so head, legs and clothes cover them. The
      // small head offsets lean it sideways to suit the facing.
      case 2: skin(W, F), head(5, 0), legs(), torso(-1, 0); break;
      case 3: skin(W, F), head(4, 0), legs(), torso(-1, 0); break;
      case 4: skin(W, F), head(0, 1), legs(), torso(-1, 0); break;
      case 5: head(-4, 0), legs(), skin(W, F), torso(-1, 0); break;
      case 6: head(-5, 0), legs(), skin(W, F), torso(-1, 0); break;
      default: legs(), skin(-1, 0), torso(W, F), head(-4, 0); break;
    }
  }
  // 20. The cart's front half.
  if (riding) DrawMiscCell64(S16(sx - 16), S16(sy - 16), F0, 1);
  // 21. The marker above the head.
  if (marker == -1) {
    sy = S16(sy - 30);
    SrcRect = plat::Rect{352, 224, 372, 256};
    int16_t mx = sx, my = sy;
    ClipSourceRect(mx, my);
    BltSprite(mx, my, MiscSheet, SrcRect, 1);
  }
  // 22. Another player on fire.
  if (NetGame == kTrue && who >= 100 && who <= 103 && NpcBurn[who - 100] > 0) DrawFlashGlow(sx, sy, NpcBurn[who - 100], 0);
  // 23. An NPC on fire.
  if (npcLike) DrawBurning(sx, sy, O == 4, g, *v.burn);
  DrawnFigure = nullptr;
}

}  // namespace

void DrawHuman(int16_t who, int16_t screenX, int16_t screenY, int16_t marker) {
  FigureView v;
  // Numbers outside the three ranges draw nothing, which also keeps the view builders within their
  // tables.
  if (who == 0) v = PlayerView();
  else if (who >= 1 && who <= 64) v = NpcView(who - 1);
  else if (who >= 100 && who < 100 + kPartySlots) v = PartyView(who - 100);
  else return;
  DrawFigureView(v, who, screenX, screenY, marker);
}

void DrawFigure(FigureRecord& r, int16_t screenX, int16_t screenY, int16_t marker, int16_t who) {
  // The view points into the caller's record, so the record must outlive the call, and a write
  // such as head look 8 in mode 4 stays in it.
  FigureView v{FigureView::Private, 0, &r.x, &r.y, &r.angle, &r.state, &r.timer, &r.weapon,
               &r.legsLook, &r.torsoLook, &r.headLook, &r.accessory, &r.kind, &r.mode, &r.burn};
  DrawFigureView(v, who, screenX, screenY, marker);
}
