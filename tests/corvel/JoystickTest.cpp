/*
 * Checks Joystick state fed by JoystickEvents through InputFixture. It covers the 0.15 dead zone
 * on axes, hat and ball, the pressed, held and released edges of buttons, and the connection
 * timeout that frame() counts down by the elapsed time. Input::joystick creates a pad on first use
 * and returns that same object afterwards.
 */
#include <gtest/gtest.h>

#include "InputFixture.hpp"
#include "corvel/utils/Joystick.hpp"

using corvel::utils::JoyButtonState;
using corvel::utils::Joystick;
using plinth::events::JoystickEvent;

namespace {

class JoystickTest : public InputFixture {};

TEST_F(JoystickTest, AxesBelowTheDeadZoneAndOutsideTheListReadZero) {
  Joystick joy;
  joy.axis = {0.149, 0.15, -0.2, -0.1};
  // Values smaller than 0.15 in size read 0, while 0.15 itself is kept. Indexes outside the list
  // also read 0.
  EXPECT_EQ(joy.getAxis(0), 0);
  EXPECT_EQ(joy.getAxis(1), 0.15);
  EXPECT_EQ(joy.getAxis(2), -0.2);
  EXPECT_EQ(joy.getAxis(3), 0);
  EXPECT_EQ(joy.getAxis(-1), 0);
  EXPECT_EQ(joy.getAxis(4), 0);
}

TEST_F(JoystickTest, AButtonPressedAndReleasedBetweenFramesOnlyShowsTheRelease) {
  joy(JoystickEvent::BUTTON_DOWN, 0, 1);
  joy(JoystickEvent::BUTTON_UP, 0, 1);
  auto pad = Input::joystick(0);
  // A down and an up before the next frame show only the release; the press is lost.
  EXPECT_FALSE(pad->pressed(1));
  EXPECT_TRUE(pad->released(1));
  EXPECT_FALSE(pad->check(1));
  frame();
  // After update the button is simply off, and the release edge is gone.
  EXPECT_EQ(pad->buttons.at(1), JoyButtonState::BUTTON_OFF);
  EXPECT_FALSE(pad->released(1));
}

TEST_F(JoystickTest, ButtonsGoThroughTheirEdgesOnce) {
  auto pad = Input::joystick(0);
  EXPECT_FALSE(pad->pressed(0) || pad->released(0) || pad->check(0));
  // With no index, pressed and check ask about any button.
  EXPECT_FALSE(pad->pressed() || pad->check());
  joy(JoystickEvent::BUTTON_DOWN, 0, 0);
  EXPECT_TRUE(pad->pressed(0) && pad->check(0) && pad->pressed() && pad->check());
  EXPECT_FALSE(pad->pressed(2));
  frame();
  EXPECT_FALSE(pad->pressed());
  EXPECT_TRUE(pad->check(0));
  EXPECT_EQ(pad->buttons.at(0), JoyButtonState::BUTTON_ON);
  joy(JoystickEvent::BUTTON_UP, 0, 0);
  EXPECT_TRUE(pad->released());
  EXPECT_FALSE(pad->check());
}

TEST_F(JoystickTest, AControllerCountsWhileItReportsAndKeepsItsLastState) {
  auto quiet = Input::joystick(3);
  EXPECT_FALSE(quiet->get_connected());
  EXPECT_EQ(Input::get_joysticks(), 0);
  EXPECT_EQ(Input::joystick(3), quiet);

  JoystickEvent axes(JoystickEvent::AXIS_MOVE, 3, 0);
  axes.axis = {0.5, -1};
  send(axes);
  joy(JoystickEvent::BUTTON_DOWN, 3, 13);
  EXPECT_EQ(Input::get_joysticks(), 1);
  // An axis event replaces the whole axis list, and these events mark the pad connected.
  EXPECT_EQ(quiet->axis, (std::vector<double>{0.5, -1}));

  // At one second per update, three updates use up the three-second timeout.
  corvel::CV::elapsed = 1;
  frame();
  frame();
  EXPECT_EQ(Input::get_joysticks(), 1);
  frame();  // three seconds without an event
  EXPECT_EQ(Input::get_joysticks(), 0);
  // A pad that stops reporting keeps its last buttons and axes.
  EXPECT_TRUE(quiet->check(13));
  EXPECT_EQ(quiet->getAxis(0), 0.5);
  joy(JoystickEvent::HAT_MOVE, 3, 0, 1, 0);
  // A later event, here a hat move, connects it again.
  EXPECT_EQ(Input::get_joysticks(), 1);
}

TEST_F(JoystickTest, HatAndBallDropSmallMovements) {
  joy(JoystickEvent::BALL_MOVE, 0, 0, 0.1, -0.5);
  joy(JoystickEvent::HAT_MOVE, 0, 0, -1, 0.149);
  auto pad = Input::joystick(0);
  // Hat and ball use the same dead zone for each component, so 0.1 and 0.149 become 0.
  EXPECT_EQ(pad->ball->x, 0);
  EXPECT_EQ(pad->ball->y, -0.5);
  EXPECT_EQ(pad->hat->x, -1);
  EXPECT_EQ(pad->hat->y, 0);
}

TEST_F(JoystickTest, ConnectedIsSetByNameThroughItsSetter) {
  auto pad = Input::joystick(1);
  rt::setField(*pad, "connected", rt::Value(true));
  // Setting connected by name goes through the setter, which sets the timeout to three seconds or
  // to zero.
  EXPECT_EQ(pad->_timeout, 3.0);
  rt::setField(*pad, "connected", rt::Value(false));
  EXPECT_EQ(pad->_timeout, 0);
  EXPECT_FALSE(rt::getField(*pad, "connected").toBool());
}

}  // namespace
