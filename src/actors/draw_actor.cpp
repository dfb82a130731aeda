// The actor drawing's dispatch by kind, the zombies from their three sets of sheets, and the
// small blitters the other drawers share.
#include <cmath>

#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

using plat::N16;
using plat::S16;

// One 32 by 32 cell of a page set: `SrcRect` at the facing column and the frame's row.
void BlitCell(const Sheet& page, int16_t x, int16_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
  // The cell passes through the shared `SrcRect`, so set, clip and draw must stay together in this
  // order; a draw slipped in between would replace the rectangle.
  SrcRect = plat::Rect{left, top, left + w, top + h};
  ClipSourceRect(x, y);
  BltSprite(x, y, page, SrcRect, 1);
}

void NpcSound(int16_t slot, int16_t id) {
  PlaySound(id, SoundVolumeAt(NpcX[slot], NpcY[slot]), SoundPanAt(NpcX[slot], NpcY[slot]), 0);
}

// The neck's spurt of a headless or torn body: three speeds drawn in order.
void NeckSpurt(int16_t slot, int16_t height) {
  // Separate statements keep the order of the random draws: C++ leaves the order of argument
  // evaluation open, so folding them into the call could swap the speeds.
  int16_t vx = N16(plat::Rnd() * 3);
  int16_t vy = N16(plat::Rnd() * 3);
  int16_t up = N16(plat::Rnd() * 5 + 10);
  SpawnEffect(NpcX[slot], NpcY[slot], height, vx, vy, up, 2, 0, 0, 0);
}

