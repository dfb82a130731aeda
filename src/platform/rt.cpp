/*
 * Supplies the program's random numbers and its environment lookups. A draw takes the next
 * scripted value while any are left, otherwise the next output of one PCG32 generator; both kinds
 * add to the same counter. Seeding resets the generator, the counter and the script together, and
 * the first draw seeds by itself if nothing has done so yet. The state is plain globals without a
 * lock, so calls must not overlap across threads.
 */
#include "platform/rt.h"

#include <chrono>
#include <cstdlib>
#include <utility>

namespace plat {
namespace {
// PCG32 (O'Neill): small, fast and statistically sound; 24 bits make the float exact.
struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t inc = 0xda3e39cb94b95bdbULL;
  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined in C++, into a shift by 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  void Seed(uint64_t s) {
    state = 0;
    inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    Next();
    state += s;
    Next();
  }
};
Pcg32 g_rng;
uint64_t g_draws = 0;
bool g_seeded_once = false;
std::vector<float> g_script;
size_t g_script_pos = 0;

float ClampDraw(float v) {
  // Written as a negated test so that NaN becomes 0 too.
  if (!(v >= 0.0f)) return 0.0f;
  if (v >= 1.0f) return 0.99999994f;
  return v;
}
}  // namespace

float Rnd() {
  if (!g_seeded_once) Randomize();
  ++g_draws;
  if (g_script_pos < g_script.size()) return ClampDraw(g_script[g_script_pos++]);
  return static_cast<float>(g_rng.Next() >> 8) * (1.0f / 16777216.0f);
}

void SeedRnd(uint64_t seed) {
  g_rng.Seed(seed);
  g_draws = 0;
  g_seeded_once = true;
  g_script.clear();
  g_script_pos = 0;
}

void ScriptRnd(std::initializer_list<float> values) { ScriptRnd(std::vector<float>(values)); }

void ScriptRnd(const std::vector<float>& values) {
  if (!g_seeded_once) Randomize();
  g_script = values;
  g_script_pos = 0;
}

size_t ScriptedRndLeft() { return g_script.size() - g_script_pos; }

void Randomize() {
  // A test's scripted draws outlast the game's own reseeds (the loot's item pick reseeds in the
  // middle of a search); only SeedRnd drops them.
  std::vector<float> script(g_script.begin() + static_cast<std::ptrdiff_t>(g_script_pos), g_script.end());
  std::string s = Env("DREDMOOR_SEED");
  if (!s.empty()) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    SeedRnd(static_cast<uint64_t>(v));
  } else {
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    SeedRnd(static_cast<uint64_t>(now));
  }
  // Put back last, because SeedRnd has just emptied the script and rewound its position.
  g_script = std::move(script);
}

uint64_t RndDraws() { return g_draws; }

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool EnvFlag(const char* name) {
  std::string v = Env(name);
  return !v.empty() && v != "0";
}

}  // namespace plat
