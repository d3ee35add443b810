#include "rt/StdRandom.hpp"

#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>

namespace rt {

namespace {
uint32_t seeded = 0;
uint64_t drawn = 0;
}  // namespace

void StdRandom::seedFromClock() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  uint32_t pid = static_cast<uint32_t>(getpid());
  uint32_t s = static_cast<uint32_t>(tv.tv_sec) * 1000000u + static_cast<uint32_t>(tv.tv_usec);
  seed(s ^ (pid | (pid << 16)));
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
