/*
 * Checks the interval arithmetic of Projection (overlap test, overlap length, text form) and the
 * static Vector helpers that act on plinth::geom::Point values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvel/math/Projection.hpp"
#include "corvel/math/Vector.hpp"

namespace corvel::math {
namespace {

// Sets the bounds directly so each case reads as an interval.
Projection span(double min, double max) {
  Projection p;
  p.min = min;
  p.max = max;
  return p;
}

TEST(ProjectionTest, OverlapCountsTouchingAndMeasuresFromTheFurtherInterval) {
  EXPECT_TRUE(span(1, 3).overlaps(span(2, 5)));
  // [1,3] against [2,5] gives 4, which is 5 − 1, the span from the lower min to the higher max,
  // not the shared length.
  EXPECT_EQ(span(1, 3).getOverlap(span(2, 5)), 4);
  EXPECT_FALSE(span(1, 3).overlaps(span(4, 5)));
  // Intervals meeting at 3 count as overlapping.
  EXPECT_TRUE(span(1, 3).overlaps(span(3, 5)));
  EXPECT_EQ(Projection().toString(), "[ 0, 0 ]");
  EXPECT_EQ(span(0, 2.5).toString(), "[ 0, 2.5 ]");
}

TEST(VectorTest, OperationsOnTheSharedPoint) {
  plinth::geom::Point a(1, 2), b(3, 4);
  EXPECT_EQ(Vector::cross(a, b), -5);  // like components: 3 - 8
  EXPECT_EQ(Vector::dot(a, b), 11);

  plinth::geom::Point zero;
  // A zero vector stays zero instead of being divided by its length.
  Vector::normalize(zero);
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  plinth::geom::Point v(3, 4);
  // A length of 5 scaled to 10 turns (3, 4) into (6, 8).
  Vector::normalize(v, 10);
  EXPECT_DOUBLE_EQ(v.x, 6);
  EXPECT_DOUBLE_EQ(v.y, 8);

  auto shared = Vector::_new(1, -2);
  Vector::invert(*shared);
  EXPECT_EQ(Vector::toPoint(shared)->y, 2);
  // fromPoint returns a new object, not the pointer it was given.
  EXPECT_NE(Vector::fromPoint(*shared), shared);

  auto turned = Vector::rotate(plinth::geom::Point(1, 0), std::acos(-1.0) / 2);
  EXPECT_NEAR(turned->x, 0, 1e-12);
  EXPECT_NEAR(turned->y, 1, 1e-12);
  // The unit of a zero vector comes out NaN.
  EXPECT_TRUE(std::isnan(Vector::get_unit(plinth::geom::Point())->x));
  EXPECT_EQ(Vector::get_length(plinth::geom::Point(3, 4)), 5);
}

}  // namespace
}  // namespace corvel::math
