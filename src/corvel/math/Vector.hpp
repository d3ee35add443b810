#pragma once
// 2-D vector operations over the platform's point. A vector is the point
// itself: operations that change a vector change the shared point, and
// operations that produce one make a new point. Angles are in radians.
#include <memory>

#include "plinth/geom/Point.hpp"

namespace corvel::math {

class Vector {
 public:
  using Point = plinth::geom::Point;
  using PointPtr = std::shared_ptr<Point>;

  Vector() = delete;
  static const rt::ClassInfo& staticClassInfo();

  static PointPtr _new(double x = 0, double y = 0) { return std::make_shared<Point>(x, y); }
  static PointPtr toPoint(const PointPtr& v) { return v; }
  static PointPtr fromPoint(const Point& p) { return _new(p.x, p.y); }

  static double get_x(const Point& v) { return v.x; }
  static double get_y(const Point& v) { return v.y; }
  static double set_x(Point& v, double value) { return v.x = value; }
  static double set_y(Point& v, double value) { return v.y = value; }

  static double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y; }
  // The products of like components, a.x·b.x − a.y·b.y; not the 2-D cross product.
  static double cross(const Point& a, const Point& b) { return a.x * b.x - a.y * b.y; }
  static void invert(Point& v);
  static PointPtr rotate(const Point& v, double angle);
  // A zero vector becomes (0, 0) rather than not-a-number.
  static void normalize(Point& v, double size = 1);

  static double get_squareLength(const Point& v) { return v.x * v.x + v.y * v.y; }
  static double get_length(const Point& v);
  static double get_angle(const Point& v);
  // Not guarded: a zero vector gives not-a-number components.
  static PointPtr get_unit(const Point& v);

  static PointPtr add(const Point& a, const Point& b) { return _new(a.x + b.x, a.y + b.y); }
  static PointPtr sub(const Point& a, const Point& b) { return _new(a.x - b.x, a.y - b.y); }
  static PointPtr scalar_mult(const Point& v, double s) { return _new(v.x * s, v.y * s); }
  static PointPtr scalar_divide(const Point& v, double s) { return _new(v.x / s, v.y / s); }
};

}  // namespace corvel::math
