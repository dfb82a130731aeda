// The special kinds that look and partly act unlike the zombies and humans: the biter's pull,
// and the drawers of the dogs, the body creature, the biter, the banshee and its anchor and the
// kind-8 creature (their rules run while they are drawn).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/collision.h"

namespace {

using plat::N16;
using plat::S16;

// Draws the special creatures by picking sheet cells from a slot's state, state timer and facing,
// and also moves and swallows the victims of one of them. The drawers change the game as well:
// they wrap or raise state timers, start sounds and effects, deal damage, free a slot and keep the
// shared ghost vision running. Many of these beats hang on one exact timer value, so they count on
// the timer advancing between two draws of the same slot. Screen coordinates place the sprites,
// while the NPC table's world coordinates place effects and sounds.
constexpr double kDeg = 3.14 / 180;

// The cell goes through the shared SrcRect, so it must be set before ClipSourceRect and passed on
// only after it.
void BlitCell(const Sheet& page, int16_t x, int16_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
  SrcRect = plat::Rect{left, top, left + w, top + h};
  ClipSourceRect(x, y);
  BltSprite(x, y, page, SrcRect, 1);
}

void BanSound(int16_t slot, int16_t id) {
  PlaySound(id, SoundVolumeAt(NpcX[slot], NpcY[slot]), SoundPanAt(NpcX[slot], NpcY[slot]), 0);
}

}  // namespace

// Victims are taken in slot order, not by distance, and at most two are pulled per call. A lying
// body still has NpcActive -1 and counts as a victim.
void DevourNearby(int16_t slot) {
  if (slot < 0 || slot >= kNpcSlots) return;
  int count = 0;
  for (int i = 0; i < kNpcSlots; ++i) {
    if (i == slot || NpcActive[i] != -1) continue;
    int16_t k = NpcKind[i];
    if (k == KindDog || count >= 2) continue;
    if (k == KindBoss || k == KindBanshee || k == KindBansheeAnchor) continue;
    if (Dist(NpcX[i], NpcY[i], NpcX[slot], NpcY[slot]) >= 150) continue;
    ++count;
    // The angle runs from victim to biter with y pointing up, hence the minus before the sine. A
    // biter straight to the right gives angle 0 and a step of 10 pixels in x.
    double a = GetAngle(NpcX[i], NpcY[i], NpcX[slot], NpcY[slot]);
    int16_t ox = NpcX[i], oy = NpcY[i];
    int16_t nx = N16(NpcX[i] + 10 * std::cos(a));
    int16_t ny = N16(NpcY[i] - 10 * std::sin(a));
    MoveWithCollision(ox, oy, nx, ny, 0, 0, 0);
    NpcX[i] = nx;
    NpcY[i] = ny;
    if (Dist(NpcX[i], NpcY[i], NpcX[slot], NpcY[slot]) >= 15) continue;
    // A joined machine leaves the slot in use, but the health gain and the blood below still
    // happen there.
    if (Joined != plat::kTrue) NpcActive[i] = 0;
    // The sum is made in 32 bits and capped before narrowing: 450 becomes 500, and a biter already
    // above 500 drops to 500.
    NpcHealth[slot] = S16(std::min<int32_t>(int32_t(NpcHealth[slot]) + 100, 500));
    int16_t bite = static_cast<int16_t>(17 + plat::Floor(plat::Rnd() * 2));
    PlaySound(bite, SoundVolumeAt(NpcX[i], NpcY[i]), SoundPanAt(NpcX[i], NpcY[i]), 0);
    for (int n = 0; n < 4; ++n) {
      for (int16_t kind : {int16_t(1), int16_t(0)}) {
        // The random numbers go into named variables because C++ leaves the order of argument
        // evaluation open; this keeps the order of the draws fixed.
        int16_t h = N16(32 + plat::Rnd() * 32);
        int16_t vx = N16(5 - plat::Rnd() * 10);
        int16_t vy = N16(5 - plat::Rnd() * 10);
        int16_t up = N16(plat::Rnd() * 10);
        SpawnEffect(NpcX[i], NpcY[i], h, vx, vy, up, kind, 0, 0, 0);
      }
    }
  }
}

