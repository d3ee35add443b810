// The separating-axis kit on its own: placement, the polygon passes, circles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/sat/Circle.hpp"
#include "engine/sat/Collision.hpp"
#include "engine/sat/Polygon.hpp"

namespace {

using engine::sat::Circle;
using engine::sat::Collision;
using engine::sat::Polygon;
using engine::sat::Vec2;

// A w × h rectangle centred on (x, y), vertices top left, top right, bottom right, bottom left.
std::shared_ptr<Polygon> rect(double x, double y, double w, double h) {
  return std::make_shared<Polygon>(
      x, y, std::vector<Vec2>{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}});
}

TEST(SatCollision, PositiveRotationTurnsClockwiseOnScreen) {
  auto p = rect(100, 50, 20, 10);
  p->set_rotation(90);
  auto v = p->placedVertices();
  // Top left (-10, -5) turned a quarter clockwise lands at (5, -10) from the centre.
  EXPECT_NEAR(v[0].x, 105, 1e-12);
  EXPECT_NEAR(v[0].y, 40, 1e-12);
}

TEST(SatCollision, OverlappingRectanglesSeparateShapeOneAlongTheShortAxis) {
  auto a = rect(0, 0, 10, 10), b = rect(8, 0, 10, 10);
  auto r = Collision::test(a, b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->shape1, a);
  EXPECT_EQ(r->shape2, b);
  EXPECT_DOUBLE_EQ(r->unitVector.x, -1);
  EXPECT_DOUBLE_EQ(r->unitVector.y, 0);
  EXPECT_DOUBLE_EQ(r->separation.x, -2);
  EXPECT_DOUBLE_EQ(std::fabs(r->overlap), 2);
  // Moving shape 1 by the separation leaves them touching, which still collides, with no separation.
  a->set_x(a->get_x() + r->separation.x);
  auto touching = Collision::test(a, b);
  ASSERT_TRUE(touching);
  EXPECT_DOUBLE_EQ(touching->separation.x, 0);
}

TEST(SatCollision, TouchingCollidesAndAnyGapDoesNot) {
  auto a = rect(0, 0, 10, 10);
  auto touching = Collision::test(a, rect(10, 0, 10, 10));
  ASSERT_TRUE(touching);
  EXPECT_EQ(touching->separation.x, 0);
  EXPECT_EQ(touching->separation.y, 0);
  EXPECT_FALSE(Collision::test(a, rect(10.5, 0, 10, 10)));
}

TEST(SatCollision, ARestingBoxIsPushedStraightUp) {
  // A 50 × 110 player sinking 3 px into the top of a 200 × 20 platform.
  auto player = rect(100, 100 - 55 + 3, 50, 110);
  auto platform = rect(100, 110, 200, 20);
  auto r = Collision::test(player, platform);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->unitVector.x, 0, 1e-12);
  EXPECT_DOUBLE_EQ(r->unitVector.y, -1);
  EXPECT_NEAR(r->separation.y, -3, 1e-12);
  EXPECT_NEAR(std::fabs(r->overlap), 3, 1e-12);
}

TEST(SatCollision, RotatedRectanglesUseTheTurnedEdges) {
  // A square turned 45° reaches sqrt(50) ≈ 7.07 to the right of its centre.
  auto diamond = rect(0, 0, 10, 10);
  diamond->set_rotation(45);
  EXPECT_TRUE(Collision::test(diamond, rect(12, 0, 10, 10)));  // its corner enters [7, 17]
  EXPECT_FALSE(Collision::test(diamond, rect(12.2, 0, 10, 10)));
  // The separation is along the diamond's sloping face, a unit vector at 45°.
  auto r = Collision::test(rect(11, 0, 10, 10), diamond);
  ASSERT_TRUE(r);
  EXPECT_NEAR(std::hypot(r->unitVector.x, r->unitVector.y), 1, 1e-12);
  EXPECT_GT(r->separation.x, 0);  // shape 1 leaves to the right
  auto moved = rect(11 + r->separation.x, r->separation.y, 10, 10);
  auto after = Collision::test(moved, diamond);
  ASSERT_TRUE(after);
  EXPECT_NEAR(std::fabs(after->overlap), 0, 1e-9);
}

