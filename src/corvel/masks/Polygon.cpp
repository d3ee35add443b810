/*
 * Implements a polygon mask from a shared list of vertices, turned about an origin, with
 * separating-axis tests against boxes and other polygons. Circles get an even-odd test plus an
 * edge-distance test, and grids a box test per tile. generateAxes rebuilds the edge normals in
 * _axes from the vertices and removeDuplicateAxes prunes parallel pairs; rotate turns vertices and
 * axes together. update projects the vertices on the two unit axes to get the integer box, then
 * hands it to an owning list or writes it into the parent. The two static projections are scratch
 * shared by every polygon, so each call overwrites what the last one left.
 */
#include "corvel/masks/Polygon.hpp"

#include <cmath>
#include <numbers>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/masks/Circle.hpp"
#include "corvel/masks/Grid.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/math/Projection.hpp"
#include "corvel/math/Vector.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

Polygon::Polygon(std::shared_ptr<Points> points, std::shared_ptr<Point> origin) {
  // A null list, or fewer than three vertices, raises kTooFewSides.
  if (!points || points->size() <= 2) rt::fail(kTooFewSides);
  _points = std::move(points);
  // A private entity and box, used as each grid tile in turn by collideGrid.
  _fakeEntity = std::make_shared<Entity>();
  _fakeTileHitbox = std::make_shared<Hitbox>();
  _check["com.corvel.Mask"] = [this](Mask& other) { return collideMask(other); };
  _check["com.corvel.masks.Hitbox"] = [this](Mask& other) {
    return collideHitbox(static_cast<Hitbox&>(other));
  };
  _check["com.corvel.masks.Grid"] = [this](Mask& other) { return collideGrid(static_cast<Grid&>(other)); };
  _check["com.corvel.masks.Circle"] = [this](Mask& other) {
    return collideCircle(static_cast<Circle&>(other));
  };
  _check["com.corvel.masks.Polygon"] = [this](Mask& other) {
    return collidePolygon(static_cast<Polygon&>(other));
  };
  this->origin = origin ? std::move(origin) : std::make_shared<Point>(0, 0);
  _angle = 0;
  // Builds axes and box right away; with no list or parent yet, update writes only this mask's
  // fields.
  updateAxes();
}

Polygon::~Polygon() = default;

// Function-local statics: one projection pair for all polygons, used by update, separatedOn and
// collideGrid.
math::Projection& Polygon::firstProj() {
  static math::Projection projection;
  return projection;
}

math::Projection& Polygon::secondProj() {
  static math::Projection projection;
  return projection;
}

const Polygon::Point& Polygon::vertical() {
  static const Point axis(0, 1);
  return axis;
}

const Polygon::Point& Polygon::horizontal() {
  static const Point axis(1, 0);
  return axis;
}

std::shared_ptr<Polygon> Polygon::createPolygon(int32_t sides, double radius, double angle) {
  if (sides <= 2) rt::fail(kTooFewSides);
  auto points = std::make_shared<Points>();
  // Vertices start at angle pi, the leftmost point, and are shifted by radius to fit a square of
  // side 2r with the origin at its centre. For example, 4 sides and radius 10 give about (0, 10),
  // (10, 0), (20, 10), (10, 20).
  double step = 2 * std::numbers::pi / sides;
  for (int32_t i = 0; i < sides; ++i) {
    double a = step * i + std::numbers::pi;
    points->emplace_back(std::cos(a) * radius + radius, std::sin(a) * radius + radius);
  }
  auto polygon = std::make_shared<Polygon>(points);
  polygon->origin->setTo(radius, radius);
  // The polygon starts at angle 0, so set_angle turns it by the full given angle.
  polygon->set_angle(angle);
  return polygon;
}

std::shared_ptr<Polygon> Polygon::createFromArray(const std::vector<double>& values) {
  auto points = std::make_shared<Points>();
  // Values are read as x, y pairs, and an odd count gives the last point y 0; fewer than three
  // points raise kTooFewSides in the constructor.
  for (size_t i = 0; i < values.size(); i += 2)
    points->emplace_back(values[i], i + 1 < values.size() ? values[i + 1] : 0.0);
  return std::make_shared<Polygon>(points);
}

