/*
 * Checks Ease's curves as functions of t from 0 to 1. Points whose results are exact in doubles
 * are compared bit for bit, and transcendental results within EXPECT_DOUBLE_EQ's four-ULP margin.
 * Every curve but the exponentials is checked to start at 0 and end at 1. Further tests check that
 * the back curves overshoot the unit range and that Ease's constants read by name through its
 * reflected class info after initStatics.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvel/utils/Ease.hpp"

using corvel::utils::Ease;

namespace {

// One sample: a name for failure messages, the curve, the input t and the expected output.
struct Point {
  const char* name;
  double (*fn)(double);
  double t;
  double expected;
};

// Values that are exact in doubles: the curves must produce them bit for bit.
const Point kExact[] = {
    {"quadIn", Ease::quadIn, 0.5, 0.25},
    {"quadOut", Ease::quadOut, 0.5, 0.75},
    {"quadInOut", Ease::quadInOut, 0.25, 0.125},
    {"quadInOut", Ease::quadInOut, 0.5, 0.5},
    {"quadInOut", Ease::quadInOut, 0.75, 0.875},
    {"cubeIn", Ease::cubeIn, 0.5, 0.125},
    {"cubeOut", Ease::cubeOut, 0.5, 0.875},
    {"cubeInOut", Ease::cubeInOut, 0.25, 0.0625},
    {"cubeInOut", Ease::cubeInOut, 0.75, 0.9375},
    {"quartIn", Ease::quartIn, 0.5, 0.0625},
    {"quartOut", Ease::quartOut, 0.25, 175.0 / 256},
    {"quartOut", Ease::quartOut, 0.5, 15.0 / 16},
    {"quartInOut", Ease::quartInOut, 0.25, 1.0 / 32},
    {"quartInOut", Ease::quartInOut, 0.75, 31.0 / 32},
    {"quintIn", Ease::quintIn, 0.5, 1.0 / 32},
    {"quintOut", Ease::quintOut, 0.5, 31.0 / 32},
    {"quintInOut", Ease::quintInOut, 0.25, 1.0 / 64},
    {"quintInOut", Ease::quintInOut, 0.75, 63.0 / 64},
    // cos(PI / 2) is not 0 in doubles: the midpoint lands one step below 0.5.
    {"sineInOut", Ease::sineInOut, 0.5, 0.49999999999999994},
    {"bounceOut", Ease::bounceOut, 0.25, 121.0 / 256},
    {"bounceOut", Ease::bounceOut, 0.5, 49.0 / 64},
    {"bounceOut", Ease::bounceOut, 0.75, 249.0 / 256},
    {"bounceIn", Ease::bounceIn, 0.5, 15.0 / 64},
    {"bounceInOut", Ease::bounceInOut, 0.25, 15.0 / 128},
    {"bounceInOut", Ease::bounceInOut, 0.5, 0.5},
    {"bounceInOut", Ease::bounceInOut, 0.75, 113.0 / 128},
    {"circInOut", Ease::circInOut, 0.5, 0.5},
    {"expoIn", Ease::expoIn, 0.5, 1.0 / 32},
    {"expoOut", Ease::expoOut, 0.5, 31.0 / 32},
    {"expoInOut", Ease::expoInOut, 0.25, 0.015625},
    {"expoInOut", Ease::expoInOut, 0.75, 0.984375},
    {"backIn", Ease::backIn, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"backOut", Ease::backOut, 0.5, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"backInOut", Ease::backInOut, 0.25, 0.125 * (2.70158 * 0.5 - 1.70158)},
    // The exponential curves never reach their ends.
    {"expoIn", Ease::expoIn, 0, 0.0009765625},
    {"expoOut", Ease::expoOut, 1, 1 - 0.0009765625},
    {"expoInOut", Ease::expoInOut, 0, 0.00048828125},
    {"expoInOut", Ease::expoInOut, 1, 1 - 0.00048828125},
};

// Equality is exact, so a change that moves any result by one unit in the last place fails, naming
// the curve and t. The end points show expoIn(0) is 2^-10 = 0.0009765625 and expoInOut(0) half
// that.
TEST(EaseTest, ExactValues) {
  for (const Point& p : kExact) EXPECT_EQ(p.fn(p.t), p.expected) << p.name << "(" << p.t << ")";
}

// Transcendental results, within a few units in the last place.
TEST(EaseTest, ValuesOfTheCurvedFamilies) {
  // EXPECT_DOUBLE_EQ allows four units in the last place, room for results built from square
  // roots: sineOut(0.5) is sqrt(0.5) and circOut(0.5) is sqrt(1 - 0.25).
  const Point points[] = {
      {"sineIn", Ease::sineIn, 0.5, 1 - std::sqrt(0.5)},
      {"sineOut", Ease::sineOut, 0.5, std::sqrt(0.5)},
      {"sineInOut", Ease::sineInOut, 0.25, 0.5 - std::sqrt(0.5) * 0.5},
      {"circIn", Ease::circIn, 0.5, 1 - std::sqrt(0.75)},
      {"circOut", Ease::circOut, 0.5, std::sqrt(0.75)},
      {"circInOut", Ease::circInOut, 0.25, (1 - std::sqrt(0.75)) * 0.5},
      {"circInOut", Ease::circInOut, 0.75, (1 + std::sqrt(0.75)) * 0.5},
      {"backInOut", Ease::backInOut, 0.75, 1 - 0.125 * (2.70158 * 0.5 - 1.70158)},
  };
  for (const Point& p : points) EXPECT_DOUBLE_EQ(p.fn(p.t), p.expected) << p.name << "(" << p.t << ")";
}

TEST(EaseTest, EveryCurveButTheExponentialsRunsFromZeroToOne) {
  // The exponential curves are left out because they stay off 0 and 1. Each listed curve must meet
  // both ends within 1e-15.
  const std::pair<const char*, double (*)(double)> curves[] = {
      {"quadIn", Ease::quadIn},     {"quadOut", Ease::quadOut},     {"quadInOut", Ease::quadInOut},
      {"cubeIn", Ease::cubeIn},     {"cubeOut", Ease::cubeOut},     {"cubeInOut", Ease::cubeInOut},
      {"quartIn", Ease::quartIn},   {"quartOut", Ease::quartOut},   {"quartInOut", Ease::quartInOut},
      {"quintIn", Ease::quintIn},   {"quintOut", Ease::quintOut},   {"quintInOut", Ease::quintInOut},
      {"sineIn", Ease::sineIn},     {"sineOut", Ease::sineOut},     {"sineInOut", Ease::sineInOut},
      {"bounceIn", Ease::bounceIn}, {"bounceOut", Ease::bounceOut}, {"bounceInOut", Ease::bounceInOut},
      {"circIn", Ease::circIn},     {"circOut", Ease::circOut},     {"circInOut", Ease::circInOut},
      {"backIn", Ease::backIn},     {"backOut", Ease::backOut},     {"backInOut", Ease::backInOut},
  };
  for (const auto& [name, fn] : curves) {
    EXPECT_NEAR(fn(0), 0, 1e-15) << name;
    EXPECT_NEAR(fn(1), 1, 1e-15) << name;
  }
}

TEST(EaseTest, BackCurvesLeaveTheUnitInterval) {
  // At these inputs the back curves overshoot: backIn dips below -0.09 at t 0.42, backOut rises
  // past 1.09 at the mirror point 0.58, and backInOut leaves the range on both sides.
  EXPECT_LT(Ease::backIn(0.42), -0.09);
  EXPECT_GT(Ease::backOut(0.58), 1.09);
  EXPECT_LT(Ease::backInOut(0.2), 0);
  EXPECT_GT(Ease::backInOut(0.8), 1);
}

TEST(EaseTest, ConstantsByName) {
  // B1 is overwritten first, so the check shows initStatics sets the constants afresh rather than
  // reading what is already there.
  Ease::B1 = 0;
  const rt::ClassInfo& c = Ease::staticClassInfo();
  c.initStatics();
  // Each value compares as an rt::Value double. PI2 is half of PI, and EL is 2 PI / 0.45.
  EXPECT_EQ(c.getStatic("B1"), rt::Value(0.36363636363636365));
  EXPECT_EQ(c.getStatic("B2"), rt::Value(0.7272727272727273));
  EXPECT_EQ(c.getStatic("B3"), rt::Value(0.5454545454545454));
  EXPECT_EQ(c.getStatic("B4"), rt::Value(0.9090909090909091));
  EXPECT_EQ(c.getStatic("B5"), rt::Value(0.8181818181818182));
  EXPECT_EQ(c.getStatic("B6"), rt::Value(0.9545454545454546));
  EXPECT_EQ(c.getStatic("PI"), rt::Value(3.141592653589793));
  EXPECT_EQ(c.getStatic("PI2"), rt::Value(3.141592653589793 * 0.5));
  EXPECT_EQ(c.getStatic("EL"), rt::Value(2 * 3.141592653589793 / 0.45));
}

}  // namespace
