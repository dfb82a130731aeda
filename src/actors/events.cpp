// Street events besides the quotas: the delivery vehicle, broken glass with NPCs climbing out,
// door breaches, the faction escort and the party's formation points.
#include <algorithm>
#include <cmath>
#include <utility>

#include "actors/actors.h"
#include "actors/npc_util.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/state.h"

using plat::Floor;
using plat::N16;
using plat::Near;
using plat::Rnd;
using plat::S16;

namespace {

constexpr int16_t kSoundGlass = 36;

// The broken form of a window code of the map style, or the code itself.
int16_t BrokenGlass(int16_t code) {
  // RunAmbientEvents takes a changed code as the sign that glass broke. The broken codes have no
  // case of their own, so a pane that is already broken comes back unchanged and releases nobody
  // again.
  if (MapStyle == MapStyleSurface || MapStyle == MapStyleX) {
    switch (code) {
      case 16: return 17;
      case 28:
      case 29: return 30;
      case 32: return 44;
      default: return code;
    }
  }
  if (MapStyle == MapStyleM) {
    switch (code) {
      case 3: return 7;
      case 25: return 26;
      case 32: return 33;
      default: return code;
    }
  }
  return code;
}

void PlayAt(int16_t sound, int16_t x, int16_t y) {
  PlaySound(sound, SoundVolumeAt(x, y), SoundPanAt(x, y), 0);
}

// An NPC climbs out through the broken edge and leaps in.
void ClimbOut(int tx, int ty, int16_t x, int16_t y, int16_t kind, int16_t entry) {
  // The sound is placed at the cell's corner, but the NPC and the debris appear at x, y, which the
  // caller puts 16 pixels beyond the broken edge. SpawnNpc's result is not used, so the debris
  // comes even if no NPC could be placed.
  PlayAt(kSoundGlass, static_cast<int16_t>(tx * 64), static_cast<int16_t>(ty * 64));
  SpawnNpc(x, y, kind, 0, entry);
  SpawnEffect(x, y, 64, 0, 0, 0, EffectDebris, 0, 0, 0);
}

}  // namespace

void RunAmbientEvents(int16_t summonSwat) {
  if (MapStyle == MapStyleSurface && CurrentArea == 0 && DeliveryTimer == 0 &&
      ((Clock > 3000 && Clock < 4000) || (MissionRunning == -1 && Objective == ObjectiveBombTruck))) {
    SpawnDelivery();
  }
  AmbientTimer = N16(-(Rnd() * 100));
  const int layer = CurrentArea > 0 ? 1 : 0;
  // Declared outside the loops, so a kind chosen at one cell holds for later cells until another
  // draw replaces it. A dog overrides an infected, and summonSwat at -1 overrides both.
  int16_t kind = KindZombie;
  bool broke = false;
  const int pcx = CellOf(PlayerX), pcy = CellOf(PlayerY);
  // Scans the 7 by 7 cells around the player and lets each one through with a chance of 15
  // percent.
  for (int tx = pcx - 3; tx <= pcx + 3; ++tx) {
    for (int ty = pcy - 3; ty <= pcy + 3; ++ty) {
      float r = Rnd();
      if (!(r < 0.15f) || !CellOnGrid(tx, ty)) continue;
      if (CellBuilding(tx, ty) >= 2 && Entrance(tx, ty) >= 1 && CurrentArea < 2 &&
          (WallX(tx, ty, 1) != -1 || WallY(tx, ty, 1) != -1)) {
        // The later draws override the earlier ones, and the value picks what UpdateDoorBreach
        // releases: 75 to 95 starts with civilians, 0 to 20 gives infected, and 200 gives a dog. A
        // later matching cell in the scan replaces the whole breach.
        BreachTimer = N16(Rnd() * 20 + 75);
        BreachX = static_cast<int16_t>(tx);
        BreachY = static_cast<int16_t>(ty);
        if (Rnd() < 0.4f) BreachTimer = N16(Rnd() * 20);
        if (Rnd() < 0.2f) BreachTimer = 200;
      }
      float rInfected = Rnd();
      if (rInfected < 0.5f && SpawnQuota.Infected > 0) kind = KindInfected;
      float rDog = Rnd();
      if (rDog < 0.5f && SpawnQuota.Dogs > 0) kind = KindDog;
      if (summonSwat == -1) kind = KindSwat;

      // These are references into the wall grid, so the assignments below change the map itself.
      // The changed flags must be taken before the broken codes are written back.
      int16_t& south = WallY(tx, ty, layer);
      int16_t& east = WallX(tx, ty, layer);
      int16_t southBroken = BrokenGlass(south);
      int16_t eastBroken = BrokenGlass(east);
      bool southChanged = southBroken != south;
      bool eastChanged = eastBroken != east;
      south = southBroken;
      east = eastBroken;
      if (southChanged) {
        ClimbOut(tx, ty, static_cast<int16_t>(tx * 64 + 32), static_cast<int16_t>(ty * 64 + 80), kind, 1);
        broke = true;
      }
      if (eastChanged) {
        ClimbOut(tx, ty, static_cast<int16_t>(tx * 64 + 80), static_cast<int16_t>(ty * 64 + 32), kind, 2);
        broke = true;
      }
    }
  }
  if (broke) SpawnDebrisBurst();
}

