#pragma once
// One touch point beginning, moving or ending, at a position on the stage.
#include <cstdint>

#include "plinth/events/Event.hpp"

namespace plinth::events {

class TouchEvent : public Event {
  RT_CLASS
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_MOVE = "touchMove";
  static constexpr const char* TOUCH_END = "touchEnd";

  explicit TouchEvent(std::string type, int32_t touchPointID = 0, double stageX = 0, double stageY = 0)
      : Event(std::move(type), true),
        touchPointID(touchPointID),
        stageX(stageX),
        stageY(stageY),
        localX(stageX),
        localY(stageY) {}

  // Small and stable while the finger is down; reused once it is lifted.
  int32_t touchPointID;
  double stageX;
  double stageY;
  double localX;
  double localY;
  double pressure = 1;
  bool isPrimaryTouchPoint = false;
};

}  // namespace plinth::events
