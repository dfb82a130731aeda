// The start-up splash: a television grows from the centre of a black screen, shows static,
// two news broadcasts and a zombie clip, then the view plunges into it and dissolves into noise.
#pragma once
#include <cstdint>

constexpr int16_t kSplashLastFrame = 300;
// A mouse button held before this frame skips to it.
constexpr int16_t kSplashSkipFrame = 295;
// What the television's screen shows on its two layers: a cell of the news picture, the
// zombie clip (layer 0 only) or one of the two static cells.
constexpr int16_t kSplashClip = 7;
constexpr int16_t kSplashStaticA = 11;
constexpr int16_t kSplashStaticB = 15;

// The zoom of frame f: one pixel of the television picture is zoom / 96 screen pixels wide.
float SplashZoom(int16_t f);
// Picks the two layers of frame f (drawing the random numbers of its window in order).
void SplashLayers(int16_t f, int16_t& layer0, int16_t& layer1);
// The volume of the static loop in hundredths of a decibel for frame f and its layers.
int32_t SplashStaticVolume(int16_t f, int16_t layer0, int16_t layer1);
// Starts the sounds that begin at frame f: the two news sounds, the hiss loop and the zombie
// voices.
void SplashSounds(int16_t f);
