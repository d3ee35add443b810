#pragma once
// The collision kit's polygon: vertices relative to the position, in order.
#include <vector>

#include "engine/sat/Shape.hpp"

namespace engine::sat {

class Polygon : public Shape {
  RT_CLASS
 public:
  Polygon(double x, double y, std::vector<Vec2> vertices) : Shape(x, y), vertices_(std::move(vertices)) {}

  const std::vector<Vec2>& vertices() const { return vertices_; }
  // The vertices where a test sees them: turned, then moved.
  std::vector<Vec2> placedVertices() const;

 private:
  std::vector<Vec2> vertices_;
};

}  // namespace engine::sat
