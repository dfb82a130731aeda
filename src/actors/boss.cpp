// The boss: its common start (seen or not, the ghost vision of variant 1), its pose, the
// humanoid and creature bodies with each variant's own actions, its gunfire, and the ring of
// small dogs of variant 4. Like every actor drawer it carries rules that run while it is drawn.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

using plat::N16;
using plat::S16;

// Draws the boss held in an NPC slot and advances its fight in the same pass: shots, strikes,
// healing, infection and spawned bodies all happen on the way through DrawBoss. BossKind picks the
// branch, NpcState and NpcStateTimer pick the pose, and AnimTick and GhostTimer pace the special
// actions. Screen positions come through the shared ProjX and ProjY, read soon after
// ProjectToScreen. An early return skips the rules further down as well as the picture, so the
// order of the branches matters.
constexpr double kDeg = 3.14 / 180;

void BossSound(int16_t slot, int16_t id) {
  PlaySound(id, SoundVolumeAt(NpcX[slot], NpcY[slot]), SoundPanAt(NpcX[slot], NpcY[slot]), 0);
}

// A kind-42 shot from a random point within 50 px, along the boss's facing at 2..8 px a frame.
void FacingShot(int16_t slot) {
  // Each random value gets its own statement: C++ leaves the evaluation order of call arguments
  // open, so draws made inside the SpawnEffect call could swap places.
  int16_t x = N16(NpcX[slot] - 50 + plat::Rnd() * 100);
  int16_t y = N16(NpcY[slot] - 50 + plat::Rnd() * 100);
  int16_t vx = N16(std::cos(NpcAngle[slot] * kDeg) * (2 + 6 * plat::Rnd()));
  int16_t vy = N16(std::sin(NpcAngle[slot] * kDeg) * (2 + 6 * plat::Rnd()));
  int16_t life = N16(40 + plat::Rnd() * 30);
  SpawnEffect(x, y, 14, vx, vy, 1, 42, life, 0, 0);
}

// Variant 6's scatter lands within the map's cells 1..254.
int16_t OnMap(double v) { return S16(std::clamp<int32_t>(plat::Near(v), 64, 16319)); }

// Civilians, rebels and SWAT gain one point of infection a call wherever they are, up to 20000.
// The distance test comes after them, so the 190 px limit applies only to the other kinds.
void Aura(int16_t slot) {
  for (int i = 0; i < kNpcSlots; ++i) {
    if (NpcActive[i] != plat::kTrue) continue;
    int16_t k = NpcKind[i];
    if (k == KindCivilian || k == KindRebel || k == KindSwat) {
      if (NpcInfection[i] < 20000) NpcInfection[i] = S16(int32_t(NpcInfection[i]) + 1);
      continue;
    }
    if (i == slot) continue;
    if (Dist(NpcX[i], NpcY[i], NpcX[slot], NpcY[slot]) >= 190) continue;
    // The test is made before the addition, so a health of 99 still becomes 102.
    if (NpcHealth[i] < 100) NpcHealth[i] = S16(int32_t(NpcHealth[i]) + 3);
    // One call in ten turns a nearby actor into a body within 500 px of the player on each axis.
    // The slot is reused in place, so kind, looks, health and state are all rewritten.
    if (plat::Rnd() < 0.1 && k != KindInfected) {
      SpawnEffect(NpcX[i], NpcY[i], 24, 0, 0, 0, 44, 0, 0, 0);
      NpcKind[i] = KindBody;
      NpcActive[i] = plat::kTrue;
      NpcTorsoLook[i] = 0;
      NpcLegsLook[i] = 0;
      NpcHeadLook[i] = N16(plat::Rnd() * 3.9);
      NpcHealth[i] = N16(plat::Rnd() * 200);
      NpcX[i] = OnMap(PlayerX - 500 + plat::Rnd() * 1000);
      NpcY[i] = OnMap(PlayerY - 500 + plat::Rnd() * 1000);
      NpcState[i] = StateIdle;
    }
  }
}

