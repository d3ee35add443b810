#pragma once
// A non-owning link back to a framework entity (a collider's or a child's or a
// zone's parent). It reads as null once the entity is gone, so a shape kept
// alive by a scene's registry never reaches a destroyed owner.
#include <memory>

namespace engine {

class KEntity;

class EntityLink {
 public:
  EntityLink() = default;
  explicit EntityLink(KEntity* entity);

  KEntity* get() const { return life_.expired() ? nullptr : entity_; }
  // The entity as a shared object; null when it is gone or not yet owned by one.
  std::shared_ptr<KEntity> lock() const;
  explicit operator bool() const { return get() != nullptr; }

 private:
  KEntity* entity_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace engine
