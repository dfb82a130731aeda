// The four layers of a person: legs, the torso (clothes or skin) with the held weapon, and the
// head with its accessories. The weapon drawer also owns the gunshot sound, the laser sight's
// dot and the muzzle flash.
#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/figure_view.h"
#include "actors/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"

namespace {

using plat::N16;
using plat::S16;

// The cell goes into the shared SrcRect before ClipSourceRect runs, because that call gets just
// the screen position and works on the rectangle already stored there.
void Blit(const Sheet& page, int16_t x, int16_t y, int32_t left, int32_t top) {
  SrcRect = plat::Rect{left, top, left + 32, top + 32};
  ClipSourceRect(x, y);
  BltSprite(x, y, page, SrcRect, 1);
}

// The sound of an NPC's shot, by its weapon.
int16_t NpcShotSound(int16_t weapon) {
  switch (weapon) {
    case 0: return 1;
    case 3: return 4;
    case 4: return 5;
    case 5: return 29;
    case 9: return 54;
    case 13: return 72;
    case 14: return 28;
    default: return 2;
  }
}

struct Shooter {
  int16_t state = 0, timer = 0, weapon = -1, x = 0, y = 0;
};
// The NPC-like shooter being drawn: a slot of the table or the private figure.
Shooter NpcShooter() {
  // With no valid slot and no DrawnFigure the defaults stay: weapon -1, which NpcShotSound maps to
  // its default sound, and position 0, 0.
  Shooter s;
  if (DrawnActor >= 0 && DrawnActor < kNpcSlots) {
    int i = DrawnActor;
    s = Shooter{NpcState[i], NpcStateTimer[i], NpcWeapon[i], NpcX[i], NpcY[i]};
  } else if (DrawnFigure) {
    s = Shooter{*DrawnFigure->pose, *DrawnFigure->timer, *DrawnFigure->weapon, *DrawnFigure->x,
                *DrawnFigure->y};
  }
  return s;
}

bool IsParty(int16_t who) { return who >= 100 && who < 100 + kPartySlots; }

}  // namespace

// A frame number splits into a sheet page and a row, with the facing as the column: frame 13 is
// page 1, row 5, so top is 160. Sheets load on first use, and a frame below zero or past the last
// page draws nothing.
void DrawLegs(int16_t x, int16_t y, int16_t frame, int16_t facing) {
  if (frame < 0) return;
  int page = frame / 8;
  if (page >= kLegsPages) return;
  if (LegsSheetLoaded[page] == 0) LoadBodySheet(static_cast<int16_t>(page), 0);
  Blit(LegsSheet[page], x, y, facing * 32, (frame % 8) * 32);
}

// The pose is frame % 7, while page and row come from division by 8: frame 23 is pose 2 on page 2,
// row 7. firing is a copy here, so a change DrawHeldWeapon makes to it does not reach the caller.
void DrawTorso(int16_t x, int16_t y, int16_t frame, int16_t facing, int16_t weapon, int16_t firing) {
  if (frame < 0) return;
  int16_t ty = S16(y - 26), f = facing;
  int p = frame % 7;
  if (p == 6 && PlayerAttackFrame > 2) f = static_cast<int16_t>((f + 1) % 8);
  // Facings 3 to 6 draw the weapon first so the torso covers it; the other facings draw it after
  // the torso, on top.
  if (f >= 3 && f <= 6) DrawHeldWeapon(x, ty, frame, weapon, f, firing);
  static const int16_t kOneHand[8] = {0, 4, 8, 0, 0, 0, -8, -4};
  static const int16_t kTwoHands[8] = {0, 8, 8, 6, 0, -6, -8, -4};
  int16_t tx = x;
  // The shift goes into tx and leaves x alone, because DrawHeldWeapon adds its own offsets for
  // these poses to the unshifted x.
  if (p == 2) tx = S16(x + kOneHand[f]);
  if (p == 3) tx = S16(x + kTwoHands[f]);
  int page = frame / 8;
  if (page < kTorsoPages) {
    if (TorsoSheetLoaded[page] == 0) LoadBodySheet(static_cast<int16_t>(page), 1);
    Blit(TorsoSheet[page], tx, ty, f * 32, (frame % 8) * 32);
  }
  if (f <= 2 || f == 7) DrawHeldWeapon(x, ty, frame, weapon, f, firing);
}