double Polygon::set_angle(double value) {
  if (value == _angle) return value;
  // Turns by the difference, so a repeated set of the same angle costs nothing.
  rotate(value - _angle);
  // A detached polygon's box is left as it was until it is next updated.
  if (list || get_parent()) update();
  return value;
}

std::shared_ptr<Polygon::Points> Polygon::set_points(std::shared_ptr<Points> value) {
  if (value == _points) return value;
  // Every test reads vertex 0; a polygon never goes without one.
  if (!value || value->empty()) rt::fail(kTooFewSides);
  _points = value;
  // Axes and box are rebuilt only for a polygon in a list or with a parent.
  if (list || get_parent()) updateAxes();
  return value;
}

void Polygon::rotate(double angle) {
  _angle += angle;
  // Degrees to radians with the sign flipped; e.g. 90 gives r = -pi/2, moving a point at (1, 0)
  // from the origin to (0, -1).
  double r = angle * std::numbers::pi / -180;
  for (Point& p : *_points) {
    double dx = p.x - origin->x, dy = p.y - origin->y;
    double a = std::atan2(dy, dx), length = std::sqrt(dx * dx + dy * dy);
    p.x = origin->x + std::cos(a + r) * length;
    p.y = origin->y + std::sin(a + r) * length;
  }
  for (Point& q : _axes) {
    // Axes are unit normals, so only their direction is turned, about (0, 0) rather than the
    // origin.
    double a = std::atan2(q.y, q.x);
    q.x = std::cos(a + r);
    q.y = std::sin(a + r);
  }
}

void Polygon::generateAxes() {
  _axes.clear();
  const Points& points = *_points;
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Point& a = points[i];
    const Point& b = points[i == 0 ? n - 1 : i - 1];
    // The normal of the edge from the previous vertex b to a, as (dy, -dx); e.g. b (0, 0) and a
    // (10, 0) give (0, -10), normalised to (0, -1).
    Point axis(a.y - b.y, -(a.x - b.x));
    math::Vector::normalize(axis);
    _axes.push_back(axis);
  }
}

void Polygon::removeDuplicateAxes() {
  // Equal or opposite within EPSILON counts as the same, since opposite normals give the same
  // intervals up to sign.
  auto same = [](const Point& a, const Point& b) {
    return (std::abs(a.x - b.x) < EPSILON && std::abs(a.y - b.y) < EPSILON) ||
           (std::abs(a.x + b.x) < EPSILON && std::abs(a.y + b.y) < EPSILON);
  };
  // A single backward walk: after a removal the comparison goes on with the
  // next lower j, so some pairs are never compared and can both stay.
  int64_t i = static_cast<int64_t>(_axes.size()) - 1, j = i - 1;
  while (i > 0) {
    if (same(_axes[static_cast<size_t>(i)], _axes[static_cast<size_t>(j)])) {
      _axes.erase(_axes.begin() + i);
      --i;
    }
    --j;
    if (j < 0) {
      --i;
      j = i - 1;
    }
  }
}

void Polygon::updateAxes() {
  // Normals come from the current vertices, parallel ones are then dropped, and last the box is
  // recomputed.
  generateAxes();
  removeDuplicateAxes();
  update();
}

void Polygon::update() {
  math::Projection& h = firstProj();
  math::Projection& v = secondProj();
  project(horizontal(), h);
  // Rounded vertex extents, e.g. x from -2.4 to 7.6 gives x0 -2 and width 10.
  int32_t x0 = rt::roundHalfUp(h.min);
  _width = rt::roundHalfUp(h.max - h.min);
  project(vertical(), v);
  int32_t y0 = rt::roundHalfUp(v.min);
  _height = rt::roundHalfUp(v.max - v.min);
  // minX to maxY are in the parent's frame: the extent plus the mask's offset, added with
  // wrapping.
  minX = rt::addWrap(x0, _x);
  minY = rt::addWrap(y0, _y);
  maxX = rt::addWrap(minX, _width);
  maxY = rt::addWrap(minY, _height);
  if (list) {
    list->update();
    return;
  }
  if (Entity* p = get_parent()) {
    // The origin is minus the left edge in the parent's frame, e.g. x0 -2 with _x 3 gives originX
    // -1.
    p->originX = rt::subWrap(rt::subWrap(0, x0), _x);
    p->originY = rt::subWrap(rt::subWrap(0, y0), _y);
    p->width = _width;
    p->height = _height;
  }
}