// Works out the cell c and the height y from the state first, so the sheet choice and the burning
// glow below both follow the leap.
void DrawDog(int16_t slot, int16_t sx, int16_t sy, int16_t facing) {
  if (slot < 0 || slot >= kNpcSlots) return;
  int16_t x = S16(sx - 9), y = S16(sy - 20);
  bool sewer = NpcTorsoLook[slot] == 1;
  int32_t t = NpcStateTimer[slot];
  int c = 0;
  double lift = 0;  // the leap's lift, applied twice for the sewer dog's charge
  bool lifted = false;
  switch (NpcState[slot]) {
    case StateWalk:
      // The walk timer is wrapped here in the table itself, giving a cycle of 20 frames.
      if (t > 19) NpcStateTimer[slot] = 0, t = 0;
      if (sewer) {
        c = (t / 2) & 1;
      } else {
        c = t <= 2 ? 1 : t <= 5 ? 3 : t <= 9 ? 0 : t <= 12 ? 2 : t <= 15 ? 3 : 0;
        // Two hops per cycle: the sine peaks at t = 5 and 15 with 8 pixels and is back at the
        // ground near t = 10.
        y = N16(y - std::abs(std::sin(18 * t * kDeg)) * 8);
      }
      break;
    case StateStagger:
      if (t >= 15) break;
      c = 3;
      y = N16(y - std::abs(std::sin(12 * t * kDeg)) * 16);
      break;
    case StateDying:
      if (t < 10) {
        c = 3;
        y = N16(y - std::abs(std::sin(18 * t * kDeg)) * 16);
      } else {
        c = 4;
        // From frame 32 on, even frames move the body to -200, which the drawing below takes as
        // hidden.
        if (t % 2 == 0 && t > 30) y = -200;
      }
      break;
    case StateCharge:
      c = 3;
      // One arc over 20 frames with its top of 32 pixels at t = 10; the sewer dog gets 64.
      lift = std::abs(std::sin(9 * t * kDeg)) * 32;
      lifted = true;
      break;
    case StateBite:
      if (t < 10) c = 3, y = S16(y - 32);
      else if (t <= 13) c = 3, y = S16(y + 8 * t - 112);
      break;
    case StateLeapIn:
      c = 3;
      // Starts 48 pixels up and reaches the ground at about t = 10.
      y = N16(y - std::cos(0.157 * t) * 48);
      break;
    default: break;  // idle, the other states and a peer's unknown state stand
  }
  if (lifted) {
    y = N16(y - lift);
    if (sewer) y = N16(y - lift);
  }
  if (sewer) {
    // The sewer dog's leaping cell is number 2, so 3 is mapped onto it; its lying cell 4 is left
    // undrawn.
    if (c == 3) c = 2;
    y = S16(y + 22);
    if (c != 4) BlitCell(DogSheets[1], x, y, 32 * facing, 153 + 34 * c, 32, 34);
  } else {
    // A blinking body sits wholly above the screen: nothing of it is drawn.
    if (y > -200) BlitCell(DogSheets[facing / 5], x, y, 51 * c, 51 * (facing % 5), 51, 51);
  }
  if (NpcBurn[slot] > 0) {
    int16_t gx = x, gy = S16(y + 14);
    if (c == 4) {
      gy = S16(y + 28);
      if (facing == 0) gx = S16(gx + 16), gy = S16(gy + 10);
      if (facing == 1) gx = S16(gx + 16);
      if (facing == 2) gx = S16(gx - 16);
      if (facing == 3) gx = S16(gx - 16), gy = S16(gy + 10);
      // The glow must be hidden again, since adding 28 has already moved it off the -200 mark.
      if (t % 2 == 0 && t > 30) gy = -200;
    }
    DrawFlashGlow(gx, gy, NpcBurn[slot], 0);
  }
}

