// The player's entry in the street view (the flashlight cone, then the figure), the footstep
// and the flat glows of muzzles and power-ups.
#include <cmath>

#include "actors/actors.h"
#include "actors/combat.h"
#include "actors/draw.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/state.h"
#include "shell/shell.h"

void DrawPlayerWithLight() {
  if (EpisodeEndTimer > 1512) return;
  if (ControlStyle < 2) DrawLightCone(0, 0);
  DrawHuman(0, 0, 0, 0);
}

void PlayFootstep() {
  if (SoundLoaded[0] <= 0) LoadSound(0);
  plat::SoundSetFrequency(SoundBufferOf(0), plat::Near(plat::Rnd() * 100 + 20000));
  int32_t volume = plat::Near(plat::Rnd() * 200 - 2000);
  PlaySound(0, volume, 0, 0);
}

void DrawRotatedQuad(int16_t x, int16_t y, int16_t angle, float red, float green, float blue,
                     int16_t& radius) {
  // The angle times ten in 32 bits: callers pass timers, which may run past 3276.
  int32_t turn = (static_cast<int32_t>(angle) * 10) % 360;
  auto corners = [&](double a, double r, int16_t* cx, int16_t* cy) {
    for (int i = 0; i < 4; ++i) {
      cx[i] = plat::N16(x + std::cos(i * 1.57 + a) * r);
      cy[i] = plat::N16(y - std::sin(i * 1.57 + a) * r / 2);
    }
  };
  int16_t cx[4], cy[4];
  corners(turn * 3.14 / 180, radius, cx, cy);
  plat::Rect first{65, 1, 127, 63};
  DrawSpriteQuad(QuadVertices, FxSheet, first, cx[3], cy[3], cx[2], cy[2], cx[0], cy[0], cx[1], cy[1],
                 red, green, blue, 1.0f, plat::kTrue);
  radius = plat::N16(radius * 1.5);
  corners((360 - turn) * 3.14 / 180, radius, cx, cy);
  plat::Rect second{193, 65, 255, 127};
  DrawShadedQuad(QuadVertices, FxSheet, second, cx[3], cy[3], cx[2], cy[2], cx[0], cy[0], cx[1], cy[1],
                 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, static_cast<int>(plat::kTrue));
}

void DrawRotatedQuad(int16_t x, int16_t y, int16_t angle, float red, float green, float blue,
                     int radius) {
  int16_t r = static_cast<int16_t>(radius);
  DrawRotatedQuad(x, y, angle, red, green, blue, r);
}
