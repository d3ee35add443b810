#pragma once
// One collision found by the kit. The separation is the move of shape1 that
// ends the overlap: it points along unitVector and its length is |overlap|.
#include <memory>

#include "engine/sat/Shape.hpp"

namespace engine::sat {

struct Result {
  std::shared_ptr<Shape> shape1;
  std::shared_ptr<Shape> shape2;
  Vec2 unitVector;
  Vec2 separation;
  double overlap = 0;
};

}  // namespace engine::sat
