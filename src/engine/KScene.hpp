#pragma once
// The framework's scene: two registries kept at add and remove time, the
// entities of each type name and their collider shapes, which the collision
// queries read. begin() lays the view out and then calls resize().
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvel/Scene.hpp"
#include "engine/sat/Shape.hpp"

namespace engine {

class KEntity;

class KScene : public corvel::Scene {
  RT_CLASS
 public:
  using EntityList = std::vector<std::shared_ptr<KEntity>>;
  using ColliderList = std::vector<std::shared_ptr<sat::Shape>>;

  explicit KScene(bool doDebug = false);

  bool doDebug;
  // Lists are made on first need and kept when empty; a twice-registered entry is listed twice.
  std::map<std::string, EntityList> entitiesByType;
  std::map<std::string, ColliderList> collidersByType;

  // The engine must be an engine::KEngine.
  void begin() override;
  virtual void resize() {}
  virtual void debugKey() {}
  virtual void debugToggle() {}
  // The list for the type, or null when none was ever made (not an empty list).
  virtual EntityList* getEntitiesByType(const std::string& type);
  virtual ColliderList* getCollidersByType(const std::string& type);
  // Every occurrence of e's current collider in its type's list becomes shape; each replaced one is
  // destroyed.
  virtual void updateCollidersByType(KEntity& e, const std::shared_ptr<sat::Shape>& shape);

  // Registration happens at the call, before the engine applies its queue;
  // the type is read only here. A typed entity must be an engine::KEntity.
  std::shared_ptr<corvel::Entity> add(const std::shared_ptr<corvel::Entity>& e) override;
  std::shared_ptr<corvel::Entity> remove(const std::shared_ptr<corvel::Entity>& e) override;
};

}  // namespace engine
