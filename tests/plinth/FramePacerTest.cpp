#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "plinth/FramePacer.hpp"

using plinth::FramePacer;
using Nanos = FramePacer::Nanos;

namespace {

constexpr Nanos kMs = 1000000;
constexpr Nanos kSecond = 1000 * kMs;

// A loop on a fake clock: each turn the loop wakes at `now`, starts a frame
// when one is due, then spends `turn(wait)` before waking again.
template <class Turn>
std::vector<Nanos> runLoop(FramePacer& pacer, Nanos until, Turn turn, Nanos now = 0) {
  std::vector<Nanos> starts;
  while (now < until) {
    Nanos wait = pacer.waitBefore(now);
    if (wait == 0) {
      pacer.frameStarted(now);
      starts.push_back(now);
    }
    now += turn(wait);
  }
  return starts;
}

int framesIn(const std::vector<Nanos>& starts, Nanos from, Nanos to) {
  int n = 0;
  for (Nanos s : starts) n += s >= from && s < to;
  return n;
}

TEST(FramePacerTest, TheFirstFrameStartsAtOnce) {
  FramePacer pacer;
  EXPECT_EQ(pacer.waitBefore(12345), 0);
  pacer.frameStarted(12345);
  EXPECT_EQ(pacer.waitBefore(12345), pacer.period());
}

TEST(FramePacerTest, NoLoopGetsMoreThanSixtyFramesASecond) {
  struct Case {
    const char* name;
    Nanos step;  // time a loop turn takes; 0: the turn sleeps exactly the wait asked
  } cases[] = {{"144 Hz display", kSecond / 144},
               {"1000 Hz display", kMs},
               {"busy 0-ms loop", 1000},
               {"exact sleeper", 0}};
  for (const auto& c : cases) {
    FramePacer pacer(60);
    auto starts =
        runLoop(pacer, 10 * kSecond, [&](Nanos wait) { return c.step ? c.step : (wait ? wait : 1); });
    for (int second = 0; second < 10; ++second)
      EXPECT_LE(framesIn(starts, second * kSecond, (second + 1) * kSecond), 60)
          << c.name << " second " << second;
    // Rounding does not starve the rate either.
    EXPECT_GE(starts.size(), 598u) << c.name;
  }
}

TEST(FramePacerTest, SleepingInWholeMillisecondsKeepsTheRate) {
  FramePacer pacer(60);
  // The loop rounds every wait up to whole milliseconds and oversleeps by 1 ms more.
  auto starts =
      runLoop(pacer, 10 * kSecond, [](Nanos wait) { return wait ? (wait / kMs + 2) * kMs : 100000; });
  EXPECT_LE(starts.size(), 600u);
  EXPECT_GE(starts.size(), 598u);
}

TEST(FramePacerTest, ALowerFrameRateIsKept) {
  FramePacer pacer(30);
  auto starts = runLoop(pacer, 10 * kSecond, [](Nanos) { return kMs; });
  EXPECT_LE(starts.size(), 300u);
  EXPECT_GE(starts.size(), 299u);
}

TEST(FramePacerTest, AStallIsNotMadeUpWithABurst) {
  FramePacer pacer(60);
  Nanos now = 0;
  std::vector<Nanos> starts = runLoop(pacer, kSecond, [](Nanos) { return kMs; });
  now = starts.back();
  // The last frame took 200 ms.
  now += 200 * kMs;
  auto after = runLoop(
      pacer, now + kSecond, [](Nanos) { return kMs; }, now);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), now);  // the late frame runs at once...
  for (size_t i = 1; i < after.size(); ++i)
    EXPECT_GE(after[i] - after[i - 1], pacer.period() - kMs) << "frame " << i;  // ...and no burst follows
  EXPECT_LE(framesIn(after, now, now + 200 * kMs), 13);
}

TEST(FramePacerTest, RatesAboveSixtyAndInvalidRatesAreRefused) {
  struct Case {
    double asked, got;
  } cases[] = {{144, 60}, {60, 60}, {30, 30},
               {0, 30},   {-1, 30}, {std::numeric_limits<double>::quiet_NaN(), 30}};
  for (const auto& c : cases) {
    FramePacer pacer(30);
    pacer.setFrameRate(c.asked);
    EXPECT_EQ(pacer.frameRate(), c.got) << c.asked;
  }
  EXPECT_EQ(FramePacer(240).period(), 16666667);
}

TEST(FramePacerTest, ARateChangeTakesEffectFromTheLastFrame) {
  FramePacer pacer(60);
  pacer.frameStarted(0);
  pacer.setFrameRate(30);
  EXPECT_EQ(pacer.waitBefore(10 * kMs), pacer.period() - 10 * kMs);
}

}  // namespace
