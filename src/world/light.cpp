// Light of the street view.
#include "world/light.h"

#include <cmath>
#include <cstdlib>

#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/state.h"

using plat::Near;

// Works out the brightness of a world point from the player's facing, the clock and a set of
// roaming spots. LightAt measures the point's bearing from the stored light origin, so
// SetLightOrigin has to run again once the player moves or turns. SpotLightLevel reads the
// positions that MoveLightSpots shifts, and LightAt applies it only in one map style.
float SpotLightLevel(int16_t x, int16_t y) {
  float m = 1.0f;
  for (int i = 0; i < kLightSpots; ++i) {
    const int16_t dx = plat::S16(LightSpotX[i] - x), dy = plat::S16(LightSpotY[i] - y);
    if (std::abs(dx) < 175 && std::abs(dy) < 175) {
      // Gives 0.125 at the centre and reaches 1 at distance 175, so the box test above drops no
      // spot that matters.
      const float v = static_cast<float>(Dist(LightSpotX[i], LightSpotY[i], x, y) / 200.0 + 0.125);
      if (v < m) m = v;
    }
  }
  if (MapStyle == MapStyleSewers) return static_cast<float>((1.0 - m) / 2 + 0.5);
  // The third scene set keeps its shadows all the time; elsewhere they come and go with the
  // blackout, the only thing that turns them on there.
  if (MapStyle == MapStyleX) return m;
  const int t = BlackoutTimer;
  // Fades the shadow in and out: with m 0.125, t 100 gives 0.5625 and t 0 gives 1.
  if (t < 200) m = static_cast<float>(1.0 - (t / 200.0) * (1.0 - m));
  if (t > 800) m = static_cast<float>(1.0 - ((1000 - t) / 200.0) * (1.0 - m));
  return m;
}

float LightAt(int16_t x, int16_t y, int16_t twoLevel, int16_t noSpots) {
  const double a = static_cast<double>(GetAngle(LightOriginX, LightOriginY, x, y)) * 180 / 3.14;
  const int32_t q = plat::Mod(Near(540 - a), 360);
  int32_t t = q - PlayerAngle;
  if (t < 0) t += 360;
  t = std::abs(t - 180);
  // t is now the angle off the facing. After the factor 1.5, light is full up to about 23 degrees,
  // 0.75 at 35 and 0 from 70.
  double f = (70.0 - t) / 70.0;
  if (f < 0) f = 0;
  f *= 1.5;
  if (f > 1) f = 1;
  if (CurrentArea < 2) {
    if (Clock < 200) f = 1 - (Clock / 200.0) * (1 - f);
    if (Clock > 1800 && Clock < 2000) f = 1 - ((2000 - Clock) / 200.0) * (1 - f);
  }
  float result;
  if (twoLevel == -1) {
    result = f >= static_cast<double>(0.05f) ? 1.0f : 0.0f;
  } else {
    if (MapStyle == MapStyleX && noSpots == 0) f *= SpotLightLevel(x, y);
    result = static_cast<float>(f);
  }
  if (PerceptolTimer > 0) return 1.0f;
  return result;
}

void MoveLightSpots() {
  for (int i = 0; i < kLightSpots; ++i) {
    if (MapStyle == MapStyleSurface || MapStyle == MapStyleX) {
      int v = LightSpotX[i] - 3;
      if (MapStyle == MapStyleX) v -= 22;
      LightSpotX[i] = plat::S16(v);
    } else {
      LightSpotX[i] = plat::N16(std::cos(static_cast<double>(i)) * 20 + LightSpotX[i]);
      LightSpotY[i] = plat::N16(std::sin(static_cast<double>(i)) * 20 + LightSpotY[i]);
    }
    if (Dist(LightSpotX[i], LightSpotY[i], PlayerX, PlayerY) > 431) {
      const double r = static_cast<double>(plat::Rnd()) * 6.28;
      LightSpotX[i] = plat::N16(430 * std::cos(r) + PlayerX);
      LightSpotY[i] = plat::N16(430 * std::sin(r) + PlayerY);
    }
  }
}

void SetLightOrigin() {
  const double b = PlayerAngle * 3.14 / 180;
  LightOriginX = plat::N16(PlayerX - std::cos(b) * 60);
  LightOriginY = plat::N16(PlayerY - std::sin(b) * 60);
}