// State and timer choose frames L, T and H for legs, torso and head; the mode then changes or
// removes parts, the looks shift the frames to their sheet rows, and the legs pose picks the
// layout. A part set to -1 is skipped by the cell drawers.
void DrawZombie(int16_t s, int16_t sx, int16_t sy, int16_t f) {
  int32_t t = NpcStateTimer[s];
  int16_t L = 0, T = 0, H = 0;
  switch (NpcState[s]) {
    case StateIdle: break;
    case StateWalk: L = t < 8 ? 1 : t < 20 ? 0 : t < 28 ? 2 : 0; break;
    case StateStagger: L = 1, H = 2; break;
    case StateDying:
      L = t < 10 ? 1 : t < 20 ? 3 : 4;
      T = t < 20 ? 0 : 1;
      H = t < 10 ? 2 : t < 20 ? 0 : 1;
      // Shakes the figure sideways by one pixel: even ticks give -1, odd ticks +1.
      if (t < 10) sx = S16(sx + 2 * (t % 2) - 1);
      // After tick 200 the body blinks: on even ticks it is moved above the top of the view.
      if (t > 200 && t % 2 == 0) sy = -100;
      break;
    case StateCharge: L = t < 6 ? 1 : t < 10 ? 0 : t < 16 ? 2 : 0, H = 2; break;
    case StateBite:
    case StateLunge: L = 1, H = static_cast<int16_t>(((t / 3) % 2) * 2); break;
    case StateSpew:
      L = 3, H = 2;
      // Sounds hang on exact timer values, so drawing twice at the same tick would play them
      // twice.
      if (t == 2) {
        NpcSound(s, 11);
        NpcSound(s, 46);
      }
      if (t == 18) NpcSound(s, 45);
      break;
    case StateLeapIn:
      L = 3, H = 2;
      // At t = 0 the figure is 48 pixels up; at t = 10 the cosine is about 0 and it stands on its
      // spot.
      sy = N16(sy - std::cos(t * 0.157) * 48);
      break;
    case StateThrown:
      L = 4, T = 1, H = 1;
      // Writes the live timer, but `t` was copied earlier, so the arc below still uses the old
      // value in this frame.
      if (t < 5) NpcStateTimer[s] = 5;
      NpcBurn[s] = 0;
      if (t < 22) {
        // A half sine: about 100 pixels up near t = 11, and 21 pixels at t = 21, the last tick of
        // the arc.
        sy = N16(sy - std::sin(t * 0.1395) * 100);
        SpawnEffect(NpcX[s], NpcY[s], N16(std::sin(t * 0.1395) * 10000), 0, 0, 1, 2, 0, 0, 0);
      }
      break;
    case StateLifted:
      L = 1, H = 2;
      // Rises 2 pixels a tick, then drops 12 a tick. The halves meet: t = 60 gives (180 - 210) * 4
      // = -120, and t = 70 gives 0, back on the ground.
      if (t < 60) sy = S16(sy - 2 * t);
      else sy = S16(sy + (3 * t - 210) * 4);
      break;
    default: break;
  }
  int16_t mode = NpcMode[s];
  if (mode == 1 || mode == 2) {
    // Damaged torsos follow the two whole ones: mode 1 uses frames 2 and 3, mode 2 frames 4 and 5,
    // within the six of a look.
    T = static_cast<int16_t>(T + 2 * mode);
    if (L < 3 && plat::Rnd() < 0.1) {
      int16_t x = N16(NpcX[s] - 5 + plat::Rnd() * 10);
      int16_t y = N16(NpcY[s] - 5 + plat::Rnd() * 10);
      int16_t h = N16(plat::Rnd() * 32 + 32);
      SpawnEffect(x, y, h, 0, 0, 0, 2, 0, 0, 0);
    }
  } else if (mode == 3) {
    H = -1;
    if (L < 3) NeckSpurt(s, 50);
  } else if (mode == 4) {
    H = -1, T = -1;
    if (L < 3) NeckSpurt(s, 30);
  }
  // Keeps the bare pose, because the look offset added next would spoil the layout tests.
  int16_t P = L;
  int16_t legs = NpcState[s] == StateThrown ? int16_t(-1) : S16(L + 5 * NpcLegsLook[s]);
  // The -1 test has to come before the look offset: -1 + 6 * 1 would be 5, a real torso frame.
  // With look 2 and T = 1 the frame is 13, which is page 1, row 5.
  int16_t torso = T == -1 ? int16_t(-1) : S16(T + 6 * NpcTorsoLook[s]);
  int16_t head = H == -1 ? int16_t(-1) : S16(H + 3 * NpcHeadLook[s]);
  int16_t g = 0;
  if (P < 3) {
    DrawZombieLegs(sx, sy, legs, f);
    // For these facings the head covers the torso; for the others the torso is drawn last and
    // covers the head.
    if (f == 0 || f == 1 || f == 7) {
      DrawZombieTorso(sx, S16(sy - 29), torso, f);
      DrawZombieHead(sx, S16(sy - 54), head, f);
    } else {
      DrawZombieHead(sx, S16(sy - 54), head, f);
      DrawZombieTorso(sx, S16(sy - 29), torso, f);
    }
  } else if (P == 3) {
    DrawZombieLegs(sx, sy, legs, f);
    if (f == 0 || f == 1 || f == 7) {
      DrawZombieTorso(sx, S16(sy - 18), torso, f);
      DrawZombieHead(sx, S16(sy - 43), head, f);
    } else {
      DrawZombieHead(sx, S16(sy - 43), head, f);
      DrawZombieTorso(sx, S16(sy - 18), torso, f);
    }
  } else if (P == 4) {
    // A lying body has four directions. Odd facings map straight (5 gives 2); even ones lie
    // between two, and the slot's parity picks one, so facing 2 gives 1 or 0. The slot doesn't
    // change, so the choice holds from frame to frame.
    if (f % 2 == 1) {
      g = static_cast<int16_t>(f / 2);
    } else {
      g = static_cast<int16_t>(f / 2 - s % 2);
      if (g == -1) g = 3;
    }
    if (NpcState[s] == StateThrown) {
      static const int16_t kDx[4] = {-32, -32, 32, 32}, kDy[4] = {-16, 16, 16, -16};
      sx = S16(sx + kDx[g]);
      sy = S16(sy + kDy[g]);
    }
    // The part lowest on the screen is drawn last: the head for directions 0 and 3, the legs for 1
    // and 2.
    switch (g) {
      case 0:
        DrawZombieLegs(S16(sx + 7), S16(sy + 16), legs, g);
        DrawZombieTorso(S16(sx + 25), S16(sy + 38), torso, g);
        DrawZombieHead(S16(sx + 27), S16(sy + 38), head, g);
        break;
      case 1:
        DrawZombieHead(S16(sx + 40), S16(sy - 11), head, g);
        DrawZombieTorso(S16(sx + 38), S16(sy - 11), torso, g);
        DrawZombieLegs(S16(sx + 16), sy, legs, g);
        break;
      case 2:
        DrawZombieHead(S16(sx - 40), S16(sy - 11), head, g);
        DrawZombieTorso(S16(sx - 38), S16(sy - 11), torso, g);
        DrawZombieLegs(S16(sx - 16), sy, legs, g);
        break;
      default:
        DrawZombieLegs(S16(sx - 7), S16(sy + 16), legs, g);
        DrawZombieTorso(S16(sx - 25), S16(sy + 38), torso, g);
        DrawZombieHead(S16(sx - 27), S16(sy + 38), head, g);
    }
  }
  // Receives the position after shakes, leaps and blinks, so the fire moves with the body.
  DrawBurning(sx, sy, P == 4, g, NpcBurn[s]);
}

}  // namespace

void DrawBurning(int16_t sx, int16_t sy, bool lying, int16_t g, int16_t burn) {
  if (burn < 1) return;
  int16_t gx = sx, gy = sy;
  if (lying) {
    gy = S16(sy + 28);
    if (g == 0) gx = S16(sx + 16), gy = S16(sy + 38);
    if (g == 1) gx = S16(sx + 16);
    if (g == 2) gx = S16(sx - 16);
    if (g == 3) gx = S16(sx - 16), gy = S16(sy + 38);
  }
  DrawFlashGlow(gx, gy, burn, 0);
}

// Columns are centred on multiples of 45 degrees: 45 gives 338 / 45 = 7, plus 1, masked to 0,
// while 0 gives column 1. The formula expects angles up to 383, since beyond that the division
// truncates a negative number.
int16_t FacingOctant(int32_t angle) { return static_cast<int16_t>(((383 - angle) / 45 + 1) & 7); }

