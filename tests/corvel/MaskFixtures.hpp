#pragma once
// Entities holding masks for the mask-kind tests; the fixture keeps them alive.
#include <memory>
#include <vector>

#include "SceneFixtures.hpp"
#include "corvel/Entity.hpp"
#include "corvel/masks/Circle.hpp"
#include "corvel/masks/Polygon.hpp"
#include "plinth/display/BitmapData.hpp"

namespace corvel::testing {

class MaskWorld {
 public:
  // The mask on a new entity at (x, y).
  template <class M>
  std::shared_ptr<M> at(double x, double y, std::shared_ptr<M> mask) {
    auto e = std::make_shared<Entity>(x, y);
    e->set_mask(mask);
    entities.push_back(e);
    return mask;
  }
  // An entity's own hitbox mask: a w × h box with the given origin.
  std::shared_ptr<Mask> plain(double x, double y, int32_t w, int32_t h, int32_t originX = 0,
                              int32_t originY = 0) {
    auto e = std::make_shared<Entity>(x, y);
    e->setHitbox(w, h, originX, originY);
    entities.push_back(e);
    return e->HITBOX;
  }
  // A circle whose centre is at (cx, cy).
  std::shared_ptr<masks::Circle> circle(int32_t radius, double cx, double cy) {
    return at(cx, cy, std::make_shared<masks::Circle>(radius, -radius, -radius));
  }
  std::shared_ptr<masks::Polygon> square(double x, double y, double side) {
    return at(x, y, masks::Polygon::createFromArray({0, 0, side, 0, side, side, 0, side}));
  }
  std::vector<std::shared_ptr<Entity>> entities;
};

// A w × h bitmap, every pixel opaque white.
inline std::shared_ptr<plinth::display::BitmapData> opaqueBitmap(int32_t w, int32_t h) {
  return std::make_shared<plinth::display::BitmapData>(w, h, true, 0xFFFFFFFF);
}

}  // namespace corvel::testing
