// Shared start of the effects tests: an empty pool and quiet globals.
#pragma once
#include <gtest/gtest.h>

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
    EffectX[i] = EffectY[i] = 0;
  }
  EffectUpper = static_cast<int16_t>(top);
}

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SeedRnd(1234);
    ResetEffectsMapState();
    EffectPoolFull = 0;
    EffectCount = 0;
    TracerLife.fill(0);
    ScorchLife.fill(0);
    CityMapOpen = HudSlide = 0;
    Hosting = Joined = NetGame = 0;
    ArcadeMode = 0;
  }
};
