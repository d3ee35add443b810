/*
 * Detects overlap between the kit's circles and polygons by projecting both shapes onto candidate
 * axes, and reports the smallest push of shape 1 out of shape 2. test picks the routine from the
 * two shapes' dynamic types. The polygon routines work on placedVertices, so rotation and position
 * are applied first. The first axis on which the projections do not overlap ends a test with no
 * result. testList runs test against each member in turn.
 */
#include "engine/sat/Collision.hpp"

#include <cmath>

#include "engine/sat/Circle.hpp"
#include "engine/sat/Polygon.hpp"

namespace engine::sat {

namespace {

struct Interval {
  double min;
  double max;
};

double dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }

// An empty point list gives the interval from +inf down to -inf, which apart reports as separated
// from any real interval.
Interval project(const std::vector<Vec2>& points, const Vec2& axis) {
  Interval i{INFINITY, -INFINITY};
  for (const Vec2& p : points) {
    double d = dot(p, axis);
    if (d < i.min) i.min = d;
    if (d > i.max) i.max = d;
  }
  return i;
}

// The centre's projection plus and minus the radius is the circle's extent only along a unit axis;
// every axis built in this file is normalised.
Interval project(const Circle& c, const Vec2& axis) {
  double centre = dot({c.get_x(), c.get_y()}, axis);
  return {centre - c.get_radius(), centre + c.get_radius()};
}

// The unit normals of the edges (each vertex to the next, the last to the
// first), turned so that they point into a polygon given clockwise on screen.
// Zero-length edges (a repeated vertex) have no direction and give no axis.
std::vector<Vec2> edgeNormals(const std::vector<Vec2>& points) {
  std::vector<Vec2> axes;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2& a = points[i];
    const Vec2& b = points[(i + 1) % n];
    double ex = b.x - a.x, ey = b.y - a.y;
    double len = std::sqrt(ex * ex + ey * ey);
    // The negated test also skips a NaN length.
    if (!(len > 0) || !std::isfinite(len)) continue;
    axes.push_back({-ey / len, ex / len});
  }
  return axes;
}

// The comparisons are strict: intervals that only share an end point overlap, so touching shapes
// collide.
bool apart(const Interval& a, const Interval& b) { return a.min > b.max || b.min > a.max; }

struct Pass {
  bool separated = false;
  bool found = false;
  double d = 0;
  Vec2 axis;
};

// One pass over A's edge normals: the axis where A's minimum is nearest B's maximum.
Pass polygonPass(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  Pass pass;
  // found stays false when A has no usable edge, e.g. when all its vertices coincide.
  double best = 1073741823;
  for (const Vec2& axis : edgeNormals(a)) {
    Interval ia = project(a, axis), ib = project(b, axis);
    if (apart(ia, ib)) {
      pass.separated = true;
      return pass;
    }
    // The signed gap from A's minimum to B's maximum, at most 0 on a non-separated axis. With A on
    // [2, 8] and B on [0, 5], d is -3: moving A 3 units along the axis separates them.
    double d = ia.min - ib.max;
    if (std::fabs(d) < best) {
      best = std::fabs(d);
      pass.found = true;
      pass.d = d;
      pass.axis = axis;
    }
  }
  return pass;
}

Result makeResult(const std::shared_ptr<Shape>& s1, const std::shared_ptr<Shape>& s2, Vec2 unit,
                  double overlap) {
  double len = std::fabs(overlap);
  return Result{s1, s2, unit, {unit.x * len, unit.y * len}, overlap};
}

std::optional<Result> polygons(const std::shared_ptr<Shape>& s1, const Polygon& p1,
                               const std::shared_ptr<Shape>& s2, const Polygon& p2) {
  auto a = p1.placedVertices(), b = p2.placedVertices();
  Pass first = polygonPass(a, b);
  if (first.separated) return std::nullopt;
  Pass second = polygonPass(b, a);
  if (second.separated) return std::nullopt;
  if (!first.found && !second.found) return std::nullopt;
  // The second pass measured B against A, so its sign and axis are flipped to describe a move of
  // shape 1. overlap is negative or zero from the first pass and positive or zero from the second.
  double overlap2 = -second.d;
  // A first overlap of -3 against a second of 2 picks the second; -1 against 2 picks the first.
  // Ties go to the second.
  if (second.found && (!first.found || !(std::fabs(overlap2) > std::fabs(first.d))))
    return makeResult(s1, s2, {-second.axis.x, -second.axis.y}, overlap2);
  return makeResult(s1, s2, first.axis, first.d);
}

