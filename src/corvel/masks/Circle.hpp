#pragma once
// A circle mask of integer radius. The stored offsets _x, _y hold the centre
// relative to the parent's position; the x and y getters answer the offset of
// the circle's bounding box, while the setters store the centre offset as given.
#include <cstdint>

#include "corvel/masks/Hitbox.hpp"

namespace corvel::masks {

class Grid;
class SlopedGrid;

class Circle : public Hitbox {
  RT_CLASS
 public:
  // x and y place the bounding box; the centre lies radius pixels right of and below.
  explicit Circle(int32_t radius = 1, int32_t x = 0, int32_t y = 0);

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) override;
  // Sizes the parent's hitbox to the bounding box; nothing without a parent.
  void update() override;
  // [-radius, radius] on every axis, relative to the centre.
  void project(const plinth::geom::Point& axis, math::Projection& projection) const override;
  int32_t get_x() const override;
  int32_t get_y() const override;
  // The bounding box, which the x and y getters place.
  Bounds boundsInList() const override;

  // Circles that only touch do not collide.
  virtual bool collideCircle(Circle& other);
  // This circle centred at (px, py) against the rectangle centred at (mx, my) with
  // half sizes hw, hh; touching collides.
  virtual bool collideGridTile(double mx, double my, double hw, double hh, double px, double py) const;
  virtual bool collideGrid(Grid& grid);
  virtual bool collideSlopedGrid(SlopedGrid& grid);
  virtual int32_t get_radius() const { return _radius; }
  virtual int32_t set_radius(int32_t value);

  double centerX() const;
  double centerY() const;

 private:
  struct TileRange {
    int32_t minColumn, minRow, maxColumn, maxRow;
  };
  TileRange tilesUnder(double gx, double gy, int32_t tw, int32_t th, int32_t columns, int32_t rows) const;

  int32_t _radius = 0;
  int32_t _squaredRadius = 0;
};

}  // namespace corvel::masks
