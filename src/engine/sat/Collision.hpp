#pragma once
// The separating-axis tests of the collision kit.
//
// Polygons: touching shapes collide (with zero separation). Two passes are made
// over the edge normals, first with shape 1's edges, then with shape 2's; the
// second pass wins unless its overlap is larger. Circles: two circles collide
// only when their centres are closer than the sum of the radii.
#include <memory>
#include <optional>
#include <vector>

#include "engine/sat/Result.hpp"

namespace engine::sat {

class Collision {
 public:
  Collision() = delete;

  // No result when the shapes are apart.
  static std::optional<Result> test(const std::shared_ptr<Shape>& shape1,
                                    const std::shared_ptr<Shape>& shape2);
  // The results against each member in list order; a member identical to shape1 is tested too.
  static std::vector<Result> testList(const std::shared_ptr<Shape>& shape1,
                                      const std::vector<std::shared_ptr<Shape>>& list);
};

}  // namespace engine::sat
