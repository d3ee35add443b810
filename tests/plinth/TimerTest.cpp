/*
 * Drives the shared timer registry with a fake clock, checking the tick timing, stopping, and what
 * happens to a dropped timer.
 */
#include <gtest/gtest.h>

#include "plinth/Lib.hpp"
#include "plinth/utils/Timer.hpp"

TEST(Timer, TicksOncePerElapsedPeriodAndStopsWhenStoppedOrDropped) {
  int32_t now = 0;
  plinth::Lib::setClock([&] { return now; });
  auto timer = std::make_shared<plinth::utils::Timer>(4);
  int ticks = 0;
  timer->run = [&] { ++ticks; };
  timer->start();
  EXPECT_TRUE(plinth::utils::Timer::anyRunning());
  plinth::utils::Timer::tickAll(3);
  EXPECT_EQ(ticks, 0);
  // Ticking at 4 ends one 4-unit period; at 5 no further period has passed, so the count stays at
  // one.
  plinth::utils::Timer::tickAll(4);
  plinth::utils::Timer::tickAll(5);
  EXPECT_EQ(ticks, 1);
  timer->stop();
  plinth::utils::Timer::tickAll(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(plinth::utils::Timer::anyRunning());
  timer->start();
  timer.reset();
  plinth::utils::Timer::tickAll(200);  // a dropped timer is forgotten, not called
  EXPECT_FALSE(plinth::utils::Timer::anyRunning());
}
