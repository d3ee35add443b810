/*
 * Tests Input's touch tracking through InputFixture's touch and frame helpers. A begin event
 * creates a Touch keyed by its id, moves update its screen-unit position, and each frame ages the
 * touches and drops those released. The tests also check visit order, unknown ids and a stage
 * without touch support.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.hpp"
#include "corvel/utils/Touch.hpp"

using corvel::CV;
using plinth::events::TouchEvent;

namespace {

class TouchTest : public InputFixture {};

TEST_F(TouchTest, ATouchKeepsItsStartInScreenUnitsAndFollowsTheFinger) {
  // At screen scale 2, the stage points (100, 60) and (140, 80) become (50, 30) and (70, 40).
  // sceneX adds the camera's x, so 70 + 1000 = 1070.
  CV::screen->set_scale(2);
  touch(TouchEvent::TOUCH_BEGIN, 4, 100, 60);
  touch(TouchEvent::TOUCH_MOVE, 4, 140, 80);
  auto t = Input::_touches.at(4);
  EXPECT_EQ(t->startX, 50);
  EXPECT_EQ(t->startY, 30);
  EXPECT_EQ(t->x, 70);
  EXPECT_EQ(t->y, 40);
  CV::camera->x = 1000;
  EXPECT_EQ(t->get_sceneX(), 1070);
  EXPECT_EQ(rt::getField(*t, "sceneY").toReal(), 40);
}

TEST_F(TouchTest, ATouchBegunAndEndedBetweenFramesIsSeenOnce) {
  touch(TouchEvent::TOUCH_BEGIN, 1, 10, 10);
  // Beginning and ending before any frame leaves the touch both pressed and released. The end
  // event's position is ignored, and the next frame removes the touch from both _touches and
  // _touchOrder.
  touch(TouchEvent::TOUCH_END, 1, 99, 99);
  auto t = Input::_touches.at(1);
  EXPECT_TRUE(t->get_pressed());
  EXPECT_TRUE(t->released);
  EXPECT_EQ(t->x, 10);  // the end event does not move it
  frame();
  EXPECT_TRUE(Input::_touches.empty());
  EXPECT_TRUE(Input::_touchOrder.empty());
}

TEST_F(TouchTest, AHeldTouchAgesUntilItIsLifted) {
  touch(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
  frame();
  auto t = Input::_touches.at(2);
  EXPECT_FALSE(t->get_pressed());
  frame();
  // Two frames give a time of 0.2, so pressed lasts only until the first frame.
  EXPECT_DOUBLE_EQ(t->time, 0.2);
  touch(TouchEvent::TOUCH_END, 2, 0, 0);
  // A lifted touch stays listed until the next frame removes it.
  EXPECT_EQ(Input::_touches.size(), 1u);
  frame();
  EXPECT_TRUE(Input::_touches.empty());
}

TEST_F(TouchTest, EventsForUnknownTouchesAreIgnored) {
  touch(TouchEvent::TOUCH_MOVE, 7, 1, 1);
  touch(TouchEvent::TOUCH_END, 7, 1, 1);
  EXPECT_TRUE(Input::_touches.empty());
}

TEST_F(TouchTest, TouchPointsVisitsTouchesByIdAndOrderKeepsArrival) {
  touch(TouchEvent::TOUCH_BEGIN, 5, 0, 0);
  touch(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
  std::vector<int32_t> seen;
  // touchPoints visits by ascending id (2 then 5), while get_touchOrder keeps arrival order (5
  // then 2).
  Input::touchPoints([&](corvel::utils::Touch& t) { seen.push_back(t.id); });
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(Input::get_touchOrder(), (std::vector<int32_t>{5, 2}));
}

TEST_F(TouchTest, WithoutTouchSupportNoTouchIsKept) {
  // Rebuilds a headless stage with touch support off before enabling Input, so a begin event
  // creates no Touch.
  Input::initStatics();
  plinth::Lib::reset();
  plinth::ui::Multitouch::supportsTouchEvents = false;
  plinth::Lib::createHeadless([] {}, 800, 600);
  CV::stage = plinth::Lib::stage();
  Input::enable();
  touch(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
  EXPECT_TRUE(Input::_touches.empty());
}

}  // namespace
