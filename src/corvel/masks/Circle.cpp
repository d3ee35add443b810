/*
 * Implements a circle collision mask whose centre is kept as an offset from the parent entity. The
 * constructor fills the _check table, keyed by class name, with a handler for each mask kind it
 * can test against. Box, hitbox and grid tests all come down to collideGridTile, a
 * circle-against-box test on world coordinates built from centerX and centerY. Grid tests first
 * narrow the tiles to those under the circle's bounding box through tilesUnder. Changing the
 * radius resizes the mask and passes the new size to the owning list or parent.
 */
#include "corvel/masks/Circle.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/masks/Grid.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/masks/SlopedGrid.hpp"
#include "corvel/math/Projection.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

Circle::Circle(int32_t radius, int32_t x, int32_t y) {
  set_radius(radius);
  // The given box corner becomes the centre offset by adding the radius: x 0 with radius 5 stores
  // _x 5.
  _x = rt::addWrap(x, radius);
  _y = rt::addWrap(y, radius);
  _check["com.corvel.Mask"] = [this](Mask& other) { return collideMask(other); };
  _check["com.corvel.masks.Circle"] = [this](Mask& other) {
    return collideCircle(static_cast<Circle&>(other));
  };
  _check["com.corvel.masks.Hitbox"] = [this](Mask& other) {
    return collideHitbox(static_cast<Hitbox&>(other));
  };
  _check["com.corvel.masks.Grid"] = [this](Mask& other) { return collideGrid(static_cast<Grid&>(other)); };
  _check["com.corvel.masks.SlopedGrid"] = [this](Mask& other) {
    return collideSlopedGrid(static_cast<SlopedGrid&>(other));
  };
}

int32_t Circle::set_radius(int32_t value) {
  // An unchanged radius returns early, so Circle(0) leaves width, height and _squaredRadius at
  // their starting values.
  if (value == _radius) return _radius;
  _radius = value;
  // The squared radius is cached for collideGridTile's corner test.
  _squaredRadius = rt::mulWrap(value, value);
  set_width(rt::mulWrap(2, value));
  set_height(rt::mulWrap(2, value));
  // The new size reaches the owning mask list if there is one; otherwise it reaches the parent
  // through update.
  if (list)
    list->update();
  else if (get_parent())
    update();
  return _radius;
}

int32_t Circle::get_x() const { return rt::subWrap(_x, _radius); }

int32_t Circle::get_y() const { return rt::subWrap(_y, _radius); }

Hitbox::Bounds Circle::boundsInList() const {
  int32_t left = get_x(), top = get_y();
  return Bounds{left, top, rt::addWrap(left, _width), rt::addWrap(top, _height)};
}

double Circle::centerX() const { return parentEntity().get_x() + _x; }

double Circle::centerY() const { return parentEntity().get_y() + _y; }

void Circle::update() {
  Entity* p = get_parent();
  if (!p) return;
  // The parent's origin becomes radius minus centre offset. Radius 5 at _x 5 gives origin 0, and
  // at _x 8 gives -3, so the parent's box lines up with the circle's bounding box.
  p->originX = rt::subWrap(_radius, _x);
  p->originY = rt::subWrap(_radius, _y);
  p->width = p->height = rt::mulWrap(2, _radius);
  if (list) list->update();
}

void Circle::project(const plinth::geom::Point&, math::Projection& projection) const {
  // The axis is ignored, since a circle has the same extent in every direction.
  projection.max = _radius;
  projection.min = -static_cast<double>(_radius);
}

void Circle::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  graphics.drawCircle((centerX() - CV::camera->x) * scaleX, (centerY() - CV::camera->y) * scaleY,
                      _radius * scaleX);
}

bool Circle::collideGridTile(double mx, double my, double hw, double hh, double px, double py) const {
  double r = _radius;
  // Taking absolute distances folds the circle into one quadrant of the box, so a single corner
  // test covers all four corners.
  double dx = std::abs(px - mx), dy = std::abs(py - my);
  // Beyond the box grown by the radius on either axis there is no contact.
  if (dx > hw + r || dy > hh + r) return false;
  // Inside the box's span on either axis, passing the grown-box test above is enough for contact.
  if (dx <= hw || dy <= hh) return true;
  // Otherwise only the nearest corner is in reach. With hw = hh = 8, radius 4 and dx = dy = 10,
  // the corner is 2 away on each axis and 8 <= 16 collides; at dx = dy = 11 the sum is 18 > 16 and
  // misses.
  double ex = dx - hw, ey = dy - hh;
  return ex * ex + ey * ey <= static_cast<double>(_squaredRadius);
}

bool Circle::collideMask(Mask& other) {
  // The other entity's origin is not taken off: its box is read from its position.
  Entity& o = other.parentEntity();
  double hw = o.width * 0.5, hh = o.height * 0.5;
  return collideGridTile(o.get_x() + hw, o.get_y() + hh, hw, hh, centerX(), centerY());
}

bool Circle::collideHitbox(Hitbox& other) {
  // The hitbox's raw size and offset are placed in the world by adding its parent's position, when
  // it has a parent.
  double hw = other.rawWidth() * 0.5, hh = other.rawHeight() * 0.5;
  double left = other.rawX(), top = other.rawY();
  if (Entity* p = other.get_parent()) {
    left += p->get_x();
    top += p->get_y();
  }
  return collideGridTile(left + hw, top + hh, hw, hh, centerX(), centerY());
}

