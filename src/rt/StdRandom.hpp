#pragma once
// The standard uniform generator: reals in [0, 1) built from three draws of the
// C library's rand(). Seeded once at process start; tests may reseed it.
#include <cstdint>

namespace rt {

class StdRandom {
 public:
  // Seeds from the clock mixed with the system's random source, then discards
  // one draw of rand().
  static void seedFromClock();
  // Seeds with a known value (tests), then discards one draw of rand() as start-up does.
  static void seed(uint32_t seed);
  static double next();
  // Where the sequence stands (rand()'s own state is hidden): the last seed
  // and the reals drawn since it.
  static uint32_t lastSeed();
  static uint64_t draws();
};

}  // namespace rt
