#pragma once
// The state of one kind of gesture, polled like a key.
#include <optional>

#include "rt/Object.hpp"

namespace corvel::utils {

class GestureType : public rt::Object {
  RT_CLASS
 public:
  // Where the gesture began; x2, y2 where it is now (moves only).
  double x = 0;
  double y = 0;
  double x2 = 0;
  double y2 = 0;
  // Moves: the distance; pinches: the ratio of start to current spread.
  double magnitude = 0;
  double time = 0;
  bool active = false;
  bool pressed = false;
  bool released = false;

  // Everything but the magnitude back to nothing.
  virtual void reset();
  // A missing coordinate counts as 0. Leaves `released` alone.
  virtual void start(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
  virtual double get_distance() const;
  virtual double get_velocity() const;
  virtual double get_angle() const { return 0; }
  virtual void release() { released = true; }
  // Ends the press, or resets after a release, or counts time while active:
  // one of the three per call.
  virtual void update();
};

}  // namespace corvel::utils
