#pragma once
// Easing curves for tweens: each maps a linear progress t to an eased one.
// The formulas are evaluated exactly as written here, operation by operation,
// so their results agree to the last bit; none clamps its argument or result.
#include "rt/Object.hpp"

namespace corvel::utils {

class Ease {
 public:
  Ease() = delete;

  static const rt::ClassInfo& staticClassInfo();
  // Sets the bounce constants (the class's static initialiser).
  static void initStatics();

  static double get_PI() { return 3.141592653589793; }
  static double get_PI2() { return get_PI() * 0.5; }
  static double get_EL() { return 2 * get_PI() / 0.45; }

  // Bounce arcs: B1, B2, B4 end the first three arcs; B3, B5, B6 centre the last three.
  // Their one definition: the fields start with these values and initStatics
  // restores them, so the curves and the named constants cannot drift apart.
  struct BounceArcs {
    double B1, B2, B3, B4, B5, B6;
  };
  static constexpr BounceArcs kBounceArcs{1 / 2.75,   2 / 2.75,    1.5 / 2.75,
                                          2.5 / 2.75, 2.25 / 2.75, 2.625 / 2.75};

  static inline double B1 = kBounceArcs.B1;
  static inline double B2 = kBounceArcs.B2;
  static inline double B3 = kBounceArcs.B3;
  static inline double B4 = kBounceArcs.B4;
  static inline double B5 = kBounceArcs.B5;
  static inline double B6 = kBounceArcs.B6;

  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);
  static double cubeIn(double t);
  static double cubeOut(double t);
  static double cubeInOut(double t);
  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);
  static double quintIn(double t);
  static double quintOut(double t);
  static double quintInOut(double t);
  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);
  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);
  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);
  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);
};

}  // namespace corvel::utils
