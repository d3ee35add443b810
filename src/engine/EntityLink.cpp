/*
 * Pairs a raw entity pointer with a weak life token so a link reads null once the entity dies;
 * lock() also needs shared ownership.
 */
#include "engine/EntityLink.hpp"

#include "engine/KEntity.hpp"

namespace engine {

EntityLink::EntityLink(KEntity* entity) : entity_(entity) {
  if (entity) life_ = entity->lifeToken();
}

std::shared_ptr<KEntity> EntityLink::lock() const {
  KEntity* e = get();
  if (!e) return nullptr;
  return std::static_pointer_cast<KEntity>(e->weak_from_this().lock());
}

}  // namespace engine
