#pragma once
// A polygon collider: the kit's polygon with its owning entity and the data
// record {forme: "poly", actif}. Inactive colliders are ignored by type queries.
#include <memory>
#include <string>
#include <vector>

#include "engine/EntityLink.hpp"
#include "engine/sat/Polygon.hpp"

namespace engine {

class KEntity;
class KImage;

class SatPolygon : public sat::Polygon {
  RT_CLASS
 public:
  // Flat vertex list x0, y0, x1, y1, ... relative to the position; an odd last value pairs with y 0.
  explicit SatPolygon(const std::vector<double>& list);

  EntityLink parent;
  std::vector<double> sommets;

  virtual void desactive();
  virtual void reactive();
  virtual void setParent(KEntity* e);
  virtual void moveTo(double x, double y);
  virtual void moveBy(double dx, double dy);
  // Absolute, in degrees.
  virtual void rotate(double a);
  // The shape in its own coordinates, in the drawing API's current style.
  virtual std::shared_ptr<KImage> draw();
  virtual std::string getForme() const;
};

}  // namespace engine