std::optional<Result> circles(const std::shared_ptr<Shape>& s1, const Circle& c1,
                              const std::shared_ptr<Shape>& s2, const Circle& c2) {
  double dx = c1.get_x() - c2.get_x(), dy = c1.get_y() - c2.get_y();
  double dist = std::sqrt(dx * dx + dy * dy);
  double reach = c1.get_radius() + c2.get_radius();
  // Circles whose centres are exactly reach apart do not collide. With radii 3 and 2 and centres 4
  // apart, the overlap is 1, along the direction from shape 2's centre to shape 1's.
  if (!(dist < reach)) return std::nullopt;
  // Concentric circles have no direction between them: push shape 1 up the screen.
  Vec2 unit = dist > 0 ? Vec2{dx / dist, dy / dist} : Vec2{0, -1};
  return makeResult(s1, s2, unit, reach - dist);
}

// A circle against a polygon, in either order: the polygon's edge normals and
// the axis through the circle's centre and the polygon's nearest vertex; the
// smallest push of shape 1 out of shape 2 along any of them.
std::optional<Result> circlePolygon(const std::shared_ptr<Shape>& s1, const std::shared_ptr<Shape>& s2,
                                    const Circle& circle, const Polygon& polygon, bool circleFirst) {
  auto points = polygon.placedVertices();
  std::vector<Vec2> axes = edgeNormals(points);
  Vec2 centre{circle.get_x(), circle.get_y()};
  double nearest = INFINITY;
  Vec2 toCentre;
  for (const Vec2& p : points) {
    double dx = centre.x - p.x, dy = centre.y - p.y, d = std::sqrt(dx * dx + dy * dy);
    if (d < nearest) {
      nearest = d;
      toCentre = {dx, dy};
    }
  }
  // When the centre lies on a vertex, no centre axis is added; if the polygon also has no usable
  // edge, there is no axis and no result.
  if (nearest > 0 && std::isfinite(nearest)) axes.push_back({toCentre.x / nearest, toCentre.y / nearest});
  if (axes.empty()) return std::nullopt;

  double best = INFINITY;
  Vec2 bestUnit;
  for (const Vec2& axis : axes) {
    Interval ic = project(circle, axis), ip = project(points, axis);
    const Interval& i1 = circleFirst ? ic : ip;
    const Interval& i2 = circleFirst ? ip : ic;
    if (apart(i1, i2)) return std::nullopt;
    // i1 is always shape 1. plus clears it by moving along the axis and minus by moving against
    // it; the smaller is kept with its direction. For i1 [4, 10] and i2 [0, 6], plus is 2 and
    // minus 10, so the push is 2 along the axis.
    double plus = i2.max - i1.min, minus = i1.max - i2.min;
    double push = plus < minus ? plus : minus;
    if (push < best) {
      best = push;
      bestUnit = plus < minus ? axis : Vec2{-axis.x, -axis.y};
    }
  }
  // best is finite here, because axes is not empty and no axis separated the shapes, and the
  // overlap is never negative.
  return makeResult(s1, s2, bestUnit, best);
}

}  // namespace

std::optional<Result> Collision::test(const std::shared_ptr<Shape>& shape1,
                                      const std::shared_ptr<Shape>& shape2) {
  if (!shape1 || !shape2) return std::nullopt;
  // A null shape, or a pair that is not two of Polygon and Circle, gives no result.
  auto* p1 = dynamic_cast<const Polygon*>(shape1.get());
  auto* p2 = dynamic_cast<const Polygon*>(shape2.get());
  auto* c1 = dynamic_cast<const Circle*>(shape1.get());
  auto* c2 = dynamic_cast<const Circle*>(shape2.get());
  if (p1 && p2) return polygons(shape1, *p1, shape2, *p2);
  if (c1 && c2) return circles(shape1, *c1, shape2, *c2);
  // The circle is passed before the polygon in both orders; the flag tells the routine which of
  // them is shape 1.
  if (c1 && p2) return circlePolygon(shape1, shape2, *c1, *p2, true);
  if (p1 && c2) return circlePolygon(shape1, shape2, *c2, *p1, false);
  return std::nullopt;
}

std::vector<Result> Collision::testList(const std::shared_ptr<Shape>& shape1,
                                        const std::vector<std::shared_ptr<Shape>>& list) {
  std::vector<Result> results;
  for (const auto& other : list)
    if (auto r = test(shape1, other)) results.push_back(*r);
  return results;
}

}  // namespace engine::sat
