// A checksum of the whole NPC table, for comparing runs.
#pragma once
#include <cstdint>

#include "actors/state.h"

// Folds the table's 16-bit values into one number by xor and multiply, with unsigned wraparound.
// The order of fields and slots shapes the result, so sums compare only between builds that mix
// the same fields in the same order.
inline uint64_t NpcTableChecksum() {
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](int16_t v) {
    h ^= static_cast<uint16_t>(v);
    h *= 1099511628211ULL;
  };
  for (const NpcField* f : {&NpcActive, &NpcX, &NpcY, &NpcAngle, &NpcHealth, &NpcKind, &NpcState,
                            &NpcStateTimer, &NpcTarget, &NpcWander, &NpcThinkTimer, &NpcWanderDX,
                            &NpcWanderDY, &NpcMode, &NpcBurn, &NpcInfection, &NpcVoiceTimer,
                            &NpcWeapon, &NpcLegsLook, &NpcTorsoLook, &NpcHeadLook}) {
    for (int16_t v : *f) mix(v);
  }
  for (const auto& a : NpcAccessory) {
    for (int16_t v : a) mix(v);
  }
  mix(AnimTick);
  return h;
}
