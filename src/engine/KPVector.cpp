/*
 * Implements the vector's arithmetic, angle and conversion operations on its two public
 * coordinates. It also registers the class with the runtime so scripts can build one from up to
 * two numbers and read or write x and y. Compound operations reuse simpler ones: setMag is norm
 * then mult, limit calls setMag, and the degree forms wrap the radian ones.
 */
#include "engine/KPVector.hpp"

#include <cmath>

#include "plinth/Lib.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace engine {

namespace {
constexpr double kPi = 3.141592653589793;
}

const rt::ClassInfo& KPVector::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KPVector", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>& a) {
        // Missing arguments default to 0, so constructing with no arguments gives the zero vector.
        return std::make_shared<KPVector>(a.size() > 0 ? a[0].toReal() : 0, a.size() > 1 ? a[1].toReal() : 0);
      },
      [](rt::ClassInfo& c) {
        c.addMember("x", rt::fieldMember(&KPVector::x));
        c.addMember("y", rt::fieldMember(&KPVector::y));
      });
  return info;
}

void KPVector::set(double nx, double ny) {
  x = nx;
  y = ny;
}

void KPVector::get(const KPVector& v) {
  x = v.x;
  y = v.y;
}

double KPVector::mag() const { return std::sqrt(x * x + y * y); }

double KPVector::dist(const KPVector& v) const {
  double dx = v.x - x, dy = v.y - y;
  return std::sqrt(dx * dx + dy * dy);
}

void KPVector::addCoords(double a, double b) {
  x += a;
  y += b;
}

void KPVector::add(const KPVector& v) {
  x += v.x;
  y += v.y;
}

void KPVector::sub(const KPVector& v) {
  x -= v.x;
  y -= v.y;
}

void KPVector::subCoords(double a, double b) {
  x -= a;
  y -= b;
}

void KPVector::mult(double s) {
  x *= s;
  y *= s;
}

void KPVector::div(double s) {
  x /= s;
  y /= s;
}

void KPVector::invert() { mult(-1); }

void KPVector::norm() {
  double m = mag();
  if (m > 0) div(m);
}

// Always a new vector; for the zero vector it is a zero copy rather than a division by 0.
std::shared_ptr<KPVector> KPVector::returnNorm() const {
  double m = mag();
  if (m > 0) return std::make_shared<KPVector>(x / m, y / m);
  return std::make_shared<KPVector>(x, y);
}

void KPVector::limit(double max) {
  if (mag() > max) setMag(max);
}

// A zero vector stays zero whatever len is, because norm leaves it unchanged; a negative len
// points the result the opposite way.
void KPVector::setMag(double len) {
  norm();
  mult(len);
}

double KPVector::dot(const KPVector& v) const { return x * v.x + y * v.y; }

void KPVector::rotate(double a) {
  // The old coordinates are kept because x is overwritten before y is computed from it.
  double ox = x, oy = y;
  x = ox * std::cos(a) - oy * std::sin(a);
  y = ox * std::sin(a) + oy * std::cos(a);
}

double KPVector::getAngle() const {
  // atan of the quotient, not atan2: x = 0 reaches ±π/2 through the infinite
  // quotient, which is what makes straight up 0 and straight down π.
  double a = std::atan(y / x) + kPi / 2;
  // Example: (-1, 0) gives atan(-0) + π/2 = π/2, and this branch adds π for 3π/2 (left); (1, 0)
  // gives π/2 (right).
  if (x < 0) a += kPi;
  return a;
}

double KPVector::angleBetween(const KPVector& v) const { return std::acos(dot(v) / (v.mag() * mag())); }

std::shared_ptr<KPVector> KPVector::vectBetween(const KPVector& v) const {
  return std::make_shared<KPVector>(v.x - x, v.y - y);
}

std::shared_ptr<rt::Record> KPVector::toObj() const {
  auto r = std::make_shared<rt::Record>();
  r->fields["x"] = x;
  r->fields["y"] = y;
  return r;
}

std::vector<double> KPVector::toArray() const { return {x, y}; }

void KPVector::debug() const { rt::trace("KPVector", 115, rt::formatReal(x) + " / " + rt::formatReal(y)); }

void KPVector::drawDebug(double ox, double oy, double m) const {
  // Example: x = 2, y = 1, m = 10 from (100, 50) draws a line to (120, 60) with a 3-pixel circle
  // at that tip.
  double ex = x * m + ox, ey = y * m + oy;
  auto root = plinth::Lib::current();
  if (!root) return;
  auto& g = *root->graphics;
  g.clear();
  g.lineStyle(1, 0xFF0000, 0.5);
  g.moveTo(ox, oy);
  g.lineTo(ex, ey);
  g.drawCircle(ex, ey, 3);
}

double KPVector::rad2Deg(double a) const { return a * 180 / kPi; }

double KPVector::deg2Rad(double a) const { return a * kPi / 180; }

double KPVector::getAngleDeg() const { return rad2Deg(getAngle()); }

void KPVector::rotateDeg(double a) { rotate(deg2Rad(a)); }

double KPVector::angleBetweenDeg(const KPVector& v) const { return rad2Deg(angleBetween(v)); }

}  // namespace engine
