#include <cmath>

#include "actors/actors.h"

double Falloff(int16_t a, int16_t b, int16_t d) {
  if (b == 0 || b == a || d > b) return 0.0;
  return std::cos(static_cast<double>(d - a) / (b - a) * 1.57);
}
