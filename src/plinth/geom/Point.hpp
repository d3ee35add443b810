#pragma once
// A 2-D point or vector; shared and mutated in place by the engine.
#include <cmath>

#include "rt/Object.hpp"

namespace plinth::geom {

class Point : public rt::Object {
  RT_CLASS
 public:
  Point(double x = 0, double y = 0) : x(x), y(y) {}
  double x;
  double y;

  double length() const { return std::sqrt(x * x + y * y); }
  void setTo(double nx, double ny) {
    x = nx;
    y = ny;
  }
  // Scales the vector to the given length; a zero vector stays zero.
  void normalize(double thickness);
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
  std::string toString() const override;
};

}  // namespace plinth::geom
