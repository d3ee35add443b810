#pragma once
// The collision mask base. Used as is it stands for its parent entity's
// hitbox; kinds derive from it and register their pairwise tests in the
// dispatch table, keyed by the full class name of the other mask.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "rt/Object.hpp"

namespace plinth::display {
class Graphics;
}
namespace plinth::geom {
class Point;
}

namespace corvel {

class Entity;

namespace masks {
class Masklist;
}
namespace math {
class Projection;
}

class Mask : public rt::Object {
  RT_CLASS
 public:
  Mask();
  Mask(const Mask&) = delete;  // the table's entries are bound to this mask
  Mask& operator=(const Mask&) = delete;
  ~Mask() override;

  // The list this mask belongs to (non-owning; cleared when the list lets it go).
  masks::Masklist* list = nullptr;

  // None when the mask belongs to no entity.
  virtual Entity* get_parent() const;
  // A non-null parent is stored and the mask updates its parent; null detaches.
  virtual Entity* set_parent(Entity* value);
  // Uses this mask's test for the other's class, else the other's for this class, else false.
  virtual bool collide(Mask& other);
  virtual bool collideMask(Mask& other);
  virtual bool collideMasklist(masks::Masklist& other);
  // Draws the mask's outline for debug overlays; the caller sets the styles.
  virtual void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY);
  virtual void update() {}
  // The interval of the parent's hitbox corners on the axis, relative to the parent's position.
  virtual void project(const plinth::geom::Point& axis, math::Projection& projection) const;

  // The entity whose position places the mask: the parent, or the shared parentless entity.
  Entity& parentEntity() const;

  struct Box {
    double left, top, width, height;
  };
  // The parent's hitbox, at the parent's position as its getters give it.
  Box parentHitbox() const;
  static bool overlap(const Box& a, const Box& b);

 protected:
  // Min and max of the four corners' dot products with the axis, written into projection.
  static void projectCorners(const plinth::geom::Point& axis, double left, double top, double right,
                             double bottom, math::Projection& projection);

  std::unordered_map<std::string, std::function<bool(Mask&)>> _check;
  Entity* _parent = nullptr;  // null stands for the parentless entity
  // A mask dropped from a list keeps its parent, and may outlive it.
  std::weak_ptr<const void> _parentLife;
};

}  // namespace corvel