// Stacks three cells upward from y0: legs row B, a fixed middle part and head row H. Shifting x0
// or y0 therefore moves the whole figure.
void DrawCarl(int16_t slot, int16_t sx, int16_t sy, int16_t facing) {
  if (slot < 0 || slot >= kNpcSlots) return;
  int16_t x0 = S16(sx - 8), y0 = sy;
  int32_t t = NpcStateTimer[slot];
  int B = 0, H = 0;
  auto sound = [slot](int16_t id) {
    PlaySound(id, SoundVolumeAt(NpcX[slot], NpcY[slot]), SoundPanAt(NpcX[slot], NpcY[slot]), 0);
  };
  switch (NpcState[slot]) {
    case StateWalk: B = t < 8 ? 1 : t < 20 ? 2 : t < 28 ? 3 : 4; break;
    case StateStagger: B = 1, H = 1; break;
    case StateDying:
      B = t < 10 ? 1 : 5;
      H = t < 10 ? 1 : 0;
      // Shakes the figure one pixel left on even frames and one right on odd ones.
      if (t < 10) x0 = S16(x0 + 2 * (t % 2) - 1);
      if (t > 25) {
        // The swollen belly bursts: the blast frees the slot, and nothing is left to draw.
        ExplodeActor(slot);
        return;
      }
      break;
    case StateCharge: B = t < 6 ? 1 : t < 10 ? 2 : t < 16 ? 3 : 4, H = 1; break;
    case StateBite:
    case StateLunge: H = (t / 3) & 1; break;
    case StateSpew:
      B = 5, H = 1;
      if (t == 2) sound(11), sound(46);
      if (t == 18) sound(45);
      break;
    case StateLeapIn:
      B = 3, H = 1;
      y0 = N16(y0 - std::cos(t * 0.157) * 48);
      break;
    case StateThrown:
      B = 4, H = 1;
      // Raises the stored timer only; t keeps its old value for this draw.
      if (t < 5) NpcStateTimer[slot] = 5;
      NpcBurn[slot] = 0;
      if (t < 22) {
        // One arc that peaks near 100 pixels at t = 11 and is almost down again at t = 22.
        y0 = N16(y0 - std::sin(t * 0.1395) * 100);
        SpawnEffect(NpcX[slot], NpcY[slot], N16(std::sin(t * 0.1395) * 10000), 0, 0, 1, 2, 0, 0, 0);
      }
      break;
    case StateLifted:
      B = 1, H = 1;
      if (t < 60) y0 = S16(y0 - 2 * t);
      else y0 = S16(y0 + (3 * t - 210) * 4);
      break;
    default: break;  // idle, eaten, shooting and a peer's unknown state stand
  }
  if (B == 5) y0 = S16(y0 + 13);
  // Even slots use a second set of six rows, 192 pixels further down; the head below varies by
  // slot % 3 instead, so neighbours look different.
  BlitCell(CarlSheet, x0, y0, facing * 48, B * 32 + (slot % 2 == 0 ? 192 : 0), 48, 32);
  BlitCell(CarlSheet, x0, S16(y0 - 29), facing * 48, 448, 48, 32);
  BlitCell(CarlSheet, S16(x0 + 12), S16(y0 - 56), facing * 24 + (slot % 3 == 0 ? 192 : 0), (H + 12) * 32, 24, 32);
  if (NpcBurn[slot] > 0) DrawFlashGlow(x0, y0, NpcBurn[slot], 0);
}

