// The special kinds that look and partly act unlike the zombies and humans: the biter's pull,
// and the drawers of the dogs (their rules run while they are drawn).
#include <cmath>
#include <cstdlib>

#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "shell/shell.h"
#include "world/collision.h"

namespace {

using plat::N16;
using plat::S16;

constexpr double kDeg = 3.14 / 180;

void BlitCell(const Sheet& page, int16_t x, int16_t y, int32_t left, int32_t top, int32_t w, int32_t h) {
  SrcRect = plat::Rect{left, top, left + w, top + h};
  ClipSourceRect(x, y);
  BltSprite(x, y, page, SrcRect, 1);
}

}  // namespace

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
    double a = GetAngle(NpcX[i], NpcY[i], NpcX[slot], NpcY[slot]);
    int16_t ox = NpcX[i], oy = NpcY[i];
    int16_t nx = N16(NpcX[i] + 10 * std::cos(a));
    int16_t ny = N16(NpcY[i] - 10 * std::sin(a));
    MoveWithCollision(ox, oy, nx, ny, 0, 0, 0);
    NpcX[i] = nx;
    NpcY[i] = ny;
    if (Dist(NpcX[i], NpcY[i], NpcX[slot], NpcY[slot]) >= 15) continue;
    if (Joined != plat::kTrue) NpcActive[i] = 0;
    NpcHealth[slot] = S16(std::min<int32_t>(int32_t(NpcHealth[slot]) + 100, 500));
    int16_t bite = static_cast<int16_t>(17 + plat::Floor(plat::Rnd() * 2));
    PlaySound(bite, SoundVolumeAt(NpcX[i], NpcY[i]), SoundPanAt(NpcX[i], NpcY[i]), 0);
    for (int n = 0; n < 4; ++n) {
      for (int16_t kind : {int16_t(1), int16_t(0)}) {
        int16_t h = N16(32 + plat::Rnd() * 32);
        int16_t vx = N16(5 - plat::Rnd() * 10);
        int16_t vy = N16(5 - plat::Rnd() * 10);
        int16_t up = N16(plat::Rnd() * 10);
        SpawnEffect(NpcX[i], NpcY[i], h, vx, vy, up, kind, 0, 0, 0);
      }
    }
  }
}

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
      if (t > 19) NpcStateTimer[slot] = 0, t = 0;
      if (sewer) {
        c = (t / 2) & 1;
      } else {
        c = t <= 2 ? 1 : t <= 5 ? 3 : t <= 9 ? 0 : t <= 12 ? 2 : t <= 15 ? 3 : 0;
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
        if (t % 2 == 0 && t > 30) y = -200;
      }
      break;
    case StateCharge:
      c = 3;
      lift = std::abs(std::sin(9 * t * kDeg)) * 32;
      lifted = true;
      break;
    case StateBite:
      if (t < 10) c = 3, y = S16(y - 32);
      else if (t <= 13) c = 3, y = S16(y + 8 * t - 112);
      break;
    case StateLeapIn:
      c = 3;
      y = N16(y - std::cos(0.157 * t) * 48);
      break;
    default: break;  // idle, the other states and a peer's unknown state stand
  }
  if (lifted) {
    y = N16(y - lift);
    if (sewer) y = N16(y - lift);
  }
  if (sewer) {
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
      if (t % 2 == 0 && t > 30) gy = -200;
    }
    DrawFlashGlow(gx, gy, NpcBurn[slot], 0);
  }
}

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
      if (t < 5) NpcStateTimer[slot] = 5;
      NpcBurn[slot] = 0;
      if (t < 22) {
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
  BlitCell(CarlSheet, x0, y0, facing * 48, B * 32 + (slot % 2 == 0 ? 192 : 0), 48, 32);
  BlitCell(CarlSheet, x0, S16(y0 - 29), facing * 48, 448, 48, 32);
  BlitCell(CarlSheet, S16(x0 + 12), S16(y0 - 56), facing * 24 + (slot % 3 == 0 ? 192 : 0), (H + 12) * 32, 24, 32);
  if (NpcBurn[slot] > 0) DrawFlashGlow(x0, y0, NpcBurn[slot], 0);
}
