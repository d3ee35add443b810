/*
 * Registers the circle collider's reflected members and builds it on the kit's circle. The
 * constructor turns the diameter into the kit's radius and creates the data record. The moves and
 * the rotation write the kit shape's position and rotation, which the collision tests read.
 */
#include "engine/SatCircle.hpp"

#include "engine/ColliderMembers.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"

namespace engine {

const rt::ClassInfo& SatCircle::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.SatCircle", &sat::Circle::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        // The shared collider members are registered under the circle's own spelling; the method
        // added below gives the polygon's spelling the same effect.
        detail::registerColliderMembers<SatCircle>(c, "deasactive", &SatCircle::deasactive);
        // Callers switch colliders off by the polygon's name; without it a circle
        // collider would end the program at the first such call.
        c.addMethod("desactive", [](rt::Object& o, const std::vector<rt::Value>&) {
          static_cast<SatCircle&>(o).deasactive();
          return rt::Value();
        });
        c.addMember("diam", rt::fieldMember(&SatCircle::diam));
      });
  return info;
}

// The kit stores a radius: a diameter of 40 gives radius 20 at position (0, 0), and diam keeps 40
// for drawing.
SatCircle::SatCircle(double d) : sat::Circle(0, 0, d * 0.5), diam(d) {
  data = detail::colliderData("circle");
}

void SatCircle::deasactive() { detail::setActif(data, false); }

void SatCircle::reactive() { detail::setActif(data, true); }

void SatCircle::setParent(KEntity* e) { parent = EntityLink(e); }

void SatCircle::moveTo(double nx, double ny) {
  set_x(nx);
  set_y(ny);
}

void SatCircle::moveBy(double dx, double dy) {
  // Relative to the current position: from (10, 5), moveBy(3, -2) ends at (13, 3).
  set_x(get_x() + dx);
  set_y(get_y() + dy);
}

void SatCircle::rotate(double a) { set_rotation(a); }

// Passes the local origin and diam for both width and height; position and rotation are not
// applied.
std::shared_ptr<KImage> SatCircle::draw() { return KP5::ellipse(0, 0, diam, diam); }

std::string SatCircle::getForme() const { return detail::forme(data); }

}  // namespace engine
