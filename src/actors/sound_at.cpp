// Sounds of the world fade with the distance from the player and pan with the screen offset.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/projection.h"

using plat::Near;

int32_t VolumeForDistance(int32_t d) {
  if (d >= 500) return -10000;
  int32_t step = Near((500 - d) / 5.0);
  double q = (100 - step) / 10.0;
  return Near(-(q * q * q * q));
}

int32_t SoundVolumeAt(int16_t x, int16_t y) {
  return VolumeForDistance(Near(Dist(PlayerX, PlayerY, x, y)));
}

int32_t SoundPanAt(int16_t x, int16_t y) {
  int64_t pan = 14LL * (IsoX(x, y) - IsoX(PlayerX, PlayerY));
  return static_cast<int32_t>(std::clamp<int64_t>(pan, -10000, 10000));
}
