#pragma once
// A mouse button, wheel or movement, at a position on the stage.
#include <cstdint>

#include "plinth/events/Event.hpp"

namespace plinth::events {

class MouseEvent : public Event {
  RT_CLASS
 public:
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

  explicit MouseEvent(std::string type, double stageX = 0, double stageY = 0, int32_t delta = 0)
      : Event(std::move(type), true),
        stageX(stageX),
        stageY(stageY),
        localX(stageX),
        localY(stageY),
        delta(delta) {}

  double stageX;
  double stageY;
  // The position in the space of the object the event is delivered to; the
  // stage's own space is the stage's.
  double localX;
  double localY;
  // Wheel notches, positive away from the user.
  int32_t delta;
  bool buttonDown = false;
  bool shiftKey = false;
  bool ctrlKey = false;
  bool altKey = false;
};

}  // namespace plinth::events
