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
  for (auto c : {Case{2.9, 2}, Case{-2.9, -2}, Case{2147483647.9, 2147483647},
                 Case{-2147483648.5, -2147483647 - 1}, Case{2147483648.0, INT32_MIN}, Case{-3e9, INT32_MIN},
                 Case{inf, INT32_MIN}, Case{-inf, INT32_MIN}, Case{std::nan(""), INT32_MIN}})
    EXPECT_EQ(rt::toInt32(c.in), c.out) << c.in;
}

TEST(Int32, NearestTakesHalvesUp) {
  EXPECT_EQ(rt::roundHalfUp(2.5), 3);
  EXPECT_EQ(rt::roundHalfUp(-2.5), -2);
  EXPECT_EQ(rt::roundHalfUp(-2.6), -3);
}

TEST(Int32, WrapAndGuardedRemainder) {
  EXPECT_EQ(rt::addWrap(2147483647, 1), INT32_MIN);
  EXPECT_EQ(rt::subWrap(INT32_MIN, 1), 2147483647);
  EXPECT_EQ(rt::remOrZero(-7, 3), -1);
  EXPECT_EQ(rt::remOrZero(7, 0), 0);
  EXPECT_EQ(rt::remOrZero(INT32_MIN, -1), 0);
}

TEST(Int32, RealsAsText) {
  EXPECT_EQ(rt::formatReal(0.1), "0.1");
  EXPECT_EQ(rt::formatReal(1e21), "1e+21");
  EXPECT_EQ(rt::formatReal(3), "3");
  EXPECT_EQ(rt::formatReal(1.0 / 3), "0.333333333333333");
}

TEST(Int32, ParseIntReadsLeadingDigitsAndHex) {
  int32_t v = 0;
  EXPECT_TRUE(rt::parseInt("  42abc", v));
  EXPECT_EQ(v, 42);
  EXPECT_TRUE(rt::parseInt("-0x10", v));
  EXPECT_EQ(v, -16);
  EXPECT_FALSE(rt::parseInt("abc", v));
  EXPECT_FALSE(rt::parseInt("", v));
}
