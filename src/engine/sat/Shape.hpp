#pragma once
// The collision kit's shape: a position, a rotation in degrees (positive turns
// clockwise on screen, whose y axis points down) and a data slot for its owner.
#include "engine/sat/Vec2.hpp"
#include "rt/Object.hpp"
#include "rt/Value.hpp"

namespace engine::sat {

class Shape : public rt::Object {
  RT_CLASS
 public:
  explicit Shape(double x = 0, double y = 0) : x_(x), y_(y) {}

  rt::Value data;

  virtual double get_x() const { return x_; }
  virtual double set_x(double value) { return x_ = value; }
  virtual double get_y() const { return y_; }
  virtual double set_y(double value) { return y_ = value; }
  virtual double get_rotation() const { return rotation_; }
  virtual double set_rotation(double degrees) { return rotation_ = degrees; }

  // A local point turned by the rotation and moved by the position.
  Vec2 place(const Vec2& local) const;

  // Marks the shape as finished with; calling it again does nothing more.
  virtual void destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }

 private:
  double x_;
  double y_;
  double rotation_ = 0;
  bool destroyed_ = false;
};

}  // namespace engine::sat
