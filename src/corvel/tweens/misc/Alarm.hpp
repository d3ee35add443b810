#pragma once
// A tween that moves nothing: its completion callback fires after its duration.
#include "corvel/Tween.hpp"

namespace corvel::tweens::misc {

class Alarm : public Tween {
  RT_CLASS
 public:
  explicit Alarm(double duration, Callback complete = nullptr, TweenType type = TweenType::Persist);

  // A new duration, then a fresh start.
  virtual void reset(double duration);
  virtual double get_elapsed() const { return _time; }
  virtual double get_duration() const { return _target; }
  virtual double get_remaining() const { return _target - _time; }
};

}  // namespace corvel::tweens::misc
