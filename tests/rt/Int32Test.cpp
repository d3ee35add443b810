/*
 * Table tests for the runtime's 32-bit integer helpers: conversion of a double by truncation,
 * rounding halves up, wrap-around add, subtract and multiply, a remainder guarded against zero and
 * -1 divisors, formatting reals as text, and parsing a leading integer in decimal or hex.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rt/Int32.hpp"

TEST(Int32, TruncationIsTowardZeroAndDefinedEverywhere) {
  struct Case {
    double in;
    int32_t out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // In range, truncation is toward zero, so -0.9 gives 0 and 2147483647.9 gives 2147483647.
  // Anything out of range, either infinity, or NaN gives INT32_MIN.
  for (auto c : {Case{2.9, 2}, Case{-2.9, -2}, Case{-0.9, 0}, Case{2147483647.9, 2147483647},
                 Case{-2147483648.5, -2147483647 - 1}, Case{2147483648.0, INT32_MIN}, Case{-3e9, INT32_MIN},
                 Case{inf, INT32_MIN}, Case{-inf, INT32_MIN}, Case{std::nan(""), INT32_MIN}})
    EXPECT_EQ(rt::toInt32(c.in), c.out) << c.in;
}

// floor(x + 0.5): halves go up, also below zero, where truncation of x + 0.5,
// rounding half away from zero and rounding half to even all answer otherwise.
TEST(Int32, NearestTakesHalvesUp) {
  struct Case {
    double in;
    int32_t out;
  };
  // Traced: -2.5 + 0.5 = -2.0, and its floor is -2. Also 2147483646.5 + 0.5 = 2147483647.0, which
  // still fits.
  for (auto c : {Case{2.5, 3}, Case{0.5, 1}, Case{1.5, 2}, Case{-0.5, 0}, Case{-1.5, -1}, Case{-2.5, -2},
                 Case{-0.6, -1}, Case{-0.4, 0}, Case{-1.7, -2}, Case{-2.6, -3}, Case{2.4, 2}, Case{-3.0, -3},
                 Case{2147483646.5, 2147483647}, Case{std::nan(""), INT32_MIN}})
    EXPECT_EQ(rt::roundHalfUp(c.in), c.out) << c.in;
}

TEST(Int32, WrapAndGuardedRemainder) {
  EXPECT_EQ(rt::addWrap(2147483647, 1), INT32_MIN);
  EXPECT_EQ(rt::addWrap(INT32_MIN, -1), 2147483647);
  EXPECT_EQ(rt::subWrap(INT32_MIN, 1), 2147483647);
  EXPECT_EQ(rt::subWrap(0, INT32_MIN), INT32_MIN);
  // 65536 * 65536 = 2^32, whose low 32 bits are 0. 65536 * 32768 = 2^31, which wraps to INT32_MIN.
  // 0x7FFFFFFF * 3 = 0x17FFFFFFD, which keeps 0x7FFFFFFD.
  EXPECT_EQ(rt::mulWrap(65536, 65536), 0);
  EXPECT_EQ(rt::mulWrap(65536, 32768), INT32_MIN);
  EXPECT_EQ(rt::mulWrap(-3, 7), -21);
  EXPECT_EQ(rt::mulWrap(0x7FFFFFFF, 3), 0x7FFFFFFD);
  // The result takes the sign of the dividend. A zero divisor and a divisor of -1 both give 0, so
  // INT32_MIN % -1 never overflows.
  EXPECT_EQ(rt::remOrZero(-7, 3), -1);
  EXPECT_EQ(rt::remOrZero(7, -3), 1);
  EXPECT_EQ(rt::remOrZero(7, 0), 0);
  EXPECT_EQ(rt::remOrZero(INT32_MIN, -1), 0);
  EXPECT_EQ(rt::remOrZero(5, -1), 0);
}

TEST(Int32, RealsAsText) {
  struct Case {
    double in;
    const char* out;
  };
  // In these cases the output matches printf's %.15g: 15 significant digits, and exponent form
  // once the exponent reaches 15 or drops below -4, so 1e15 prints as 1e+15 and 0.00001 as 1e-05.
  // Negative zero keeps its sign.
  for (auto c : {Case{0.1, "0.1"}, Case{1e21, "1e+21"}, Case{3, "3"}, Case{1.0 / 3, "0.333333333333333"},
                 Case{-0.5, "-0.5"}, Case{100, "100"}, Case{123456789012345678.0, "1.23456789012346e+17"},
                 Case{999999999999999.0, "999999999999999"}, Case{1e15, "1e+15"}, Case{0.0001, "0.0001"},
                 Case{0.00001, "1e-05"}, Case{-0.0, "-0"}})
    EXPECT_EQ(rt::formatReal(c.in), c.out) << c.out;
}

TEST(Int32, ParseIntReadsLeadingDigitsAndHex) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"  42abc", true, 42},
      {"-0x10", true, -16},
      {"abc", false, 0},
      {"", false, 0},
      {"+7", true, 7},
      {"\t\n 9", true, 9},
      {"12.7", true, 12},
      {"- 5", false, 0},
      {"0", true, 0},
      // hexadecimal digits in both cases, after "0x" or "0X"
      {"0xaf", true, 0xAF},
      {"0xAF", true, 0xAF},
      {"0XfF", true, 0xFF},
      {"0xbCdE", true, 0xBCDE},
      {"0x1g", true, 1},
      {"0x09", true, 9},
      // without the prefix, a letter ends the number
      {"1f", true, 1},
      {"a1", false, 0},
      // hexadecimal colours fill all 32 bits
      {"0xFFFFFFFF", true, -1},
      {"0x80000000", true, INT32_MIN},
  };
  // v starts at a marker value, so the test can see that a failed parse leaves the output
  // untouched.
  for (const Case& c : cases) {
    int32_t v = 12345;
    EXPECT_EQ(rt::parseInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
  }
}
