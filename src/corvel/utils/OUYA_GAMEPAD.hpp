#pragma once
// Button and axis numbers of one kind of controller as the platform numbers
// them. BACK and START share a number; HOME is the key code of the system
// menu key, not a button.
#include <cstdint>

namespace corvel::utils {

struct OUYA_GAMEPAD {
  static constexpr int32_t O_BUTTON = 0;
  static constexpr int32_t U_BUTTON = 1;
  static constexpr int32_t Y_BUTTON = 2;
  static constexpr int32_t A_BUTTON = 3;
  static constexpr int32_t LB_BUTTON = 4;
  static constexpr int32_t RB_BUTTON = 5;
  static constexpr int32_t BACK_BUTTON = 20;
  static constexpr int32_t START_BUTTON = 20;
  static constexpr int32_t LEFT_ANALOGUE_BUTTON = 6;
  static constexpr int32_t RIGHT_ANALOGUE_BUTTON = 7;
  static constexpr int32_t LEFT_TRIGGER_BUTTON = 12;
  static constexpr int32_t RIGHT_TRIGGER_BUTTON = 13;
  static constexpr int32_t DPAD_UP = 8;
  static constexpr int32_t DPAD_DOWN = 9;
  static constexpr int32_t DPAD_LEFT = 10;
  static constexpr int32_t DPAD_RIGHT = 11;
  static constexpr int32_t HOME_BUTTON = 16777234;
  static constexpr int32_t LEFT_ANALOGUE_X = 0;
  static constexpr int32_t LEFT_ANALOGUE_Y = 1;
  static constexpr int32_t RIGHT_ANALOGUE_X = 5;
  static constexpr int32_t RIGHT_ANALOGUE_Y = 4;
  static constexpr int32_t LEFT_TRIGGER = 2;
  static constexpr int32_t RIGHT_TRIGGER = 3;
};

}  // namespace corvel::utils
