/*
 * Builds collider shapes centred on the origin and answers collision queries for an entity's
 * collider, against the colliders the current scene lists under a type name or directly against
 * other entities. resiste and rebondit consume the resulting KCollisionData records to move the
 * entity and change its velocity.
 */
#include "engine/KSatCollider.hpp"

#include "corvel/CV.hpp"
#include "engine/KCollisionData.hpp"
#include "engine/KEntity.hpp"
#include "engine/KPVector.hpp"
#include "engine/KScene.hpp"
#include "engine/SatCircle.hpp"
#include "engine/SatPolygon.hpp"
#include "engine/sat/Collision.hpp"
#include "rt/Error.hpp"

namespace engine {

namespace {

// A missing or null "actif" counts as inactive.
bool isActive(const std::shared_ptr<sat::Shape>& shape) {
  // The activity flag lives in the shape's data record, under the field name actif.
  if (!shape->data.isObject()) return false;
  return rt::getField(*shape->data.object(), "actif").toBool();
}

}  // namespace

const rt::ClassInfo& KSatCollider::staticClassInfo() {
  static const rt::ClassInfo info("engine.KSatCollider", &sat::Shape::staticClassInfo());
  return info;
}

std::shared_ptr<SatPolygon> KSatCollider::rect(double w, double h) {
  // Example: w = 4, h = 2 gives (-2, -1), (2, -1), (2, 1), (-2, 1).
  return std::make_shared<SatPolygon>(
      std::vector<double>{-w / 2, -h / 2, w / 2, -h / 2, w / 2, h / 2, -w / 2, h / 2});
}

std::shared_ptr<SatPolygon> KSatCollider::polygon(const std::vector<double>& list) {
  return std::make_shared<SatPolygon>(list);
}

std::shared_ptr<SatCircle> KSatCollider::circle(double d) { return std::make_shared<SatCircle>(d); }

std::shared_ptr<SatPolygon> KSatCollider::line(double x1, double y1, double x2, double y2) {
  return std::make_shared<SatPolygon>(std::vector<double>{x1, y1, x2, y2, x1, y1});
}

std::shared_ptr<sat::Shape> KSatCollider::castShape(const std::shared_ptr<sat::Shape>& shape) {
  // A null shape fails before its kind is asked; the kind comes from a dynamic call to getForme,
  // so a non-string or any other string means circle.
  if (!shape) rt::fail(rt::kNullFunctionPointer);
  rt::Value forme = rt::callMethod(*shape, "getForme");
  if (forme.isString() && forme.str() == "poly") return rt::cast<SatPolygon>(shape);
  return rt::cast<SatCircle>(shape);
}

std::vector<std::shared_ptr<KCollisionData>> KSatCollider::collideType(KEntity& e, const std::string& type) {
  auto scene = rt::cast<KScene>(corvel::CV::get_scene());
  std::vector<std::shared_ptr<KCollisionData>> result;
  // A scene that is not a KScene, an unknown type or an entity without a collider all give an
  // empty result.
  KScene::ColliderList* list = scene ? scene->getCollidersByType(type) : nullptr;
  if (!list || !e.collider) return result;
  // The test works on a copy: building the records must not see the registry change.
  KScene::ColliderList colliders = *list;
  for (const sat::Result& r : sat::Collision::testList(e.collider, colliders)) {
    // Skips the result pairing e's collider with itself, since it may be in the very list tested.
    if (r.shape2 == e.collider) continue;
    if (!isActive(r.shape1) || !isActive(r.shape2)) continue;
    result.push_back(std::make_shared<KCollisionData>(r));
  }
  return result;
}

std::vector<std::shared_ptr<KCollisionData>> KSatCollider::collideTypes(
    KEntity& e, const std::vector<std::string>& types) {
  std::vector<std::shared_ptr<KCollisionData>> all;
  for (const std::string& type : types) {
    auto some = collideType(e, type);
    // Records concatenate in the order of types, so a type named twice yields its records twice.
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

bool KSatCollider::collideEntity(KEntity& e, const std::shared_ptr<KEntity>& f) {
  if (!f || !e.collider || !f->collider) return false;
  return sat::Collision::test(e.collider, f->collider).has_value();
}

std::vector<std::shared_ptr<KEntity>> KSatCollider::collideEntities(
    KEntity& e, const std::vector<std::shared_ptr<KEntity>>& list) {
  std::vector<std::shared_ptr<KEntity>> hits;
  // Null entries and entities without colliders are skipped; hits keep list order.
  for (const auto& f : list)
    if (collideEntity(e, f)) hits.push_back(f);
  return hits;
}

std::shared_ptr<KCollisionData> KSatCollider::collideEntityData(KEntity& e,
                                                                const std::shared_ptr<KEntity>& f) {
  if (!f || !e.collider || !f->collider) return nullptr;
  auto r = sat::Collision::test(e.collider, f->collider);
  return r ? std::make_shared<KCollisionData>(*r) : nullptr;
}

void KSatCollider::resiste(KEntity& e, const std::vector<std::shared_ptr<KCollisionData>>& data) {
  KPVector sum;
  // Example: separators (3, 0) and (0, -2) move e by (3, -2) in one step.
  for (const auto& d : data) sum.add(*d->separator);
  e.moveBy(sum.x, sum.y);
}

void KSatCollider::rebondit(KEntity& e, KPVector& velocity,
                            const std::vector<std::shared_ptr<KCollisionData>>& data, double factor,
                            bool push) {
  for (const auto& d : data) {
    // n is a copy, so the record's unit vector is left unchanged; setMag with a negative length
    // points it against the normal.
    KPVector n;
    n.get(*d->unitVector);
    double k = velocity.dot(n);
    n.setMag(-(k * factor));
    // Example: velocity (4, 0), unit (1, 0), factor 2: k = 4, n becomes (-8, 0), velocity becomes
    // (-4, 0); with factor 1 it becomes (0, 0). Each record sees the velocity already changed by
    // earlier ones.
    velocity.add(n);
  }
  if (push) resiste(e, data);
}

}  // namespace engine
