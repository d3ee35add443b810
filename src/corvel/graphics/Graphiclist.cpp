/*
 * Keeps an ordered list of child graphics with a separate count and an active flag derived from
 * the children. add fixes the render method from the first child and fails on a later mismatch.
 * remove and removeAt rebuild the list and recompute active, while update, destroy and both render
 * paths walk the children by index. Rendering goes through renderList, which sets _point and
 * _camera before each child's call.
 */
#include "corvel/graphics/Graphiclist.hpp"

#include <algorithm>

#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::graphics {

Graphiclist::Graphiclist(const std::vector<std::shared_ptr<Graphic>>& graphics) {
  for (auto& g : graphics) add(g);
}

std::shared_ptr<Graphic> Graphiclist::add(const std::shared_ptr<Graphic>& graphic) {
  // A null graphic is ignored and returned as null without touching the count.
  if (!graphic) return nullptr;
  if (_count == 0)
    blit = graphic->blit;
  else if (graphic->blit != blit)
    rt::fail("Can't add graphic objects with different render methods.");
  _graphics.push_back(graphic);
  ++_count;
  // Adding only turns active on; it goes off again only through updateCheck or removeAll.
  if (!active) active = graphic->active;
  return graphic;
}

std::shared_ptr<Graphic> Graphiclist::remove(const std::shared_ptr<Graphic>& graphic) {
  // A graphic not in the list is handed back unchanged.
  if (std::find(_graphics.begin(), _graphics.end(), graphic) == _graphics.end()) return graphic;
  _temp.clear();
  for (auto& g : _graphics) {
    // The count drops once per matching entry, since one graphic may be listed more than once.
    if (g == graphic)
      --_count;
    else
      _temp.push_back(g);
  }
  std::swap(_graphics, _temp);
  _temp.clear();
  updateCheck();
  return graphic;
}

void Graphiclist::removeAt(int32_t index) {
  if (_graphics.empty()) return;
  // The index is reduced against the size by rt::remOrZero; a negative result removes nothing.
  index = rt::remOrZero(index, static_cast<int32_t>(_graphics.size()));
  if (index >= 0) remove(_graphics[static_cast<size_t>(index)]);
  updateCheck();
}

void Graphiclist::removeAll() {
  // Children are dropped without being destroyed.
  _graphics.clear();
  _temp.clear();
  _count = 0;
  active = false;
}

void Graphiclist::updateCheck() {
  active = std::any_of(_graphics.begin(), _graphics.end(), [](auto& g) { return g->active; });
}

void Graphiclist::update() {
  // A child's update may change the list: hold the child and re-read the size.
  for (size_t i = 0; i < _graphics.size(); ++i) {
    std::shared_ptr<Graphic> g = _graphics[i];
    if (g->active) g->update();
  }
}

void Graphiclist::destroy() {
  for (size_t i = 0; i < _graphics.size(); ++i) {
    std::shared_ptr<Graphic> g = _graphics[i];
    g->destroy();
  }
}

void Graphiclist::renderList(const std::function<void(Graphic&)>& renderFunc, plinth::geom::Point& point,
                             plinth::geom::Point& camera) {
  // The list's offset and scroll factors are applied to the caller's point and camera themselves,
  // before any child is drawn.
  point.x += x;
  point.y += y;
  camera.x *= scrollX;
  camera.y *= scrollY;
  // Each child gets copies, so it may change its point and camera without touching its siblings.
  for (size_t i = 0; i < _graphics.size(); ++i) {
    std::shared_ptr<Graphic> g = _graphics[i];
    if (!g->_visible) continue;
    // Relative children start from the list's adjusted point; others draw from 0, 0.
    if (g->relative)
      _point->setTo(point.x, point.y);
    else
      _point->setTo(0, 0);
    _camera.setTo(camera.x, camera.y);
    renderFunc(*g);
  }
}

void Graphiclist::render(const std::shared_ptr<plinth::display::BitmapData>& target,
                         plinth::geom::Point& point, plinth::geom::Point& camera) {
  renderList([&](Graphic& g) { g.render(target, *_point, _camera); }, point, camera);
}

void Graphiclist::renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point& camera) {
  renderList([&](Graphic& g) { g.renderAtlas(layer, *_point, _camera); }, point, camera);
}

const rt::ClassInfo& Graphiclist::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.graphics.Graphiclist", &Graphic::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member count;
        count.get = [](rt::Object& o) { return rt::Value(static_cast<Graphiclist&>(o).get_count()); };
        c.addMember("count", count);
      });
  return info;
}

}  // namespace corvel::graphics