// The creature shows only while GhostTimer runs. That timer is shared, so one of them starting the
// vision reveals the others drawn during it.
void DrawBodyCreature(int16_t slot, int16_t sx, int16_t sy, int16_t facing) {
  if (slot < 0 || slot >= kNpcSlots) return;
  const bool near = Dist(PlayerX, PlayerY, NpcX[slot], NpcY[slot]) < 75;
  if (GhostTimer <= 0) {
    // Only a living creature can start the vision, by the player coming within 75 pixels or by a 1
    // in 100 chance per draw.
    if ((near || plat::Rnd() < 0.01) && NpcHealth[slot] > 0) {
      GhostTimer = N16(5 + plat::Rnd() * 8);
      GhostFlash = plat::kTrue;
    }
  } else if (near) {
    GhostTimer = 5;  // the vision holds while the player stays near
  }
  if (GhostTimer <= 0) return;
  const int32_t t = NpcStateTimer[slot];
  int r = 0;
  int16_t hx = sx;
  switch (NpcState[slot]) {
    case StateWalk: r = (t / 5) & 1; break;
    case StateCharge: r = ((t / 5) & 1) + 2; break;
    case StateBite: r = 3; break;
    case StateDying:
      hx = S16(sx + 2 * (t & 1) - 1);
      if (t == 20) GhostFlash = plat::kTrue;
      // From frame 20 the dying body is gone, covered by the flash requested on that same frame.
      if (t >= 20) return;
      break;
    default: break;
  }
  BlitCell(CBodySheet, sx, sy, 32 * facing, 32 * (r + 4), 32, 32);
  BlitCell(CBodySheet, hx, S16(sy - 25), 32 * facing, 32 * (slot & 3), 32, 32);
  if (NpcBurn[slot] > 0) DrawFlashGlow(hx, S16(sy + 32), NpcBurn[slot], 0);
}

// Paints back to front: a lower ring, the glowing core, the orbiting heads, then an upper ring.
// The number of pieces follows the health, so a wounded biter visibly thins out.
void DrawBiter(int16_t slot, int16_t sx, int16_t sy, int16_t facing) {
  if (slot < 0 || slot >= kNpcSlots) return;
  sy = S16(sy - 32);
  // Past 500 health comes only from a peer or a siege: the swirl stays at its 62 sprites.
  const int32_t h = std::min<int32_t>(NpcHealth[slot], 500);
  // 25 ticks of 14.4 degrees make a full turn, so the ring does not jump when AnimTick wraps from
  // 49 to 0.
  const double spin = plat::Mod(AnimTick, 25) * 14.4;
  auto ring = [&](int i, double rx, double ry) {
    // Odd pieces sit on the opposite side, and each piece is lifted 3 pixels more than the one
    // before.
    double A = (spin + 15 * i + NpcAngle[slot] + 180 * (i & 1)) * kDeg;
    double jx = plat::Rnd();
    int16_t px = N16(sx - std::cos(A) * rx - 2 + jx * 5);
    double jy = plat::Rnd();
    int16_t py = N16(sy - std::sin(A) * ry - 3 * i + 48 - 2 + jy * 5);
    return std::pair<int16_t, int16_t>{px, py};
  };
  auto gobbet = [](int16_t px, int16_t py) { BlitCell(MiscSheet, px, py, 64, 64, 32, 32); };
  if (h > 0) {
    for (int i = 0; i <= h / 42; ++i) {
      auto [px, py] = ring(i, 40 - 2 * i, 20 - i);
      if (h >= 50 && i % 3 != 0) DrawZombieTorso(px, py, S16(((slot + i) % 7) * 4 + 1), S16((facing + i) & 3));
      else gobbet(px, py);
    }
  }
  double b = 1;
  // The core fades over the last 80 frames of dying: 1 at t = 20, 0.5 at t = 60, 0 at t = 100.
  if (NpcState[slot] == StateDying && NpcStateTimer[slot] > 20) b = 1 - (NpcStateTimer[slot] - 20) / 80.0;
  DrawEffectSprite(S16(sx + 16), S16(sy + 16), 0, N16(32 + plat::Rnd() * 32), float(b), 0, 0, 0);
  DrawEffectSprite(S16(sx + 16), S16(sy + 16), 1, 16, 0, 0, float(b), 0);
  if (h <= 0) return;
  for (int i = 0; i <= h / 21; ++i) {
    double A = (NpcAngle[slot] + 15 * i) * kDeg;
    double cx = 32 * std::cos(A), cy = 16 * std::sin(A);
    // 50 ticks of 7.2 degrees are one full orbit. Together with the thirds below, a head swings
    // between -1/3 and 5/3 of its base offset cx, cy.
    double B = (AnimTick * 7.2 + 30 * i + 180 * (i & 1)) * kDeg;
    int16_t px = N16(sx + cx - cx / 3 + cx * std::cos(B));
    int16_t py = N16(sy + cy - cy / 3 + cy * std::cos(B));
    py = N16(py - 30 + 64 * std::sin(B));
    px = N16(px - 2 + plat::Rnd() * 5);
    py = N16(py - 2 + plat::Rnd() * 5);
    DrawZombieHead(px, py, S16((i % 5) * 3 + 2), facing);
  }
  // Numbering goes on at 12, where the radii are again 40 and 20 as for the first ring's piece 0,
  // but 36 pixels higher.
  for (int i = 12; i <= 12 + h / 42; ++i) {
    auto [px, py] = ring(i, 64 - 2 * i, 32 - i);
    DrawZombieTorso(px, py, S16(((slot + i) % 7) * 4 + 1), S16((facing + i) & 3));
    if (h >= 50 && i % 3 != 0) DrawZombieTorso(px, py, S16((i % 7) * 4), S16(i & 7));
    else gobbet(px, py);
  }
}

