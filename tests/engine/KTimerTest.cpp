/*
 * Tests for the static action scheduler that a timer entity's update drives. delay, loop and
 * loopFor add actions to the shared actionList, and each update advances the static clock by the
 * engine's frame time and runs the due actions in list order. The fixture makes a new timer entity
 * before each test, which resets the clock and the list, and steps frames of 1/64 s so due times
 * are hit exactly; note logs an action's label with the frame at which it ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "engine/KTimer.hpp"
#include "rt/Object.hpp"
#include "support/ErrorText.hpp"

namespace {

using engine::KTimer;
using Log = std::vector<std::string>;

class KTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { timer_ = std::make_shared<KTimer>(); }
  // One frame of the given engine seconds.
  void step(double seconds) {
    // The timer takes the frame length from CV::elapsed, so it is set before each update.
    corvel::CV::elapsed = seconds;
    timer_->update();
  }
  // Frames of 1/64 s (exact in binary, so due times are hit exactly) until the clock reaches t.
  int runUntil(double t) {
    int frames = 0;
    while (KTimer::elapsed < t) {
      step(1.0 / 64);
      ++frames;
    }
    return frames;
  }
  rt::Fn<void()> note(const std::string& what) {
    return [this, what] { log_.push_back(what + "@" + std::to_string(frame())); };
  }
  // Rounds the clock to the nearest 1/64 s frame: 0.5 s is frame 32.
  int frame() const { return static_cast<int>(KTimer::elapsed * 64 + 0.5); }

  std::shared_ptr<KTimer> timer_;
  Log log_;
};

TEST_F(KTimerTest, DelayFiresOnceInTheFirstUpdateReachingItsTime) {
  KTimer::delay(note("half"), 0.5);
  KTimer::delay(note("default"));
  runUntil(2);
  // 0.5 s is reached at frame 32, and delay without a time waits one second, frame 64; a fired
  // oneshot leaves the list.
  EXPECT_EQ(log_, (Log{"half@32", "default@64"}));
  EXPECT_TRUE(KTimer::actionList->empty());
}

TEST_F(KTimerTest, LoopKeepsItsRhythmAndCatchesUpOnePeriodPerUpdate) {
  // A 0.25 s loop falls due at frames 16, 32 and 48 and keeps its genre and delai.
  auto a = KTimer::loop(note("tick"), 0.25);
  EXPECT_EQ(a->genre, "loop");
  EXPECT_EQ(a->delai, 0.25);
  runUntil(0.75);
  EXPECT_EQ(log_, (Log{"tick@16", "tick@32", "tick@48"}));
  log_.clear();
  step(1.0);  // the clock jumps to 1.75: four periods are due
  // The jump fires one tick and moves the due time to 1.25; the next three updates fire 1.25, 1.5
  // and 1.75, and the last finds nothing due, leaving at at 2.0.
  step(0);
  step(0);
  step(0);
  step(0);
  EXPECT_EQ(log_.size(), 4u);
  EXPECT_DOUBLE_EQ(a->at, 2.0);
}

TEST_F(KTimerTest, LoopForRunsTwiceWithTheDefaultsThenGoes) {
  int calls = 0;
  // With its default arguments loopFor runs twice and then removes itself.
  auto a = KTimer::loopFor([&] { ++calls; });
  runUntil(3);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(KTimer::actionList->empty());
  (void)a;
}

TEST_F(KTimerTest, DueActionsFireInListOrderNotDueOrder) {
  KTimer::delay(note("late"), 0.5);
  KTimer::delay(note("early"), 0.1);
  // One 1 s step makes both due at once; they run in the order they were added, not by due time.
  step(1);
  EXPECT_EQ(log_, (Log{"late@64", "early@64"}));
}

TEST_F(KTimerTest, ClearRemovesOnceAndIgnoresNullAndAbsent) {
  auto a = KTimer::delay(note("a"), 0.1);
  KTimer::delay(note("b"), 0.1);
  // Clearing the same action twice, clearing nullptr, and clearing on an empty list all do
  // nothing.
  KTimer::clear(a);
  KTimer::clear(a);
  KTimer::clear(nullptr);
  step(1);
  EXPECT_EQ(log_, (Log{"b@64"}));
  KTimer::clear(a);  // empty list
}

TEST_F(KTimerTest, ClearAllDropsEverythingAndANewTimerEntityResetsTheClock) {
  KTimer::delay(note("a"), 0.1);
  KTimer::loop(note("b"), 0.1);
  KTimer::clearAll();
  step(1);
  EXPECT_TRUE(log_.empty());
  KTimer::delay(note("c"), 5);
  // clearAll emptied the list, loops included; a new timer entity sets the clock back to 0 and
  // empties the list again, dropping c.
  timer_ = std::make_shared<KTimer>();
  EXPECT_EQ(KTimer::elapsed, 0);
  EXPECT_TRUE(KTimer::actionList->empty());
}

TEST_F(KTimerTest, AZeroDelayScheduledByAnActionFiresInTheSamePassAfterTheRest) {
  KTimer::delay(
      [this] {
        log_.push_back("f");
        KTimer::delay([this] { log_.push_back("g"); }, 0);
      },
      0.1);
  KTimer::delay([this] { log_.push_back("h"); }, 0.1);
  step(0.2);
  // f adds g with a zero delay during the pass; g lands after h and is already due, so it runs in
  // the same pass, after h.
  EXPECT_EQ(log_, (Log{"f", "h", "g"}));
}

TEST_F(KTimerTest, ClearingInsideAnAction) {
  // Clearing a later entry removes it before it is examined.
  KTimer::Action later;
  KTimer::delay(
      [&] {
        log_.push_back("a");
        KTimer::clear(later);
      },
      0.1);
  // later is assigned after the first delay, but the lambda captures it by reference, so it holds
  // the handle by the time the action runs.
  later = KTimer::delay([&] { log_.push_back("later"); }, 0.1);
  step(0.2);
  EXPECT_EQ(log_, (Log{"a"}));

  // A loop clearing itself: the entry after it moves under the running
  // position and waits for the next update.
  log_.clear();
  KTimer::Action self;
  self = KTimer::loop(
      [&] {
        log_.push_back("self");
        KTimer::clear(self);
      },
      0.1);
  KTimer::delay([&] { log_.push_back("next"); }, 0.1);
  step(0.2);
  EXPECT_EQ(log_, (Log{"self"}));
  step(0);
  EXPECT_EQ(log_, (Log{"self", "next"}));

  // clearAll inside an action: the pass continues over the new list.
  log_.clear();
  KTimer::delay(
      [&] {
        log_.push_back("wipe");
        KTimer::clearAll();
        KTimer::delay([&] { log_.push_back("fresh"); }, 0);
      },
      0.1);
  KTimer::delay([&] { log_.push_back("dropped"); }, 0.1);
  step(0.2);
  // fresh, added after the clearAll, runs in the same pass; dropped belonged to the old list and
  // never runs.
  EXPECT_EQ(log_, (Log{"wipe", "fresh"}));
}

TEST_F(KTimerTest, ANullFunctionFailsWhenDueAfterLeavingTheList) {
  KTimer::delay(nullptr, 0.1);
  // The null action is taken off the list before it is called, so the list is empty even though
  // the call fails with the null function pointer error.
  EXPECT_EQ(testing_support::errorText([&] { step(0.2); }), rt::kNullFunctionPointer);
  EXPECT_TRUE(KTimer::actionList->empty());
}

TEST_F(KTimerTest, ActionRecordsByName) {
  int calls = 0;
  auto a = KTimer::delay([&] { ++calls; }, 0.5);
  // A delay stores its absolute due time in at and a delai of 0 as a oneshot; func can be called
  // by name.
  EXPECT_EQ(rt::getField(*a, "at"), rt::Value(0.5));
  EXPECT_EQ(rt::getField(*a, "delai"), rt::Value(0.0));
  EXPECT_EQ(rt::getField(*a, "genre"), rt::Value("oneshot"));
  rt::callMethod(*a, "func");
  EXPECT_EQ(calls, 1);
}

}  // namespace
