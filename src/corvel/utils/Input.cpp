#include "corvel/utils/Input.hpp"

namespace corvel::utils {

void Input::enable() { _enabled = true; }

void Input::update() {}

}  // namespace corvel::utils