void DrawBanshee(int16_t slot, int16_t sx, int16_t sy, int16_t facing) {
  if (slot < 0 || slot >= kNpcSlots) return;
  // One bob takes 50 ticks, the length of the AnimTick cycle; the slot shifts the phase.
  sy = N16(sy + 10 * std::sin(AnimTick * 0.1256 + slot));
  const double a = GetAngle(PlayerX, PlayerY, NpcX[slot], NpcY[slot]);
  // Gives the direction from the player to the banshee, turned by 180 degrees and with y down. For
  // a banshee straight to the right, a is 0 and D is 180.
  const int32_t D = plat::Mod(plat::Near(540 - a * 180 / 3.14), 360);
  int32_t v = D - PlayerAngle;
  if (v < 0) v += 360;
  const int32_t off = std::abs(v - 180);
  // Brightness depends on the player's view: 0.5 when he faces her, 0.25 at 45 degrees off, 0 from
  // 90 degrees on.
  double b = std::max(0.0, (90 - off) / 180.0);
  const plat::Rect src{32 * facing, 0, 32 * facing + 32, 96};
  plat::Rect dst{sx, sy - 64, sx + 32, sy - 64 + 96};
  if (plat::Rnd() < 0.1) {
    // Only the left and top edges move, so the figure is stretched for a moment, not shifted.
    dst.left = plat::Near(dst.left - 4 + plat::Rnd() * 9);
    dst.top = plat::Near(dst.top - 4 + plat::Rnd() * 9);
  }
  const int32_t t = NpcStateTimer[slot];
  const bool scream = NpcState[slot] == StateBite;
  if (scream) {
    if (t == 3) BanSound(slot, SoundBanshee);
    // Dims to a fifth by t = 5, holds until 35 and returns to full at 40.
    b = t < 5 ? b * (5 - t) / 5 : t <= 35 ? b / 5 : b * (t - 35) / 5;
  } else if (NpcState[slot] == StateDying) {
    b = b * (100 - t) / 90;
  }
  const float fb = float(b);
  DrawSpriteRect(QuadVertices, BansheeSheet, src, dst, fb, fb, fb, 1.0f, plat::kTrue, 1.0f, 0, 0);
  if (!scream) return;
  // The scream's overlay runs the other way: it grows until t = 5, is at half by t = 35 and gone
  // at 40, when StepBite ends the state.
  auto fade = [t](double c) { return t < 5 ? c * t / 5 : t > 30 ? c * (40 - t) / 10 : c; };
  const plat::Rect band{32 * facing, 96, 32 * facing + 32, 159};
  const float b2 = float(fade(0.5));
  DrawSpriteRect(QuadVertices, BansheeSheet, band, dst, b2, b2, b2, 1.0f, plat::kTrue, 1.0f, 0, 0);
  if (t == 3) {
    // Testing one timer value makes a scream hurt once; 64 stands for the local player and 65 + k
    // for party slot k.
    if (Dist(PlayerX, PlayerY, NpcX[slot], NpcY[slot]) < 60) DamageActor(64, 60, 2, S16(slot + 1), 0, 0, 0);
    for (int k = 0; k < 4; ++k)
      if (PartyPresent[k] != 0 && Dist(PartyX[k], PartyY[k], NpcX[slot], NpcY[slot]) < 60)
        DamageActor(S16(65 + k), 60, 2, S16(slot + 1), 0, 0, 0);
  }
  for (int i = 0; i < 4; ++i) {
    // Four waves three steps apart. Each grows from 32 by 64 pixels at r = 0 to 120 by 130 at r =
    // 11 while its light falls from 1/3 to 1/36.
    const int32_t r = plat::Mod(t + 3 * i, 12);
    plat::Rect ringDst;
    ringDst.left = sx - 4 * r;
    ringDst.top = sy - 64 - 2 * r;
    ringDst.right = sx + 32 + 4 * r;
    ringDst.bottom = ringDst.top + 64 + 6 * r;
    const float b3 = float(fade((12 - r) / 36.0));
    DrawSpriteRect(QuadVertices, BansheeSheet, band, ringDst, b3, b3, b3, 1.0f, plat::kTrue, 1.0f, 0, 0);
  }
}

