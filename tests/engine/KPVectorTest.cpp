/*
 * Unit tests for the 2D vector type: construction defaults, in-place arithmetic driven by a table
 * of cases, lengths and products, the angle convention, unguarded division, conversion to a record
 * and an array, the trace line, debug drawing into a headless graphics object, and field access by
 * name. The table test builds a fresh vector from each row's start coordinates, applies the row's
 * operation and compares both coordinates within 1e-12, adding the row name to any failure
 * message. The angle tests fix the convention that angles run clockwise from straight up, the
 * negative y direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/KPVector.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "rt/Trace.hpp"

namespace {

using engine::KPVector;
// Pi to double precision; cos(kPi/2) is not exactly zero in double arithmetic, which is why the
// rotation rows are compared with a tolerance rather than exactly.
constexpr double kPi = 3.141592653589793;

// One row of the in-place table: the start coordinates, the mutating operation, and the
// coordinates expected after it.
struct InPlaceCase {
  const char* name;
  double x, y;
  std::function<void(KPVector&)> op;
  double ex, ey;
};

TEST(KPVector, DefaultsToZeroAndTakesXAlone) {
  KPVector a;
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  KPVector b(3);
  EXPECT_EQ(b.x, 3);
  EXPECT_EQ(b.y, 0);
}

TEST(KPVector, InPlaceOperations) {
  // Worked rows: (3,4) has magnitude 5, so norm gives (0.6,0.8), setMag(10) scales by 2 to (6,8),
  // limit(2.5) scales by 0.5 to (1.5,2) and limit(10) changes nothing; a quarter turn maps (3,4)
  // to (-4,3). The zero vector stays (0,0) under norm and setMag instead of becoming NaN, and get
  // copies the argument's coordinates.
  const std::vector<InPlaceCase> cases = {
      {"norm", 3, 4, [](KPVector& v) { v.norm(); }, 0.6, 0.8},
      {"setMag", 3, 4, [](KPVector& v) { v.setMag(10); }, 6, 8},
      {"limit below", 3, 4, [](KPVector& v) { v.limit(2.5); }, 1.5, 2},
      {"limit above", 3, 4, [](KPVector& v) { v.limit(10); }, 3, 4},
      {"norm of zero", 0, 0, [](KPVector& v) { v.norm(); }, 0, 0},
      {"setMag of zero", 0, 0, [](KPVector& v) { v.setMag(5); }, 0, 0},
      {"addCoords", 3, 4, [](KPVector& v) { v.addCoords(1, 2); }, 4, 6},
      {"subCoords", 3, 4, [](KPVector& v) { v.subCoords(1, 2); }, 2, 2},
      {"add", 3, 4, [](KPVector& v) { v.add(KPVector(-1, 1)); }, 2, 5},
      {"sub", 3, 4, [](KPVector& v) { v.sub(KPVector(-1, 1)); }, 4, 3},
      {"mult", 3, 4, [](KPVector& v) { v.mult(0.5); }, 1.5, 2},
      {"div", 3, 4, [](KPVector& v) { v.div(2); }, 1.5, 2},
      {"invert", 3, -4, [](KPVector& v) { v.invert(); }, -3, 4},
      {"set", 3, 4, [](KPVector& v) { v.set(7, 8); }, 7, 8},
      {"get", 3, 4, [](KPVector& v) { v.get(KPVector(9, 1)); }, 9, 1},
      {"rotate a quarter", 1, 0, [](KPVector& v) { v.rotate(kPi / 2); }, 0, 1},
      {"rotateDeg 90", 1, 0, [](KPVector& v) { v.rotateDeg(90); }, 0, 1},
      {"rotate both coordinates", 3, 4, [](KPVector& v) { v.rotate(kPi / 2); }, -4, 3},
      {"rotate half a turn", 3, 4, [](KPVector& v) { v.rotate(kPi); }, -3, -4},
      {"rotateDeg back", 3, 4, [](KPVector& v) { v.rotateDeg(-90); }, 4, -3},
      {"limit of a long vector", 30, -40, [](KPVector& v) { v.limit(5); }, 3, -4},
  };
  // Each row starts from its own vector, so one row's operation never carries into the next.
  for (const auto& c : cases) {
    KPVector v(c.x, c.y);
    c.op(v);
    EXPECT_NEAR(v.x, c.ex, 1e-12) << c.name;
    EXPECT_NEAR(v.y, c.ey, 1e-12) << c.name;
  }
}

TEST(KPVector, LengthsAndProducts) {
  KPVector v(3, 4);
  // Exact comparisons work because the 3-4-5 triangle gives whole numbers: dist to (-1,1) is the
  // difference (4,3), also length 5, and the dot with (2,-1) is 6 - 4 = 2.
  EXPECT_EQ(v.mag(), 5);
  EXPECT_EQ(v.dist(KPVector(6, 8)), 5);
  EXPECT_EQ(v.dist(KPVector(-1, 1)), 5);
  EXPECT_EQ(v.dot(KPVector(2, -1)), 2);
  // returnNorm hands back a separate vector and leaves the receiver's coordinates as they were; on
  // the zero vector it yields (0,0).
  auto n = v.returnNorm();
  EXPECT_DOUBLE_EQ(n->x, 0.6);
  EXPECT_EQ(v.x, 3);  // unchanged
  auto z = KPVector().returnNorm();
  EXPECT_EQ(z->x, 0);
  EXPECT_EQ(z->y, 0);
  // vectBetween is the argument minus the receiver: (4,5) - (1,1) = (3,4).
  auto between = KPVector(1, 1).vectBetween(KPVector(4, 5));
  EXPECT_EQ(between->x, 3);
  EXPECT_EQ(between->y, 4);
}

TEST(KPVector, AnglesAreClockwiseFromStraightUp) {
  // Clockwise from up (0,-1): right is pi/2, down is pi, left is 3pi/2, and the zero vector has no
  // angle, so it gives NaN.
  EXPECT_DOUBLE_EQ(KPVector(1, 0).getAngle(), kPi / 2);
  EXPECT_DOUBLE_EQ(KPVector(-1, 0).getAngle(), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(KPVector(0, -1).getAngle(), 0);
  EXPECT_DOUBLE_EQ(KPVector(0, 1).getAngleDeg(), 180);
  EXPECT_TRUE(std::isnan(KPVector().getAngle()));
  EXPECT_DOUBLE_EQ(KPVector(1, 0).angleBetween(KPVector(0, 1)), kPi / 2);
  EXPECT_DOUBLE_EQ(KPVector(1, 0).angleBetweenDeg(KPVector(0, 1)), 90);
  // (2,0) and (3,3) are 45 degrees apart whatever their lengths; a zero vector on either side
  // makes angleBetween NaN.
  EXPECT_DOUBLE_EQ(KPVector(2, 0).angleBetween(KPVector(3, 3)), kPi / 4);
  EXPECT_DOUBLE_EQ(KPVector(1, 1).getAngle(), 3 * kPi / 4);
  EXPECT_DOUBLE_EQ(KPVector(-1, -1).getAngle(), 7 * kPi / 4);
  EXPECT_TRUE(std::isnan(KPVector(1, 0).angleBetween(KPVector())));
  KPVector v;
  EXPECT_DOUBLE_EQ(v.rad2Deg(kPi), 180);
  EXPECT_DOUBLE_EQ(v.deg2Rad(180), kPi);
}

// div(0) goes straight to the division: 1/0 becomes infinity and 0/0 becomes NaN, and the test
// holds that behaviour in place.
TEST(KPVector, DivisionByZeroIsNotGuarded) {
  KPVector v(1, 0);
  v.div(0);
  EXPECT_TRUE(std::isinf(v.x));
  EXPECT_TRUE(std::isnan(v.y));
}

TEST(KPVector, ConversionsAndTheDebugLine) {
  KPVector v(3, 4.5);
  // toObj builds a generic record whose x and y fields hold the coordinates as doubles.
  auto r = v.toObj();
  EXPECT_EQ(r->fields["x"], rt::Value(3.0));
  EXPECT_EQ(r->fields["y"], rt::Value(4.5));
  EXPECT_EQ(v.toArray(), (std::vector<double>{3, 4.5}));
  std::string line;
  // The handler is swapped in only around debug and the previous one is put back right after, so
  // other tests keep their trace output; the captured line joins file label, line number and
  // message, and the message is the coordinates separated by " / ".
  auto previous = rt::setTraceHandler([&](const std::string& file, int n, const std::string& msg) {
    line = file + ":" + std::to_string(n) + ": " + msg;
  });
  v.debug();
  rt::setTraceHandler(previous);
  EXPECT_EQ(line, "KPVector:115: 3 / 4.5");
}

TEST(KPVector, DrawDebugReplacesTheRootDrawing) {
  // A headless application provides a graphics object whose command list can be read back; reset
  // at the end tears it down for later tests.
  plinth::Lib::createHeadless([] {}, 100, 100);
  KPVector v(10, 0);
  v.drawDebug(5, 5, 2);
  // Drawing twice still leaves four commands, so each drawDebug replaces the root drawing rather
  // than adding to it.
  v.drawDebug(5, 5, 2);
  const auto& cmds = plinth::Lib::current()->graphics->commands();
  using G = plinth::display::Graphics;
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(std::get<G::LineStyle>(cmds[0]).color, 0xFF0000u);
  // Commands 0, 2 and 3 are the red line style, the line end and a circle; the line end is the
  // origin plus the vector scaled by 2: 5 + 10 × 2 = 25 on x.
  EXPECT_EQ(std::get<G::LineTo>(cmds[2]).x, 25);
  EXPECT_EQ(std::get<G::DrawCircle>(cmds[3]).radius, 3);
  plinth::Lib::reset();
}

TEST(KPVector, CoordinatesByName) {
  KPVector v(1, 2);
  // setField and getField reach the coordinates by name, and a write by name is seen in the member
  // directly.
  rt::setField(v, "x", 5.0);
  EXPECT_EQ(rt::getField(v, "y"), rt::Value(2.0));
  EXPECT_EQ(v.x, 5);
}

}  // namespace