// Variant 3: a headless infected human with five tentacles that grow while its health falls
// from 2013 to 2000, sway, drip and strike the ground at their reach.
void DrawTentacledBoss(int16_t slot, int16_t sx, int16_t sy) {
  // The human body is a record of its own: borrowing an NPC slot would wipe out whoever holds it.
  FigureRecord body;
  body.legsLook = Episode == 1 ? 0 : 1;
  body.torsoLook = 1;
  body.headLook = 1;
  body.mode = 3;
  body.kind = KindInfected;
  body.weapon = -1;
  body.state = NpcState[slot];
  body.angle = NpcAngle[slot];
  body.x = NpcX[slot];
  body.y = NpcY[slot];
  body.timer = NpcStateTimer[slot];
  // In these states the figure is drawn with timer 1, whatever the slot's own timer says.
  if (body.state == StateStagger || body.state == StateDying || body.state == StateBite) body.timer = 1;
  DrawFigure(body, 0, 0, 0);
  const int32_t bx = sx + 16, by = sy - 14;
  // Above 2000 the health doubles as the growth clock, losing one on every third tick; at 2000 the
  // loss stops and the tentacles are full length.
  if (NpcHealth[slot] > 2000 && plat::Mod(AnimTick, 3) == 0) NpcHealth[slot] = S16(int32_t(NpcHealth[slot]) - 1);
  const int32_t P = plat::Mod(2 * int32_t(AnimTick), 50);
  for (int k = 0; k < 5; ++k) {
    float phase = BossTentaclePhase[k];
    // One draw is subtracted and another added, so the phase drifts without a preferred direction.
    // The wrap keeps it within 0 to 50, and 7.2 * 50 is one full turn.
    phase = static_cast<float>(phase - plat::Rnd());
    phase = static_cast<float>(phase + plat::Rnd());
    if (phase < 0) phase += 50;
    if (phase > 50) phase -= 50;
    BossTentaclePhase[k] = phase;
    const double a = (7.2 * phase + NpcAngle[slot] + 72 * k) * kDeg;
    // 50 * 0.1256 is 6.28, so the sway closes a full wave just as P wraps; 5 * k sets neighbouring
    // tentacles a tenth of a wave apart.
    const double w = std::sin((P + 5 * k) * 0.1256);
    const int16_t health = NpcHealth[slot];
    const bool growing = health > 2000;
    const double m = growing ? 9 : 6;
    auto px = [&](int j) { return N16(bx + 12 * j * std::cos(a)); };
    auto py = [&](int j) { return N16(by + m * j * std::sin(a) - 80 * std::sin(j / 4.0) + 4 * j * w); };
    auto segment = [&](int j, float green) {
      DrawBeam(QuadVertices, px(j), py(j), px(j + 1), py(j + 1), 1.5f, 0.5f, green, 0.0f, 1.0f, 0, 1.0f, 0.0f, 0);
    };
    auto tip = [&](int j) {
      DrawBeam(QuadVertices, px(j), py(j), px(j + 1), py(j + 1), 2.0f, 0.6f, 0.3f, 0.0f, 1.0f, 0, 1.0f, -1.0f, 0);
    };
    if (growing) {
      // N counts the grown segments: health 2010 draws three and a tip after them, 2013 the tip
      // alone. Above 2013 N is negative and nothing is drawn.
      const int N = 2013 - health;
      if (plat::Mod(AnimTick, 3) == 0) {
        if (health == 2013) PlaySound(SoundBite1, 0, 0, 0);
        if (health == 2014) PlaySound(SoundHit, 0, 0, 0);
        if (health == 2010) PlaySound(SoundHit + 1, 0, 0, 0);
        if (health == 2005) PlaySound(SoundHit + 2, 0, 0, 0);
      }
      for (int j = 0; j < N; ++j) segment(j, static_cast<float>((N - j) / 50.0));
      if (N >= 0) tip(N);
    } else {
      for (int j = 0; j <= 12; ++j) segment(j, static_cast<float>(j / 50.0));
      tip(13);
    }
    // Takes the screen point at the tentacle's reach back to map coordinates. The result lands in
    // the shared UnprojX and UnprojY, so it is copied before other calls are made.
    IsoUnproject(plat::Near((bx + 150 * std::cos(a) + CameraX) / 1.5),
                 plat::Near((by + 60 + 75 * std::sin(a) + CameraY) / 1.5));
    const int32_t ux = UnprojX, uy = UnprojY;
    if (P % 5 == k) SpawnEffect(S16(ux), S16(uy), 1000, 0, 0, 2, 12, 2, 0, 0);
    // P is even, so an even k strikes when the sum is 0 or 2 and an odd k only when it is 1; the 5
    // * k offset gives each tentacle its own moment.
    if ((P + 5 * k) % 50 < 3) {
      SpawnEffect(S16(ux), S16(uy), 1, 0, 0, 0, 34, 0, 0, 0);
      for (int i = 0; i < kNpcSlots; ++i) {
        if (i == slot || NpcActive[i] != plat::kTrue) continue;
        if (NpcState[i] == StateDying || NpcState[i] == StateBite) continue;
        if (NpcX[i] <= ux - 16 || NpcX[i] >= ux + 16 || NpcY[i] <= uy - 16 || NpcY[i] >= uy + 16) continue;
        int16_t damage = N16(plat::Rnd() * 200);
        int16_t stun = N16(plat::Rnd() * 20);
        DamageActor(S16(i), damage, stun, S16(slot + 1), 0, plat::kTrue, 0);
        // Must follow DamageActor, which turns the victim according to the attacker's facing and
        // would overwrite this random angle.
        NpcAngle[i] = N16(plat::Rnd() * 360);
      }
      ScreenShake = 3;
    }
  }
}

