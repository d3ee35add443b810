#pragma once
// A mutable 2-D vector of reals. Operations change the vector in place unless
// they return something. Angles are radians unless the name says degrees; the
// screen's y axis points down, so a positive angle turns clockwise on screen.
#include <memory>
#include <vector>

#include "rt/Object.hpp"

namespace engine {

class KPVector : public rt::Object {
  RT_CLASS
 public:
  explicit KPVector(double x = 0, double y = 0) : x(x), y(y) {}

  double x;
  double y;

  virtual void set(double nx, double ny);
  virtual void get(const KPVector& v);
  virtual double mag() const;
  virtual double dist(const KPVector& v) const;
  virtual void addCoords(double a, double b);
  virtual void add(const KPVector& v);
  virtual void sub(const KPVector& v);
  virtual void subCoords(double a, double b);
  virtual void mult(double s);
  // No check of s: dividing by 0 gives infinite or NaN coordinates.
  virtual void div(double s);
  virtual void invert();
  // A zero vector stays zero.
  virtual void norm();
  virtual std::shared_ptr<KPVector> returnNorm() const;
  virtual void limit(double max);
  virtual void setMag(double len);
  virtual double dot(const KPVector& v) const;
  virtual void rotate(double a);
  // Clockwise on screen from straight up, in [0, 2π); NaN for the zero vector.
  virtual double getAngle() const;
  // In [0, π]; NaN when either vector has length 0.
  virtual double angleBetween(const KPVector& v) const;
  virtual std::shared_ptr<KPVector> vectBetween(const KPVector& v) const;
  virtual std::shared_ptr<rt::Record> toObj() const;
  virtual std::vector<double> toArray() const;
  virtual void debug() const;
  // Draws on the root display object's graphics, replacing what the previous call drew.
  virtual void drawDebug(double ox, double oy, double m = 1) const;
  virtual double rad2Deg(double a) const;
  virtual double deg2Rad(double a) const;
  virtual double getAngleDeg() const;
  virtual void rotateDeg(double a);
  virtual double angleBetweenDeg(const KPVector& v) const;
};

}  // namespace engine
