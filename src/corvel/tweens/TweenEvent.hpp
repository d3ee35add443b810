#pragma once
// The event every tween sends: "start", "update" and "finish".
#include <string>

#include "plinth/events/Event.hpp"

namespace corvel::tweens {

class TweenEvent : public plinth::events::Event {
  RT_CLASS
 public:
  static constexpr const char* START = "start";
  static constexpr const char* UPDATE = "update";
  static constexpr const char* FINISH = "finish";

  explicit TweenEvent(std::string type, bool bubbles = false, bool cancelable = false)
      : Event(std::move(type), bubbles, cancelable) {}
};

}  // namespace corvel::tweens
