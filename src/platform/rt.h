// Runtime basics every subsystem uses: the game's number conventions and the one
// program-wide random generator.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace plat {

// Truth values are 16-bit -1 and 0, in memory and in saves.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr int16_t Truth(bool b) { return b ? kTrue : kFalse; }

// "Nearest": round to the nearest integer, halves to the even neighbour. Relies on the
// default rounding mode (never changed anywhere in the program). Non-finite values give 0.
inline int32_t Near(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::nearbyint(v);
  if (r > 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r < -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// "Int": floor.
inline int32_t Floor(double v) {
  if (!std::isfinite(v)) return 0;
  double r = std::floor(v);
  if (r > 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r < -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// a \ b: integer division truncating toward zero; division by zero gives 0 instead of ending
// the program.
inline int32_t IDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (a == std::numeric_limits<int32_t>::min() && b == -1) return std::numeric_limits<int32_t>::max();
  return a / b;
}

// a Mod b: remainder with the sign of a (what C++'s % does); Mod 0 gives 0.
inline int32_t Mod(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// 16-bit policy: the game's 16-bit values are stored as int16_t and computed in 32 bits.
// Where the original would have overflowed (which ended it), the value saturates instead.
inline int16_t S16(int64_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}
// Nearest, then saturated to 16 bits: the assignment of a computed value to a 16-bit variable.
inline int16_t N16(double v) { return S16(Near(v)); }
inline int32_t S32(int64_t v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483648LL) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

// ---- The one uniform generator ------------------------------------------------------------
// Rnd() draws from [0, 1). Every random draw of the game goes through it, in the order the
// rules give, so a seed decides a whole run.
float Rnd();
// Reseed from the clock, as the game does before generation. With DREDMOOR_SEED=n in the
// environment every such reseed uses n instead, so a whole run is repeatable.
void Randomize();
// Reseed with a fixed value (tests, and DREDMOOR_SEED).
void SeedRnd(uint64_t seed);
// Number of draws since the last seed (tests check the order and count of draws).
uint64_t RndDraws();
// Tests only: the next draws return these values in order (each clamped into [0, 1)), then
// the seeded stream goes on where it was. Scripted draws count in RndDraws. SeedRnd drops what
// is left of the script; Randomize (the game's clock reseed) keeps it.
void ScriptRnd(std::initializer_list<float> values);
void ScriptRnd(const std::vector<float>& values);
// Scripted draws not taken yet.
size_t ScriptedRndLeft();

// The value of an environment variable, or "" when it is not set.
std::string Env(const char* name);
// True when the environment variable is set to something other than "" or "0".
bool EnvFlag(const char* name);

}  // namespace plat
