#pragma once
// One finger on the touch screen, in screen units (stage position over the
// screen's full scale). `time` stays 0 until the first input update after the
// finger came down, so `pressed` holds for exactly one scene update.
#include <cstdint>

#include "rt/Object.hpp"

namespace corvel::utils {

class Touch : public rt::Object {
  RT_CLASS
 public:
  Touch(double x, double y, int32_t id) : id(id), x(x), y(y), startX(x), startY(y) {}

  int32_t id;
  double x;
  double y;
  double startX;
  double startY;
  double time = 0;
  bool released = false;

  // The position in the scene: the screen position plus the camera's.
  virtual double get_sceneX() const;
  virtual double get_sceneY() const;
  virtual bool get_pressed() const { return time == 0; }
  // Adds the frame's elapsed time.
  virtual void update();
};

}  // namespace corvel::utils
