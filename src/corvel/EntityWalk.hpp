#pragma once
// A copy of an entity list for a walk whose tests may run code (mask tests of
// other subsystems) that changes the list. Buffers are reused per nesting
// depth, so once the pool has grown a walk allocates nothing.
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

namespace corvel {

class Entity;

class EntityWalk {
 public:
  using Items = std::vector<std::shared_ptr<Entity>>;

  explicit EntityWalk(const std::list<std::shared_ptr<Entity>>& list);
  ~EntityWalk();
  EntityWalk(const EntityWalk&) = delete;
  EntityWalk& operator=(const EntityWalk&) = delete;

  Items::const_iterator begin() const { return items_->begin(); }
  Items::const_iterator end() const { return items_->end(); }

 private:
  Items* items_;
};

}  // namespace corvel
