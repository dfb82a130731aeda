// The effect pool of a heavy fight: kind, life, height, the ninth field and how many, filled up
// to every slot with the rarer kinds. The effect drawer's and the whole frame's benchmarks share it.
#pragma once
#include <cstdint>
#include <iterator>
#include <vector>

#include "effects/state.h"

namespace fight_mix {

struct Part {
  int16_t kind, life, height, p9;
  int count;
};

inline std::vector<Part> Parts() {
  std::vector<Part> mix = {
      {0, 12, 20, 0, 60},  {1, 8, 10, 0, 30},   {2, 12, 10, 0, 15},  {13, 8, 10, 0, 15},  {40, 50, 4, 0, 40},
      {40, 50, 0, 1, 20},  {21, 3, 0, 0, 40},   {34, 15, 10, 0, 30}, {14, 6, 10, 0, 30},  {6, 12, 0, 0, 36},
      {8, 120, 0, 0, 24},  {9, 7, 0, 0, 1},     {9, 3, 0, 0, 1},     {46, 140, 0, 0, 1},  {4, 4, 10, 0, 20},
      {5, 12, 20, 0, 6},   {33, 40, 0, 0, 6},   {7, 20, 20, 0, 4},   {18, 14, 20, 0, 3},  {22, 30, 20, 0, 3},
      {16, 20, 10, 0, 4},  {38, 30, 10, 5, 3},  {39, 30, 0, 5, 3},   {29, 12, 0, 0, 20},  {81, 300, 0, 0, 10},
      {30, 200, 0, 0, 2},  {31, 200, 0, 0, 2},  {32, 200, 0, 3, 2},  {43, 200, 0, 0, 2},  {47, 200, 0, 0, 2}};
  const int16_t others[] = {3, 12, 15, 17, 19, 20, 23, 24, 25, 27, 28, 35, 36, 37, 41, 42, 44, 45, 48, 49, 50, 51, 52, 53, 105, 131};
  int used = 0;
  for (const Part& p : mix) used += p.count;
  for (int n = 0; used < kEffectSlots; ++n, ++used) mix.push_back({others[n % std::size(others)], 30, 0, 1, 1});
  return mix;
}

// The kind of the c-th effect of a part: the arcade pickups count up from the part's kind.
inline int16_t KindOf(const Part& p, int c) {
  return p.kind >= 81 && p.kind < 100 ? static_cast<int16_t>(p.kind + c) : p.kind;
}

}  // namespace fight_mix
