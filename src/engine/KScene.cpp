/*
 * Keeps the type registries in step with the base scene: add and remove call the base first, then
 * file or unfile the entity and its collider under the name read from its _type field.
 */
#include "engine/KScene.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "engine/KEngine.hpp"
#include "engine/KEntity.hpp"
#include "rt/Array.hpp"
#include "rt/Error.hpp"

namespace engine {

namespace {

std::string typeOf(corvel::Entity& e) {
  rt::Value v = rt::getField(e, "_type");
  // A missing or non-string _type reads as empty, which leaves the entity untyped.
  return v.isString() ? v.str() : std::string();
}

}  // namespace

const rt::ClassInfo& KScene::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KScene", &corvel::Scene::staticClassInfo(),
      [](const std::vector<rt::Value>& a) { return std::make_shared<KScene>(!a.empty() && a[0].toBool()); },
      [](rt::ClassInfo& c) { c.addMember("doDebug", rt::fieldMember(&KScene::doDebug)); });
  return info;
}

KScene::KScene(bool doDebug) : doDebug(doDebug) {}

void KScene::begin() {
  auto* engine = dynamic_cast<KEngine*>(corvel::CV::engine);
  if (!engine) rt::fail(rt::kInvalidCast);
  // Engine layout runs before the scene's own resize hook, so resize sees the new sizes.
  engine->doResize();
  resize();
}

KScene::EntityList* KScene::getEntitiesByType(const std::string& type) {
  auto it = entitiesByType.find(type);
  // Pointers into a std::map stay valid when other types are added later.
  return it == entitiesByType.end() ? nullptr : &it->second;
}

KScene::ColliderList* KScene::getCollidersByType(const std::string& type) {
  auto it = collidersByType.find(type);
  return it == collidersByType.end() ? nullptr : &it->second;
}

void KScene::updateCollidersByType(KEntity& e, const std::shared_ptr<sat::Shape>& shape) {
  ColliderList* list = getCollidersByType(e.get_type());
  if (!list) return;
  // The old collider is held here: the list may have been its last owner.
  std::shared_ptr<sat::Shape> old = e.collider;
  const size_t n = list->size();
  // The bound checks the current length too, so the loop stops early if destroy shortens the list;
  // e.collider itself is not changed here.
  for (size_t i = 0; i < n && i < list->size(); ++i) {
    if ((*list)[i] != old) continue;
    (*list)[i] = shape;
    old->destroy();
  }
}

std::shared_ptr<corvel::Entity> KScene::add(const std::shared_ptr<corvel::Entity>& e) {
  corvel::Scene::add(e);
  std::string type = typeOf(*e);
  if (type.empty()) return e;
  auto k = rt::cast<KEntity>(e);
  entitiesByType[type].push_back(k);
  // A collider set after add time is not listed by this call.
  if (k->collider) collidersByType[type].push_back(k->collider);
  return e;
}

std::shared_ptr<corvel::Entity> KScene::remove(const std::shared_ptr<corvel::Entity>& e) {
  corvel::Scene::remove(e);
  std::string type = typeOf(*e);
  if (type.empty()) return e;
  auto k = rt::cast<KEntity>(e);
  EntityList* entities = getEntitiesByType(type);
  if (!entities) return e;
  // Only the first occurrence leaves each list; without an entity list the collider list is left
  // as is.
  rt::removeFirst(*entities, k);
  if (k->collider)
    if (ColliderList* colliders = getCollidersByType(type)) rt::removeFirst(*colliders, k->collider);
  return e;
}

}  // namespace engine