void DrawActor(int16_t slot) {
  if (slot < 0 || slot >= kNpcSlots) return;
  ProjectToScreen(NpcX[slot], NpcY[slot]);
  int16_t sx = S16(ProjX - CameraX - 16), sy = S16(ProjY - CameraY - 30);
  int16_t f = FacingOctant(NpcAngle[slot]);
  // Leaving here also skips the sounds, effects and table writes of the kind's drawer, so an unlit
  // actor runs none of them in this frame.
  if (IsNight == plat::kTrue && LightAt(NpcX[slot], NpcY[slot], -1, 0) == 0.0f) return;
  // In a net game slots 0 to 3 carry the players' burn values, so just the glow is drawn; the
  // added 16 and 30 undo the anchor offset.
  if (slot < 4 && NetGame == plat::kTrue) {
    if (NpcBurn[slot] >= 1) DrawFlashGlow(S16(sx + 16), S16(sy + 30), NpcBurn[slot], 0);
    return;
  }
  switch (NpcKind[slot]) {
    case KindDog: DrawDog(slot, sx, sy, f); break;
    case KindCivilian:
    case KindRebel:
    case KindSwat:
    case KindInfected:
    // `DrawHuman` counts NPCs from 1, as 0 is the player; zero screen coordinates make it use the
    // NPC's own projected place.
    case KindInfected2: DrawHuman(static_cast<int16_t>(slot + 1), 0, 0, 0); break;
    case KindBody: DrawBodyCreature(slot, sx, sy, f); break;
    case KindCarl: DrawCarl(slot, sx, sy, f); break;
    case KindBiter: DrawBiter(slot, sx, sy, f); break;
    case KindBanshee: DrawBanshee(slot, sx, sy, f); break;
    case KindBansheeAnchor: DrawBansheeAnchor(slot, sx, sy); break;
    case KindBoss: DrawBoss(slot); break;
    default: DrawZombie(slot, sx, sy, f);
  }
}

namespace {
// Past the last page of its set a legs or torso frame keeps its row and is drawn from page 0.
template <size_t N>
void ZombieCell(const std::array<Sheet, N>& set, int16_t x, int16_t y, int16_t frame, int16_t facing) {
  if (frame < 0) return;
  size_t page = static_cast<size_t>(frame / 8);
  if (page >= N) page = 0;
  BlitCell(set[page], x, y, facing * 32, (frame % 8) * 32, 32, 32);
}
}  // namespace

void DrawZombieLegs(int16_t x, int16_t y, int16_t frame, int16_t facing) { ZombieCell(ZombieLegsSheets, x, y, frame, facing); }
void DrawZombieTorso(int16_t x, int16_t y, int16_t frame, int16_t facing) { ZombieCell(ZombieTorsoSheets, x, y, frame, facing); }

void DrawZombieHead(int16_t x, int16_t y, int16_t frame, int16_t facing) {
  if (frame < 0) return;
  int page = frame / 8;
  // Unlike legs and torsos, a head past its last page is left out, and the overlay below goes with
  // it.
  if (page >= static_cast<int>(ZombieHeadSheets.size())) return;
  BlitCell(ZombieHeadSheets[page], x, y, facing * 32, (frame % 8) * 32, 32, 32);
  // Head frames come three to a look, so `frame / 3` is the look: look 5 gives column 1 + 8 = 9,
  // left edge 432.
  if (DisturbedMode != 0) BlitCell(MiscSheet, S16(x - 6), S16(y - 28), (((frame / 3) & 3) + 8) * 48, 0, 48, 64);
}

namespace {
void BigCell(bool torso, int16_t x, int16_t y, int16_t column, int16_t row, bool arms) {
  // The sheets must be loaded before the blit below reads them.
  if (BossSheetsLoaded == 0) LoadBossSheets(BossKind);
  int32_t left = column * 48, top = (arms ? row + 3 : row) * 48;
  // Row 5 of the legs sheet is cut to 23 pixels; torso cells keep the full 48.
  int32_t h = !torso && row == 5 ? 23 : 48;
  BlitCell(torso ? BossTorsoSheet : BossLegsSheet, x, y, left, top, 48, h);
}
}  // namespace

void DrawBigLegs(int16_t x, int16_t y, int16_t column, int16_t row) { BigCell(false, x, y, column, row, false); }
void DrawBigTorso(int16_t x, int16_t y, int16_t column, int16_t row) { BigCell(true, x, y, column, row, false); }
void DrawBigTorsoArms(int16_t x, int16_t y, int16_t column, int16_t row) { BigCell(true, x, y, column, row, true); }

void DrawMiscCell64(int16_t x, int16_t y, int16_t index, int16_t flag) {
  // Flag 0 takes the row at 256 and other flags the one at 320; the human drawer puts flag 0
  // behind the rider and flag 1 in front.
  if (flag == 1) y = S16(y + 4);
  BlitCell(MiscSheet, x, y, (index + 2) * 64, flag == 0 ? 256 : 320, 64, 64);
}
