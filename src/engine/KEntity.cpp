/*
 * Implements the entity. Moves and turns pass to the collider by calling its members by name, and
 * moves also pass to attached children. Graphic removal and rotation reach images through
 * class-name checks and members called by name. Children hold a link back to this entity and
 * follow it into and out of the current scene. Zones are checked on every update.
 */
#include "engine/KEntity.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/Scene.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "engine/KCollisionData.hpp"
#include "engine/KSatCollider.hpp"
#include "engine/KScene.hpp"
#include "engine/Zone.hpp"
#include "rt/Array.hpp"
#include "rt/Error.hpp"

namespace engine {

namespace {

bool isOfClass(const rt::Object& o, const std::string& name) {
  // Walks from the object's own class to the root, so a subclass of the named class also matches.
  for (const rt::ClassInfo* c = &o.classInfo(); c; c = c->base())
    if (c->name() == name) return true;
  return false;
}

// Images are reached through the image classes' members by name, so that this
// layer depends only on their class names.
void setImageAngle(corvel::Graphic& g, double angle) {
  // Anything that is not an image, at any depth of inheritance, fails as an invalid cast.
  if (!isOfClass(g, "com.corvel.graphics.Image")) rt::fail(rt::kInvalidCast);
  rt::setField(g, "angle", angle);
}

void clearKImage(corvel::Graphic& g) {
  if (!isOfClass(g, "engine.KImage")) rt::fail(rt::kInvalidCast);
  rt::callMethod(g, "clear");
}

}  // namespace

const rt::ClassInfo& KEntity::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KEntity", &corvel::Entity::staticClassInfo(),
      [](const std::vector<rt::Value>& a) {
        // Construction by name: a missing x or y is 0.
        return std::make_shared<KEntity>(a.size() > 0 ? a[0].toReal() : 0, a.size() > 1 ? a[1].toReal() : 0);
      },
      [](rt::ClassInfo& c) {
        c.addMember("rotation", rt::fieldMember(&KEntity::rotation));
        c.addMember("relX", rt::fieldMember(&KEntity::relX));
        c.addMember("relY", rt::fieldMember(&KEntity::relY));
      });
  return info;
}

KEntity::KEntity(double x, double y) : corvel::Entity(x, y) {}

rt::Value KEntity::selfValue() {
  // Once the entity is owned by a shared pointer, the value shares that ownership.
  if (auto owned = weak_from_this().lock()) return rt::Value(owned);
  // Not owned yet (a constructor setting its collider): a reference that
  // shares the entity's life token, never the entity itself.
  std::shared_ptr<const void> life = lifeToken().lock();
  return rt::Value(std::shared_ptr<rt::Object>(life, this));
}

void KEntity::removeGraphic(const std::shared_ptr<corvel::Graphic>& image, bool destroy) {
  std::shared_ptr<corvel::Graphic> graphic = get_graphic();
  auto list = std::dynamic_pointer_cast<corvel::graphics::Graphiclist>(graphic);
  if (image) {
    if (!graphic) return;
    // For a single graphic, the given image is not compared with it: the graphic itself is cleared
    // in place and stays set.
    if (list)
      list->remove(image);
    else
      clearKImage(*graphic);
    if (destroy) clearKImage(*image);
    return;
  }
  if (!graphic) return;
  if (list) {
    // Copied before removeAll so the removed members can still be cleared.
    std::vector<std::shared_ptr<corvel::Graphic>> members = list->get_children();
    list->removeAll();
    if (destroy)
      for (const auto& m : members) clearKImage(*m);
  } else if (destroy) {
    clearKImage(*graphic);
  }
  set_graphic(nullptr);
}

std::shared_ptr<corvel::Graphic> KEntity::updateGraphic(const std::shared_ptr<corvel::Graphic>& current,
                                                        const std::shared_ptr<corvel::Graphic>& image) {
  // A null current takes the no-image path: the whole graphic is dropped and, with destroy,
  // cleared before the new image is added.
  removeGraphic(current, true);
  addGraphic(image);
  return image;
}

void KEntity::setCollider(const std::shared_ptr<sat::Shape>& shape) {
  // The old collider is swapped in the registry before it is replaced; this uses the current scene
  // as a KScene.
  if (collider) rt::cast<KScene>(corvel::CV::get_scene())->updateCollidersByType(*this, shape);
  collider = KSatCollider::castShape(shape);
  // Placed at the entity's position. The parent set next is what collision data reads back as the
  // owner.
  rt::callMethod(*collider, "moveTo", {get_x(), get_y()});
  rt::callMethod(*collider, "setParent", {selfValue()});
}

std::vector<std::shared_ptr<KCollisionData>> KEntity::satCollideType(const std::string& type) {
  return KSatCollider::collideType(*this, type);
}

