/*
 * Keeps an ordered vector of shared member masks, each pointing back to the list through its list
 * field and taking the list's parent. Adding or removing a member rebuilds the vector, then update
 * recomputes the union box from the members that are Hitboxes. Through Hitbox::update that box
 * reaches the parent entity. Collision tests ask the members in order and stop at the first hit.
 * _temp is a reused buffer for building the vector after a removal.
 */
#include "corvel/masks/Masklist.hpp"

#include <algorithm>
#include <limits>

#include "plinth/display/Graphics.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

Masklist::Masklist(const std::vector<std::shared_ptr<Mask>>& masks) {
  for (auto& m : masks) add(m);
}

Masklist::~Masklist() {
  // Clears the back-pointer only where it still names this list, so a member already taken by
  // another list keeps that one.
  for (auto& m : _masks)
    if (m && m->list == this) m->list = nullptr;
}

bool Masklist::collide(Mask& other) {
  for (size_t i = 0; i < _masks.size(); ++i) {
    // The shared pointer is copied, so the member stays alive through its test even if the vector
    // changes meanwhile.
    std::shared_ptr<Mask> m = _masks[i];
    if (m && m->collide(other)) return true;
  }
  return false;
}

bool Masklist::collideMasklist(Masklist& other) {
  for (size_t i = 0; i < _masks.size(); ++i) {
    std::shared_ptr<Mask> a = _masks[i];
    if (!a) continue;
    for (size_t j = 0; j < other._masks.size(); ++j) {
      std::shared_ptr<Mask> b = other._masks[j];
      if (b && a->collide(*b)) return true;
    }
  }
  return false;
}

Entity* Masklist::set_parent(Entity* value) {
  for (size_t i = 0; i < _masks.size(); ++i)
    if (_masks[i]) _masks[i]->set_parent(value);
  return Hitbox::set_parent(value);
}

std::shared_ptr<Mask> Masklist::add(const std::shared_ptr<Mask>& mask) {
  _masks.push_back(mask);
  // _count also counts a null entry; a null is stored but gets no list or parent.
  ++_count;
  if (mask) {
    mask->list = this;
    mask->set_parent(get_parent());
  }
  update();
  return mask;
}

std::shared_ptr<Mask> Masklist::remove(const std::shared_ptr<Mask>& mask) {
  // A mask not in the list is returned untouched, with no update.
  if (std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) return mask;
  _temp.clear();
  for (auto& m : _masks)
    if (m != mask) _temp.push_back(m);
  if (mask) {
    mask->list = nullptr;
    mask->set_parent(nullptr);
  }
  std::swap(_masks, _temp);
  _temp.clear();
  // The count follows the members, also when the mask had been added more than once.
  _count = static_cast<int32_t>(_masks.size());
  update();
  return mask;
}

void Masklist::removeAt(int32_t index) {
  if (_count == 0) return;
  // For example, index 5 with 3 members becomes 2. Index -1 stays -1, matches no i and drops
  // nothing, but the list still updates.
  index = rt::remOrZero(index, _count);
  _temp.clear();
  for (int32_t i = 0; i < _count; ++i) {
    auto& m = _masks[static_cast<size_t>(i)];
    if (i == index) {
      if (m) m->list = nullptr;
    } else {
      _temp.push_back(m);
    }
  }
  std::swap(_masks, _temp);
  _temp.clear();
  // Unlike remove, the dropped member keeps its parent; only its list pointer is cleared.
  _count = static_cast<int32_t>(_masks.size());
  update();
}

void Masklist::removeAll() {
  for (auto& m : _masks)
    if (m) m->list = nullptr;
  _masks.clear();
  _temp.clear();
  _count = 0;
  update();
}

std::shared_ptr<Mask> Masklist::getMask(int32_t index) const {
  if (_count == 0) return nullptr;
  int32_t i = rt::remOrZero(index, _count);
  // A negative remainder, e.g. from index -2, returns null.
  if (i < 0) return nullptr;
  return _masks[static_cast<size_t>(i)];
}

void Masklist::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  for (size_t i = 0; i < _masks.size(); ++i) {
    auto member = _masks[i];
    if (member) member->debugDraw(graphics, scaleX, scaleY);
  }
}

void Masklist::update() {
  int32_t left = std::numeric_limits<int32_t>::max(), top = left;
  int32_t right = std::numeric_limits<int32_t>::min(), bottom = right;
  for (auto& m : _masks) {
    // Only members derived from Hitbox add to the union; any other mask is skipped.
    auto* box = dynamic_cast<Hitbox*>(m.get());
    if (!box) continue;
    Bounds b = box->boundsInList();
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
  }
  // For example, members at (0, 0, 10, 10) and (20, 5, 5, 5) give x 0, y 0, width 25 and height
  // 10.
  _x = left;
  _y = top;
  // With no members the differences wrap around to 1, as 32-bit arithmetic gives.
  _width = rt::subWrap(right, left);
  _height = rt::subWrap(bottom, top);
  // The union then goes to the parent as a box, and on to any list holding this one.
  Hitbox::update();
}

const rt::ClassInfo& Masklist::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.Masklist", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member count;
        // Only a getter is set, so count cannot be written through reflection.
        count.get = [](rt::Object& o) { return rt::Value(static_cast<Masklist&>(o).get_count()); };
        c.addMember("count", count);
      });
  return info;
}

}  // namespace corvel::masks