// Picks a column within four cells of the player and needs 27 clear cells down it, from six rows
// above to twenty below. If one is blocked it returns with DeliveryTimer still 0, so
// RunAmbientEvents can try again.
void SpawnDelivery() {
  const int pcx = CellOf(PlayerX), pcy = CellOf(PlayerY);
  float r1 = Rnd();
  float r2 = Rnd();
  const int c = Near(pcx - r1 * 4 + r2 * 4);
  for (int row = pcy - 6; row <= pcy + 20; ++row) {
    if (!CellInside(c, row)) return;
    int16_t g = Ground(c, row, 0);
    if (CellObject(c, row, 0) != -1 || CellBuilding(c, row) != 0 || g == 3 || g == 11 || g == 12) {
      return;
    }
  }
  SpawnEffect(static_cast<int16_t>(c * 64 + 32), S16(pcy * 64 - 608), 5, 0, 0, 0,
              EffectDeliveryTruck, 0, 0, 0);
  DeliveryTimer = 200;
  if (Rnd() < 0.5f) {
    // The kind and the two sheets have to change together, or the kind would no longer match the
    // sheet in DeliverySheet.
    DeliverySheetKind = static_cast<int16_t>(1 - DeliverySheetKind);
    std::swap(DeliverySheet, DeliverySheetOther);
  }
}

void UpdateDoorBreach() {
  const int16_t t = S16(BreachTimer - 1);
  BreachTimer = t;
  // Releases come on every fourth count, with a pause from 70 down to 30. A timer of 90 lets
  // civilians out at 89, 85, 81, 77 and 73, then infected from 29 down to 1. The count goes on
  // even when no slot is free.
  if (plat::Mod(t, 4) != 1 || !(t > 70 || t < 30)) return;
  const int s = FirstFreeSlot(0, 59);
  if (s < 0) return;
  const int bx = BreachX, by = BreachY;
  // A breach cell off the grid (only a bad peer or script sets one) lets nobody out.
  if (!CellOnGrid(bx, by)) return;
  int16_t x, y, facing;
  // A south wall puts the exit on the cell's lower edge, facing 90; otherwise the right edge is
  // used, facing 0.
  if (WallY(bx, by, 0) > 0) {
    x = static_cast<int16_t>(bx * 64 + 32);
    y = static_cast<int16_t>(by * 64 + 63);
    facing = 90;
  } else {
    x = static_cast<int16_t>(bx * 64 + 63);
    y = static_cast<int16_t>(by * 64 + 32);
    facing = 0;
  }
  const int16_t hint = static_cast<int16_t>(s + 1);
  int16_t kind = KindCivilian, state = StateWalk;
  if (t > 180) {
    PlayAt(static_cast<int16_t>(Floor(Rnd() * 1.9) + 14), x, y);
    // Moves the dog from pixel 63 to 66, just across the edge into the next cell.
    x = S16(x + 3);
    y = S16(y + 3);
    DoorOpen(bx, by) = std::max<uint8_t>(DoorOpen(bx, by), 20);
    kind = KindDog;
    state = StateCharge;
    // Ends the breach after one dog. It is set before SpawnNpc, so a failed spawn does not bring a
    // second attempt.
    BreachTimer = 0;
  } else if (t < 30) {
    PlayAt(static_cast<int16_t>(Floor(Rnd() * 2.9) + 60), x, y);
    kind = KindInfected;
    state = StateCharge;
  }
  int16_t got = SpawnNpc(x, y, kind, hint, 0);
  if (got < 0) return;
  NpcState[got] = state;
  NpcAngle[got] = facing;
}

void SpawnEscort(int16_t swat) {
  // The escort lives in slot 59, so an occupied slot means no new one. The hint passed below is
  // the slot plus one, hence 60.
  if (NpcActive[59] != 0) return;
  const double a = PlayerAngle * kDegToRad;
  const int16_t x = N16(PlayerX - std::cos(a) * 120);
  const int16_t y = N16(PlayerY - std::sin(a) * 120);
  const int cx = CellOf(x), cy = CellOf(y);
  // The spot 120 pixels behind the player must be in the player's own area and free of objects on
  // both layers, otherwise no escort comes.
  if (!CellInside(cx, cy) || CellBuilding(cx, cy) != CurrentArea || CellObject(cx, cy, 0) != -1 ||
      CellObject(cx, cy, 1) != -1) {
    return;
  }
  const bool isSwat = swat == -1;
  if (SpawnNpc(x, y, isSwat ? KindSwat : KindRebel, 60, 0) != 59) return;
  auto& acc = NpcAccessory[59];
  NpcLegsLook[59] = isSwat ? 2 : 4;
  acc[1] = isSwat ? 0 : 12;
  NpcTorsoLook[59] = 3;
  acc[0] = 15;
  acc[2] = 44;
  acc[3] = 0;
  NpcState[59] = StateWalk;
  NpcStateTimer[59] = 0;
  NpcHealth[59] = 200;
}

void PlaceFormationPoints() {
  const int32_t a0 = Near(Rnd() * 360);
  for (int k = 0; k < 4; ++k) {
    // One random start angle serves all four points, which keeps them a quarter turn apart: a
    // start of 300 gives 300, 30, 120 and 210 degrees.
    const double a = ((a0 + 90 * k) % 360) * kDegToRad;
    FormationX[k] = N16(PlayerX + std::cos(a) * 75);
    FormationY[k] = N16(PlayerY + std::sin(a) * 75);
  }
}
