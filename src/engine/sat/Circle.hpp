#pragma once
// The collision kit's circle, centred on the shape's position.
#include "engine/sat/Shape.hpp"

namespace engine::sat {

class Circle : public Shape {
  RT_CLASS
 public:
  Circle(double x, double y, double radius) : Shape(x, y), radius_(radius) {}

  virtual double get_radius() const { return radius_; }
  virtual double set_radius(double value) { return radius_ = value; }

 private:
  double radius_;
};

}  // namespace engine::sat
