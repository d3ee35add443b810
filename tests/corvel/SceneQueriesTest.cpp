/*
 * Tests Scene's queries over entities indexed by type. These cover first-hit point, rect and line
 * collisions, the Into variants that append to a caller's vector, nearest-by-distance lookups, and
 * the static squared-distance helpers. The fixture applies the queues after every add so each
 * entity is indexed before a query runs. A final test shows that queries only see queued changes
 * once updateLists has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SceneFixtures.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/masks/Hitbox.hpp"

namespace corvel {
namespace {

using testing::Probe;
using Entities = std::vector<std::shared_ptr<Entity>>;

class SceneQueriesTest : public ::testing::Test {
 protected:
  // Positions the entity, gives it a hitbox, type and layer, then adds it and applies the queues
  // immediately, so it is indexed when returned.
  template <class T = Entity>
  std::shared_ptr<T> member(double x, double y, int32_t w, int32_t h, const std::string& type = "t",
                            int32_t layer = 0) {
    auto e = std::make_shared<T>();
    e->x = x;
    e->y = y;
    e->setHitbox(w, h);
    e->set_type(type);
    e->set_layer(layer);
    scene->add(e);
    scene->updateLists();
    return e;
  }

  std::shared_ptr<Scene> scene = std::make_shared<Scene>();
};

TEST_F(SceneQueriesTest, CollidePointPrefersTheSmallestLayerThenTheHead) {
  auto back = member(0, 0, 10, 10, "t", 3);
  auto front = member(0, 0, 10, 10, "t", 1);
  auto behind = member(0, 0, 10, 10, "t", 3);
  // The layer-1 entity wins over both layer-3 entities.
  EXPECT_EQ(scene->collidePoint("t", 5, 5), front);
  scene->remove(front);
  scene->updateLists();
  EXPECT_EQ(scene->collidePoint("t", 5, 5), behind);  // equal layers: the newest typed
  EXPECT_NE(back, behind);
}

TEST_F(SceneQueriesTest, RectAndPointSkipNonCollidableButTheCircleDoesNot) {
  auto e = member(5, 5, 10, 10);
  e->collidable = false;
  Entities into;
  EXPECT_EQ(scene->collideRect("t", 0, 0, 20, 20), nullptr);
  EXPECT_EQ(scene->collidePoint("t", 6, 6), nullptr);
  scene->collideRectInto("t", 0, 0, 20, 20, into);
  scene->collidePointInto("t", 6, 6, into);
  EXPECT_TRUE(into.empty());
  // The circle query returns e even though collidable is false.
  scene->collideCircleInto("t", 5, 5, 1, into);
  EXPECT_EQ(into, Entities{e});
  e->collidable = true;
  EXPECT_EQ(scene->collideRect("t", 15, 15, 1, 1), e);  // touching corners overlap
  // The far corner (15, 15) lies outside the 5..15 box for a point query, unlike the touching rect
  // above.
  EXPECT_EQ(scene->collidePoint("t", 15, 15), nullptr);
}

TEST_F(SceneQueriesTest, IntoQueriesAppendInListOrder) {
  auto a = member(0, 0, 10, 10);
  auto b = member(5, 0, 10, 10);
  member(50, 0, 10, 10);
  Entities into = {a};
  // x 6..7 hits a (0..10) and b (5..15). The type list holds the newest first, so b is appended
  // before a, after the caller's existing a.
  scene->collideRectInto("t", 6, 0, 1, 1, into);
  EXPECT_EQ(into, (Entities{a, b, a}));
  into.clear();
  scene->collidePointInto("t", 7, 3, into);
  EXPECT_EQ(into, (Entities{b, a}));
  // An unknown type appends nothing.
  scene->collidePointInto("none", 7, 3, into);
  EXPECT_EQ(into.size(), 2u);
}

TEST_F(SceneQueriesTest, CircleExcludesItsEdge) {
  // Measured from the origin, (3, 4) is exactly 5 away and excluded, (2.9, 4) is about 4.94 and
  // included, and (0, 6) is 6 and excluded.
  auto onEdge = member(3, 4, 1, 1);
  auto inside = member(2.9, 4, 1, 1);
  member(0, 6, 1, 1);
  Entities into;
  scene->collideCircleInto("t", 0, 0, 5, into);
  EXPECT_EQ(into, Entities{inside});
  EXPECT_NE(onEdge, inside);
}

TEST_F(SceneQueriesTest, CollideLineWalk) {
  struct Case {
    const char* name;
    int32_t fromX, fromY, toX, toY, precision;
    std::optional<std::pair<double, int32_t>> solid;  // x and width of a 1-high solid on y 0
    bool withPoint;
    bool hit;
    plinth::geom::Point end;
  };
  // With a point, a hit leaves the step before the colliding one and a miss leaves the end point.
  // For example, precision 1 from 0 to 3 misses a solid at x 3 but hits one at x 2, leaving p at
  // 1. Precision 4 steps 0, 4, 8 past the solid at 5..7, while a hit at 8 is refined to single
  // steps, leaving 7.
  const Case cases[] = {
      {"p1 stops short of the end", 0, 0, 3, 0, 1, std::make_pair(3.0, 1), true, false, {3, 0}},
      {"p1 hits the last step", 0, 0, 3, 0, 1, std::make_pair(2.0, 1), true, true, {1, 0}},
      {"p1 hit on the start", 0, 0, 3, 0, 1, std::make_pair(0.0, 1), true, true, {-1, 0}},
      {"p1 backwards", 3, 0, 0, 0, 1, std::make_pair(1.0, 1), true, true, {2, 0}},
      {"p4 steps over x 5-6", 0, 0, 10, 0, 4, std::make_pair(5.0, 2), false, false, {}},
      {"p4 steps over x 5-6, with p", 0, 0, 10, 0, 4, std::make_pair(5.0, 2), true, false, {10, 0}},
      {"p4 refines a hit at 8", 0, 0, 10, 0, 4, std::make_pair(8.0, 2), true, true, {7, 0}},
      {"p4 finds the end point", 0, 0, 10, 0, 4, std::make_pair(10.0, 1), false, true, {}},
      {"p4 refines a hit on the end", 0, 0, 10, 0, 4, std::make_pair(9.0, 2), true, true, {8, 0}},
      {"precision 0 counts as 1", 0, 0, 3, 0, 0, std::make_pair(2.0, 1), true, true, {1, 0}},
      {"a point, with p", 2, 0, 2, 0, 1, std::make_pair(2.0, 1), true, true, {2, 0}},
      {"shorter than a step tests the start", 0, 0, 2, 0, 5, std::make_pair(0.0, 1), false, true, {}},
      {"shorter than a step, with p", 0, 0, 2, 0, 5, std::make_pair(1.0, 1), true, true, {0, 0}},
      {"empty type", 0, 0, 3, 0, 1, std::nullopt, true, false, {3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_shared<Scene>();
    std::shared_ptr<Entity> solid;
    if (c.solid) {
      solid = std::make_shared<Entity>(c.solid->first, 0);
      solid->setHitbox(c.solid->second, 1);
      solid->set_type("t");
      s->add(solid);
      s->updateLists();
    }
    // p starts at (-99, -99), so a matching end value proves collideLine wrote it.
    plinth::geom::Point p(-99, -99);
    auto hit = s->collideLine("t", c.fromX, c.fromY, c.toX, c.toY, c.precision, c.withPoint ? &p : nullptr);
    EXPECT_EQ(hit, c.hit ? solid : nullptr);
    if (c.withPoint) {
      EXPECT_EQ(p.x, c.end.x);
      EXPECT_EQ(p.y, c.end.y);
    }
  }
}

TEST_F(SceneQueriesTest, CollideLineFollowsTheLongerAxis) {
  // Along y in whole steps, x in thirds: the points (k/3, k).
  auto solid = member(1.5, 5, 1, 1);
  plinth::geom::Point p;
  // Step k is at (k/3, k). At k = 5 the point (5/3, 5) lies inside the solid at 1.5..2.5 × 5..6,
  // and p keeps the previous step, (4/3, 4).
  EXPECT_EQ(scene->collideLine("t", 0, 0, 3, 9, 1, &p), solid);  // (5/3, 5) hits
  EXPECT_NEAR(p.x, 4.0 / 3, 1e-12);
  EXPECT_NEAR(p.y, 4, 1e-12);
  EXPECT_EQ(scene->collideLine("t", 0, 9, 3, 0, 1, &p), nullptr);  // at y 5 the line is at x 4/3
  // A miss leaves the end point in p.
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 0);
}

TEST_F(SceneQueriesTest, CollideLineAcrossTheWholeIntRange) {
  // The squared length overflows 32 bits; the coarse walk must still measure it.
  auto solid = member(0, 0, 1, 1);
  // Coarse steps fall at -2e9, -1e9 and 0, and the step at 0 lands in the solid.
  EXPECT_EQ(scene->collideLine("t", -2000000000, 0, 2000000000, 0, 1000000000), solid);
}

TEST_F(SceneQueriesTest, NearestToEntityCountsTheEntityItself) {
  auto self = member(0, 0, 10, 10);
  auto other = member(3, 0, 10, 10);
  // The entity itself counts as a candidate at distance 0.
  EXPECT_EQ(scene->nearestToEntity("t", *self), self);
  auto twin = member(0, 0, 4, 4);  // also at distance 0, nearer the head
  // twin was added later, so it comes first in the type list and is chosen.
  EXPECT_EQ(scene->nearestToEntity("t", *self), twin);
  self->setHitbox(10, 10, -3, 0);  // the corner moves to (3, 0); candidates' origins are not used
  // other sits exactly on the moved corner, at distance 0.
  EXPECT_EQ(scene->nearestToEntity("t", *self), other);
  EXPECT_EQ(scene->nearestToEntity("none", *self), nullptr);
}

TEST_F(SceneQueriesTest, NearestToRectTakesTouchingAsZeroAndKeepsTies) {
  auto far = member(100, 0, 10, 10);
  auto touching = member(20, 0, 10, 10);
  auto alsoTouching = member(-10, 0, 10, 10);
  // touching starts at x 20 and alsoTouching ends at x 0, so both are at distance 0. alsoTouching,
  // the newest, comes first and a later tie does not replace it.
  EXPECT_EQ(scene->nearestToRect("t", 0, 0, 20, 5), alsoTouching);
  // From 85..90 × 50..55, far is 10² + 40² = 1700 away, and touching is 55² + 40² away.
  EXPECT_EQ(scene->nearestToRect("t", 85, 50, 5, 5), far);
  // A bare entity at (31, 0) is 1 from the right edge of touching (20..30).
  EXPECT_EQ(scene->nearestToEntity("t", *std::make_shared<Entity>(31, 0), true), touching);
}

// Only entities of the class answer, measured by position or, with hitboxes, box to box.
TEST_F(SceneQueriesTest, NearestToClassAnswersOnlyThatClass) {
  auto reference = std::make_shared<Entity>(0, 0);
  reference->setHitbox(1, 1);
  auto farProbe = member<Probe>(50, 0, 1, 1);
  auto wideProbe = member<Probe>(80, 0, 1, 1);
  wideProbe->setHitbox(70, 1, 70, 0);  // its box spans x 10 to 80, its position stays at 80
  auto plain = member(5, 0, 1, 1);
  const auto& probeClass = Probe::staticClassInfo();
  // By position, farProbe at 50 is nearer than wideProbe at 80. Box to box, wideProbe's box
  // starting at x 10 is nearer.
  EXPECT_EQ(scene->nearestToClass("t", *reference, probeClass), farProbe);
  EXPECT_EQ(scene->nearestToClass("t", *reference, probeClass, true), wideProbe);
  EXPECT_EQ(scene->nearestToClass("t", *reference, Entity::staticClassInfo()), plain);
  EXPECT_EQ(scene->nearestToClass("t", *reference, Entity::staticClassInfo(), true), plain);
}

TEST_F(SceneQueriesTest, NearestToPointWithAndWithoutHitboxes) {
  auto wide = member(0, 0, 100, 10);
  auto close = member(60, 21, 1, 1);
  // By position, wide's (0, 0) is 60² + 12² away and close is 9. With hitboxes, wide's box
  // covering y 0..10 is 2 away, so it wins.
  EXPECT_EQ(scene->nearestToPoint("t", 60, 12), close);
  EXPECT_EQ(scene->nearestToPoint("t", 60, 12, true), wide);
  EXPECT_EQ(scene->nearestToPoint("t", 60, 22, true), close);  // on its edge
  EXPECT_EQ(scene->nearestToPoint("none", 60, 12), nullptr);
}

TEST_F(SceneQueriesTest, SquaredDistances) {
  struct Rects {
    double x1, y1, w1, h1, x2, y2, w2, h2, expected;
  } const rects[] = {
      {0, 0, 10, 10, 5, 5, 10, 10, 0}, {0, 0, 10, 10, 10, 0, 5, 5, 0},   {0, 0, 10, 10, 13, 0, 5, 5, 9},
      {0, 0, 10, 10, 0, 14, 5, 5, 16}, {0, 0, 10, 10, 13, 14, 5, 5, 25}, {20, 20, 5, 5, 0, 0, 10, 10, 200},
  };
  for (const auto& r : rects)
    EXPECT_EQ(Scene::squareRects(r.x1, r.y1, r.w1, r.h1, r.x2, r.y2, r.w2, r.h2), r.expected);
  struct PointRect {
    double px, py, rx, ry, rw, rh, expected;
  } const points[] = {
      {10, 10, 0, 0, 10, 10, 0},
      {5, 13, 0, 0, 10, 10, 9},
      {-4, 5, 0, 0, 10, 10, 16},
      {13, 14, 0, 0, 10, 10, 25},
  };
  for (const auto& p : points)
    EXPECT_EQ(Scene::squarePointRect(p.px, p.py, p.rx, p.ry, p.rw, p.rh), p.expected);
}

TEST_F(SceneQueriesTest, AnEmptySceneAnswersNothing) {
  Entity e;
  Entities into;
  plinth::geom::Point p;
  EXPECT_EQ(scene->collideRect("t", 0, 0, 10, 10), nullptr);
  EXPECT_EQ(scene->collidePoint("t", 0, 0), nullptr);
  EXPECT_EQ(scene->collideLine("t", 0, 0, 5, 0, 1, &p), nullptr);
  // Even with no candidates, a line query with a point leaves the end point.
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(scene->nearestToRect("t", 0, 0, 1, 1), nullptr);
  EXPECT_EQ(scene->nearestToEntity("t", e), nullptr);
  EXPECT_EQ(scene->nearestToClass("t", e, Entity::staticClassInfo()), nullptr);
  EXPECT_EQ(scene->nearestToPoint("t", 0, 0), nullptr);
  scene->collideCircleInto("t", 0, 0, 100, into);
  scene->getType("t", into);
  scene->getLayer(0, into);
  scene->getAll(into);
  EXPECT_TRUE(into.empty());
  EXPECT_EQ(scene->typeCount("t"), 0);
  EXPECT_EQ(scene->layerCount(0), 0);
  EXPECT_EQ(scene->classCount("com.corvel.Entity"), 0);
  EXPECT_EQ(scene->get_farthest(), nullptr);
  EXPECT_EQ(scene->get_nearest(), nullptr);
  // With no layers, both layer getters report 0.
  EXPECT_EQ(scene->get_layerFarthest(), 0);
  EXPECT_EQ(scene->get_layerNearest(), 0);
}

TEST_F(SceneQueriesTest, GetAllAppendsAfterEarlierEntries) {
  auto a = member(0, 0, 1, 1);
  auto b = member(0, 0, 1, 1);
  auto stranger = std::make_shared<Entity>();
  // getAll appends after the entries already there instead of clearing them.
  Entities into = {stranger, stranger};
  scene->getAll(into);
  EXPECT_EQ(into, (Entities{stranger, stranger, a, b}));
}

TEST_F(SceneQueriesTest, QueriesSeeTheIndexesBetweenQueueApplications) {
  auto leaving = member(0, 0, 10, 10);
  // Both requests only queue, so the point query still finds leaving until updateLists applies
  // them.
  scene->remove(leaving);
  auto arriving = std::make_shared<Entity>(0, 0);
  arriving->setHitbox(10, 10);
  arriving->set_type("t");
  scene->add(arriving);
  EXPECT_EQ(scene->collidePoint("t", 1, 1), leaving);
  scene->updateLists();
  EXPECT_EQ(scene->collidePoint("t", 1, 1), arriving);
}

}  // namespace
}  // namespace corvel
