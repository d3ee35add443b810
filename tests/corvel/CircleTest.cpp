/*
 * Tests the circle mask: how its stored centre offset relates to its bounding box and to the
 * parent entity's origin and size, and how it handles collision, projection and debug drawing. The
 * MaskWorld fixture places masks on entities, and its at and circle helpers return the mask.
 */
#include <gtest/gtest.h>

#include "MaskFixtures.hpp"
#include "corvel/masks/Circle.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/math/Projection.hpp"
#include "plinth/display/Graphics.hpp"

namespace corvel {
namespace {

using masks::Circle;

class CircleTest : public ::testing::Test {
 protected:
};

TEST_F(CircleTest, CentreLiesRadiusPixelsIntoTheBoundingBox) {
  testing::MaskWorld w;
  // For radius 10 at (100, 50), rawX holds the centre offset 10. So the box x is 10 - 10 = 0, the
  // width is 2 × 10 = 20 and the centre x is 100 + 10 = 110.
  auto c = w.at(100, 50, std::make_shared<Circle>(10));
  Entity& e = *w.entities.back();
  EXPECT_EQ(c->rawX(), 10);
  EXPECT_EQ(c->get_x(), 0);
  EXPECT_EQ(c->get_width(), 20);
  EXPECT_EQ(c->centerX(), 110);
  EXPECT_EQ(c->centerY(), 60);
  EXPECT_EQ(e.originX, 0);
  EXPECT_EQ(e.width, 20);

  // Extra offsets of 5 add to the radius: raw x is 10 + 5 = 15, and the parent's origin moves to
  // -5 on both axes.
  auto offset = w.at(0, 0, std::make_shared<Circle>(10, 5, 5));
  EXPECT_EQ(offset->rawX(), 15);
  EXPECT_EQ(w.entities.back()->originX, -5);
  EXPECT_EQ(w.entities.back()->originY, -5);
}

TEST_F(CircleTest, XSetterStoresTheCentreOffset) {
  Circle c(10);
  c.set_x(3);
  EXPECT_EQ(c.rawX(), 3);
  // get_x is the stored offset less the radius: 3 - 10 = -7.
  EXPECT_EQ(c.get_x(), -7);
}

TEST_F(CircleTest, RadiusZeroKeepsTheDefaultBox) {
  Circle c(0);
  EXPECT_EQ(c.get_width(), 1);
  EXPECT_EQ(c.get_height(), 1);
  EXPECT_EQ(c.get_radius(), 0);
  // Its centre inside a box still collides.
  EXPECT_TRUE(c.collideGridTile(0, 0, 5, 5, 1, 1));
}

TEST_F(CircleTest, NewRadiusResizesTheParent) {
  testing::MaskWorld w;
  auto c = w.at(0, 0, std::make_shared<Circle>(4));
  // Only the radius changes, so the width becomes 2 × 7 = 14 while the stored offset of 4 is kept.
  c->set_radius(7);
  Entity& e = *w.entities.back();
  EXPECT_EQ(e.width, 14);
  EXPECT_EQ(e.originX, 7 - 4);  // the centre offset stayed at 4
}

TEST_F(CircleTest, MaskListUsesTheBoundingBox) {
  testing::MaskWorld w;
  auto list =
      std::make_shared<masks::Masklist>(std::vector<std::shared_ptr<Mask>>{std::make_shared<Circle>(10)});
  // Inside a Masklist, the entity takes the circle's bounding box: origin 0 and width 20.
  w.at(0, 0, list);
  Entity& e = *w.entities.back();
  EXPECT_EQ(e.originX, 0);
  EXPECT_EQ(e.originY, 0);
  EXPECT_EQ(e.width, 20);
}

TEST_F(CircleTest, RectangleTestCountsTouching) {
  Circle c(5);
  struct Case {
    double px, py;
    bool hit;
  };
  // Rectangle centred at (5, 5), half sizes 5.
  for (Case k : {Case{-5, 5, true}, Case{-5.01, 5, false}, Case{13, 14, true}, Case{14, 14, false},
                 Case{5, 5, true}}) {
    // The rectangle spans 0 to 10. At x = -5 the circle is exactly radius 5 from the edge and
    // counts as touching, but -5.01 does not. From (13, 14) the corner (10, 10) is sqrt(9 + 16) =
    // 5 away, a hit; from (14, 14) it is sqrt(32) ≈ 5.66, a miss.
    EXPECT_EQ(c.collideGridTile(5, 5, 5, 5, k.px, k.py), k.hit) << k.px << ", " << k.py;
  }
}

TEST_F(CircleTest, ProjectionIsTheRadiusOnAnyAxis) {
  Circle c(7);
  math::Projection p;
  c.project(plinth::geom::Point(0.6, 0.8), p);
  // On the unit axis (0.6, 0.8) the span is minus to plus the radius, whatever the direction.
  EXPECT_EQ(p.min, -7);
  EXPECT_EQ(p.max, 7);
}

TEST_F(CircleTest, HugeRadiusStaysDefined) {
  testing::MaskWorld w;
  // The centres are 50000 apart and the radii sum to 50001. The squared distance, 2.5e9, is above
  // the 32-bit signed range, yet this must still count as a hit.
  auto big = w.circle(50000, 0, 0);
  auto small = w.circle(1, 50000, 0);
  EXPECT_TRUE(big->collide(*small));
}

TEST_F(CircleTest, DebugDrawAtTheCentreLessTheCamera) {
  testing::MaskWorld w;
  auto c = w.circle(3, 10, 20);
  CV::camera->setTo(4, 5);
  plinth::display::Graphics g;
  // With scales 2 and 1 and the camera at (4, 5), x = (10 - 4) × 2 = 12, y = (20 - 5) × 1 = 15 and
  // radius = 3 × 2 = 6.
  c->debugDraw(g, 2, 1);
  ASSERT_EQ(g.commands().size(), 1u);
  const auto& circle = std::get<plinth::display::Graphics::DrawCircle>(g.commands()[0]);
  EXPECT_EQ(circle.x, 12);
  EXPECT_EQ(circle.y, 15);
  EXPECT_EQ(circle.radius, 6);
}

}  // namespace
}  // namespace corvel
