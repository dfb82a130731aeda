// The line of fire: a walk along the line in steps of 16 to 32 pixels against the wall edges
// and, on request, the solid object boxes. A normal shot also draws its tracer, chips
// destructible objects and sparks and ricochets where it stops.
#include <cmath>

#include "actors/actors.h"
#include "actors/npc_util.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/collision.h"
#include "world/state.h"

using plat::N16;
using plat::Near;
using plat::Rnd;
using plat::S16;

namespace {

constexpr int16_t kSoundRicochet = 35;

// Three puffs of dust where a destructible object was hit.
void ChipSmoke(int16_t x, int16_t y) {
  for (int i = 0; i < 3; ++i) {
    int16_t vx = N16(16 - Rnd() * 32);
    int16_t vy = N16(16 - Rnd() * 32);
    int16_t p6 = N16(Rnd() * 8 + 4);
    SpawnEffect(x, y, 48, vx, vy, p6, EffectSmoke, 0, 0, 0);
  }
}

// Sparks, a puff now and then and the ricochet at the last clear point.
void Impact(int16_t x, int16_t y) {
  for (int i = 0; i < 3; ++i) {
    int16_t vx = N16(Rnd() * 10 - 5);
    int16_t vy = N16(Rnd() * 10 - 5);
    int16_t p6 = N16(Rnd() * 10 - 5);
    SpawnEffect(x, y, 48, vx, vy, p6, EffectFlash, 0, 0, 0);
  }
  if (Rnd() < 0.3f) {
    int16_t vx = N16(3 - Rnd() * 6);
    int16_t vy = N16(3 - Rnd() * 6);
    int16_t p6 = N16(Rnd() * 8 + 4);
    SpawnEffect(x, y, 48, vx, vy, p6, EffectSmoke, 0, 0, 0);
  }
  if (SoundLoaded[kSoundRicochet] > 0) {
    int hz = Near(Rnd() * 4000 + 20000);
    plat::SoundSetFrequency(SoundBuffer[kSoundRicochet], hz);
  }
  PlaySound(kSoundRicochet, SoundVolumeAt(x, y), SoundPanAt(x, y), 0);
}

// Chips the destructible objects (72..85) of the cell in both layers; true when one was hit.
bool ChipObjects(int cx, int cy) {
  bool chipped = false;
  for (int layer = 0; layer < 2; ++layer) {
    int16_t& code = CellObject(cx, cy, layer);
    if (code > 71) {
      code = code + 1 > 85 ? -1 : static_cast<int16_t>(code + 1);
      chipped = true;
    }
  }
  return chipped;
}

}  // namespace

int16_t TraceShot(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t quiet, int16_t trail,
                  int16_t solidBlocks) {
  double dx = static_cast<double>(x2) - x1;
  double dy = static_cast<double>(y2) - y1;
  int32_t length = Near(std::sqrt(dx * dx + dy * dy));
  if (length < 16) return -1;
  int32_t n = length / 16;
  double sx = dx / n;
  double sy = dy / n;
  int16_t clear = -1;
  bool hit = false;
  int16_t px = x1, py = y1;
  int16_t cx = x1, cy = y1;
  for (int32_t k = 0; k <= n - 2; ++k) {
    cx = S16(Near(cx + sx));
    cy = S16(Near(cy + sy));
    if (WallBetween(px, py, cx, cy, quiet) == -1) clear = 0;
    if (solidBlocks == -1 && IsSolidPoint(cx, cy) == -1) clear = 0;
    if (quiet == 0 && !hit && clear == -1) {
      int tx = CellOf(cx), ty = CellOf(cy);
      if (CellInside(tx, ty) && ChipObjects(tx, ty)) {
        clear = 0;
        ChipSmoke(cx, cy);
        hit = true;
      }
    }
    if (trail == -1) SpawnEffect(cx, cy, 32, 0, 0, 0, EffectCountdownMark, 0, 0, 0);
    if (quiet == 0 && k > 0) {
      SpawnEffect(px, py, 32, S16(cx - px), S16(cy - py), 0, EffectTracer,
                  static_cast<int16_t>((k - 1) / 2 + 4), 0, 0);
    }
    if (clear == 0 && !hit) {
      if (quiet == 0) Impact(px, py);
      hit = true;
    }
    px = cx;
    py = cy;
  }
  if (WallBetween(px, py, x2, y2, 0) == -1) clear = 0;
  return clear;
}