void BlitBoss(const Sheet& sheet, int16_t x, int16_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
  // SrcRect is shared and has to be set before ClipSourceRect, which is handed only the position.
  SrcRect = plat::Rect{left, top, left + w, top + h};
  ClipSourceRect(x, y);
  BltSprite(x, y, sheet, SrcRect, 1);
}

}  // namespace

void DrawBossRing(int16_t slot, int16_t back) {
  if (slot < 0 || slot >= kNpcSlots) return;
  ProjectToScreen(NpcX[slot], NpcY[slot]);
  int32_t bx = ProjX - CameraX, by = ProjY - CameraY - 60;
  for (int i = 0; i < 32; ++i) {
    int32_t d = plat::Mod(plat::Near(11.25 * i + 360 - NpcAngle[slot]), 360);
    bool front = d <= 45 || d >= 225;
    // With back 0 the pieces at 46 to 224 degrees are drawn, any other value draws the rest.
    // DrawBoss calls once before and once after the body, so the two halves enclose it.
    if (front != (back != 0)) continue;
    double e = d - 22;
    double r = 20 + 5 * std::sin(double(i));
    double j1 = plat::Rnd(), j2 = plat::Rnd();
    int16_t px = N16(bx + r * std::cos(e * kDeg) - 16 - 2 * j1 + 2 * j2);
    int16_t py = N16(by - 25 * std::sin(e * kDeg));
    py = N16(py + 32 * std::sin(double(i)));
    // Picks one of eight sprite columns from the angle: d = 22 gives 5, and d = 202 gives 9, which
    // the mask wraps to 1.
    int32_t c = plat::Near(e / 45 + 5) & 7;
    BlitBoss(DogSheets[1], px, py, 32 * c, 222, 32, 34);
  }
}

