#include <gtest/gtest.h>

#include <cstdlib>

#include "rt/StdRandom.hpp"

// A draw is three rand() results packed 12 + 12 + 8 bits and scaled by 2^-32.
TEST(StdRandom, ComposesThreeDrawsOfRand) {
  rt::StdRandom::seed(1234);
  double first = rt::StdRandom::next();
  std::srand(1234);
  std::rand();  // the draw discarded at seeding
  uint32_t a = std::rand() & 0xFFF, b = std::rand() & 0xFFF, c = std::rand() & 0xFF;
  EXPECT_DOUBLE_EQ(first, (a | (b << 12) | (c << 24)) / 4294967296.0);
  for (int i = 0; i < 1000; ++i) {
    double v = rt::StdRandom::next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

// Each seeding from the clock starts a fresh sequence, even two in a row.
TEST(StdRandom, SeedingsFromTheClockDiffer) {
  rt::StdRandom::seedFromClock();
  double first = rt::StdRandom::next();
  rt::StdRandom::seedFromClock();
  EXPECT_NE(rt::StdRandom::next(), first);
}
