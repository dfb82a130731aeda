// The light of the street view: the flashlight cone at night, twilight, the roaming spots and
// Perceptol.
#pragma once
#include <cstdint>

// Brightness 0..1 of a world point. twoLevel -1 gives only 0 or 1; noSpots != 0 leaves the
// spot shadows out. Catch-up frames get the same light: rules read it.
float LightAt(int16_t x, int16_t y, int16_t twoLevel, int16_t noSpots);
// The spot factor of a world point: pools of light in the sewers, patches of shadow during a
// blackout elsewhere.
float SpotLightLevel(int16_t x, int16_t y);
// Moves the eight spots; one that strays beyond 431 pixels reappears 430 pixels from the player.
void MoveLightSpots();
// The flashlight's origin, 60 pixels behind the player.
void SetLightOrigin();
