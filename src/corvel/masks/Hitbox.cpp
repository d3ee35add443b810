/*
 * Implements the box mask. Its box is the parent's position plus the stored offset and size, and
 * its tests compare such boxes with overlap. Each setter stores a changed field and calls changed.
 * That either has the owning Masklist recompute its union, or, for a parented box, runs update,
 * which writes origin and size into the parent Entity. The reflection table reaches x, y, width
 * and height through the accessors, so scripted writes take the same path.
 */
#include "corvel/masks/Hitbox.hpp"

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/masks/Masklist.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y)
    : _width(width), _height(height), _x(x), _y(y) {
  // Stores collideHitbox in _check under the Hitbox class name; the static_cast relies on a mask
  // reaching this entry being a Hitbox.
  _check["com.corvel.masks.Hitbox"] = [this](Mask& other) {
    return collideHitbox(static_cast<Hitbox&>(other));
  };
}

Mask::Box Hitbox::box() const {
  Entity& p = parentEntity();
  return Box{p.get_x() + _x, p.get_y() + _y, static_cast<double>(_width), static_cast<double>(_height)};
}

// Right and bottom are offset plus size with wrapping addition, e.g. x 5 and width 10 give left 5
// and right 15; Masklist::update takes the minimum and maximum over these.
Hitbox::Bounds Hitbox::boundsInList() const {
  return Bounds{_x, _y, rt::addWrap(_x, _width), rt::addWrap(_y, _height)};
}

// Any other mask is compared through its parent's hitbox, not its own shape.
bool Hitbox::collideMask(Mask& other) { return overlap(box(), other.parentHitbox()); }

bool Hitbox::collideHitbox(Hitbox& other) { return overlap(box(), other.box()); }

void Hitbox::update() {
  if (Entity* p = get_parent()) {
    // The parent's origin is the negated offset, e.g. x 4 gives originX -4, so origin and size
    // describe the same rectangle as box().
    p->originX = rt::subWrap(0, _x);
    p->originY = rt::subWrap(0, _y);
    p->width = _width;
    p->height = _height;
  }
  // The parent is written first, so the list recomputes after it.
  if (list) list->update();
}

void Hitbox::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  Entity* p = get_parent();
  if (!list || list->get_count() < 2 || !p) return;
  // Positions are made camera-relative before scaling; the size is only scaled.
  graphics.drawRect((p->get_x() - CV::camera->x + _x) * scaleX, (p->get_y() - CV::camera->y + _y) * scaleY,
                    _width * scaleX, _height * scaleY);
}

void Hitbox::project(const plinth::geom::Point& axis, math::Projection& projection) const {
  double left = _x, top = _y;
  // Corners come from the stored offset alone; Polygon::separatedOn adds the position difference
  // as a shift to the interval.
  projectCorners(axis, left, top, left + _width, top + _height, projection);
}

void Hitbox::changed() {
  if (list)
    list->update();
  else if (get_parent())
    update();
}

int32_t Hitbox::set_x(int32_t value) {
  // An equal value returns early, so no recompute or parent write runs; the same holds for the
  // other three setters.
  if (value != _x) {
    _x = value;
    changed();
  }
  return _x;
}

int32_t Hitbox::set_y(int32_t value) {
  if (value != _y) {
    _y = value;
    changed();
  }
  return _y;
}

int32_t Hitbox::set_width(int32_t value) {
  if (value != _width) {
    _width = value;
    changed();
  }
  return _width;
}

int32_t Hitbox::set_height(int32_t value) {
  if (value != _height) {
    _height = value;
    changed();
  }
  return _height;
}

namespace {

// The box properties have no storage of their own names: both modes run the accessors.
rt::Member boxProperty(int32_t (Hitbox::*getter)() const, int32_t (Hitbox::*setter)(int32_t)) {
  rt::Member m;
  // The setter goes through set_x and the others, so a scripted write also calls changed.
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<Hitbox&>(o).*getter)()); };
  m.set = [setter](rt::Object& o, const rt::Value& v) { (static_cast<Hitbox&>(o).*setter)(v.toInt()); };
  return m;
}

}  // namespace

const rt::ClassInfo& Hitbox::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.Hitbox", &Mask::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("x", boxProperty(&Hitbox::get_x, &Hitbox::set_x));
        c.addMember("y", boxProperty(&Hitbox::get_y, &Hitbox::set_y));
        c.addMember("width", boxProperty(&Hitbox::get_width, &Hitbox::set_width));
        c.addMember("height", boxProperty(&Hitbox::get_height, &Hitbox::set_height));
      });
  return info;
}

}  // namespace corvel::masks
