#pragma once
// A convex polygon mask, kept to what images and mask lists read of it: the
// points (turned by the angle about the origin) and their bounding box.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvel/masks/Hitbox.hpp"
#include "plinth/geom/Point.hpp"

namespace corvel::masks {

class Polygon : public Hitbox {
  RT_CLASS
 public:
  using Points = std::vector<plinth::geom::Point>;

  // The list is kept, not copied; the origin defaults to (0, 0).
  explicit Polygon(std::shared_ptr<Points> points, std::shared_ptr<plinth::geom::Point> origin = nullptr);

  std::shared_ptr<Points> points;
  std::shared_ptr<plinth::geom::Point> origin;
  // Bounding box of the points, each rounded to nearest (halves up), plus the offset.
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;

  virtual double get_angle() const { return _angle; }
  // Turns every point about the origin by the change, in degrees counter-clockwise.
  virtual double set_angle(double value);
  void update() override;
  Bounds boundsInList() const override { return {minX, minY, maxX, maxY}; }

 private:
  void updateBounds();
  double _angle = 0;
};

}  // namespace corvel::masks
