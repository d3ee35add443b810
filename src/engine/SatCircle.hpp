#pragma once
// A circle collider: the kit's circle with its owning entity and the data
// record {forme: "circle", actif}.
#include <memory>
#include <string>

#include "engine/EntityLink.hpp"
#include "engine/sat/Circle.hpp"

namespace engine {

class KEntity;
class KImage;

class SatCircle : public sat::Circle {
  RT_CLASS
 public:
  explicit SatCircle(double d);

  EntityLink parent;
  double diam;

  // The circle's own spelling; "desactive" by name reaches it too.
  virtual void deasactive();
  virtual void reactive();
  virtual void setParent(KEntity* e);
  virtual void moveTo(double x, double y);
  virtual void moveBy(double dx, double dy);
  virtual void rotate(double a);
  // The shape in its own coordinates, in the drawing API's current style.
  virtual std::shared_ptr<KImage> draw();
  virtual std::string getForme() const;
};

}  // namespace engine
