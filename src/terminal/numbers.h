// Numbers read from typed and printed terminal lines.
#pragma once
#include <cstdint>
#include <string_view>

// The number at the start of a text: blanks skipped, an optional sign, then decimal digits up to
// the first character that is not one; nothing readable gives 0. Only plain decimals count (no
// hexadecimal or exponent forms), and a value past the 16-bit range saturates instead of
// overflowing.
int16_t LeadingNumber(std::string_view text);

// The same with an optional decimal part after a point ("2.5", " -0.4", "7."), kept to the 16-bit
// range; still no hexadecimal or exponent forms.
double LeadingDecimal(std::string_view text);

// The menu number of a console line: the leading number of the part before its first ".".
// "3. Delete User" gives 3, "### USER LIST ###" 0.
int16_t MenuNumber(std::string_view line);
