#pragma once
// A plain pair of reals for the collision kit's geometry.
namespace engine::sat {

struct Vec2 {
  double x = 0;
  double y = 0;
};

}  // namespace engine::sat