std::vector<std::shared_ptr<KCollisionData>> KEntity::satCollideTypes(const std::vector<std::string>& types) {
  return KSatCollider::collideTypes(*this, types);
}

bool KEntity::satCollideEntity(const std::shared_ptr<KEntity>& e) {
  return KSatCollider::collideEntity(*this, e);
}

std::vector<std::shared_ptr<KEntity>> KEntity::satCollideEntities(
    const std::vector<std::shared_ptr<KEntity>>& list) {
  return KSatCollider::collideEntities(*this, list);
}

void KEntity::rotate(double angle) {
  // fmod keeps the sign: 725 gives 5 and −370 gives −10.
  rotation = std::fmod(angle, 360.0);
  if (collider) rt::callMethod(*collider, "rotate", {-rotation});
  std::shared_ptr<corvel::Graphic> graphic = get_graphic();
  if (!graphic) return;
  if (auto list = std::dynamic_pointer_cast<corvel::graphics::Graphiclist>(graphic)) {
    // Every member of a list must be an image, or the turn fails part way.
    std::vector<std::shared_ptr<corvel::Graphic>> members = list->get_children();
    for (const auto& m : members) setImageAngle(*m, rotation);
  } else {
    setImageAngle(*graphic, rotation);
  }
}

// A rotation of 350 turned by 20 gives 370, which is kept as 10.
void KEntity::rotateBy(double delta) { rotate(delta + rotation); }

void KEntity::attach(const std::shared_ptr<KEntity>& e, double rx, double ry) {
  attached.push_back(e);
  // The child keeps a link to this entity, not ownership; the parent's list holds the child. The
  // same child attached twice is listed twice.
  e->parent = EntityLink(this);
  e->relX = rx;
  e->relY = ry;
  // The child is placed at its offset at once, along with its own collider and children.
  e->moveTo(rx + get_x(), ry + get_y());
}

void KEntity::detach(const std::shared_ptr<KEntity>& e) {
  rt::removeFirst(attached, e);
  // Only the first listed copy is removed; the child keeps its offset.
  e->parent = EntityLink();
}

void KEntity::setRel(double rx, double ry) {
  relX = rx;
  relY = ry;
  KEntity* p = parent.get();
  // Without a parent, only the offset is stored.
  if (!p) return;
  x = p->get_x() + rx;
  y = p->get_y() + ry;
}

std::shared_ptr<Zone> KEntity::createZone(double rx, double ry, double L, std::optional<double> H) {
  auto zone = std::make_shared<Zone>(this, rx, ry, L, H);
  addZone(zone);
  return zone;
}

void KEntity::addZone(const std::shared_ptr<Zone>& zone) { zones.push_back(zone); }

void KEntity::removeZone(const std::shared_ptr<Zone>& zone) { rt::removeFirst(zones, zone); }

void KEntity::removeZones() { zones.clear(); }

void KEntity::offZones() {
  // Walks a copy, so a zone that changes the list does not disturb the walk.
  std::vector<std::shared_ptr<Zone>> present = zones;
  for (const auto& z : present) z->off();
}

void KEntity::drawZones() {
  std::vector<std::shared_ptr<Zone>> present = zones;
  for (const auto& z : present) z->drawShape();
}

void KEntity::update() {
  corvel::Entity::update();
  // A callback may change the list: walk the zones present at the start.
  std::vector<std::shared_ptr<Zone>> present = zones;
  for (const auto& z : present) z->checkMouse();
}

void KEntity::added() {
  std::vector<std::shared_ptr<KEntity>> children = attached;
  for (const auto& child : children) corvel::CV::get_scene()->add(child);
}

void KEntity::removed() {
  std::vector<std::shared_ptr<KEntity>> children = attached;
  for (const auto& child : children) corvel::CV::get_scene()->remove(child);
}

void KEntity::moveBy(double dx, double dy, const std::optional<corvel::SolidType>&, bool) {
  corvel::Entity::moveBy(dx, dy);
  std::vector<std::shared_ptr<KEntity>> children = attached;
  // Each child moves by the same delta and passes it on to its own children and collider.
  for (const auto& child : children) child->moveBy(dx, dy);
  if (collider) rt::callMethod(*collider, "moveBy", {dx, dy});
}

void KEntity::moveTo(double tx, double ty, const std::optional<corvel::SolidType>&, bool) {
  corvel::Entity::moveTo(tx, ty);
  std::vector<std::shared_ptr<KEntity>> children = attached;
  // Children go to their offsets from the exact target, as the collider does.
  for (const auto& child : children) child->moveTo(child->relX + tx, child->relY + ty);
  if (collider) rt::callMethod(*collider, "moveTo", {tx, ty});
}

}  // namespace engine
