#pragma once
// A box mask with its own size and offset from its parent's position. Given
// to an entity, it also sizes that entity's hitbox, now and on every change.
#include <cstdint>

#include "corvel/Mask.hpp"

namespace corvel::masks {

class Hitbox : public Mask {
  RT_CLASS
 public:
  explicit Hitbox(int32_t width = 1, int32_t height = 1, int32_t x = 0, int32_t y = 0);

  bool collideMask(Mask& other) override;
  virtual bool collideHitbox(Hitbox& other);
  // Copies the box into the parent's hitbox, then lets the owning list recompute its bounds.
  void update() override;
  // Only a box in a list of two or more is drawn: a lone box is its parent's hitbox.
  void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) override;
  void project(const plinth::geom::Point& axis, math::Projection& projection) const override;

  virtual int32_t get_x() const { return _x; }
  virtual int32_t set_x(int32_t value);
  virtual int32_t get_y() const { return _y; }
  virtual int32_t set_y(int32_t value);
  virtual int32_t get_width() const { return _width; }
  virtual int32_t set_width(int32_t value);
  virtual int32_t get_height() const { return _height; }
  virtual int32_t set_height(int32_t value);

  // The stored fields, whatever the property getters of a kind make of them.
  int32_t rawX() const { return _x; }
  int32_t rawY() const { return _y; }
  int32_t rawWidth() const { return _width; }
  int32_t rawHeight() const { return _height; }

  // The box at the parent's position as its getters give it.
  Box box() const;

  struct Bounds {
    int32_t left, top, right, bottom;
  };
  // What this mask adds to the bounds of a list holding it, relative to the parent.
  virtual Bounds boundsInList() const;

 protected:
  // After a field changed: the owning list recomputes, else the parent follows.
  void changed();

  int32_t _width;
  int32_t _height;
  int32_t _x;
  int32_t _y;

  friend class Masklist;
};

}  // namespace corvel::masks
