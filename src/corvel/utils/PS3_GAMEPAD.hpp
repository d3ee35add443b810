/*
 * Names this controller layout's button and axis numbers as constants; the struct holds nothing
 * else.
 */
#pragma once
// Button and axis numbers of one kind of controller as the platform numbers them.
#include <cstdint>

namespace corvel::utils {

struct PS3_GAMEPAD {
  // The face buttons take 12 to 15.
  static constexpr int32_t TRIANGLE_BUTTON = 12;
  static constexpr int32_t CIRCLE_BUTTON = 13;
  static constexpr int32_t X_BUTTON = 14;
  static constexpr int32_t SQUARE_BUTTON = 15;
  static constexpr int32_t L1_BUTTON = 10;
  static constexpr int32_t R1_BUTTON = 11;
  static constexpr int32_t L2_BUTTON = 8;
  static constexpr int32_t R2_BUTTON = 9;
  // Select, the two stick clicks and start take 0 to 3.
  static constexpr int32_t SELECT_BUTTON = 0;
  static constexpr int32_t START_BUTTON = 3;
  static constexpr int32_t PS_BUTTON = 16;
  static constexpr int32_t LEFT_ANALOGUE_BUTTON = 1;
  static constexpr int32_t RIGHT_ANALOGUE_BUTTON = 2;
  // The D-pad runs clockwise from 4: up, right, down, left.
  static constexpr int32_t DPAD_UP = 4;
  static constexpr int32_t DPAD_DOWN = 6;
  static constexpr int32_t DPAD_LEFT = 7;
  static constexpr int32_t DPAD_RIGHT = 5;
  static constexpr int32_t LEFT_ANALOGUE_X = 0;
  static constexpr int32_t LEFT_ANALOGUE_Y = 1;
  // The four pressure numbers run 16 to 19, in the same order as the face buttons above.
  static constexpr int32_t TRIANGLE_BUTTON_PRESSURE = 16;
  static constexpr int32_t CIRCLE_BUTTON_PRESSURE = 17;
  static constexpr int32_t X_BUTTON_PRESSURE = 18;
  static constexpr int32_t SQUARE_BUTTON_PRESSURE = 19;
};

}  // namespace corvel::utils
