/*
 * Builds a bitmap mask whose box is the bitmap's size at the stored offset, and registers its
 * tests in _check. Two pixel masks are compared pixel by pixel over the overlap of their bitmaps.
 * Against a plain mask or a box, the test only fills the scratch point and rectangle taken from CV
 * and returns false. set_data swaps the bitmap and resizes the box through Hitbox::update.
 */
#include "corvel/masks/Pixelmask.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

Pixelmask::Pixelmask(std::shared_ptr<plinth::display::BitmapData> source, int32_t x, int32_t y) {
  init(std::move(source), x, y);
}

Pixelmask::Pixelmask(const std::string& source, int32_t x, int32_t y) { init(CV::getBitmap(source), x, y); }

void Pixelmask::init(std::shared_ptr<plinth::display::BitmapData> data, int32_t x, int32_t y) {
  if (!data) rt::fail(kInvalidSource);
  _data = std::move(data);
  // These are copies of the pointers held in CV, so every holder writes the same objects, and
  // their contents last only until the next test.
  _rect = CV::rect;
  _point = CV::point;
  _point2 = CV::point2;
  _width = _data->width();
  _height = _data->height();
  _x = x;
  _y = y;
  // Three entries, each with a static_cast that relies on the key naming the other mask's class.
  _check["com.corvel.Mask"] = [this](Mask& other) { return collideMask(other); };
  _check["com.corvel.masks.Pixelmask"] = [this](Mask& other) {
    return collidePixelmask(static_cast<Pixelmask&>(other));
  };
  _check["com.corvel.masks.Hitbox"] = [this](Mask& other) {
    return collideHitbox(static_cast<Hitbox&>(other));
  };
}

std::shared_ptr<plinth::display::BitmapData> Pixelmask::set_data(
    std::shared_ptr<plinth::display::BitmapData> value) {
  if (!value) rt::fail(kInvalidSource);
  _data = value;
  _width = value->width();
  _height = value->height();
  // Calls the base update directly: the parent takes the new size, then any owning list
  // recomputes.
  Hitbox::update();
  return value;
}

bool Pixelmask::collidePixelmask(Pixelmask& other) {
  Entity& p = parentEntity();
  Entity& op = other.parentEntity();
  // The other bitmap's origin in this bitmap's pixel space, e.g. this at 10 + 2 and the other at
  // 15 + 0 give x 3.
  _point->x = (op.get_x() + other._x) - (p.get_x() + _x);
  _point->y = (op.get_y() + other._y) - (p.get_y() + _y);

  // The intersection of this bitmap's rectangle with the other's, empty when they only touch.
  double left = std::max(0.0, _point->x), top = std::max(0.0, _point->y);
  double right = std::min(static_cast<double>(_data->width()), _point->x + other._data->width());
  double bottom = std::min(static_cast<double>(_data->height()), _point->y + other._data->height());
  if (!(right > left) || !(bottom > top)) return false;

  // The walk reaches one pixel past the right and bottom edges; those reads
  // fall outside a bitmap and answer transparent.
  int64_t x0 = rt::toInt32(std::floor(left)), x1 = rt::toInt32(std::floor(right + 1));
  int64_t y0 = rt::toInt32(std::floor(top)), y1 = rt::toInt32(std::floor(bottom + 1));
  // Columns outer, rows inner; the first pair of solid pixels found ends the walk.
  for (int64_t x = x0; x < x1; ++x) {
    for (int64_t y = y0; y < y1; ++y) {
      uint32_t mine = _data->getPixel32(static_cast<int32_t>(x), static_cast<int32_t>(y));
      // The top byte of a 32-bit pixel is alpha; a transparent pixel here is skipped before the
      // other bitmap is read.
      if ((mine >> 24) < 1) continue;
      // The same spot in the other's pixel space, e.g. x 5 with offset 3 reads the other's column
      // 2.
      uint32_t theirs = other._data->getPixel32(rt::toInt32(std::floor(static_cast<double>(x) - _point->x)),
                                                rt::toInt32(std::floor(static_cast<double>(y) - _point->y)));
      if ((theirs >> 24) >= 1) return true;
    }
  }
  return false;
}

bool Pixelmask::collideMask(Mask& other) {
  Entity& p = parentEntity();
  Entity& o = other.parentEntity();
  _point->setTo(p.get_x() + _x, p.get_y() + _y);
  // The other entity's rectangle: its position less its origin, with its width and height.
  _rect->setTo(o.get_x() - o.originX, o.get_y() - o.originY, o.width, o.height);
  return false;
}

bool Pixelmask::collideHitbox(Hitbox& other) {
  Entity& p = parentEntity();
  Entity& op = other.parentEntity();
  _point->setTo(p.get_x() + _x, p.get_y() + _y);
  // Raw fields, so no getter a subclass overrides changes the rectangle.
  _rect->setTo(op.get_x() + other.rawX(), op.get_y() + other.rawY(), other.rawWidth(), other.rawHeight());
  return false;
}

const rt::ClassInfo& Pixelmask::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.Pixelmask", &Hitbox::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("threshold", rt::fieldMember(&Pixelmask::threshold)); });
  return info;
}

}  // namespace corvel::masks
