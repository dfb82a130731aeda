// Screen-wide tints through the display's gamma ramp. Every tint starts again from the ramp read
// at start-up, so tints never accumulate.
#include <algorithm>
#include <cstdlib>

#include "platform/display.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "world/state.h"

namespace {

// The entries a partial update visits; out-of-range starts and steps are brought into range
// rather than indexing past the ramp or never ending.
int FirstOf(int16_t firstEntry) { return std::max<int>(firstEntry, 0); }
int StepOf(int16_t stride) { return stride < 1 ? 1 : stride; }

// Fills entry i of GammaRamp in memory from GammaOriginal; the screen changes when the caller
// passes the ramp to SetGammaRamp. i must lie in 0..255.
void TintAll(int i, int32_t r, int32_t g, int32_t b) {
  GammaRamp.red[i] = static_cast<uint16_t>(TintEntry(GammaOriginal.red[i], r));
  GammaRamp.green[i] = static_cast<uint16_t>(TintEntry(GammaOriginal.green[i], g));
  GammaRamp.blue[i] = static_cast<uint16_t>(TintEntry(GammaOriginal.blue[i], b));
}

}  // namespace

// A negative percentage scales the entry towards 0, a positive one closes that share of the gap to
// 65535, and 0 keeps it. From 40000, -50 gives 20000 and 20 gives 65535 - 80 * 25535 / 100 =
// 45107.
int32_t TintEntry(int32_t original, int32_t pct) {
  pct = std::clamp(pct, -100, 100);
  int32_t v = original;
  if (pct < 0) v = plat::Near(original * (100.0 - std::abs(pct)) / 100.0);
  else if (pct > 0) v = plat::Near(65535.0 - (100.0 - pct) * (65535.0 - original) / 100.0);
  return std::clamp(v, 0, 65535);
}

void InitGammaControl() { plat::GetGammaRamp(&GammaOriginal); }

void SetGammaTint(int16_t& redPct, int16_t& greenPct, int16_t& bluePct, int16_t& firstEntry,
                  int16_t& stride) {
  if (GammaSupported != plat::kTrue) return;
  if (stride == 0) stride = 1;
  // Entries that the stride steps over keep what an earlier call wrote, yet the whole ramp is sent
  // afterwards.
  for (int i = FirstOf(firstEntry); i <= 255; i += StepOf(stride)) TintAll(i, redPct, greenPct, bluePct);
  plat::SetGammaRamp(GammaRamp);
}

// Takes plain values; the stride that the other overload may rewrite from 0 to 1 lands in a local
// and is dropped.
void SetGammaTint(int redPct, int greenPct, int bluePct, int firstEntry, int stride) {
  int16_t r = plat::S16(redPct), g = plat::S16(greenPct), b = plat::S16(bluePct),
          f = plat::S16(firstEntry), s = plat::S16(stride);
  SetGammaTint(r, g, b, f, s);
}

void ResetGamma() {
  if (GammaSupported == plat::kTrue) SetGammaTint(0, 0, 0, 0, 0);
}

void SetNightVisionRamp() {
  if (GammaSupported != plat::kTrue) return;
  for (int i = 0; i <= 255; ++i) {
    // The four darkest entries keep their start-up values, so black stays black. Entry 4 already
    // gets 31 percent red and blue and 49 percent green.
    if (i <= 3) TintAll(i, 0, 0, 0);
    else {
      int32_t rb = plat::Near(i / 4.0 + 30);
      TintAll(i, rb, plat::Near(i / 5.0 + 48), rb);
    }
  }
  plat::SetGammaRamp(GammaRamp);
}

void UpdateScreenGamma(int16_t& firstEntry, int16_t& stride) {
  if (SectorFade != 0 || GammaSupported != plat::kTrue) return;
  if (PerceptolTimer > 0) {
    SetNightVisionRamp();
    return;
  }
  if (stride == 0) stride = 1;
  int32_t h = PlayerHealth;
  if (h > 99) {
    h = 99;
    PlayerHealth = 99;
  }
  // The strength of the contrast curve: 1 at half health, 0.5 at none, 0.02 at 99.
  float f = h < 50 ? static_cast<float>(h / 100.0 + 0.5) : static_cast<float>(1 - (h - 50) / 50.0);
  for (int i = FirstOf(firstEntry); i <= 255; i += StepOf(stride)) {
    int32_t t;
    if (h >= 50) {
      // Darkens below entry 128 and brightens above it. At health 75, f is 0.5, so entry 0 gets
      // -50 and entry 255 gets 50.
      t = plat::Near((i - 128) * 0.78 * f);
    } else {
      // a peaks at 128 in mid-ramp and falls to 0 at entry 0. At health 20, f is 0.7: entry 64
      // gives u = 50, t = 35 and ends at -65, while entry 128 gives 30.
      int32_t a = 128 - std::abs(128 - i);
      int32_t u = plat::Near(a * 0.78);
      t = std::clamp(plat::Near(u * static_cast<double>(f)), 0, 100);
      t = i < 128 ? t - 100 : 100 - t;
      // Brightening is capped at half the health, so the 30 of entry 128 becomes 10 at health 20.
      if (h / 2.0 < t) t = plat::Near(h / 2.0);
    }
    TintAll(i, t, t, t);
  }
  plat::SetGammaRamp(GammaRamp);
}

void UpdateScreenGamma(int firstEntry, int stride) {
  int16_t f = plat::S16(firstEntry), s = plat::S16(stride);
  UpdateScreenGamma(f, s);
}
