/*
 * Answers the scene's spatial queries over the per-type lists in _types: hit tests that defer to
 * each entity's own collideRect or collidePoint, a circle test on positions, nearest-entity
 * searches by squared distance, and the two static distance helpers those searches share. Every
 * query first looks up the type and returns null, or leaves the output vector untouched, when the
 * type has no list. The nearest searches keep a candidate only on a strict less-than, so on equal
 * distance the entity nearer the head of the list wins. collideLine is built on collidePoint and
 * calls itself to refine coarse hits.
 */
#include <cmath>

#include "corvel/Entity.hpp"
#include "corvel/EntityWalk.hpp"
#include "corvel/Scene.hpp"
#include "rt/Int32.hpp"

namespace corvel {

namespace {

// Where the nearest searches start: a large real, not the largest one.
constexpr double kFarAway = 1.79e308;

// No square root is taken anywhere, because squared distances rank candidates the same way.
double square(double v) { return v * v; }

}  // namespace

std::shared_ptr<Entity> Scene::collideRect(const std::string& type, double rX, double rY, double rWidth,
                                           double rHeight) const {
  auto list = _types.find(type);
  if (list == _types.end()) return nullptr;
  for (const auto& e : EntityWalk(list->second))
    if (e->collidable && e->collideRect(e->get_x(), e->get_y(), rX, rY, rWidth, rHeight)) return e;
  return nullptr;
}

std::shared_ptr<Entity> Scene::collidePoint(const std::string& type, double pX, double pY) const {
  auto list = _types.find(type);
  if (list == _types.end()) return nullptr;
  std::shared_ptr<Entity> front;
  for (const auto& e : EntityWalk(list->second)) {
    if (!e->collidable || !e->collidePoint(e->get_x(), e->get_y(), pX, pY)) continue;
    // Strict less-than: a later hit on the same layer never replaces an earlier one, which gives
    // the head-first tie rule.
    if (!front || e->get_layer() < front->get_layer()) front = e;
  }
  return front;
}

std::shared_ptr<Entity> Scene::collideLine(const std::string& type, int32_t fromX, int32_t fromY, int32_t toX,
                                           int32_t toY, int32_t precision, plinth::geom::Point* p) const {
  // A step below one pixel would never advance the walk, so it is raised to 1.
  if (precision < 1) precision = 1;
  // In 64 bits and reals: far ends of the Int range must neither wrap nor overflow.
  const int64_t dx = int64_t{toX} - fromX, dy = int64_t{toY} - fromY;
  const double adx = std::fabs(static_cast<double>(dx)), ady = std::fabs(static_cast<double>(dy));
  const double d = std::sqrt(adx * adx + ady * ady);

  // The segment is shorter than one step, e.g. (0,0) to (3,0) at precision 5 gives d = 3. Without
  // p only the start is tested. A zero-length segment with p tests its one point and reports it.
  // Anything else is walked again at precision 1, which cannot come back here because a nonzero
  // integer segment has d of at least 1.
  if (precision > d) {
    if (!p) return collidePoint(type, fromX, fromY);
    if (dx == 0 && dy == 0) {
      p->setTo(toX, toY);
      return collidePoint(type, toX, toY);
    }
    return collideLine(type, fromX, fromY, toX, toY, 1, p);
  }

  // Both steps start at full precision; the axis with the larger span keeps it and the other is
  // scaled by the ratio of spans. From (0,0) to (10,4) at precision 2: xStep 2, yStep 0.8, and x =
  // 0, 2, 4, 6, 8 are tested while x = 10 ends the walk untested.
  double xStep = toX > fromX ? precision : -precision;
  double yStep = toY > fromY ? precision : -precision;
  double x = fromX, y = fromY;
  const bool alongX = adx > ady;
  if (alongX)
    yStep *= ady / adx;
  else
    xStep *= adx / ady;
  auto walking = [&] {
    if (alongX) return xStep > 0 ? x < toX : x > toX;
    return yStep > 0 ? y < toY : y > toY;
  };
  // A coarse hit is refined in single steps from the last free position before it.
  auto refine = [&] {
    return collideLine(type, rt::toInt32(x - xStep), rt::toInt32(y - yStep), toX, toY, 1, p);
  };

  while (walking()) {
    if (std::shared_ptr<Entity> hit = collidePoint(type, x, y)) {
      if (!p) return hit;
      // With p and a coarse step, the hit is walked again at precision 1 from the previous tested
      // point to the end, so p gets a position accurate to one pixel.
      if (precision > 1) return refine();
      // At precision 1 the last free position is simply the previous point.
      p->setTo(x - xStep, y - yStep);
      return hit;
    }
    x += xStep;
    y += yStep;
  }

  if (precision > 1) {
    // The coarse walk may step over the end point; it is tested on its own.
    if (!p) return collidePoint(type, toX, toY);
    if (collidePoint(type, toX, toY)) return refine();
  }
  if (p) p->setTo(toX, toY);
  return nullptr;
}

void Scene::collideRectInto(const std::string& type, double rX, double rY, double rWidth, double rHeight,
                            std::vector<std::shared_ptr<Entity>>& into) const {
  auto list = _types.find(type);
  if (list == _types.end()) return;
  for (const auto& e : EntityWalk(list->second))
    if (e->collidable && e->collideRect(e->get_x(), e->get_y(), rX, rY, rWidth, rHeight)) into.push_back(e);
}

void Scene::collideCircleInto(const std::string& type, double circleX, double circleY, double radius,
                              std::vector<std::shared_ptr<Entity>>& into) const {
  auto list = _types.find(type);
  if (list == _types.end()) return;
  // Squared radius against squared distances; the strict < leaves entities exactly on the circle
  // out.
  const double r2 = radius * radius;
  for (const auto& e : list->second)
    if (square(e->get_x() - circleX) + square(e->get_y() - circleY) < r2) into.push_back(e);
}

void Scene::collidePointInto(const std::string& type, double pX, double pY,
                             std::vector<std::shared_ptr<Entity>>& into) const {
  auto list = _types.find(type);
  if (list == _types.end()) return;
  for (const auto& e : EntityWalk(list->second))
    if (e->collidable && e->collidePoint(e->get_x(), e->get_y(), pX, pY)) into.push_back(e);
}

std::shared_ptr<Entity> Scene::nearestToRect(const std::string& type, double x, double y, double width,
                                             double height) const {
  auto list = _types.find(type);
  if (list == _types.end()) return nullptr;
  double best = kFarAway;
  std::shared_ptr<Entity> nearest;
  for (const auto& e : list->second) {
    double dist = squareRects(x, y, width, height, e->get_x() - e->originX, e->get_y() - e->originY, e->width,
                              e->height);
    if (dist < best) {
      best = dist;
      nearest = e;
    }
  }
  return nearest;
}

std::shared_ptr<Entity> Scene::nearestToEntity(const std::string& type, const Entity& e,
                                               bool useHitboxes) const {
  const double left = e.get_x() - e.originX, top = e.get_y() - e.originY;
  // With hitboxes the search is nearestToRect's, so e's own entry in the list can come back at
  // distance 0.
  if (useHitboxes) return nearestToRect(type, left, top, e.width, e.height);
  auto list = _types.find(type);
  if (list == _types.end()) return nullptr;
  double best = kFarAway;
  std::shared_ptr<Entity> nearest;
  for (const auto& c : list->second) {
    // Measured from e's hitbox corner, not its position, to the candidate's position.
    double dist = square(left - c->get_x()) + square(top - c->get_y());
    if (dist < best) {
      best = dist;
      nearest = c;
    }
  }
  return nearest;
}

std::shared_ptr<Entity> Scene::nearestToClass(const std::string& type, const Entity& e,
                                              const rt::ClassInfo& classValue, bool useHitboxes) const {
  auto list = _types.find(type);
  if (list == _types.end()) return nullptr;
  const double left = e.get_x() - e.originX, top = e.get_y() - e.originY;
  double best = kFarAway;
  std::shared_ptr<Entity> nearest;
  for (const auto& c : list->second) {
    // With hitboxes the distance is nearestToRect's; either way only the class's entities answer.
    double dist = useHitboxes ? squareRects(left, top, e.width, e.height, c->get_x() - c->originX,
                                            c->get_y() - c->originY, c->width, c->height)
                              : square(left - c->get_x()) + square(top - c->get_y());
    // best moves only for instances of the class, so a nearer entity of another class neither
    // answers nor blocks a farther one that does.
    if (dist < best && classValue.isInstance(c.get())) {
      best = dist;
      nearest = c;
    }
  }
  return nearest;
}

std::shared_ptr<Entity> Scene::nearestToPoint(const std::string& type, double x, double y,
                                              bool useHitboxes) const {
  auto list = _types.find(type);
  if (list == _types.end()) return nullptr;
  double best = kFarAway;
  std::shared_ptr<Entity> nearest;
  for (const auto& c : list->second) {
    // With hitboxes, a point inside a candidate's hitbox or on its edge scores 0.
    double dist = useHitboxes ? squarePointRect(x, y, c->get_x() - c->originX, c->get_y() - c->originY,
                                                c->width, c->height)
                              : square(x - c->get_x()) + square(y - c->get_y());
    if (dist < best) {
      best = dist;
      nearest = c;
    }
  }
  return nearest;
}

double Scene::squareRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                          double h2) {
  // Overlap is strict, so rectangles that only touch do not overlap, but their gap is 0 and the
  // result is 0 all the same.
  const bool xOverlap = x1 < x2 + w2 && x2 < x1 + w1;
  const bool yOverlap = y1 < y2 + h2 && y2 < y1 + h1;
  if (xOverlap && yOverlap) return 0;
  // Only the gap of an axis without overlap is used; on an overlapping axis it may be negative and
  // is ignored. Example: (0,0,10,10) and (15,0,5,5) overlap in y only, xGap = 15 - 10 = 5, result
  // 25.
  const double xGap = x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
  const double yGap = y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
  if (xOverlap) return yGap * yGap;
  if (yOverlap) return xGap * xGap;
  return xGap * xGap + yGap * yGap;
}

double Scene::squarePointRect(double px, double py, double rx, double ry, double rw, double rh) {
  const bool xInside = rx <= px && px <= rx + rw;
  const bool yInside = ry <= py && py <= ry + rh;
  if (xInside && yInside) return 0;
  // Unlike squareRects, edges count as inside. Point (13,4) against (0,0,10,10) is inside in y,
  // xGap = 13 - 10 = 3, result 9.
  const double xGap = px > rx ? px - (rx + rw) : rx - px;
  const double yGap = py > ry ? py - (ry + rh) : ry - py;
  if (xInside) return yGap * yGap;
  if (yInside) return xGap * xGap;
  return xGap * xGap + yGap * yGap;
}

}  // namespace corvel