void DrawBansheeAnchor(int16_t slot, int16_t sx, int16_t sy) {
  if (slot < 0 || slot >= kNpcSlots) return;
  const int32_t t = NpcStateTimer[slot];
  const bool dying = NpcState[slot] == StateDying;
  if (dying && t > 90 && t % 2 == 0) return;
  int32_t left = 32 * (18 + (slot & 1));
  // Each stage of dying moves two cells left, which keeps the slot's odd or even variant: 576,
  // 512, then 448 for even slots.
  if (dying) left -= 64;
  if (dying && t > 50) left -= 64;
  const int16_t x = NpcX[slot], y = NpcY[slot];
  if (dying && t <= 50) {
    const bool even = t % 2 == 0;
    int16_t vx = N16(plat::Rnd() * 3), vy = N16(plat::Rnd() * 3), up = N16(10 + plat::Rnd() * 5);
    // Sparks leave from two opposite corners, changing sides every frame.
    SpawnEffect(S16(even ? x - 5 : x + 5), S16(even ? y + 5 : y - 5), 40, vx, vy, up, 2, 0, 0, 0);
  }
  int16_t px = sx, py = S16(sy - 32);
  SrcRect = plat::Rect{left, 416, left + 32, 480};
  ClipSourceRect(px, py);
  BltSprite(px, py, MiscSheet, SrcRect, 1);
  if (dying && t > 50) {
    if (t == 51) BanSound(slot, SoundGlass), BanSound(slot, SoundFire);
    // Frames 51 to 53 each throw one piece.
    if (t < 54) {
      int16_t vx = N16(5 - plat::Rnd() * 10), vy = N16(5 - plat::Rnd() * 10), up = N16(plat::Rnd() * 5);
      SpawnEffect(x, y, 12, vx, vy, up, 8, 0, 0, 0);
    }
    // The glow weakens with the timer, from 49 at t = 51 to 0 at t = 100, whatever NpcBurn holds.
    DrawFlashGlow(S16(px + 16), S16(py + 48), S16(100 - t), 0);
  }
}
