#include "rt/StdRandom.hpp"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <random>

namespace rt {

namespace {
uint32_t seeded = 0;
uint64_t drawn = 0;
}  // namespace

void StdRandom::seedFromClock() {
  // The clock alone repeats for processes started in the same tick; the
  // system's random source, where there is one, tells them apart.
  auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto s = static_cast<uint32_t>(ticks ^ (ticks >> 32));
  try {
    s ^= static_cast<uint32_t>(std::random_device()());
  } catch (const std::exception&) {
    // No random source: the clock alone.
  }
  seed(s);
}

void StdRandom::seed(uint32_t s) {
  std::srand(s);
  std::rand();
  seeded = s;
  drawn = 0;
}

double StdRandom::next() {
  uint32_t a = static_cast<uint32_t>(std::rand()) & 0xFFFu;
  uint32_t b = static_cast<uint32_t>(std::rand()) & 0xFFFu;
  uint32_t c = static_cast<uint32_t>(std::rand()) & 0xFFu;
  uint32_t bits = a | (b << 12) | (c << 24);
  ++drawn;
  return bits * (1.0 / 4294967296.0);
}

uint32_t StdRandom::lastSeed() { return seeded; }

uint64_t StdRandom::draws() { return drawn; }

}  // namespace rt
