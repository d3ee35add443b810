/*
 * Gives Point its normalizing, its text form, and its runtime class information with x and y as
 * named members.
 */
#include "plinth/geom/Point.hpp"

#include "rt/Int32.hpp"

namespace plinth::geom {

// Example: (3, 4) with thickness 10 has length 5 and becomes (6, 8).
void Point::normalize(double thickness) {
  double len = length();
  if (len == 0) return;
  x = x / len * thickness;
  y = y / len * thickness;
}

const rt::ClassInfo& Point::staticClassInfo() {
  static const rt::ClassInfo info("plinth.geom.Point", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("x", rt::fieldMember(&Point::x));
                                    c.addMember("y", rt::fieldMember(&Point::y));
                                  });
  return info;
}

std::string Point::toString() const { return "(x=" + rt::formatReal(x) + ", y=" + rt::formatReal(y) + ")"; }

}  // namespace plinth::geom
