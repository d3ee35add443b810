/*
 * Registers the kit shape's class info and maps local points into position.
 */
#include "engine/sat/Shape.hpp"

#include <cmath>

namespace engine::sat {

const rt::ClassInfo& Shape::staticClassInfo() {
  static const rt::ClassInfo info("engine.sat.Shape", &rt::Object::staticClassInfo());
  return info;
}

Vec2 Shape::place(const Vec2& local) const {
  // Degrees become radians, the point is turned, then moved. With rotation 90 and position (10,
  // 0), the local point (1, 0) lands at about (10, 1).
  double t = rotation_ * 3.141592653589793 / 180;
  double c = std::cos(t), s = std::sin(t);
  return {local.x * c - local.y * s + x_, local.x * s + local.y * c + y_};
}

}  // namespace engine::sat
