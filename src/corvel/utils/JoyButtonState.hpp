#pragma once
// A controller button's state; the two edge states last one input update.
namespace corvel::utils {

enum class JoyButtonState { BUTTON_ON = 0, BUTTON_OFF = 1, BUTTON_PRESSED = 2, BUTTON_RELEASED = 3 };

}  // namespace corvel::utils