void Polygon::project(const Point& axis, math::Projection& projection) const {
  const Points& points = *_points;
  // Each vertex's dot product with the axis, in the mask's own frame; the smallest and largest
  // make the interval.
  double lo = axis.x * points[0].x + axis.y * points[0].y, hi = lo;
  for (size_t i = 1; i < points.size(); ++i) {
    double p = axis.x * points[i].x + axis.y * points[i].y;
    if (p < lo)
      lo = p;
    else if (p > hi)
      hi = p;
  }
  projection.min = lo;
  projection.max = hi;
}

bool Polygon::separatedOn(const Point& axis, const Mask& other, double shift) const {
  math::Projection& mine = firstProj();
  math::Projection& theirs = secondProj();
  project(axis, mine);
  other.project(axis, theirs);
  // The shift moves this polygon's interval by its offset from the other's parent along the axis.
  mine.min += shift;
  mine.max += shift;
  // Strict comparisons: intervals that only touch do not separate, so shapes that touch collide.
  return mine.min > theirs.max || theirs.min > mine.max;
}

bool Polygon::collideBoxMask(Mask& other) {
  Entity& p = parentEntity();
  Entity& op = other.parentEntity();
  // The other mask projects in its own parent's frame, so this polygon's position relative to that
  // parent is the offset.
  double offsetX = p.get_x() + _x - op.get_x(), offsetY = p.get_y() + _y - op.get_y();
  // The two box axes are tried first, then this polygon's normals; the first separating axis ends
  // the test.
  if (separatedOn(vertical(), other, offsetY)) return false;
  if (separatedOn(horizontal(), other, offsetX)) return false;
  for (const Point& a : _axes)
    if (separatedOn(a, other, offsetX * a.x + offsetY * a.y)) return false;
  return true;
}

bool Polygon::collideMask(Mask& other) { return collideBoxMask(other); }

bool Polygon::collideHitbox(Hitbox& other) { return collideBoxMask(other); }

bool Polygon::collidePolygon(Polygon& other) {
  Entity& p = parentEntity();
  Entity& op = other.parentEntity();
  // Offset between the two polygons' frames, each taken as parent position plus mask offset.
  double offsetX = (p.get_x() + _x) - op.get_x() - other._x,
         offsetY = (p.get_y() + _y) - op.get_y() - other._y;
  for (const Point& a : _axes)
    if (separatedOn(a, other, offsetX * a.x + offsetY * a.y)) return false;
  // The other's normals are tried too, and both projections are taken afresh for each axis.
  for (const Point& a : other._axes)
    if (separatedOn(a, other, offsetX * a.x + offsetY * a.y)) return false;
  return true;
}

bool Polygon::collideCircle(Circle& circle) {
  Entity& p = parentEntity();
  double px = p.get_x() + _x, py = p.get_y() + _y;
  double cx = circle.centerX(), cy = circle.centerY();
  double r = circle.get_radius();
  const Points& pts = *_points;
  size_t n = pts.size();

  // Even-odd crossings of a ray from the centre to the left.
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    // Only edges that straddle the centre's row count; their end y values differ, so the division
    // below never has a zero divisor.
    if ((pts[i].y + py > cy) != (pts[j].y + py > cy)) {
      double x = (cy - pts[i].y - py) * (pts[j].x - pts[i].x) / (pts[j].y - pts[i].y) + pts[i].x + px;
      if (cx < x) inside = !inside;
    }
  }
  // A centre inside the polygon is a hit whatever the radius.
  if (inside) return true;

  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double ex = pts[j].x - pts[i].x, ey = pts[j].y - pts[i].y;
    // t places the centre's foot on the edge from i to j as a fraction of its length; outside 0 to
    // 1 the nearer end is used, e.g. t 1.5 picks vertex j.
    double t = (ey * (cy - py - pts[i].y) + ex * (cx - px - pts[i].x)) / (ex * ex + ey * ey);
    double nx, ny;
    if (t < 0) {
      nx = pts[i].x;
      ny = pts[i].y;
    } else if (t > 1) {
      nx = pts[j].x;
      ny = pts[j].y;
    } else {
      nx = pts[i].x + t * ex;
      ny = pts[i].y + t * ey;
    }
    double dx = cx - (nx + px), dy = cy - (ny + py);
    // Equal distance and radius counts as a hit.
    if (r * r >= dx * dx + dy * dy) return true;
  }
  return false;
}

