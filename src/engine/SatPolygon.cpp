/*
 * Builds the polygon collider on the kit's polygon. The flat vertex list becomes the kit's vertex
 * pairs for the collision tests and is kept as sommets for drawing. The moves and the rotation
 * write the kit shape's position and rotation.
 */
#include "engine/SatPolygon.hpp"

#include "engine/ColliderMembers.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"

namespace engine {

namespace {

// Pairs the list two values at a time: {0, 0, 10, 0, 5} gives (0, 0), (10, 0) and (5, 0). An empty
// list gives no vertices.
std::vector<sat::Vec2> pairs(const std::vector<double>& list) {
  std::vector<sat::Vec2> vertices;
  for (size_t i = 0; i < list.size(); i += 2)
    vertices.push_back({list[i], i + 1 < list.size() ? list[i + 1] : 0});
  return vertices;
}

}  // namespace

const rt::ClassInfo& SatPolygon::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.SatPolygon", &sat::Polygon::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        detail::registerColliderMembers<SatPolygon>(c, "desactive", &SatPolygon::desactive);
      });
  return info;
}

// Both the kit's vertices and sommets come from the same list here. Changing sommets afterwards
// changes only what draw traces, not what the collision tests see.
SatPolygon::SatPolygon(const std::vector<double>& list) : sat::Polygon(0, 0, pairs(list)), sommets(list) {
  data = detail::colliderData("poly");
}

void SatPolygon::desactive() { detail::setActif(data, false); }

void SatPolygon::reactive() { detail::setActif(data, true); }

void SatPolygon::setParent(KEntity* e) { parent = EntityLink(e); }

void SatPolygon::moveTo(double nx, double ny) {
  set_x(nx);
  set_y(ny);
}

void SatPolygon::moveBy(double dx, double dy) {
  set_x(get_x() + dx);
  set_y(get_y() + dy);
}

void SatPolygon::rotate(double a) { set_rotation(a); }

// Traces sommets with the same odd-value rule as pairs, in local coordinates, with no rotation
// applied.
std::shared_ptr<KImage> SatPolygon::draw() {
  KP5::beginShape();
  for (size_t i = 0; i < sommets.size(); i += 2)
    KP5::vertex(sommets[i], i + 1 < sommets.size() ? sommets[i + 1] : 0);
  return KP5::endShape();
}

std::string SatPolygon::getForme() const { return detail::forme(data); }

}  // namespace engine
