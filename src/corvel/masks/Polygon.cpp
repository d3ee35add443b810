#include "corvel/masks/Polygon.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "rt/Int32.hpp"

namespace corvel::masks {

const rt::ClassInfo& Polygon::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.masks.Polygon", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.addMember("angle", rt::propertyMember<Polygon>([](Polygon& p) { return p.get_angle(); },
                                                     [](Polygon& p, const rt::Value& v) { p.set_angle(v.toReal()); }));
    c.addMember("minX", rt::fieldMember(&Polygon::minX));
    c.addMember("minY", rt::fieldMember(&Polygon::minY));
    c.addMember("maxX", rt::fieldMember(&Polygon::maxX));
    c.addMember("maxY", rt::fieldMember(&Polygon::maxY));
  });
  return info;
}

Polygon::Polygon(std::shared_ptr<Points> points, std::shared_ptr<plinth::geom::Point> origin)
    : points(points ? std::move(points) : std::make_shared<Points>()),
      origin(origin ? std::move(origin) : std::make_shared<plinth::geom::Point>()) {
  updateBounds();
}

double Polygon::set_angle(double value) {
  if (value == _angle) return value;
  double theta = (value - _angle) * std::numbers::pi / -180;
  double cs = std::cos(theta), sn = std::sin(theta);
  for (auto& p : *points) {
    double dx = p.x - origin->x, dy = p.y - origin->y;
    p.x = origin->x + dx * cs - dy * sn;
    p.y = origin->y + dx * sn + dy * cs;
  }
  _angle = value;
  updateBounds();
  return value;
}

void Polygon::update() {
  updateBounds();
  Hitbox::update();
}

void Polygon::updateBounds() {
  if (points->empty()) {
    minX = maxX = get_x();
    minY = maxY = get_y();
    return;
  }
  double lx = std::numeric_limits<double>::infinity(), ly = lx, hx = -lx, hy = -lx;
  for (const auto& p : *points) {
    lx = std::min(lx, p.x);
    ly = std::min(ly, p.y);
    hx = std::max(hx, p.x);
    hy = std::max(hy, p.y);
  }
  minX = rt::roundHalfUp(lx) + get_x();
  minY = rt::roundHalfUp(ly) + get_y();
  maxX = rt::roundHalfUp(hx) + get_x();
  maxY = rt::roundHalfUp(hy) + get_y();
}

}  // namespace corvel::masks