bool Polygon::collideGrid(Grid& grid) {
  // Each solid tile is tested as a box of one tile's size, parented to the private entity.
  int32_t tileW = rt::toInt32(grid.tile().width), tileH = rt::toInt32(grid.tile().height);
  _fakeEntity->width = tileW;
  _fakeEntity->height = tileH;
  _fakeTileHitbox->set_width(tileW);
  _fakeTileHitbox->set_height(tileH);
  _fakeTileHitbox->set_parent(_fakeEntity.get());

  Entity& gp = grid.parentEntity();
  // The grid's top-left in world coordinates, from which tile positions are measured.
  double gx = gp.get_x() + grid.get_x(), gy = gp.get_y() + grid.get_y();
  int64_t c0 = 0, c1 = int64_t{grid.columns} - 1, r0 = 0, r1 = int64_t{grid.rows} - 1;
  // Tiles beyond the polygon's extent (touching included) cannot pass the box
  // test, so the walk keeps to those under it.
  if (tileW > 0 && tileH > 0) {
    Entity& p = parentEntity();
    math::Projection& h = firstProj();
    math::Projection& v = secondProj();
    project(horizontal(), h);
    project(vertical(), v);
    double left = (p.get_x() + _x + h.min - gx) / tileW, right = (p.get_x() + _x + h.max - gx) / tileW;
    double top = (p.get_y() + _y + v.min - gy) / tileH, bottom = (p.get_y() + _y + v.max - gy) / tileH;
    if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)) {
      // One tile of margin on each side, clamped to the grid; e.g. a left of 2.3 tiles gives first
      // column 1.
      c0 = std::max<int64_t>(c0, rt::toInt32(std::floor(left)) - int64_t{1});
      c1 = std::min<int64_t>(c1, rt::toInt32(std::floor(right)) + int64_t{1});
      r0 = std::max<int64_t>(r0, rt::toInt32(std::floor(top)) - int64_t{1});
      r1 = std::min<int64_t>(r1, rt::toInt32(std::floor(bottom)) + int64_t{1});
    }
  }
  for (int64_t r = r0; r <= r1; ++r) {
    for (int64_t c = c0; c <= c1; ++c) {
      // Moving the private entity places the tile box at this tile's world position.
      _fakeEntity->x = gx + static_cast<double>(c) * tileW;
      _fakeEntity->y = gy + static_cast<double>(r) * tileH;
      // getTile is checked first, so empty tiles skip the polygon test.
      if (grid.getTile(static_cast<int32_t>(c), static_cast<int32_t>(r)) && collideHitbox(*_fakeTileHitbox))
        return true;
    }
  }
  return false;
}

void Polygon::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  Entity& p = parentEntity();
  double ox = p.get_x() + _x - CV::camera->x, oy = p.get_y() + _y - CV::camera->y;
  const Points& pts = *_points;
  // A translucent blue fill, drawn from the last vertex through all of them to close the shape;
  // the origin is then marked by a small circle.
  graphics.beginFill(0x0000FF, 0.3);
  graphics.moveTo((pts.back().x + ox) * scaleX, (pts.back().y + oy) * scaleY);
  for (const Point& v : pts) graphics.lineTo((v.x + ox) * scaleX, (v.y + oy) * scaleY);
  graphics.endFill();
  graphics.drawCircle((origin->x + ox) * scaleX, (origin->y + oy) * scaleY, 2);
}

const rt::ClassInfo& Polygon::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.Polygon", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        // The box bounds are exposed as plain fields, so scripted writes change only the values.
        c.addMember("minX", rt::fieldMember(&Polygon::minX));
        c.addMember("minY", rt::fieldMember(&Polygon::minY));
        c.addMember("maxX", rt::fieldMember(&Polygon::maxX));
        c.addMember("maxY", rt::fieldMember(&Polygon::maxY));
        rt::Member angle;
        // The angle goes through the accessors, so a scripted write rotates the polygon.
        angle.get = [](rt::Object& o) { return rt::Value(static_cast<Polygon&>(o).get_angle()); };
        angle.set = [](rt::Object& o, const rt::Value& v) { static_cast<Polygon&>(o).set_angle(v.toReal()); };
        c.addMember("angle", angle);
      });
  return info;
}

}  // namespace corvel::masks