bool Circle::collideCircle(Circle& other) {
  double dx = centerX() - other.centerX(), dy = centerY() - other.centerY();
  double reach = static_cast<double>(_radius) + other._radius;
  // The test is strictly less than, so circles exactly their summed radii apart do not collide.
  return dx * dx + dy * dy < reach * reach;
}

Circle::TileRange Circle::tilesUnder(double gx, double gy, int32_t tw, int32_t th, int32_t columns,
                                     int32_t rows) const {
  double ex = centerX() - gx, ey = centerY() - gy, r = _radius;
  // Gives the grid tiles under the circle's bounding box. With the centre 20 pixels in, radius 5
  // and tiles 16 wide, columns run from floor(15/16) = 0 to ceil(25/16) = 2. That end is
  // exclusive, so columns 0 and 1 are tested.
  TileRange t{rt::toInt32(std::floor((ex - r) / tw)), rt::toInt32(std::floor((ey - r) / th)),
              rt::toInt32(std::ceil((ex + r) / tw)), rt::toInt32(std::ceil((ey + r) / th))};
  // Clamping to 0 and to the column and row counts keeps the loops inside the grid when the circle
  // hangs over its edge.
  t.minColumn = std::max(t.minColumn, 0);
  t.minRow = std::max(t.minRow, 0);
  t.maxColumn = std::min(t.maxColumn, columns);
  t.maxRow = std::min(t.maxRow, rows);
  return t;
}

bool Circle::collideGrid(Grid& grid) {
  Entity& gp = grid.parentEntity();
  double gx = grid.get_x() + gp.get_x(), gy = grid.get_y() + gp.get_y();
  int32_t tw = grid.get_tileWidth(), th = grid.get_tileHeight();
  TileRange t = tilesUnder(gx, gy, tw, th, grid.columns, grid.rows);
  double cx = centerX(), cy = centerY();
  for (int32_t r = t.minRow; r < t.maxRow; ++r)
    for (int32_t c = t.minColumn; c < t.maxColumn; ++c)
      if (grid.getTile(c, r) &&
          collideGridTile(gx + static_cast<double>(c) * tw + tw * 0.5,
                          gy + static_cast<double>(r) * th + th * 0.5, tw * 0.5, th * 0.5, cx, cy))
        return true;
  return false;
}

bool Circle::collideSlopedGrid(SlopedGrid& grid) {
  Entity& gp = grid.parentEntity();
  double gx = grid.get_x() + gp.get_x(), gy = grid.get_y() + gp.get_y();
  int32_t tw = grid.get_tileWidth(), th = grid.get_tileHeight();
  double w = grid.tile().width;
  TileRange range = tilesUnder(gx, gy, tw, th, grid.columns, grid.rows);
  double cx = centerX(), cy = centerY(), r = _radius;
  for (int32_t row = range.minRow; row < range.maxRow; ++row) {
    for (int32_t c = range.minColumn; c < range.maxColumn; ++c) {
      double x1 = gx + static_cast<double>(c) * tw, ty = gy + static_cast<double>(row) * th;
      std::shared_ptr<const Tile> t = grid.getTile(c, row);
      // Solid tiles use the plain box test; tiles that are neither solid nor one of the two slope
      // kinds are passed over.
      if (t->type == TileType::Solid) {
        if (collideGridTile(x1 + tw * 0.5, ty + th * 0.5, tw * 0.5, th * 0.5, cx, cy)) return true;
        continue;
      }
      if (t->type != TileType::AboveSlope && t->type != TileType::BelowSlope) continue;
      double s = t->slope, y1 = ty + t->yOffset;
      // The centre against the infinite slope line; for s = 0 the run is not a number.
      double a = (cy - y1) * ((x1 + s * w / s) - x1);
      double b = (cx - x1) * ((y1 + s * w) - y1);
      if (t->type == TileType::AboveSlope ? a <= b : b < a) return true;
      // Then the slope segment against the circle.
      double dys = tw * s, dxs = dys / s;
      double fx = x1 - cx, fy = y1 - cy;
      double qa = dys * dys + dxs * dxs;
      double qb = 2 * (fy * dys + fx * dxs);
      double qc = fy * fy + fx * fx - r * r;
      // Solves for the points where the segment's line meets the circle; a negative discriminant
      // means it misses.
      double d = qb * qb - 4 * qa * qc;
      if (d >= 0) {
        double root = std::sqrt(d);
        double t1 = (-qb - root) / (2 * qa), t2 = (root - qb) / (2 * qa);
        // A root inside [0, 1] means the segment crosses the circle; roots on both sides mean the
        // whole segment lies inside it.
        if ((t1 >= 0 && t1 <= 1) || (t2 >= 0 && t2 <= 1) || (t1 < 0 && t2 > 1)) return true;
      }
    }
  }
  return false;
}

const rt::ClassInfo& Circle::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.Circle", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member radius;
        // Reflection reads and writes radius through the accessors, so setting it by name also
        // resizes the mask.
        radius.get = [](rt::Object& o) { return rt::Value(static_cast<Circle&>(o).get_radius()); };
        radius.set = [](rt::Object& o, const rt::Value& v) { static_cast<Circle&>(o).set_radius(v.toInt()); };
        c.addMember("radius", radius);
      });
  return info;
}

}  // namespace corvel::masks