void DrawBoss(int16_t slot) {
  if (slot < 0 || slot >= kNpcSlots) return;
  if (NpcX[slot] < 64 || NpcY[slot] < 64) return;
  const int16_t v = BossKind;
  const bool ring = v == 4 && MapStyle == MapStyleSurface;
  ProjectToScreen(NpcX[slot], NpcY[slot]);
  if (ring) DrawBossRing(slot, 0);
  if (v == 1) {
    bool near = Dist(PlayerX, PlayerY, NpcX[slot], NpcY[slot]) < 75;
    // Variant 1 is drawn only while GhostTimer is above zero. A living one starts it when the
    // player is within 75 px, or by a chance of 1 in 100 a frame.
    if (GhostTimer <= 0) {
      if ((near || plat::Rnd() < 0.01) && NpcHealth[slot] > 0) {
        GhostTimer = N16(5 + plat::Rnd() * 8);
        GhostFlash = plat::kTrue;
      }
    }
    // Resetting the timer on every frame keeps the boss visible for as long as the player stays
    // near.
    if (GhostTimer > 0 && near) GhostTimer = 5;
    if (GhostTimer <= 0) {
      if (plat::Rnd() < 0.1) SpawnNpc(NpcX[slot], NpcY[slot], KindBody, -1, 0);
      return;
    }
  }
  // Projected afresh because ProjX and ProjY are shared and the calls above may have left another
  // point in them.
  ProjectToScreen(NpcX[slot], NpcY[slot]);
  int16_t sx = S16(ProjX - CameraX - 16), sy = S16(ProjY - CameraY - 44);
  // A boss in full darkness does nothing below either: variant 3 neither grows nor strikes, no
  // shot is fired and the burn does not fade.
  if (IsNight == plat::kTrue && LightAt(NpcX[slot], NpcY[slot], -1, 0) == 0.0f) return;
  const int16_t f = FacingOctant(NpcAngle[slot]);
  if (v == 3) {
    DrawTentacledBoss(slot, sx, sy);
    return;
  }
  const int32_t t = NpcStateTimer[slot];
  // F, T and A are the frames of the legs, the torso and the arms.
  int16_t F = 0, T = 1, A = 0;
  // Five ticks a frame: t 0 to 4 gives frame 1, 5 to 9 frame 2, 15 to 19 frame 4.
  const int16_t walkF = static_cast<int16_t>(std::min<int32_t>(plat::Mod(t, 20) / 5 + 1, 4));
  const int16_t flap = static_cast<int16_t>(((t / 3) & 1) * 2);
  switch (NpcState[slot]) {
    case StateIdle: break;
    case StateWalk: F = walkF; break;
    case StateCharge: F = walkF, A = static_cast<int16_t>(((t / 4) & 1) * 2); break;
    case StateStagger: F = 1, A = 2; break;
    case StateDying:
      sx = S16(sx + 2 * (t & 1) - 1);
      if (t < 10) {
        F = 1, A = 2;
      } else {
        F = v == 1 || v == 2 ? 1 : 5;
        if (t % 3 == 0) {
          int16_t x = N16(NpcX[slot] - 10 + plat::Rnd() * 20);
          int16_t y = N16(NpcY[slot] - 10 + plat::Rnd() * 20);
          int16_t h = N16(plat::Rnd() * 96);
          SpawnEffect(x, y, h, 0, 0, 0, 1, 0, 0, 0);
        }
      }
      break;
    case StateBurst:
    case StateLunge: F = 5, T = 2, A = flap; break;
    default: F = 0, T = 2, A = flap;  // the other states, a peer's unknown one too
  }
  if (F == 5) sy = S16(sy + 19);
  if (v == 0 || v == 4 || v == 5) {
    // In these octants the arms are drawn last and lie over the body; in the others they go first
    // so that legs and torso cover them.
    if (f == 0 || f == 1 || f == 7) {
      DrawBigLegs(sx, sy, f, F);
      DrawBigTorso(sx, S16(sy - 39), f, T);
      DrawBigTorsoArms(sx, S16(sy - 85), f, A);
    } else {
      DrawBigTorsoArms(sx, S16(sy - 85), f, A);
      DrawBigLegs(sx, sy, f, F);
      DrawBigTorso(sx, S16(sy - 39), f, T);
    }
  } else if (v == 1 || v == 2 || v == 6 || v == 7) {
    const int16_t x = NpcX[slot], y = NpcY[slot];
    if (v == 2 && NpcState[slot] == StateStagger && t % 2 == 0) FacingShot(slot);
    const int32_t d = plat::Near(Dist(PlayerX, PlayerY, x, y));
    if (v == 2 || v == 7) sy = N16(sy + 10 * std::sin(AnimTick * 0.1256 + slot));
    // The shift is zero at 192 px from the player; closer in, the figure rises, by 48 px at
    // distance 0.
    if (v == 6) sy = S16(int32_t(sy) + d / 4 - 48);
    if (AnimTick % 3 == 0) {
      if (v == 7) {
        int16_t vx = N16(6 - plat::Rnd() * 12), vy = N16(6 - plat::Rnd() * 12);
        int16_t life = N16(16 + plat::Rnd() * 48);
        SpawnEffect(x, y, 14, vx, vy, 1, 52, life, 0, 0);
      } else if (v == 2 || v == 6) {
        int16_t vx = N16(6 - plat::Rnd() * 12), vy = N16(6 - plat::Rnd() * 12);
        SpawnEffect(x, y, 14, vx, vy, 1, 41, 0, 0, 0);
      }
    }
    if ((v == 2 || v == 7) && AnimTick == 0 && plat::Rnd() < 0.25) {
      if (v == 7) {
        // i / 20 reaches 1.25, so the trail runs past the player by a quarter of the distance, and
        // its far end tends to last longest.
        for (int i = 0; i <= 25; ++i) {
          double a1 = plat::Rnd(), a2 = plat::Rnd();
          int16_t lx = N16(x + (i / 20.0) * (PlayerX - x) - a1 * 20 + a2 * 20);
          double b1 = plat::Rnd(), b2 = plat::Rnd();
          int16_t ly = N16(y + (i / 20.0) * (PlayerY - y) - b1 * 20 + b2 * 20);
          int16_t life = N16(plat::Rnd() * 32 + i + 16);
          SpawnEffect(lx, ly, 48, 0, 0, 2, 52, life, 0, 0);
        }
      } else {
        int16_t fx = N16(x - 50 + plat::Rnd() * 100), fy = N16(y - 50 + plat::Rnd() * 100);
        SpawnEffect(fx, fy, 14, N16(6 * std::cos(NpcAngle[slot] * kDeg)), N16(6 * std::sin(NpcAngle[slot] * kDeg)), 1,
                    42, 0, 0, 0);
        for (int n = 0; n < 3; ++n) FacingShot(slot);
        BossSound(slot, SoundBanshee);
      }
    }
    // Variant 6 has two forms. At GhostTimer 0 it is a single raised picture that may discharge
    // lightning; a discharge sets the timer to 30 to 60, which selects the other form with its
    // aura.
    if (v == 6 && GhostTimer == 0) {
      sy = S16(sy - 50);
      BlitBoss(BossLegsSheet, sx, sy, 48 * f, 282, 48, 102);
      if (AnimTick < 5 && plat::Rnd() < 0.05) {
        // The facing is saved and put back so that the discharge cannot leave the boss turned.
        const int16_t keep = NpcAngle[slot];
        int16_t strong = 0;
        SpawnChainLightning(S16(NpcX[slot] - 16), S16(NpcY[slot] - 16), strong);
        NpcAngle[slot] = keep;
        GhostTimer = N16(30 + plat::Rnd() * 30);
      }
    } else {
      if (v != 6) DrawBigLegs(sx, sy, f, F);
      DrawBigTorso(sx, S16(sy - 48), f, T);
      if (v != 1) DrawBigTorsoArms(sx, S16(sy - 96), f, A);
      if (v == 6) {
        // Cleared before the glow at the end of DrawBoss reads it, so this form shows no burn.
        NpcBurn[slot] = 0;
        // The figure's top shows less of itself the farther the player is: nothing from 384 px.
        const int32_t h = 96 - d / 4;
        if (h > 0) BlitBoss(BossLegsSheet, sx, sy, 48 * f, 0, 48, h);
        Aura(slot);
      }
    }
  }
  // Shots fall on the even ticks from 6 to 18, at most one per drawn frame, while the muzzle flash
  // shows on all ticks from 6 to 19.
  if (NpcState[slot] == StateBurst && t > 5 && t < 20) {
    if (t % 2 == 0) {
      BossSound(slot, SoundMp5);
      NpcWeapon[slot] = WeaponSmg;
      FireWeapon(WeaponSmg, slot + 1, 0, 0);
    }
    // Screen offsets of the muzzle flash from the figure's corner, indexed by the facing octant 0
    // to 7.
    static const int16_t kDx[8] = {9, 32, 47, 47, 43, 11, 1, 3};
    static const int16_t kDy[8] = {-6, -7, -16, -22, -27, -22, -18, -9};
    int16_t mx = S16(sx + kDx[f]), my = S16(sy + kDy[f]);
    DrawEffectSprite(mx, my, 1, N16(16 + plat::Rnd() * 16), 1.0f, 1.0f, 0.5f, 0);
    DrawEffectSprite(mx, my, 2, N16(16 + plat::Rnd() * 8), 0.5f, 0.0f, 0.0f, 0);
  }
  if (ring) DrawBossRing(slot, -1);
  if (NpcBurn[slot] > 0) {
    // The burn fades by two a drawn frame; the lower limit turns an odd 1 into 0 instead of -1.
    NpcBurn[slot] = S16(std::max<int32_t>(int32_t(NpcBurn[slot]) - 2, 0));
    DrawFlashGlow(sx, sy, NpcBurn[slot], 0);
    DrawFlashGlow(S16(sx + 16), sy, NpcBurn[slot], 0);
    DrawFlashGlow(S16(sx + 8), S16(sy + 16), NpcBurn[slot], 0);
  }
}
