#pragma once
// A game controller's axis, ball, hat or button, or the controller arriving
// or leaving. Devices are numbered from 0 in order of arrival; a number freed
// by a controller that left goes to the next one that arrives.
#include <cstdint>
#include <vector>

#include "plinth/events/Event.hpp"

namespace plinth::events {

class JoystickEvent : public Event {
  RT_CLASS
 public:
  static constexpr const char* AXIS_MOVE = "axisMove";
  static constexpr const char* BALL_MOVE = "ballMove";
  static constexpr const char* BUTTON_DOWN = "buttonDown";
  static constexpr const char* BUTTON_UP = "buttonUp";
  static constexpr const char* HAT_MOVE = "hatMove";
  static constexpr const char* DEVICE_ADDED = "deviceAdded";
  static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

  explicit JoystickEvent(std::string type, int32_t device = 0, int32_t id = 0, double x = 0, double y = 0)
      : Event(std::move(type)), device(device), id(id), x(x), y(y) {}

  int32_t device;
  // The button, axis, hat or ball concerned.
  int32_t id;
  // Ball: the movement; hat: -1, 0 or 1 on each direction (up is -1).
  double x;
  double y;
  double z = 0;
  // Axis moves: every axis of the device, each from -1 to 1; a new list per event.
  std::vector<double> axis;
};

}  // namespace plinth::events
