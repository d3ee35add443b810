#include "corvel/EntityWalk.hpp"

namespace corvel {

namespace {

struct Pool {
  // unique_ptr keeps each buffer in place while the pool grows under an outer walk.
  std::vector<std::unique_ptr<EntityWalk::Items>> buffers;
  size_t depth = 0;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

EntityWalk::EntityWalk(const std::list<std::shared_ptr<Entity>>& list) {
  Pool& p = pool();
  if (p.depth == p.buffers.size()) p.buffers.push_back(std::make_unique<Items>());
  items_ = p.buffers[p.depth++].get();
  items_->assign(list.begin(), list.end());
}

EntityWalk::~EntityWalk() {
  // Walks nest strictly, so this is the innermost buffer; clearing keeps its capacity.
  items_->clear();
  --pool().depth;
}

}  // namespace corvel
