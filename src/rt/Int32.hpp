#pragma once
// 32-bit integer semantics of the runtime, defined for every input.
#include <cstdint>
#include <string>

namespace rt {

// Truncation toward zero. NaN, infinities and values outside the 32-bit range
// give INT32_MIN, as the x86-64 conversion instruction does.
int32_t toInt32(double x);

// The nearest integer as the system takes it: floor(x + 0.5), halves up.
int32_t roundHalfUp(double x);

// Two's-complement wrap-around arithmetic (signed overflow is not allowed in C++).
constexpr int32_t wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
constexpr int32_t addWrap(int32_t a, int32_t b) { return wrap(int64_t{a} + b); }
constexpr int32_t subWrap(int32_t a, int32_t b) { return wrap(int64_t{a} - b); }
constexpr int32_t mulWrap(int32_t a, int32_t b) { return wrap(int64_t{a} * b); }

// Remainder with the sign of the dividend; 0 when the divisor is 0 instead of a fault.
constexpr int32_t remOrZero(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return 0;
  return a % b;
}

// A real as the runtime writes it: "%.15g".
std::string formatReal(double x);

// Leading integer of a text: optional blanks and sign, then "0x" hex or decimal
// digits. Returns false when the text holds no number.
bool parseInt(const std::string& text, int32_t& out);

}  // namespace rt