// Draws the weapon cell, then the laser dot, then plays the shot and draws the flash, all from the
// same shifted x and y. A firing value of -1 marks the draw on which a shot is made.
void DrawHeldWeapon(int16_t x, int16_t y, int16_t frame, int16_t weapon, int16_t facing,
                    int16_t& firing) {
  int p = frame % 7;
  int16_t W = weapon, f = facing;
  if (W < 0) return;
  if (W == 8) {
    if (p == 1 || p == 2) {
      static const int16_t k[8] = {0, 4, 8, 4, 0, -4, -8, -4};
      x = S16(x + k[f]);
    }
    if (p == 0) y = S16(y + 9);
  }
  // Each weapon owns two rows of 32 on its page. Weapon 6 is on page 1 with b = 128, so poses 0
  // and 3 use row offset 128 and poses 1 and 2 use 160. A top still at -1 means there is no cell
  // to draw.
  int32_t b = (W & 3) * 64, top = -1;
  int16_t dx = 0, dy = 0;
  switch (p) {
    case 0:
      top = b;
      dy = f == 7 ? 14 : 18;
      break;
    case 1: {
      static const int16_t k[8] = {0, 8, 16, 16, 0, -8, -16, -16};
      top = b + 32;
      dx = k[f];
      break;
    }
    case 2: {
      static const int16_t kx[8] = {10, 18, 24, 18, 0, -15, -28, -19};
      static const int16_t ky[8] = {-1, 1, -2, -4, 0, -4, -4, 2};
      top = b + 32;
      dx = kx[f];
      dy = ky[f];
      break;
    }
    case 3: {
      static const int16_t k[8] = {0, 16, 16, 14, 0, -14, -16, -12};
      top = b;
      dx = k[f];
      if ((W == 9 || W == 10) && f == 2) dx = S16(dx + 6);
      if ((W == 9 || W == 10) && f == 6) dx = S16(dx - 6);
      break;
    }
    case 6: top = 160; break;
    default: break;  // lying and arms raised: no weapon cell
  }
  // Facing 4 ignores the offsets, including the 18 pixel drop of pose 0. The moved position also
  // anchors the dot and the flash below.
  if (f != 4) {
    x = S16(x + dx);
    y = S16(y + dy);
  }
  // Weapon 99 leaves before any drawing or sound.
  if (W == 99) return;
  // Weapons on a page: 0..15 four to a page, the thrown 20..22 on page 4; the numbers between
  // (15 to 19 are no weapons) and past the sheets have no cell.
  int page = W <= 15 ? W / 4 : (W >= 20 && W <= 23) ? 4 : -1;
  if (page >= 0 && top >= 0) Blit(GunSheets[page], x, y, f * 32, top);

  int16_t who = DrawnActor;
  // The dot belongs to the player alone (-1) and shows on even ticks, so it flickers. Its random
  // size changes from draw to draw.
  if (who == -1 && p > 0 && LaserSightTimer > 0 && AnimTick % 2 == 0 && f != 4) {
    static const int16_t kPistolX[8] = {5, 20, 17, 15, 0, 14, 16, 17};
    static const int16_t kPistolY[8] = {15, 15, 14, 13, 0, 14, 16, 16};
    static const int16_t kSmgX[8] = {15, 20, 25, 26, 0, 8, 9, 10};
    static const int16_t kSmgY[8] = {23, 22, 12, 7, 0, 9, 13, 22};
    if (PlayerWeapon == 0 || PlayerWeapon == 3) {
      DrawEffectSprite(S16(x + kPistolX[f]), S16(y + kPistolY[f]), 0, N16(plat::Rnd() * 15), 1, 0, 0, 0);
    } else if (PlayerWeapon == 4) {
      DrawEffectSprite(S16(x + kSmgX[f]), S16(y + kSmgY[f]), 0, N16(plat::Rnd() * 15), 1, 0, 0, 0);
    }
  }
  int G = 0;
  if (who == -1) {
    // G allows a flash during attack frames 1 to 3 as well as on the shot itself, so the flash can
    // outlast the single draw where firing is -1.
    G = (PlayerAttackFrame >= 1 && PlayerAttackFrame <= 3 && PlayerAttackPose >= 1) || firing == -1;
    if (W == 8) G = 0;
  } else if (IsParty(who)) {
    int m = who - 100;
    G = (PartyAttackPose[m] >= 1 && PartyMode[m] >= 1 && PartyMode[m] <= 3) || firing == -1;
    if (W == 8) G = 0;
  } else {
    Shooter s = NpcShooter();
    G = ((s.state == StateShoot || s.state == StateBurst) && s.timer <= 2) || firing == -1;
  }
  if (firing == -1) {
    if (who == -1) {
      PlaySound(PlayerFireSound, 0, 0, 0);
    } else if (IsParty(who)) {
      // G was already taken from firing, so clearing it here keeps the flash in poses 0 to 2 but
      // ends it from pose 3 on, matching the player's weapon 10 below.
      if (W == 10) firing = 0;
    } else {
      Shooter s = NpcShooter();
      PlaySound(NpcShotSound(s.weapon), SoundVolumeAt(s.x, s.y), SoundPanAt(s.x, s.y), 0);
    }
  }
  if (firing != -1 && G < 1) return;
  // From pose 3 on, the flash appears on the shot's own draw and not on the later attack frames.
  if (p >= 3 && firing != -1) return;
  if (p >= 3 && who == -1 && PlayerWeapon == 10) return;
  static const int16_t kNearX[8] = {3, 32, 31, 27, 16, 2, 2, 4};
  static const int16_t kNearY[8] = {11, 13, 10, 7, 8, 8, 11, 12};
  static const int16_t kFarX[8] = {16, 28, 32, 32, 16, 0, 2, 0};
  static const int16_t kFarY[8] = {21, 21, 10, 0, 2, 10, 11, 20};
  int16_t ax = p < 3 ? kNearX[f] : kFarX[f], ay = p < 3 ? kNearY[f] : kFarY[f];
  // Facing 4 gets one flash of fixed size 16; the other facings get two of random size, about 7 to
  // 23 and 16 to 24.
  if (f == 4) {
    DrawEffectSprite(S16(x + ax), S16(y + ay), 1, 16, 1, 1, 0.5f, 0);
    return;
  }
  int16_t sizeA = N16(plat::Rnd() * 16 + 7);
  DrawEffectSprite(S16(x + ax), S16(y + ay), 1, sizeA, 1, 1, 0.5f, 0);
  int16_t bx = ax, by = ay;
  if (f == 7 && p < 3) bx = 2, by = 11;
  int16_t sizeB = N16(plat::Rnd() * 8 + 16);
  DrawEffectSprite(S16(x + bx), S16(y + by), 1, sizeB, 0.5f, 0, 0, 0);
}

