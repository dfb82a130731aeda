// Distance and field splitting, used all over the program.
#include <cmath>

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
