/*
 * Implements the base collision mask. Each mask finds the test to run through its own table, which
 * maps the other mask's class name to a test bound to this object. The base tests compare the
 * parent entities' hitboxes. The parent is stored as a raw pointer paired with a weak life token,
 * so every read first checks that the entity still exists; if it does not, the read falls back to
 * the shared empty entity.
 */
#include "corvel/Mask.hpp"

#include <algorithm>
#include <limits>

#include "corvel/Entity.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/math/Projection.hpp"
#include "plinth/geom/Point.hpp"
#include "rt/Error.hpp"

namespace corvel {

Mask::Mask() {
  _check["com.corvel.Mask"] = [this](Mask& other) { return collideMask(other); };
  _check["com.corvel.masks.Masklist"] = [this](Mask& other) {
    return collideMasklist(static_cast<masks::Masklist&>(other));
  };
}

Mask::~Mask() = default;

Entity* Mask::get_parent() const {
  // A parent that is the empty entity itself also reads as none, so the shared fallback never
  // shows through the getter.
  if (_parent == nullptr || _parentLife.expired() || _parent == Entity::emptyIfBuilt()) return nullptr;
  return _parent;
}

Entity* Mask::set_parent(Entity* value) {
  _parent = value;
  _parentLife = value ? value->lifeToken() : std::weak_ptr<const void>();
  if (value) update();
  return value;
}

Entity& Mask::parentEntity() const { return _parent && !_parentLife.expired() ? *_parent : Entity::_EMPTY(); }

// For a Mask against a Masklist, this table holds the Masklist entry, so the list's own collide is
// asked with this mask. The other mask's table is searched only when this one has no entry.
bool Mask::collide(Mask& other) {
  auto mine = _check.find(other.classInfo().name());
  if (mine != _check.end()) return mine->second(other);
  auto theirs = other._check.find(classInfo().name());
  if (theirs != other._check.end()) return theirs->second(*this);
  return false;
}

Mask::Box Mask::parentHitbox() const {
  Entity& p = parentEntity();
  return Box{p.get_x() - p.originX, p.get_y() - p.originY, static_cast<double>(p.width),
             static_cast<double>(p.height)};
}

// The comparisons are strict, so boxes that only share an edge do not overlap: left 0 width 10
// against left 10 gives 0 + 10 > 10, which is false.
bool Mask::overlap(const Box& a, const Box& b) {
  return a.left + a.width > b.left && a.top + a.height > b.top && a.left < b.left + b.width &&
         a.top < b.top + b.height;
}

bool Mask::collideMask(Mask& other) { return overlap(parentHitbox(), other.parentHitbox()); }

bool Mask::collideMasklist(masks::Masklist& other) { return other.collide(*this); }

void Mask::debugDraw(plinth::display::Graphics&, double, double) {}

void Mask::projectCorners(const plinth::geom::Point& axis, double left, double top, double right,
                          double bottom, math::Projection& projection) {
  const double xs[4] = {left, right, left, right};
  const double ys[4] = {top, top, bottom, bottom};
  // Starting at +infinity and -infinity lets the first corner set both bounds. With axis (1, 0)
  // and corners from -5 to 5, the result is min -5 and max 5.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (int i = 0; i < 4; ++i) {
    double p = axis.x * xs[i] + axis.y * ys[i];
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  projection.min = lo;
  projection.max = hi;
}

void Mask::project(const plinth::geom::Point& axis, math::Projection& projection) const {
  Entity& p = parentEntity();
  // Corners are placed by the origin offset only, not by the entity's x and y, so the interval
  // does not move with the entity.
  double left = -static_cast<double>(p.originX), top = -static_cast<double>(p.originY);
  projectCorners(axis, left, top, left + p.width, top + p.height, projection);
}

const rt::ClassInfo& Mask::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Mask", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member parent;
        parent.get = [](rt::Object& o) {
          Entity* p = static_cast<Mask&>(o).get_parent();
          // Hands out the entity's own shared pointer through weak_from_this, or an empty value
          // when there is no live parent.
          return p ? rt::Value(std::static_pointer_cast<rt::Object>(p->weak_from_this().lock()))
                   : rt::Value();
        };
        parent.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<Mask&>(o).set_parent(v.isObject() ? rt::cast<Entity>(v.object()).get() : nullptr);
        };
        c.addMember("parent", parent);
      });
  return info;
}

}  // namespace corvel