void DrawHead(int16_t x, int16_t y, int16_t frame, int16_t facing, int16_t acc1, int16_t acc2,
              int16_t acc3, int16_t acc4, int16_t acc5) {
  if (frame < 0) return;
  int page = frame / 8;
  // Head looks past the sheets show no head, and so nothing on it.
  if (page >= static_cast<int>(HeadSheets.size())) return;
  // The head sits 56 pixels above the legs, which is 30 above the torso.
  int16_t hy = S16(y - 56);
  Blit(HeadSheets[page], x, hy, facing * 32, (frame % 8) * 32);
  for (int16_t id : {acc1, acc2, acc3, acc4, acc5}) {
    if (id < 1 || id > 44) continue;
    int c = id * 2 - 2;
    // An accessory takes two neighbouring rows, the second for frames where frame % 3 is 2. Id 6
    // gives c = 10: page 1, top 64 or 96. Since c is even, the second row stays on the same page.
    // Later accessories are drawn over earlier ones.
    int32_t top = (c % 8) * 32 + (frame % 3 == 2 ? 32 : 0);
    int ap = c / 8;
    if (AccessorySheetLoaded[ap] == 0) LoadBodySheet(static_cast<int16_t>(ap), 2);
    Blit(AccessorySheet[ap], x, hy, facing * 32, top);
  }
}
