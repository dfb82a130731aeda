// Smooth value noise for clouds, flames and textures (deterministic: a hash of the lattice).
#pragma once
#include <cmath>
#include <cstdint>

namespace gfx {

// Unsigned wraparound keeps the hash defined for negative coordinates. The low 24 bits, which a
// float holds exactly, are divided by their maximum to give 0 to 1 inclusive.
inline float LatticeValue(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.f;
}

// floor, unlike a plain cast, puts x = -0.3 in cell -1 with fx = 0.7. The fractions are then eased
// so cells join smoothly: 0.25 becomes 0.15625.
inline float ValueNoise(float x, float y, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = LatticeValue(x0, y0, seed), b = LatticeValue(x0 + 1, y0, seed);
  float c = LatticeValue(x0, y0 + 1, seed), d = LatticeValue(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sum of octaves, normalised to about 0..1.
inline float Fbm(float x, float y, int octaves, uint32_t seed) {
  // Three octaves weigh 0.5, 0.25 and 0.125, so the sum is divided by 0.875. octaves must be at
  // least 1, or this is 0 / 0.
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(x, y, seed + o * 101);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace gfx
