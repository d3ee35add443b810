/*
 * Names each keyboard key code as a compile-time constant and declares the lookup from code to
 * display name. Letter and digit codes equal the character codes of the uppercase letters and
 * digits, and the function and numpad keys form consecutive runs; nameOfKey relies on both to
 * compute names by offset.
 */
#pragma once
// Key codes as the stage's keyboard events report them, and their display names.
#include <cstdint>
#include <string>

#include "rt/Object.hpp"

namespace corvel::utils {

class Key {
 public:
  Key() = delete;
  static const rt::ClassInfo& staticClassInfo();

  // As a key code in a query: any key.
  static constexpr int32_t ANY = -1;

  // The arrow keys are consecutive in left, up, right, down order.
  static constexpr int32_t LEFT = 37;
  static constexpr int32_t UP = 38;
  static constexpr int32_t RIGHT = 39;
  static constexpr int32_t DOWN = 40;

  static constexpr int32_t ENTER = 13;
  // COMMAND has no display name in Key.cpp's table and is registered by its constant name only.
  static constexpr int32_t COMMAND = 15;
  static constexpr int32_t CONTROL = 17;
  static constexpr int32_t SPACE = 32;
  static constexpr int32_t SHIFT = 16;
  static constexpr int32_t BACKSPACE = 8;
  static constexpr int32_t CAPS_LOCK = 20;
  static constexpr int32_t DELETE = 46;
  static constexpr int32_t END = 35;
  static constexpr int32_t ESCAPE = 27;
  static constexpr int32_t HOME = 36;
  static constexpr int32_t INSERT = 45;
  static constexpr int32_t TAB = 9;
  static constexpr int32_t PAGE_DOWN = 34;
  static constexpr int32_t PAGE_UP = 33;
  // These three display as the characters "{", "}" and "~" rather than as their constant names.
  static constexpr int32_t LEFT_SQUARE_BRACKET = 219;
  static constexpr int32_t RIGHT_SQUARE_BRACKET = 221;
  static constexpr int32_t TILDE = 192;

  static constexpr int32_t A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74,
                           K = 75, L = 76, M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84,
                           U = 85, V = 86, W = 87, X = 88, Y = 89, Z = 90;

  // nameOfKey subtracts 111 from a code in F1..F15 to get the number in the name.
  static constexpr int32_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119,
                           F9 = 120, F10 = 121, F11 = 122, F12 = 123, F13 = 124, F14 = 125, F15 = 126;

  static constexpr int32_t DIGIT_0 = 48, DIGIT_1 = 49, DIGIT_2 = 50, DIGIT_3 = 51, DIGIT_4 = 52, DIGIT_5 = 53,
                           DIGIT_6 = 54, DIGIT_7 = 55, DIGIT_8 = 56, DIGIT_9 = 57;

  // nameOfKey subtracts 96 from these codes to get the digit in the name.
  static constexpr int32_t NUMPAD_0 = 96, NUMPAD_1 = 97, NUMPAD_2 = 98, NUMPAD_3 = 99, NUMPAD_4 = 100,
                           NUMPAD_5 = 101, NUMPAD_6 = 102, NUMPAD_7 = 103, NUMPAD_8 = 104, NUMPAD_9 = 105;
  // The numpad operators fill 106..111, just after NUMPAD_9 and before F1.
  static constexpr int32_t NUMPAD_ADD = 107;
  static constexpr int32_t NUMPAD_DECIMAL = 110;
  static constexpr int32_t NUMPAD_DIVIDE = 111;
  static constexpr int32_t NUMPAD_ENTER = 108;
  static constexpr int32_t NUMPAD_MULTIPLY = 106;
  static constexpr int32_t NUMPAD_SUBTRACT = 109;

  // "" for ANY, "A", "F1", "NUMPAD 0", "PAGE UP", ...; other codes up to 255
  // give their one character.
  static std::string nameOfKey(int32_t code);
};

}  // namespace corvel::utils
