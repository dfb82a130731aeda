// Distance and field splitting, used all over the program.
#include <cmath>
#include <cstdio>
#include <random>

#include "platform/rt.h"
#include "shell/shell.h"

float Dist(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  int16_t dy = plat::S16(y1 - y2);
  int16_t dx = plat::S16(x1 - x2);
  return static_cast<float>(std::sqrt(static_cast<double>(dy) * dy + static_cast<double>(dx) * dx));
}

std::string GetField(const std::string& text, int16_t n, std::string& delim) {
  if (delim.empty()) delim.assign(1, ',');
  // The field starts right after the delimiter that brings the count to n; its first character
  // is taken whatever it is, so an empty middle field yields the next delimiter and field.
  size_t start = std::string::npos;
  if (n == 1) {
    start = 0;
  } else if (n > 1 && delim.size() == 1) {
    int count = 1;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == delim[0] && ++count == n) {
        start = i + 1;
        break;
      }
    }
  }
  if (start == std::string::npos || start >= text.size()) return "";
  size_t end = delim.size() == 1 ? text.find(delim[0], start + 1) : std::string::npos;
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string GetField(const std::string& text, int16_t n, const std::string& delim) {
  std::string d = delim;
  return GetField(text, n, d);
}

std::string CreateNewGuid() {
  // A GUID must differ from run to run and from every other machine's, so it comes from the
  // system's entropy and never from the game's seeded generator, whose sequence it would shift.
  static std::random_device source;
  uint8_t b[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t w = source();
    for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(w >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the standard variant
  char text[40];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}
