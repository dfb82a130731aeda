// Shared start of the effects tests: the combat fixture (a clean NPC table on an open map, the
// sound log) and an empty pool.
#pragma once
#include <gtest/gtest.h>

#include "../actors/combat_fixture.h"
#include "effects/effects.h"
#include "effects/reset.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "world/state.h"

// Fills slots 0..top with live effects of one kind, as if spawned one by one.
inline void FillPool(int top, int16_t kind, int16_t life = 100) {
  for (int i = 0; i <= top; ++i) {
    EffectLife[i] = life;
    EffectKind[i] = kind;
    EffectX[i] = EffectY[i] = 3000;
    EffectVX[i] = EffectVY[i] = EffectP6[i] = EffectHeight[i] = EffectP9[i] = 0;
  }
  EffectUpper = static_cast<int16_t>(top);
}

// The slot of the first live effect of a kind, or -1.
inline int FindEffect(int16_t kind) {
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == kind) return i;
  return -1;
}

// Puts one effect into slot i (growing the pool to it) with every field given.
inline void SetEffect(int i, int16_t kind, int16_t x, int16_t y, int16_t life, int16_t height = 0,
                      int16_t vx = 0, int16_t vy = 0, int16_t p6 = 0, int16_t p9 = 0) {
  EffectKind[i] = kind;
  EffectX[i] = x;
  EffectY[i] = y;
  EffectLife[i] = life;
  EffectHeight[i] = height;
  EffectVX[i] = vx;
  EffectVY[i] = vy;
  EffectP6[i] = p6;
  EffectP9[i] = p9;
  if (EffectUpper < i) EffectUpper = static_cast<int16_t>(i);
}

class EffectsTest : public combat_test::CombatTest {
 protected:
  void SetUp() override {
    combat_test::CombatTest::SetUp();
    plat::SeedRnd(1234);
    ResetEffectsMapState();
    EffectPoolFull = 0;
    EffectCount = 0;
    TracerLife.fill(0);
    ScorchLife.fill(0);
    NetMarkerFrame.fill(0);
    NetMarkerState.fill(1);
    C4Countdown = 0;
    FollowStep = 0;
    CityMapOpen = HudSlide = 0;
  }
};
