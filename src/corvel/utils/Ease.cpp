/*
 * Implements the easing curves as static functions of a progress value t, and the reflection
 * record that exposes their constants to script code. The bounce curves read the six B fields each
 * time they run. Those fields are writable through the reflection setters, so a script can reshape
 * every bounce curve until initStatics copies kBounceArcs back. PI, PI2 and EL have getters only.
 */
#include "corvel/utils/Ease.hpp"

#include <cmath>

namespace corvel::utils {

namespace {

// The four arcs of the bounce, applied to whatever argument the caller built.
double bounce(double t) {
  // Picks one of four parabolic arcs by where t falls among the B bounds. At t = 1 the last arc
  // applies: x = 0.125 / 2.75, so 7.5625 * x * x is 0.015625 and the result comes to 1.
  if (t < Ease::B1) return 7.5625 * t * t;
  if (t < Ease::B2) {
    double x = t - Ease::B3;
    return 7.5625 * x * x + 0.75;
  }
  if (t < Ease::B4) {
    double x = t - Ease::B5;
    return 7.5625 * x * x + 0.9375;
  }
  double x = t - Ease::B6;
  return 7.5625 * x * x + 0.984375;
}

}  // namespace

const rt::ClassInfo& Ease::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Ease", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addStatic("PI", [] { return rt::Value(get_PI()); });
        c.addStatic("PI2", [] { return rt::Value(get_PI2()); });
        c.addStatic("EL", [] { return rt::Value(get_EL()); });
        // Each lambda captures the address of the static field itself, so the getter, the setter
        // and bounce() all see the same storage.
        for (auto [name, field] :
             {std::pair{"B1", &B1}, {"B2", &B2}, {"B3", &B3}, {"B4", &B4}, {"B5", &B5}, {"B6", &B6}})
          c.addStatic(
              name, [field] { return rt::Value(*field); },
              [field](const rt::Value& v) { *field = v.toReal(); });
        c.initStatics = &Ease::initStatics;
      });
  return info;
}

void Ease::initStatics() {
  B1 = kBounceArcs.B1;
  B2 = kBounceArcs.B2;
  B3 = kBounceArcs.B3;
  B4 = kBounceArcs.B4;
  B5 = kBounceArcs.B5;
  B6 = kBounceArcs.B6;
}

double Ease::quadIn(double t) { return t * t; }
double Ease::quadOut(double t) { return -((t - 2) * t); }
// Both halves meet at t = 0.5: 0.25 * 2 and (-0.5)^2 * (-2) + 1 both give 0.5.
double Ease::quadInOut(double t) { return t <= 0.5 ? t * t * 2 : (t - 1) * (t - 1) * (-2) + 1; }

double Ease::cubeIn(double t) { return t * t * t; }
double Ease::cubeOut(double t) {
  double u = t - 1;
  return u * u * u + 1;
}
double Ease::cubeInOut(double t) {
  if (t <= 0.5) return t * t * t * 4;
  double u = t - 1;
  return u * u * u * 4 + 1;
}

double Ease::quartIn(double t) { return t * t * t * t; }
double Ease::quartOut(double t) {
  double u = t - 1;
  return 1 - u * u * u * u;
}
double Ease::quartInOut(double t) {
  if (t <= 0.5) return t * t * t * t * 8;
  double u = t * 2 - 2;
  return (1 - u * u * u * u) * 0.5 + 0.5;
}

double Ease::quintIn(double t) { return t * t * t * t * t; }
double Ease::quintOut(double t) {
  double u = t - 1;
  return u * u * u * u * u + 1;
}
double Ease::quintInOut(double t) {
  double u = t * 2;
  // The split is u < 1, so t = 0.5 takes the second branch: w = -1 and (-1 + 2) * 0.5 gives 0.5,
  // which matches the first half's limit.
  if (u < 1) return u * u * u * u * u * 0.5;
  double w = u - 2;
  return (w * w * w * w * w + 2) * 0.5;
}

double Ease::sineIn(double t) { return 1 - std::cos(get_PI2() * t); }
double Ease::sineOut(double t) { return std::sin(get_PI2() * t); }
double Ease::sineInOut(double t) { return std::cos(t * get_PI()) * (-0.5) + 0.5; }

// Mirrors the bounce in both time and value: t = 0 gives 1 - bounce(1), which is 0.
double Ease::bounceIn(double t) { return 1 - bounce(1 - t); }
double Ease::bounceOut(double t) { return bounce(t); }
double Ease::bounceInOut(double t) {
  if (t < 0.5) return (1 - bounce(1 - t * 2)) * 0.5;
  return bounce(t * 2 - 1) * 0.5 + 0.5;
}

double Ease::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double Ease::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double Ease::circInOut(double t) {
  if (t <= 0.5) return (std::sqrt(t * t * (-4) + 1) - 1) * (-0.5);
  double u = t * 2 - 2;
  return (std::sqrt(1 - u * u) + 1) * 0.5;
}

// Reaches 1 at t = 1 but starts at 2^-10, about 0.001, at t = 0.
double Ease::expoIn(double t) { return std::exp2(10 * (t - 1)); }
double Ease::expoOut(double t) { return 1 - std::exp2(-10 * t); }
double Ease::expoInOut(double t) {
  double u = t * 2 - 1;
  if (t < 0.5) return std::exp2(10 * u) * 0.5;
  return (2 - std::exp2(-10 * u)) * 0.5;
}

// Dips below zero before rising, because the factor 2.70158 * t - 1.70158 stays negative until t
// is about 0.63. For example, backIn(0.5) is about -0.0877.
double Ease::backIn(double t) { return (2.70158 * t - 1.70158) * t * t; }
double Ease::backOut(double t) {
  double u = t - 1;
  return 1 - (-2.70158 * u - 1.70158) * u * u;
}
double Ease::backInOut(double t) {
  double u = t * 2;
  if (u < 1) return (2.70158 * u - 1.70158) * u * u * 0.5;
  double w = u - 2;
  return (1 - (-2.70158 * w - 1.70158) * w * w) * 0.5 + 0.5;
}

}  // namespace corvel::utils
