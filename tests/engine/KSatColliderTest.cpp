/*
 * Tests for the separating-axis collider factory and the entity collision queries built on it. The
 * first group checks the shape factories, the vertex list a polygon derives from its flat
 * coordinate list, casting a shape by its forme field, and the members that can be called by name.
 * The fixture group starts the engine, keeps its current scene and adds 10 × 10 box entities to it
 * under a type; queries such as satCollideType then return collision records whose separator, unit
 * vector and overlap describe how to move the querying entity out of the other. Later tests cover
 * inactive colliders, rotated shapes, direct entity queries, rebound, the scene type the queries
 * need, and the timer entity's clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "engine/KCollisionData.hpp"
#include "engine/KEntity.hpp"
#include "engine/KPVector.hpp"
#include "engine/KSatCollider.hpp"
#include "engine/SatCircle.hpp"
#include "engine/SatPolygon.hpp"
#include "engine/sat/Collision.hpp"
#include "support/ErrorText.hpp"

namespace {

using engine::KCollisionData;
using engine::KEntity;
using engine::KPVector;
using engine::KSatCollider;
using engine::SatCircle;
using engine::SatPolygon;
using testing_support::errorText;

// Flattens a polygon's vertices into (x, y) pairs so that whole lists can be compared with one
// EXPECT_EQ.
std::vector<std::pair<double, double>> vertices(const SatPolygon& p) {
  std::vector<std::pair<double, double>> out;
  for (const auto& v : p.vertices()) out.emplace_back(v.x, v.y);
  return out;
}

TEST(KSatColliderShapes, FactoriesAndTheVertexList) {
  using V = std::vector<std::pair<double, double>>;
  // rect centres the box on the origin and lists corners from top-left going clockwise on screen:
  // 100 × 50 gives ±50 on x and ±25 on y.
  EXPECT_EQ(vertices(*KSatCollider::rect(100, 50)), (V{{-50, -25}, {50, -25}, {50, 25}, {-50, 25}}));
  auto line = KSatCollider::line(0, 0, 10, 0);
  // A line is kept as a flat coordinate list that ends back on its first point: (0,0), (10,0),
  // (0,0).
  EXPECT_EQ(line->sommets, (std::vector<double>{0, 0, 10, 0, 0, 0}));
  // An odd-length list pairs what it can and gives the last point a y of 0: {1,2,3} yields (1,2)
  // and (3,0).
  EXPECT_EQ(vertices(SatPolygon({1, 2, 3})), (V{{1, 2}, {3, 0}}));
  auto c = KSatCollider::circle(12);
  // circle takes a diameter and get_radius halves it, 12 to 6; a new collider's data object starts
  // with actif true.
  EXPECT_EQ(c->diam, 12);
  EXPECT_EQ(c->get_radius(), 6);
  EXPECT_EQ(c->getForme(), "circle");
  EXPECT_EQ(line->getForme(), "poly");
  EXPECT_EQ(rt::getField(*c->data.object(), "actif"), rt::Value(true));
}

TEST(KSatColliderShapes, CastShapeFollowsTheFormeByName) {
  std::shared_ptr<engine::sat::Shape> c = KSatCollider::circle(4), p = KSatCollider::rect(1, 1);
  // castShape returns the same pointer while the forme field matches the real shape; renaming a
  // polygon's forme to circle makes the cast fail as an invalid cast, and a bare Shape fails as a
  // null function pointer.
  EXPECT_EQ(KSatCollider::castShape(c), c);
  EXPECT_EQ(KSatCollider::castShape(p), p);
  rt::setField(*p->data.object(), "forme", "circle");
  EXPECT_EQ(errorText([&] { KSatCollider::castShape(p); }), rt::kInvalidCast);
  auto bare = std::make_shared<engine::sat::Shape>();
  EXPECT_EQ(errorText([&] { KSatCollider::castShape(bare); }), rt::kNullFunctionPointer);
}

TEST(KSatColliderShapes, MembersByName) {
  auto p = KSatCollider::rect(10, 10);
  // moveTo sets the position and moveBy adds to it, (3,4) + (1,1) = (4,5); rotate sets an absolute
  // angle, so the second call leaves 20 rather than 50.
  rt::callMethod(*p, "moveTo", {3.0, 4.0});
  rt::callMethod(*p, "moveBy", {1.0, 1.0});
  rt::callMethod(*p, "rotate", {30.0});
  rt::callMethod(*p, "rotate", {20.0});
  EXPECT_EQ(p->get_x(), 4);
  EXPECT_EQ(p->get_y(), 5);
  EXPECT_EQ(p->get_rotation(), 20);  // absolute
  // desactive and reactive switch actif off and on; the polygon has no member named deasactive, so
  // calling it by that name fails as a null function pointer.
  rt::callMethod(*p, "desactive");
  EXPECT_EQ(rt::getField(*p->data.object(), "actif"), rt::Value(false));
  rt::callMethod(*p, "reactive");
  EXPECT_EQ(rt::getField(*p->data.object(), "actif"), rt::Value(true));
  EXPECT_EQ(rt::callMethod(*p, "getForme"), rt::Value("poly"));
  EXPECT_EQ(errorText([&] { rt::callMethod(*p, "deasactive"); }), rt::kNullFunctionPointer);

  // The circle's own spelling, and the polygon's, both switch it off.
  auto c = KSatCollider::circle(10);
  // The circle answers to both deasactive and desactive.
  rt::callMethod(*c, "deasactive");
  EXPECT_EQ(rt::getField(*c->data.object(), "actif"), rt::Value(false));
  rt::callMethod(*c, "reactive");
  rt::callMethod(*c, "desactive");
  EXPECT_EQ(rt::getField(*c->data.object(), "actif"), rt::Value(false));
}

class KSatColliderTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Starts the engine with the given sizes and keeps its current scene, which box adds entities
    // to.
    start(1200, 700, 1200, 700);
    scene_ = sceneNow();
  }
  // A 10 × 10 box entity at (x, y), added to the scene under the type.
  std::shared_ptr<KEntity> box(double x, double y, const std::string& type = "solide") {
    auto e = std::make_shared<KEntity>(x, y);
    e->set_type(type);
    e->setCollider(KSatCollider::rect(10, 10));
    scene_->add(e);
    return e;
  }
  std::shared_ptr<engine::KScene> scene_;
};

TEST_F(KSatColliderTest, OverlapGivesARecordThatMovesMeOut) {
  auto me = box(0, 0, "player"), other = box(8, 0);
  auto records = me->satCollideType("solide");
  ASSERT_EQ(records.size(), 1u);
  const auto& d = *records[0];
  EXPECT_EQ(d.me, me);
  EXPECT_EQ(d.other, other);
  // Boxes at x 0 and 8, each 10 wide, overlap by 10 - 8 = 2 along x; the separator (-2,0) moves me
  // left out of other, along the unit vector (-1,0). Only the overlap's size is checked, not its
  // sign.
  EXPECT_DOUBLE_EQ(d.separator->x, -2);
  EXPECT_DOUBLE_EQ(d.separator->y, 0);
  EXPECT_DOUBLE_EQ(d.unitVector->x, -1);
  EXPECT_DOUBLE_EQ(std::abs(d.overlap), 2);
  // Record fields can also be read by name.
  EXPECT_EQ(rt::getField(*records[0], "me"), rt::Value(me));
}

TEST_F(KSatColliderTest, TouchingGivesAZeroSeparatorAndAGapGivesNothing) {
  auto me = box(0, 0, "player");
  auto other = box(10, 0);
  auto records = me->satCollideType("solide");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->separator->x, 0);
  other->moveTo(10.5, 0);
  EXPECT_TRUE(me->satCollideType("solide").empty());
  EXPECT_TRUE(me->satCollideType("nothing").empty());
}

TEST_F(KSatColliderTest, ARestingPlayerGetsPushedUp) {
  // The player is never added to the scene, yet its query still finds the scene's solids.
  auto player = std::make_shared<KEntity>(100, 0);
  player->setCollider(KSatCollider::rect(50, 110));
  auto platform = std::make_shared<KEntity>(100, 0);
  platform->set_type("solide");
  platform->setCollider(KSatCollider::rect(200, 20));
  scene_->add(platform);
  // The 110 tall player centred at y 0 has its bottom at 55; the 20 tall platform centred at 55 +
  // 10 - 4 = 61 has its top at 51, an overlap of 4, hence the separator (0,-4).
  platform->moveTo(100, 55 + 10 - 4);  // the player's bottom 4 px into the platform
  auto records = player->satCollideType("solide");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NEAR(records[0]->unitVector->x, 0, 1e-12);
  EXPECT_DOUBLE_EQ(records[0]->unitVector->y, -1);
  EXPECT_NEAR(records[0]->separator->y, -4, 1e-12);
  // resiste moves the player by that separator, from y 0 to -4.
  engine::KSatCollider::resiste(*player, records);
  EXPECT_EQ(player->y, -4);
}

TEST_F(KSatColliderTest, OwnColliderAndInactiveCollidersGiveNoRecord) {
  auto me = box(0, 0);
  auto other = box(5, 0);
  auto records = me->satCollideType("solide");
  ASSERT_EQ(records.size(), 1u);
  // The query skips the entity's own collider, so only other comes back; switching off either
  // collider drops the record, and switching it back on restores it.
  EXPECT_EQ(records[0]->other, other);

  rt::callMethod(*other->collider, "desactive");
  EXPECT_TRUE(me->satCollideType("solide").empty());
  rt::callMethod(*other->collider, "reactive");
  EXPECT_EQ(me->satCollideType("solide").size(), 1u);
  rt::callMethod(*me->collider, "desactive");
  EXPECT_TRUE(me->satCollideType("solide").empty());
}

TEST_F(KSatColliderTest, CollideTypesConcatenatesInTypeOrder) {
  auto me = box(0, 0, "player");
  auto a = box(5, 0, "solide"), b = box(-5, 0, "mur");
  // One query per type in the order given, with results concatenated, so a repeated type returns
  // the same entity twice.
  auto records = me->satCollideTypes({"solide", "mur", "solide"});
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]->other, a);
  EXPECT_EQ(records[1]->other, b);
  EXPECT_EQ(records[2]->other, a);
}

TEST_F(KSatColliderTest, RotatedPlatformsCollideByTheirTurnedShape) {
  auto me = box(0, 0, "player");
  auto plank = std::make_shared<KEntity>(0, 20);
  plank->set_type("solide");
  plank->setCollider(KSatCollider::rect(40, 4));
  scene_->add(plank);
  // Lying flat, the 40 × 4 plank at y 20 spans y 18..22 and misses the box, whose bottom is at y
  // 5.
  EXPECT_TRUE(me->satCollideType("solide").empty());
  plank->rotate(-90);  // the collider turns by +90: the plank now stands upright
  EXPECT_EQ(plank->collider->get_rotation(), 90);
  auto records = me->satCollideType("solide");
  ASSERT_EQ(records.size(), 1u);
  // The upright plank spans x -2..2 and y 0..40: 5 px up beats 7 px sideways.
  EXPECT_NEAR(records[0]->separator->x, 0, 1e-9);
  EXPECT_NEAR(records[0]->separator->y, -5, 1e-9);
}

TEST_F(KSatColliderTest, EntityQueriesSkipTheActivityCheck) {
  auto me = box(0, 0, "player");
  auto near = box(5, 0), far = box(50, 0);
  rt::callMethod(*near->collider, "desactive");
  // Direct entity queries ignore actif: the switched-off near box still collides, while far at x
  // 50 does not. satCollideEntities keeps only the hits, in the order given; an entity without a
  // collider collides with nothing and its type query is empty.
  EXPECT_TRUE(me->satCollideEntity(near));
  EXPECT_FALSE(me->satCollideEntity(far));
  EXPECT_EQ(me->satCollideEntities({far, near}), (std::vector<std::shared_ptr<KEntity>>{near}));
  auto data = KSatCollider::collideEntityData(*me, near);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->other, near);
  EXPECT_EQ(KSatCollider::collideEntityData(*me, far), nullptr);
  auto bare = std::make_shared<KEntity>();
  EXPECT_FALSE(me->satCollideEntity(bare));
  EXPECT_TRUE(bare->satCollideType("solide").empty());
}

TEST_F(KSatColliderTest, ReboundReflectsOrSlides) {
  auto me = box(0, 0, "player");
  auto floor = std::make_shared<KEntity>(0, 9);
  floor->setCollider(KSatCollider::rect(100, 10));
  auto record = KSatCollider::collideEntityData(*me, floor);
  ASSERT_TRUE(record);
  // The unit vector is forced to point straight up so the rebound results are exact.
  record->unitVector->set(0, -1);
  std::vector<std::shared_ptr<KCollisionData>> data{record};
  KPVector v(0, 5);
  // Results match subtracting the factor times the velocity's part along the unit vector: with 2,
  // (0,5) - 2 × (0,5) = (0,-5); with 1, (3,5) - (0,5) = (3,0), a slide. A zero unit vector leaves
  // the velocity unchanged.
  KSatCollider::rebondit(*me, v, data, 2, false);
  EXPECT_DOUBLE_EQ(v.y, -5);
  KPVector slide(3, 5);
  KSatCollider::rebondit(*me, slide, data, 1, false);
  EXPECT_DOUBLE_EQ(slide.x, 3);
  EXPECT_DOUBLE_EQ(slide.y, 0);
  record->unitVector->set(0, 0);
  KPVector still(1, 2);
  KSatCollider::rebondit(*me, still, data, 2, false);
  EXPECT_EQ(still.x, 1);
  EXPECT_EQ(still.y, 2);
}

TEST_F(KSatColliderTest, QueriesNeedAFrameworkScene) {
  auto me = box(0, 0);
  // After a frame switches the engine to a plain corvel Scene, the query fails as an invalid cast,
  // since it needs a KScene.
  engine_->set_scene(std::make_shared<corvel::Scene>());
  frame(16);
  EXPECT_EQ(errorText([&] { me->satCollideType("solide"); }), rt::kInvalidCast);
}

TEST_F(KSatColliderTest, TheTimerEntityCountsEngineSecondsInAScene) {
  auto timer = std::make_shared<engine::KTimer>();
  scene_->add(timer);
  int fired = 0;
  engine::KTimer::delay([&] { ++fired; }, 0.05);
  frame(16);  // joins the scene
  frame(16);
  frame(16);
  // Four 16 ms frames: after three the clock is 0.048, short of the 0.05 delay, and the fourth
  // brings it to 0.064 and fires the action.
  EXPECT_EQ(fired, 0);
  frame(16);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(engine::KTimer::elapsed, 0.064, 1e-12);
}

}  // namespace
