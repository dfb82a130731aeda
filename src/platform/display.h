// The presented frame: the 640x480 back buffer, Flip with the gamma ramp, screenshots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace plat {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// The back buffer the game draws into (exists before the window opens, for tests).
Surface& BackBuffer();

// Presents the back buffer (through the gamma ramp) and counts the frame for the script
// harness, which runs its events and shots for this frame number here. In order: the ramp is
// applied into the presented frame, the presenter shows it, the count goes up, the frame hook
// runs with the new count. The back buffer keeps its contents.
void Flip();
// Number of frames presented since start (every Flip counts).
uint64_t PresentedFrames();
// Presents the last finished frame again (what an expose does).
void PresentAgain();

// The display's gamma ramp: 3 x 256 16-bit entries, applied as a lookup table when presenting:
// an 8-bit channel value c shows as ramp[c] / 257 rounded to the nearest level (so the identity
// ramp i * 257 shows every colour unchanged, and 65535 is full brightness). The back buffer
// itself is never changed by the ramp; a new ramp shows from the next Flip on.
struct GammaRamp {
  uint16_t red[256], green[256], blue[256];
};
GammaRamp IdentityRamp();
void GetGammaRamp(GammaRamp* ramp);
void SetGammaRamp(const GammaRamp& ramp);
// The frame as presented (after gamma), 640x480 0x00RRGGBB.
const uint32_t* PresentedPixels();
// Writes the frame as presented to a PNG file. Returns false with a reason.
bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
// Writes any surface to PNG (for the content generator's contact sheets and map dumps too).
bool SavePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string* error = nullptr);
// Reads a PNG as 0x00RRGGBB pixels (for tests that compare against stored pictures).
bool LoadPng(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height,
             std::string* error = nullptr);

}  // namespace plat
