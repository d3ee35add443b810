/*
 * Registers the kit polygon's class info and gives the vertices where a test sees them: each
 * stored vertex goes through Shape::place, in order, into a new list.
 */
#include "engine/sat/Polygon.hpp"

namespace engine::sat {

const rt::ClassInfo& Polygon::staticClassInfo() {
  static const rt::ClassInfo info("engine.sat.Polygon", &Shape::staticClassInfo());
  return info;
}

std::vector<Vec2> Polygon::placedVertices() const {
  std::vector<Vec2> out;
  out.reserve(vertices_.size());
  for (const Vec2& v : vertices_) out.push_back(place(v));
  return out;
}

}  // namespace engine::sat
