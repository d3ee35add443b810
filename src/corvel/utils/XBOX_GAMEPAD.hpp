/*
 * Names this controller layout's button and axis numbers as constants; nothing else is stored.
 */
#pragma once
// Button and axis numbers of one kind of controller as the platform numbers them.
#include <cstdint>

namespace corvel::utils {

struct XBOX_GAMEPAD {
  // The face buttons take 0 to 3 in A, B, X, Y order; the shoulder buttons follow at 4 and 5.
  static constexpr int32_t A_BUTTON = 0;
  static constexpr int32_t B_BUTTON = 1;
  static constexpr int32_t X_BUTTON = 2;
  static constexpr int32_t Y_BUTTON = 3;
  static constexpr int32_t LB_BUTTON = 4;
  static constexpr int32_t RB_BUTTON = 5;
  // Start is 8 and back is 9, the reverse of their declaration order.
  static constexpr int32_t BACK_BUTTON = 9;
  static constexpr int32_t START_BUTTON = 8;
  static constexpr int32_t LEFT_ANALOGUE_BUTTON = 6;
  static constexpr int32_t RIGHT_ANALOGUE_BUTTON = 7;
  static constexpr int32_t XBOX_BUTTON = 10;
  // The D-pad runs 11 to 14 as up, down, left, right.
  static constexpr int32_t DPAD_UP = 11;
  static constexpr int32_t DPAD_DOWN = 12;
  static constexpr int32_t DPAD_LEFT = 13;
  static constexpr int32_t DPAD_RIGHT = 14;
  static constexpr int32_t LEFT_ANALOGUE_X = 0;
  static constexpr int32_t LEFT_ANALOGUE_Y = 1;
  static constexpr int32_t RIGHT_ANALOGUE_X = 3;
  static constexpr int32_t RIGHT_ANALOGUE_Y = 4;
  // The trigger axes sit between the stick axes: left at 2, right at 5.
  static constexpr int32_t LEFT_TRIGGER = 2;
  static constexpr int32_t RIGHT_TRIGGER = 5;
};

}  // namespace corvel::utils
