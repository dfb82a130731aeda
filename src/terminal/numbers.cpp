#include "terminal/numbers.h"

#include "platform/rt.h"

int16_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Past the 16-bit range the value only saturates, so stop growing it there.
    if (value <= 100000) value = value * 10 + (text[i] - '0');
  }
  return plat::S16(negative ? -value : value);
}

int16_t MenuNumber(std::string_view line) { return LeadingNumber(line.substr(0, line.find('.'))); }
