// Small helpers the NPC rules share inside this subsystem.
#pragma once
#include <cmath>
#include <cstdint>

#include "actors/state.h"
#include "platform/rt.h"

// The lowest free slot in lo..hi, or -1.
inline int FirstFreeSlot(int lo, int hi) {
  for (int i = lo; i <= hi; ++i) {
    if (NpcActive[i] == 0) return i;
  }
  return -1;
}

inline bool IsNpcSlot(int v) { return v >= 0 && v < kNpcSlots; }

// Civilians, rebels and SWAT: the kinds that count as the human side.
inline bool IsHumanSide(int16_t kind) {
  return kind == KindCivilian || kind == KindRebel || kind == KindSwat;
}

// A cell coordinate from a world pixel, truncating toward zero.
inline int CellOf(int32_t pixel) { return pixel / 64; }
inline bool CellOnGrid(int cx, int cy) { return cx >= 0 && cx <= 255 && cy >= 0 && cy <= 255; }
inline bool CellInside(int cx, int cy) { return cx >= 1 && cx <= 254 && cy >= 1 && cy <= 254; }

constexpr double kDegToRad = 3.14 / 180;
