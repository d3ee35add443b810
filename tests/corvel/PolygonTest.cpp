/*
 * Exercises Polygon: building from a side count or a flat coordinate array, turning about its
 * origin, and rounding its bounds into the size and origin of an attached entity. It also covers
 * building the axis list, colliding with a Grid, and debug drawing checked through recorded
 * Graphics commands. Other tests check that a Masklist takes its bounds from a polygon member and
 * that every way of building fewer than three points throws the same error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "MaskFixtures.hpp"
#include "corvel/masks/Grid.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/masks/Polygon.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using masks::Polygon;
using plinth::geom::Point;

class PolygonTest : public ::testing::Test {
 protected:
};

// Compares within 1e-9 because points of regular polygons come from trigonometry.
void expectPoint(const Point& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

TEST_F(PolygonTest, RegularSquareHasTwoAxesAndRoundedBounds) {
  // Radius 100 puts the four points at (0,100), (100,0), (200,100) and (100,200) around origin
  // (100,100). Opposite edges are parallel, so only two axes remain.
  auto square = Polygon::createPolygon(4, 100);
  const auto& pts = *square->get_points();
  ASSERT_EQ(pts.size(), 4u);
  expectPoint(pts[0], 0, 100);
  expectPoint(pts[1], 100, 0);
  expectPoint(pts[2], 200, 100);
  expectPoint(pts[3], 100, 200);
  expectPoint(*square->origin, 100, 100);
  EXPECT_EQ(square->axes().size(), 2u);
  EXPECT_EQ(square->minX, 0);
  EXPECT_EQ(square->minY, 0);
  EXPECT_EQ(square->maxX, 200);
  EXPECT_EQ(square->maxY, 200);
}

TEST_F(PolygonTest, RotationTurnsCounterClockwiseAboutTheOrigin) {
  auto square = Polygon::createPolygon(4, 100);
  // points is the polygon's own list, so the check after rotate(90) reads the turned values.
  // (0,100) is (-100,0) from the origin; it becomes (0,100) from the origin, which is (100,200).
  auto points = square->get_points();
  square->rotate(90);
  expectPoint((*points)[0], 100, 200);
  EXPECT_EQ(square->get_angle(), 90);

  square->set_angle(90);  // already there: nothing moves
  expectPoint((*points)[0], 100, 200);
  EXPECT_EQ(square->get_points(), points);  // turned in place, the caller's list
}

TEST_F(PolygonTest, SettingTheAngleOfAnAttachedPolygonResizesItsParent) {
  testing::MaskWorld w;
  auto rect = w.at(0, 0, Polygon::createFromArray({0, 0, 20, 0, 20, 10, 0, 10}));
  Entity& e = *w.entities.back();
  EXPECT_EQ(e.width, 20);
  EXPECT_EQ(e.height, 10);
  // Worked: the corners become (0,0), (0,-20), (10,-20) and (10,0). x spans 0..10 and y spans
  // -20..0, so the size is 10×20 and the origin is the negated minimum, (0, 20).
  rect->set_angle(90);  // (x, y) becomes (y, -x)
  EXPECT_EQ(rect->minX, 0);
  EXPECT_EQ(rect->minY, -20);
  EXPECT_EQ(e.width, 10);
  EXPECT_EQ(e.height, 20);
  EXPECT_EQ(e.originX, 0);
  EXPECT_EQ(e.originY, 20);
}

TEST_F(PolygonTest, BoundsRoundHalvesUpAndAddTheOffset) {
  testing::MaskWorld w;
  auto p = w.at(0, 0, Polygon::createFromArray({-0.5, -1.5, 9.4, -1.5, 9.4, 8.6}));
  Entity& e = *w.entities.back();
  EXPECT_EQ(p->minX, 0);  // floor(-0.5 + 0.5)
  // floor(-1.5 + 0.5) gives -1.
  EXPECT_EQ(p->minY, -1);
  EXPECT_EQ(p->get_width(), 10);   // floor(9.9 + 0.5)
  EXPECT_EQ(p->get_height(), 10);  // floor(10.1 + 0.5)
  EXPECT_EQ(p->maxX, 10);
  // set_x(3) shifts both x bounds by 3 (0 to 3, 10 to 13) and moves originX to -3. originY stays
  // at the negated minY, 1.
  p->set_x(3);
  EXPECT_EQ(p->minX, 3);
  EXPECT_EQ(p->maxX, 13);
  EXPECT_EQ(e.originX, -3);
  EXPECT_EQ(e.originY, 1);
}

TEST_F(PolygonTest, MaskListReadsThePolygonBounds) {
  testing::MaskWorld w;
  // The square spans -5..5 on both axes; the 5×5 Hitbox at x offset 20 spans x 20..25 and y 0..5.
  // Their union is x -5..25 (width 30) and y -5..5 (height 10), with origin (5, 5).
  auto square = Polygon::createFromArray({-5, -5, 5, -5, 5, 5, -5, 5});
  auto list = std::make_shared<masks::Masklist>(
      std::vector<std::shared_ptr<Mask>>{square, std::make_shared<masks::Hitbox>(5, 5, 20, 0)});
  w.at(0, 0, list);
  Entity& e = *w.entities.back();
  EXPECT_EQ(e.originX, 5);
  EXPECT_EQ(e.originY, 5);
  EXPECT_EQ(e.width, 30);
  EXPECT_EQ(e.height, 10);
}

TEST_F(PolygonTest, FlatArrayBuildsPointsAndAnOddValueGivesAPointOnTheAxis) {
  // Five values: the unpaired x of 10 gets y 0, which makes the third point (10, 0).
  auto p = Polygon::createFromArray({0, 0, 10, 0, 10});
  const auto& pts = *p->get_points();
  ASSERT_EQ(pts.size(), 3u);
  expectPoint(pts[2], 10, 0);
}

TEST_F(PolygonTest, FewerThanThreeSidesAreRefused) {
  // Four inputs are refused: a two-point list, a null list, a two-sided regular polygon, and a
  // four-value array that gives two points. Each must throw the same message.
  auto two = std::make_shared<Polygon::Points>(Polygon::Points{Point(0, 0), Point(1, 1)});
  for (auto attempt : std::vector<std::function<void()>>{
           [&] { Polygon p(two); },
           [] { Polygon p(nullptr); },
           [] { Polygon::createPolygon(2); },
           [] {
             Polygon::createFromArray({0, 0, 1, 1});
           },
       }) {
    try {
      attempt();
      ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), "The polygon needs at least 3 sides.");
    }
  }
}

TEST_F(PolygonTest, DuplicateAxisWalkLeavesSomePairsUncompared) {
  // A square with a vertex in the middle of every side: eight edges, four
  // directions, but the single backward walk keeps three axes.
  auto p = Polygon::createFromArray({0, 0, 5, 0, 10, 0, 10, 5, 10, 10, 5, 10, 0, 10, 0, 5});
  EXPECT_EQ(p->axes().size(), 3u);
  // A regular hexagon's six edges form three parallel pairs, and three axes are expected.
  auto hexagon = Polygon::createPolygon(6, 10);
  EXPECT_EQ(hexagon->axes().size(), 3u);
}

TEST_F(PolygonTest, NewPointsTakeEffectOnAnAttachedPolygonOnly) {
  auto loose = Polygon::createFromArray({0, 0, 10, 0, 0, 10});
  auto axesBefore = loose->axes().size();
  loose->set_points(std::make_shared<Polygon::Points>(
      Polygon::Points{Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)}));
  EXPECT_EQ(loose->axes().size(), axesBefore);  // no parent, no list: the old axes stay
  // An explicit updateAxes rebuilds from the four new points, and the square's parallel sides
  // leave two axes.
  loose->updateAxes();
  EXPECT_EQ(loose->axes().size(), 2u);

  testing::MaskWorld w;
  auto attached = w.at(0, 0, Polygon::createFromArray({0, 0, 10, 0, 0, 10}));
  attached->set_points(std::make_shared<Polygon::Points>(
      Polygon::Points{Point(0, 0), Point(30, 0), Point(30, 10), Point(0, 10)}));
  // When attached, set_points rebuilds the axes and resizes the parent straight away, to width 30.
  EXPECT_EQ(attached->axes().size(), 2u);
  EXPECT_EQ(w.entities.back()->width, 30);
}

TEST_F(PolygonTest, GridWalkFindsTheSolidTileUnderThePolygon) {
  testing::MaskWorld w;
  auto grid = w.at(100, 0, std::make_shared<masks::Grid>(1000, 1000, 10, 10));
  grid->setTile(50, 50);  // covers 600..610 × 500..510
  // The 10-wide square at (590, 490) spans 590..600 × 490..500, so its corner meets the tile at
  // (600, 500).
  auto p = w.square(590, 490, 10);
  EXPECT_TRUE(p->collide(*grid));  // corners touch
  // At x 589.5 the square ends at 599.5, half a pixel short; the test also checks the call from
  // the grid's side.
  w.entities.back()->x = 589.5;
  EXPECT_FALSE(grid->collide(*p));
}

TEST_F(PolygonTest, DebugDrawFillsTheOutlineAndMarksTheOrigin) {
  testing::MaskWorld w;
  auto p = w.at(10, 20, Polygon::createFromArray({0, 0, 4, 0, 0, 4}));
  // Worked with camera (5, 5) and scale 2: the entity at (10, 20) draws from (5, 15) × 2. The
  // outline starts at the last point (0, 4), so MoveTo y is 38. The first LineTo x is (0 + 5) × 2
  // = 10. The origin circle sits at (10, 30).
  CV::camera->setTo(5, 5);
  plinth::display::Graphics g;
  p->debugDraw(g, 2, 2);
  using G = plinth::display::Graphics;
  const auto& cmds = g.commands();
  // Seven commands: BeginFill, MoveTo, three LineTo, EndFill and DrawCircle.
  ASSERT_EQ(cmds.size(), 7u);
  EXPECT_EQ(std::get<G::BeginFill>(cmds[0]).color, 0x0000FFu);
  EXPECT_EQ(std::get<G::MoveTo>(cmds[1]).y, (4 + 15) * 2);
  EXPECT_EQ(std::get<G::LineTo>(cmds[2]).x, 10);
  ASSERT_TRUE(std::holds_alternative<G::EndFill>(cmds[5]));
  const auto& circle = std::get<G::DrawCircle>(cmds[6]);
  EXPECT_EQ(circle.x, 10);
  EXPECT_EQ(circle.y, 30);
  EXPECT_EQ(circle.radius, 2);
}

}  // namespace
}  // namespace corvel
