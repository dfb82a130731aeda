#include "terminal/numbers.h"

#include "platform/rt.h"

namespace {

// Blanks, a sign and the whole digits; `i` is left on the first character after them.
int64_t WholePart(std::string_view text, size_t& i, bool& negative) {
  i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Past the 16-bit range the value only saturates, so stop growing it there.
    if (value <= 100000) value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int16_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  const int64_t value = WholePart(text, i, negative);
  return plat::S16(negative ? -value : value);
}

double LeadingDecimal(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  double value = static_cast<double>(WholePart(text, i, negative));
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) value += (text[i] - '0') * scale;
  }
  if (negative) value = -value;
  return value < -32768 ? -32768 : value > 32767 ? 32767 : value;
}

int16_t MenuNumber(std::string_view line) { return LeadingNumber(line.substr(0, line.find('.'))); }
