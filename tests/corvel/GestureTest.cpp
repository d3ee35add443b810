/*
 * Drives the static Gesture state machine with touch events and frame advances from InputFixture,
 * where each frame counts as 0.1 s. All gesture state is static, so SetUp enables the machine
 * before each test, and the pinch loop resets it with initStatics between cases. Tests read
 * results through pressed, check, released and get, and read the mode field and the _lastTap timer
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.hpp"
#include "corvel/utils/Gesture.hpp"

using corvel::utils::Gesture;
using corvel::utils::GestureMode;
using plinth::events::TouchEvent;

namespace {

class GestureTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // The machine does not run until it is enabled, as the disabled test shows.
    Gesture::enable();
  }
  // One finger down and up at a point, each between two frames.
  void tap(double x, double y) {
    touch(TouchEvent::TOUCH_BEGIN, 0, x, y);
    frame();
    touch(TouchEvent::TOUCH_END, 0, x, y);
    frame();
  }
};

TEST_F(GestureTest, AFingerDownAndUpBetweenTwoFramesMakesNoGesture) {
  // Both events arrive before any frame, so the machine never sees the finger down.
  touch(TouchEvent::TOUCH_BEGIN, 0, 10, 10);
  touch(TouchEvent::TOUCH_END, 0, 10, 10);
  frame();
  frame();
  EXPECT_EQ(Gesture::mode, GestureMode::READY);
  EXPECT_TRUE(Gesture::gestures.empty());
}

TEST_F(GestureTest, ATapIsPressedForOneFrameAndCheckedForTwo) {
  tap(30, 40);
  ASSERT_TRUE(Gesture::pressed(Gesture::TAP));
  EXPECT_TRUE(Gesture::check(Gesture::TAP));
  EXPECT_TRUE(Gesture::released(Gesture::TAP));
  EXPECT_EQ(Gesture::get(Gesture::TAP)->x, 30);
  EXPECT_EQ(Gesture::get(Gesture::TAP)->y, 40);
  // A completed tap starts the double-tap timer at 1.
  EXPECT_EQ(Gesture::_lastTap, 1);
  // One frame later pressed is false while check stays true. After a second frame the record is
  // gone, and get returns null.
  frame();
  EXPECT_FALSE(Gesture::pressed(Gesture::TAP));
  EXPECT_TRUE(Gesture::check(Gesture::TAP));
  frame();
  EXPECT_FALSE(Gesture::check(Gesture::TAP) || Gesture::released(Gesture::TAP));
  EXPECT_EQ(Gesture::get(Gesture::TAP), nullptr);
}

TEST_F(GestureTest, ASecondTapSoonAfterIsADoubleTap) {
  tap(0, 0);
  // A second tap while the timer is running gives DOUBLE_TAP instead of TAP.
  tap(0, 0);
  EXPECT_TRUE(Gesture::pressed(Gesture::DOUBLE_TAP));
  EXPECT_FALSE(Gesture::pressed(Gesture::TAP));
  // 0.1 s per frame over 0.5 s: two frames since the tap took 0.4 off.
  EXPECT_NEAR(Gesture::_lastTap, 0.6, 1e-12);

  // Six more frames of 0.1 s run the 0.6 timer down to 0, so the next tap is a plain one again.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(Gesture::_lastTap, 0);
  tap(0, 0);
  EXPECT_TRUE(Gesture::pressed(Gesture::TAP));
}

TEST_F(GestureTest, AFingerHeldStillBecomesALongPress) {
  touch(TouchEvent::TOUCH_BEGIN, 0, 5, 5);
  // Four frames are only 0.4 s, which is short of the 0.5 s a long press needs.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_FALSE(Gesture::check(Gesture::LONG_PRESS));
  frame();  // the touch is 0.5 s old
  ASSERT_TRUE(Gesture::check(Gesture::LONG_PRESS));
  frame();
  frame();
  // Two frames after the long press begins, its own time reads 0.1.
  EXPECT_NEAR(Gesture::get(Gesture::LONG_PRESS)->time, 0.1, 1e-12);
  EXPECT_FALSE(Gesture::released(Gesture::LONG_PRESS));
  touch(TouchEvent::TOUCH_END, 0, 5, 5);
  frame();
  EXPECT_TRUE(Gesture::released(Gesture::LONG_PRESS));
  // Lifting the finger releases the long press and produces no tap.
  EXPECT_FALSE(Gesture::check(Gesture::TAP));
}

TEST_F(GestureTest, AMovedFingerIsAMoveFromItsStart) {
  touch(TouchEvent::TOUCH_BEGIN, 0, 10, 10);
  frame();
  // The finger moves (6, 8), a distance of 10, from its start.
  touch(TouchEvent::TOUCH_MOVE, 0, 16, 18);
  frame();  // leaves the dead zone
  EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_MOVE);
  frame();
  auto move = Gesture::get(Gesture::MOVE);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->x, 10);
  EXPECT_EQ(move->y, 10);
  EXPECT_EQ(move->x2, 16);
  EXPECT_EQ(move->y2, 18);
  EXPECT_EQ(move->magnitude, 10);
  EXPECT_EQ(move->get_distance(), 10);
  EXPECT_EQ(move->get_velocity(), 0);  // no time yet
  frame();                             // ends the press
  frame();
  // Once time is above zero, velocity is the distance divided by the time.
  EXPECT_NEAR(move->get_velocity(), 10 / move->time, 1e-12);
  EXPECT_EQ(move->get_angle(), 0);
  touch(TouchEvent::TOUCH_END, 0, 16, 18);
  frame();
  EXPECT_TRUE(Gesture::released(Gesture::MOVE));
  EXPECT_EQ(Gesture::mode, GestureMode::READY);
}

TEST_F(GestureTest, TwoFingersMovingApartOrTogetherPinch) {
  struct Case {
    double to1, to2;
    bool closer;
  };
  // The fingers start 100 apart. Case one ends 20 apart, so magnitude is 100 / 20 = 5, above 1.
  // Case two ends 140 apart, so magnitude is 100 / 140, below 1.
  for (Case c : {Case{40, 60, true}, Case{-20, 120, false}}) {
    // Static state would carry over from the previous case without this reset.
    Gesture::initStatics();
    Gesture::enable();
    touch(TouchEvent::TOUCH_BEGIN, 0, 0, 0);
    touch(TouchEvent::TOUCH_BEGIN, 1, 100, 0);
    frame();
    EXPECT_EQ(Gesture::mode, GestureMode::MULTI_TOUCH);
    touch(TouchEvent::TOUCH_MOVE, 0, c.to1, 0);
    touch(TouchEvent::TOUCH_MOVE, 1, c.to2, 0);
    frame();
    auto pinch = Gesture::get(Gesture::PINCH);
    ASSERT_NE(pinch, nullptr);
    EXPECT_EQ(pinch->x, -50);  // half the difference of the start points
    EXPECT_EQ(pinch->magnitude > 1, c.closer);
    EXPECT_DOUBLE_EQ(pinch->magnitude, 100 / (c.to2 - c.to1));
    touch(TouchEvent::TOUCH_END, 0, 0, 0);
    touch(TouchEvent::TOUCH_END, 1, 0, 0);
    frame();
    EXPECT_TRUE(Gesture::released(Gesture::PINCH));
    // Fingers that moved during a pinch give no two-finger tap on lifting.
    EXPECT_FALSE(Gesture::check(Gesture::TWO_FINGER_TAP));
    EXPECT_EQ(Gesture::mode, GestureMode::READY);
  }
}

TEST_F(GestureTest, TwoFingersLiftedWithoutMovingTapTogether) {
  touch(TouchEvent::TOUCH_BEGIN, 0, 0, 0);
  touch(TouchEvent::TOUCH_BEGIN, 1, 100, 20);
  frame();
  // Lifting one of two still fingers finishes a two-finger tap at ((0 - 100) / 2, (0 - 20) / 2) =
  // (-50, -10).
  touch(TouchEvent::TOUCH_END, 1, 100, 20);
  frame();
  EXPECT_EQ(Gesture::mode, GestureMode::FINISHED);
  ASSERT_TRUE(Gesture::pressed(Gesture::TWO_FINGER_TAP));
  EXPECT_EQ(Gesture::get(Gesture::TWO_FINGER_TAP)->x, -50);
  EXPECT_EQ(Gesture::get(Gesture::TWO_FINGER_TAP)->y, -10);
  touch(TouchEvent::TOUCH_END, 0, 0, 0);
  frame();
  // The mode returns to READY only when the last finger is up.
  EXPECT_EQ(Gesture::mode, GestureMode::READY);
}

TEST_F(GestureTest, FinishingAKindNeverStartedLeavesAReleasedRecordForOneUpdate) {
  EXPECT_EQ(Gesture::get(Gesture::MOVE), nullptr);
  // Finishing a kind that never started still leaves a released record.
  Gesture::finish(Gesture::PINCH);
  EXPECT_TRUE(Gesture::released(Gesture::PINCH));
  EXPECT_FALSE(Gesture::check(Gesture::PINCH));
  frame();
  EXPECT_FALSE(Gesture::released(Gesture::PINCH));
}

TEST_F(GestureTest, WithoutAModeTheMachineStartsReady) {
  Gesture::initStatics();
  // Setting the flag directly, without enable, still starts the machine in READY.
  Gesture::enabled = true;
  touch(TouchEvent::TOUCH_BEGIN, 0, 0, 0);
  frame();
  EXPECT_EQ(Gesture::mode, GestureMode::SINGLE_TOUCH);
}

TEST_F(GestureTest, DisabledTheMachineDoesNotRun) {
  Gesture::disable();
  tap(0, 0);
  EXPECT_TRUE(Gesture::gestures.empty());
  EXPECT_EQ(Gesture::mode, GestureMode::READY);
}

}  // namespace
