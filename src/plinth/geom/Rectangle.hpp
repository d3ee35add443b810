/*
 * Holds a rectangle as a corner plus a size; right and bottom, and the tests built on them, are
 * derived from these four fields.
 */
#pragma once
// An axis-aligned rectangle (x, y, width, height).
#include <algorithm>

#include "rt/Object.hpp"

namespace plinth::geom {

class Rectangle : public rt::Object {
  RT_CLASS
 public:
  Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
      : x(x), y(y), width(width), height(height) {}
  double x, y, width, height;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  void setTo(double nx, double ny, double w, double h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
  }
  // Half-open: in (0, 0, 10, 10) the point (10, 5) is outside, because the right and bottom edges
  // are excluded.
  bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
  bool intersects(const Rectangle& o) const {
    // Edges that only touch do not count: (0, 0, 10, 10) and (10, 0, 5, 5) fail the test o.x <
    // right().
    return o.x < right() && o.right() > x && o.y < bottom() && o.bottom() > y;
  }
};

}  // namespace plinth::geom
