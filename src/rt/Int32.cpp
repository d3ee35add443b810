/*
 * Implements the runtime's real-to-integer conversions, real formatting and integer parsing.
 */
#include "rt/Int32.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace rt {

int32_t toInt32(double x) {
  // The negated in-range test also catches NaN, whose comparisons are all false; 2147483647.9
  // gives 2147483647, 2147483648.0 gives INT32_MIN.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Example: 2.5 gives 3, and -2.5 gives -2.
int32_t roundHalfUp(double x) { return toInt32(std::floor(x + 0.5)); }

std::string formatReal(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

bool parseInt(const std::string& text, int32_t& out) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  bool any = false;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    for (i += 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
      int c = text[i];
      int d = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
      // Masking at each step keeps value within 32 bits; "0xFFFFFFFF" reaches 4294967295, which
      // wrap turns into -1.
      value = (value * 16 + d) & 0xFFFFFFFFLL;
      any = true;
    }
  } else {
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // Decimal input wraps the same way: "4294967297" ends as 1.
      value = (value * 10 + (text[i] - '0')) & 0xFFFFFFFFLL;
      any = true;
    }
  }
  if (!any) return false;
  out = wrap(negative ? -value : value);
  return true;
}

}  // namespace rt
