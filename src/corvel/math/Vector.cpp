/*
 * Implements the vector operations that need the math library: rotation, normalizing, length and
 * angle.
 */
#include "corvel/math/Vector.hpp"

#include <cmath>

namespace corvel::math {

void Vector::invert(Point& v) {
  v.x = -v.x;
  v.y = -v.y;
}

Vector::PointPtr Vector::rotate(const Point& v, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  // The standard rotation by angle radians: (1, 0) turned by a quarter turn becomes about (0, 1).
  return _new(c * v.x - s * v.y, c * v.y + s * v.x);
}

void Vector::normalize(Point& v, double size) {
  // Normalizing (3, 4) to size 10: length 5, giving (6, 8).
  double length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length == 0) {
    v.x = 0;
    v.y = 0;
    return;
  }
  v.x = v.x / length * size;
  v.y = v.y / length * size;
}

double Vector::get_length(const Point& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double Vector::get_angle(const Point& v) { return std::atan2(v.y, v.x); }

Vector::PointPtr Vector::get_unit(const Point& v) {
  double length = get_length(v);
  // Divides by the length unchecked, so a zero vector yields not-a-number components.
  return _new(v.x / length, v.y / length);
}

const rt::ClassInfo& Vector::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.math.Vector", &rt::Object::staticClassInfo());
  return info;
}

}  // namespace corvel::math