// Two polygons are tested twice: over shape 1's edge normals (overlap d =
// shape 1's minimum - shape 2's maximum, pushed along that normal) and over
// shape 2's (overlap -d, pushed against it). The second pass's push is taken
// unless its overlap is the larger; on a tie the second pass wins. In each
// pass the first of equally small overlaps wins, counting edges from the top
// left vertex clockwise. Square: a 10 × 10 rectangle; diamond: the same turned
// 45°, whose corners reach 5√2 from its centre and whose faces lie 5 from it.
TEST(SatCollision, ThePassWithTheSmallerOverlapPushesAndTiesGoToTheSecond) {
  auto square = [](double x, double y) { return rect(x, y, 10, 10); };
  auto diamond = [](double x, double y) {
    auto d = rect(x, y, 10, 10);
    d->set_rotation(45);
    return d;
  };
  const double corner = 5 * std::sqrt(2.0) - 6;  // how far the diamond's corner at x = 11 - 5√2 passes x = 5
  struct Case {
    const char* name;
    std::shared_ptr<Polygon> shape1, shape2;
    Vec2 unit, separation;
    double overlap;
  };
  const Case cases[] = {
      // The square's own right face gives 1.07; the diamond's faces give 4.29: the first pass wins.
      {"square into diamond", square(0, 0), diamond(11, 0), {-1, 0}, {-corner, 0}, -corner},
      // The same pair the other way round: now the small overlap is the second pass's.
      {"diamond into square", diamond(11, 0), square(0, 0), {1, 0}, {corner, 0}, corner},
      // Corner on corner, 2 deep both ways: the first pass finds the right face of shape 1
      // (before its bottom), the second the top face of shape 2; the tie goes to the second.
      {"square on square", square(0, 0), square(8, 8), {0, -1}, {0, -2}, 2},
      {"square on square, swapped", square(8, 8), square(0, 0), {1, 0}, {2, 0}, 2},
  };
  for (const Case& c : cases) {
    auto r = Collision::test(c.shape1, c.shape2);
    ASSERT_TRUE(r) << c.name;
    EXPECT_NEAR(r->unitVector.x, c.unit.x, 1e-12) << c.name;
    EXPECT_NEAR(r->unitVector.y, c.unit.y, 1e-12) << c.name;
    EXPECT_NEAR(r->separation.x, c.separation.x, 1e-12) << c.name;
    EXPECT_NEAR(r->separation.y, c.separation.y, 1e-12) << c.name;
    EXPECT_NEAR(r->overlap, c.overlap, 1e-12) << c.name;
  }
}

TEST(SatCollision, CirclesCollideOnlyStrictlyInsideTheSumOfRadii) {
  auto a = std::make_shared<Circle>(0, 0, 5);
  EXPECT_FALSE(Collision::test(a, std::make_shared<Circle>(10, 0, 5)));
  auto r = Collision::test(a, std::make_shared<Circle>(8, 0, 5));
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->unitVector.x, -1);
  EXPECT_DOUBLE_EQ(r->separation.x, -2);
  auto same = Collision::test(a, std::make_shared<Circle>(0, 0, 1));
  ASSERT_TRUE(same);
  EXPECT_DOUBLE_EQ(std::hypot(same->unitVector.x, same->unitVector.y), 1);
}

TEST(SatCollision, CircleAndPolygonSeparateShapeOneEitherWay) {
  auto box = rect(0, 0, 10, 10);
  auto ball = std::make_shared<Circle>(7, 0, 3);  // 1 px into the right face
  auto r = Collision::test(ball, box);
  ASSERT_TRUE(r);
  EXPECT_DOUBLE_EQ(r->separation.x, 1);
  EXPECT_NEAR(r->separation.y, 0, 1e-12);
  auto back = Collision::test(box, ball);
  ASSERT_TRUE(back);
  EXPECT_DOUBLE_EQ(back->separation.x, -1);
  // Near a corner the vertex axis decides: (8, 8) is 4.24 from the corner (5, 5).
  EXPECT_FALSE(Collision::test(std::make_shared<Circle>(8, 8, 4), box));
  EXPECT_TRUE(Collision::test(std::make_shared<Circle>(8, 8, 4.5), box));
}

TEST(SatCollision, ListTestKeepsListOrderAndTestsTheShapeItself) {
  auto a = rect(0, 0, 10, 10);
  auto far = rect(100, 0, 10, 10), near1 = rect(5, 0, 10, 10), near2 = rect(-5, 0, 10, 10);
  auto results = Collision::testList(a, {near2, far, a, near1});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].shape2, near2);
  EXPECT_EQ(results[1].shape2, a);
  EXPECT_EQ(results[2].shape2, near1);
}

TEST(SatCollision, ADegenerateEdgeGivesNoAxis) {
  // A segment with its first vertex repeated: the zero-length edge is skipped.
  auto segment = std::make_shared<Polygon>(0, 0, std::vector<Vec2>{{-5, 0}, {5, 0}, {-5, 0}});
  auto r = Collision::test(segment, rect(0, 1, 4, 4));
  ASSERT_TRUE(r);
  EXPECT_TRUE(std::isfinite(r->separation.x));
  EXPECT_TRUE(std::isfinite(r->separation.y));
  EXPECT_FALSE(Collision::test(segment, rect(0, 6, 4, 4)));
}

}  // namespace
