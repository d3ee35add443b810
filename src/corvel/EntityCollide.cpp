#include <memory>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/EntityWalk.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Scene.hpp"
#include "rt/Int32.hpp"

namespace corvel {

namespace {

// Puts an entity at a probe position for one query and puts its stored position back
// exactly however the query ends. Each guard keeps its own copy, so nested probes of the
// same entity (a mask test that queries again) restore in turn.
class ProbeGuard {
 public:
  ProbeGuard(Entity& e, double px, double py) : e_(e), x_(e.x), y_(e.y) {
    e._x = x_;
    e._y = y_;
    // Probe coordinates are those the getters give. An entity that follows the camera
    // stores its position relative to it, so its masks would otherwise see the camera twice.
    e.x = e.followCamera ? px - CV::camera->x : px;
    e.y = e.followCamera ? py - CV::camera->y : py;
  }
  ~ProbeGuard() {
    e_.x = x_;
    e_.y = y_;
  }
  ProbeGuard(const ProbeGuard&) = delete;
  ProbeGuard& operator=(const ProbeGuard&) = delete;

 private:
  Entity& e_;
  double x_, y_;
};

// Lends the engine's spare entity as a rectangle for a mask test and restores it after, so
// a mask test that runs another rectangle or point query does not move the outer rectangle.
class SpareGuard {
 public:
  SpareGuard(double x, double y, int32_t width, int32_t height) {
    // The engine builds the spare at start-up; queries made without an engine build it here.
    if (!CV::entity) CV::entity = std::make_shared<Entity>();
    spare_ = CV::entity;
    saved_ = {spare_->x, spare_->y, spare_->width, spare_->height};
    spare_->x = x;
    spare_->y = y;
    spare_->width = width;
    spare_->height = height;
  }
  ~SpareGuard() {
    spare_->x = saved_.x;
    spare_->y = saved_.y;
    spare_->width = saved_.width;
    spare_->height = saved_.height;
  }
  SpareGuard(const SpareGuard&) = delete;
  SpareGuard& operator=(const SpareGuard&) = delete;

  Mask& hitbox() const { return *spare_->HITBOX; }

 private:
  struct Saved {
    double x, y;
    int32_t width, height;
  };
  std::shared_ptr<Entity> spare_;
  Saved saved_{};
};

}  // namespace

bool Entity::overlapsAtProbe(double px, double py, Entity& e) {
  // Strict: boxes that only share an edge do not collide.
  double eLeft = e.get_left(), eTop = e.get_top();
  if (!(px - originX + width > eLeft && py - originY + height > eTop && px - originX < eLeft + e.width &&
        py - originY < eTop + e.height))
    return false;
  std::shared_ptr<Mask> mine = _mask, theirs = e._mask;
  if (mine) {
    std::shared_ptr<Mask> other = theirs ? theirs : e.HITBOX;
    return mine->collide(*other);
  }
  if (!theirs) return true;
  std::shared_ptr<Mask> box = HITBOX;
  return theirs->collide(*box);
}

std::shared_ptr<Entity> Entity::collide(const std::string& type, double px, double py) {
  if (!_scene || !collidable) return nullptr;
  auto list = _scene->_types.find(type);
  if (list == _scene->_types.end()) return nullptr;
  ProbeGuard probe(*this, px, py);
  for (const auto& e : EntityWalk(list->second)) {
    if (!e->collidable || e.get() == this) continue;
    if (overlapsAtProbe(px, py, *e)) return e;
  }
  return nullptr;
}

std::shared_ptr<Entity> Entity::collideTypes(const SolidType& types, double px, double py) {
  if (!_scene) return nullptr;
  const auto& either = types.get_type();
  if (either.isLeft()) return collide(either.left(), px, py);
  std::shared_ptr<std::vector<std::string>> names = either.right();
  if (!names) return nullptr;
  for (size_t i = 0; i < names->size(); ++i) {
    std::string name = (*names)[i];
    if (auto hit = collide(name, px, py)) return hit;
  }
  return nullptr;
}

std::shared_ptr<Entity> Entity::collideWith(const std::shared_ptr<Entity>& e, double px, double py) {
  if (!e) return nullptr;
  std::shared_ptr<Entity> other = e;
  ProbeGuard probe(*this, px, py);
  if (collidable && other->collidable && overlapsAtProbe(px, py, *other)) return other;
  return nullptr;
}

bool Entity::collideRect(double px, double py, double rX, double rY, double rWidth, double rHeight) {
  if (!(px - originX + width >= rX) || !(py - originY + height >= rY) || !(px - originX <= rX + rWidth) ||
      !(py - originY <= rY + rHeight))
    return false;
  std::shared_ptr<Mask> mask = _mask;
  if (!mask) return true;
  ProbeGuard probe(*this, px, py);
  SpareGuard spare(rX, rY, rt::toInt32(rWidth), rt::toInt32(rHeight));
  return mask->collide(spare.hitbox());
}

bool Entity::collidePoint(double px, double py, double pX, double pY) {
  if (!(pX >= px - originX) || !(pY >= py - originY) || !(pX < px - originX + width) ||
      !(pY < py - originY + height))
    return false;
  std::shared_ptr<Mask> mask = _mask;
  if (!mask) return true;
  ProbeGuard probe(*this, px, py);
  SpareGuard spare(pX, pY, 1, 1);
  return mask->collide(spare.hitbox());
}

void Entity::collideInto(const std::string& type, double px, double py,
                         std::vector<std::shared_ptr<Entity>>& into) {
  if (!_scene || !collidable) return;
  auto list = _scene->_types.find(type);
  if (list == _scene->_types.end()) return;
  ProbeGuard probe(*this, px, py);
  for (const auto& e : EntityWalk(list->second)) {
    if (!e->collidable || e.get() == this) continue;
    if (overlapsAtProbe(px, py, *e)) into.push_back(e);
  }
}

void Entity::collideTypesInto(const std::vector<std::string>& types, double px, double py,
                              std::vector<std::shared_ptr<Entity>>& into) {
  if (!_scene) return;
  for (size_t i = 0; i < types.size(); ++i) {
    std::string name = types[i];
    collideInto(name, px, py, into);
  }
}

bool Entity::get_onCamera() {
  if (!_scene) return false;
  const plinth::geom::Point& camera = *_scene->camera;
  return collideRect(get_x(), get_y(), camera.x, camera.y, CV::width, CV::height);
}

void Entity::moveAgainst(int32_t ix, int32_t iy, const SolidType& solidType, bool sweep) {
  // Positions are read through the getters and written to the stored fields, like the free
  // movement: an entity that follows the camera gains the camera offset here too.
  if (ix != 0) {
    if (!collidable || (!sweep && !collideTypes(solidType, get_x() + ix, get_y()))) {
      x = get_x() + ix;
    } else {
      const int32_t s = ix > 0 ? 1 : -1;
      while (ix != 0) {
        std::shared_ptr<Entity> e = collideTypes(solidType, get_x() + s, get_y());
        if (e && moveCollideX(*e)) break;
        x = get_x() + s;
        ix -= s;
      }
    }
  }
  if (iy != 0) {
    if (!collidable || (!sweep && !collideTypes(solidType, get_x(), get_y() + iy))) {
      y = get_y() + iy;
    } else {
      const int32_t s = iy > 0 ? 1 : -1;
      while (iy != 0) {
        std::shared_ptr<Entity> e = collideTypes(solidType, get_x(), get_y() + s);
        if (e && moveCollideY(*e)) break;
        y = get_y() + s;
        iy -= s;
      }
    }
  }
}

}  // namespace corvel
