/*
 * Implements the interval tests used by separating-axis collision and registers Projection as a
 * run-time class with its two bounds as fields.
 */
#include "corvel/math/Projection.hpp"

#include "rt/Int32.hpp"

namespace corvel::math {

// Touching counts: [0, 5] and [5, 9] overlap.
bool Projection::overlaps(const Projection& other) const { return !(min > other.max || max < other.min); }

double Projection::getOverlap(const Projection& other) const {
  // For [0, 10] against [4, 6] this gives 10 − 4 = 6, though the shared part is only 2 long.
  return max > other.max ? max - other.min : other.max - min;
}

std::string Projection::toString() const {
  return "[ " + rt::formatReal(min) + ", " + rt::formatReal(max) + " ]";
}

const rt::ClassInfo& Projection::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.math.Projection", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>&) {
        // Created by the run-time class with both bounds at 0.
        return std::static_pointer_cast<rt::Object>(std::make_shared<Projection>());
      },
      [](rt::ClassInfo& c) {
        c.addMember("max", rt::fieldMember(&Projection::max));
        c.addMember("min", rt::fieldMember(&Projection::min));
      });
  return info;
}

}  // namespace corvel::math
