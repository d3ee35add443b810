#pragma once
// Whether the device has a touch screen, and the touch input mode. The backend
// sets supportsTouchEvents when it finds a touch screen; trackpads do not count.
#include "plinth/ui/MultitouchInputMode.hpp"

namespace plinth::ui {

class Multitouch {
 public:
  Multitouch() = delete;

  static inline bool supportsTouchEvents = false;
  static inline MultitouchInputMode inputMode = MultitouchInputMode::NONE;
  static inline int maxTouchPoints = 0;
};

}  // namespace plinth::ui
