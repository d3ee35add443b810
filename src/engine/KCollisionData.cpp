/*
 * Builds a collision report from a separating-axis result, resolving both shapes to their owning
 * entities and copying the vectors into new engine vectors. The runtime sees me, other and both
 * vectors as read-only, and overlap as a plain field.
 */
#include "engine/KCollisionData.hpp"

#include "engine/KEntity.hpp"
#include "engine/KSatCollider.hpp"
#include "rt/Error.hpp"

namespace engine {

namespace {

// Reads the collider's runtime parent member, which resolves its link to the owning entity, and
// casts the result back to an entity.
std::shared_ptr<KEntity> owner(const std::shared_ptr<sat::Shape>& shape) {
  auto cast = KSatCollider::castShape(shape);
  return rt::cast<KEntity>(rt::getField(*cast, "parent").object());
}

}  // namespace

const rt::ClassInfo& KCollisionData::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KCollisionData", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member me;
        me.get = [](rt::Object& o) { return rt::Value(static_cast<KCollisionData&>(o).me); };
        c.addMember("me", me);
        rt::Member other;
        other.get = [](rt::Object& o) { return rt::Value(static_cast<KCollisionData&>(o).other); };
        c.addMember("other", other);
        rt::Member unit;
        unit.get = [](rt::Object& o) { return rt::Value(static_cast<KCollisionData&>(o).unitVector); };
        c.addMember("unitVector", unit);
        rt::Member separator;
        separator.get = [](rt::Object& o) { return rt::Value(static_cast<KCollisionData&>(o).separator); };
        c.addMember("separator", separator);
        c.addMember("overlap", rt::fieldMember(&KCollisionData::overlap));
      });
  return info;
}

// shape1 becomes me and shape2 becomes other, so the report is seen from the first shape's entity;
// unitVector and separator are fresh objects, not shared with the result.
KCollisionData::KCollisionData(const sat::Result& result)
    : me(owner(result.shape1)),
      other(owner(result.shape2)),
      unitVector(std::make_shared<KPVector>(result.unitVector.x, result.unitVector.y)),
      separator(std::make_shared<KPVector>(result.separation.x, result.separation.y)),
      overlap(result.overlap) {}

}  // namespace engine
