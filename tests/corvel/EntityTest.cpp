/*
 * Tests Entity movement, position reads and writes, layers, types, graphics, hitboxes and masks,
 * one behaviour per test. Movement tests trace the fractional remainders (_moveX, _moveY) that
 * moveBy carries from call to call. By-name access goes through rt::getField and rt::setField,
 * whose default mode calls the accessors and whose Plain mode touches the field directly. Scene
 * tests see layer and type changes only after updateLists. The camera test sets the shared
 * CV::camera offset.
 */
#include <gtest/gtest.h>

#include "SceneFixtures.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Mask.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using testing::Journal;
using testing::Probe;
using testing::RecordingGraphic;

class EntityTest : public ::testing::Test {
 protected:
};

TEST_F(EntityTest, MoveByCarriesSubPixelRemainders) {
  Entity e;
  struct Step {
    double x;
    double remainder;
  };
  // Each step moves 0.4. The first gives 0.4, which rounds to 0 and is kept as remainder. The
  // second totals 0.8, which rounds to 1 and leaves -0.2. The third totals 0.2, which rounds to 0,
  // so x stays 1.
  const Step steps[] = {{0, 0.4}, {1, -0.2}, {1, 0.2}};
  for (const auto& step : steps) {
    e.moveBy(0.4, 0);
    EXPECT_EQ(e.x, step.x);
    EXPECT_NEAR(e._moveX, step.remainder, 1e-12);
  }
}

TEST_F(EntityTest, MoveByRoundsHalvesUp) {
  Entity e;
  // 0.5 rounds up to 1 and -0.5 rounds up to 0, so halves go toward positive infinity and both
  // remainders are -0.5.
  e.moveBy(0.5, -0.5);
  EXPECT_EQ(e.x, 1);
  EXPECT_EQ(e.y, 0);
  EXPECT_EQ(e._moveX, -0.5);
  EXPECT_EQ(e._moveY, -0.5);
}

TEST_F(EntityTest, FollowingTheCameraAddsItOnReadAndOnEveryMove) {
  // The camera is offset 100 on x only. A following entity at raw x 5 reads 105 through get_x and
  // through a by-name read, while a Plain read still gives the raw 5.
  CV::camera->setTo(100, 0);
  Entity e(5, 7);
  e.followCamera = true;
  EXPECT_EQ(e.get_x(), 105);
  EXPECT_EQ(e.get_y(), 7);
  EXPECT_EQ(rt::getField(e, "x").toReal(), 105);
  EXPECT_EQ(rt::getField(e, "x", rt::Access::Plain).toReal(), 5);

  // A move, even by zero, stores the camera-shifted value in x. moveTo stores raw 20, and the read
  // then adds the camera again to give 120.
  e.moveBy(0, 0);
  EXPECT_EQ(e.x, 105);
  e.moveTo(20, 30);
  EXPECT_EQ(e.x, 20);
  EXPECT_EQ(e.y, 30);
  EXPECT_EQ(e.get_x(), 120);
}

TEST_F(EntityTest, PositionWrittenByNameGoesThroughSetX) {
  Entity e;
  // The default-mode write to x goes through set_x, while the Plain write to y sets the field
  // directly, and both land unchanged.
  rt::setField(e, "x", rt::Value(12.5));
  rt::setField(e, "y", rt::Value(-3.0), rt::Access::Plain);
  EXPECT_EQ(e.x, 12.5);
  EXPECT_EQ(e.y, -3.0);
}

TEST_F(EntityTest, MoveAtAngleNinetyGoesUp) {
  Entity e(0, 50);
  // Angle 90 lowers y by 10, so positive angles point up the screen.
  e.moveAtAngle(90, 10);
  EXPECT_EQ(e.x, 0);
  EXPECT_EQ(e.y, 40);
}

TEST_F(EntityTest, MoveTowardsStopsAtTheTargetOrAfterAmount) {
  Entity e;
  // The target is 50 away, so 10 moves a fifth of the way, to (6, 8). The next target is 1 away,
  // so the entity stops on it at x 7 rather than going 10 further.
  e.moveTowards(30, 40, 10);
  EXPECT_EQ(e.x, 6);
  EXPECT_EQ(e.y, 8);
  e.moveTowards(7, 8, 10);
  EXPECT_EQ(e.x, 7);
}

TEST_F(EntityTest, SameLayerKeepsThePlaceNewLayerGoesToTheTail) {
  auto journal = std::make_shared<Journal>();
  auto scene = std::make_shared<Scene>();
  auto a = std::make_shared<Probe>(journal, "a"), b = std::make_shared<Probe>(journal, "b");
  auto c = std::make_shared<Probe>(journal, "c");
  c->set_layer(1);
  scene->addList({a, b, c});
  scene->updateLists();

  // Setting the layer it already has leaves a at the front of layer 0. Moving it to layer 1 puts
  // it behind c, and b stays alone in layer 0.
  a->set_layer(0);
  EXPECT_EQ(scene->layerFirst(0), a);
  a->set_layer(1);
  EXPECT_EQ(scene->layerLast(1), a);
  EXPECT_EQ(scene->layerFirst(1), c);
  EXPECT_EQ(scene->layerCount(0), 1);
}

TEST_F(EntityTest, TypeSetOutsideASceneIsRegisteredOnJoining) {
  auto scene = std::make_shared<Scene>();
  auto e = std::make_shared<Entity>();
  // A type set outside a scene is counted only after add and updateLists.
  e->set_type("solide");
  EXPECT_EQ(scene->typeCount("solide"), 0);
  scene->add(e);
  scene->updateLists();
  EXPECT_EQ(scene->typeCount("solide"), 1);
}

TEST_F(EntityTest, AddGraphicBuildsAndExtendsAList) {
  auto journal = std::make_shared<Journal>();
  Entity e;
  auto first = std::make_shared<RecordingGraphic>(journal, "1");
  auto second = std::make_shared<RecordingGraphic>(journal, "2");
  auto third = std::make_shared<RecordingGraphic>(journal, "3");
  // The first graphic is set directly. The second wraps both in a Graphiclist, and the third is
  // appended to that same list.
  EXPECT_EQ(e.addGraphic(first), first);
  EXPECT_EQ(e.get_graphic(), first);

  e.addGraphic(second);
  auto list = std::dynamic_pointer_cast<graphics::Graphiclist>(e.get_graphic());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get_children(), (std::vector<std::shared_ptr<Graphic>>{first, second}));

  e.addGraphic(third);
  EXPECT_EQ(e.get_graphic(), list);
  EXPECT_EQ(list->get_count(), 3);
}

TEST_F(EntityTest, RenderPassesPositionAndLayerToTheGraphic) {
  auto journal = std::make_shared<Journal>();
  auto g = std::make_shared<RecordingGraphic>(journal, "g");
  Entity e(10, 20, g);
  e.set_layer(4);
  // The journal records the label and the layer. A relative graphic receives the entity position
  // (10, 20), a non-relative one receives 0, and an invisible one is not drawn at all.
  e.render();
  EXPECT_EQ(*journal, (Journal{"draw:g@4"}));
  EXPECT_EQ(g->lastPoint.x, 10);
  EXPECT_EQ(g->lastPoint.y, 20);

  g->relative = false;
  e.render();
  EXPECT_EQ(g->lastPoint.x, 0);
  g->set_visible(false);
  e.render();
  EXPECT_EQ(journal->size(), 2u);
}

TEST_F(EntityTest, SetHitboxToReadsFieldsByName) {
  Entity e;
  auto box = std::make_shared<rt::Record>();
  // A width of 30.7 truncates to 30. Without originX and originY fields, the origin is the negated
  // x and y.
  box->fields = {
      {"width", rt::Value(30.7)}, {"height", rt::Value(20)}, {"x", rt::Value(5)}, {"y", rt::Value(6)}};
  e.setHitboxTo(box);
  EXPECT_EQ(e.width, 30);
  EXPECT_EQ(e.height, 20);
  EXPECT_EQ(e.originX, -5);
  EXPECT_EQ(e.originY, -6);

  box->fields["originX"] = rt::Value(2);
  box->fields["originY"] = rt::Value(3);
  e.setHitboxTo(box);
  EXPECT_EQ(e.originX, 2);
  EXPECT_EQ(e.originY, 3);

  // An empty object resets the size and the origin to 0. Passing another Entity copies its hitbox.
  e.setHitboxTo(std::shared_ptr<rt::Object>());
  EXPECT_EQ(e.width, 0);
  EXPECT_EQ(e.originX, 0);

  Entity other(0, 0);
  other.setHitbox(8, 9, 1, 2);
  e.setHitboxTo(&other);
  EXPECT_EQ(e.width, 8);
  EXPECT_EQ(e.originY, 2);
}

TEST_F(EntityTest, ClampsKeepTheHitboxInsideTheRange) {
  Entity e(95, 0);
  e.width = 20;
  // The right edge at 95 + 20 = 115 passes 100, so x becomes 100 - 20 = 80. Then x = -5 with
  // padding 3 is pushed up to 3.
  e.clampHorizontal(0, 100, 0);
  EXPECT_EQ(e.x, 80);
  e.x = -5;
  e.clampHorizontal(0, 100, 3);
  EXPECT_EQ(e.x, 3);

  Entity narrow(0, 50);
  narrow.height = 20;
  narrow.clampVertical(0, 10);  // narrower than the hitbox: the second test wins
  // The range ends at 10 and the height is 20, so the top lands at 10 - 20 = -10.
  EXPECT_EQ(narrow.y, -10);
}

TEST_F(EntityTest, DistancesAndEdges) {
  Entity a(0, 0), b(30, 40);
  // Both are 3-4-5 triangles: (30, 40) gives 50 and (3, 4) gives 5.
  EXPECT_EQ(a.distanceFrom(b), 50);
  EXPECT_EQ(a.distanceToPoint(3, 4), 5);
  a.setHitbox(10, 10, 5, 5);
  // With origin (5, 5) and x at 0, the left edge is 0 - 5 = -5 and the centre is 0.
  a.centerOrigin();
  EXPECT_EQ(a.get_left(), -5);
  EXPECT_EQ(a.get_right(), 5);
  EXPECT_EQ(a.get_centerX(), 0);
  EXPECT_EQ(a.get_halfHeight(), 5);
}

TEST_F(EntityTest, ToStringIsTheDottedClassName) {
  // The two names use different prefixes, so the test pins each one exactly.
  EXPECT_EQ(Entity().toString(), "com.corvel.Entity");
  EXPECT_EQ(Probe().toString(), "corvel.testing.Probe");
}

TEST_F(EntityTest, MaskSwapDetachesTheOldOne) {
  auto e = std::make_shared<Entity>();
  auto box = std::make_shared<masks::Hitbox>(10, 4, -5, -2);
  // set_mask makes the entity the box's parent, and setting null clears it.
  e->set_mask(box);
  EXPECT_EQ(box->get_parent(), e.get());
  e->set_mask(nullptr);
  EXPECT_EQ(box->get_parent(), nullptr);
  EXPECT_EQ(e->width, 10);  // the hitbox stays as the box left it
  e->set_mask(box);
  // Destroying the entity also detaches the mask.
  e.reset();
  EXPECT_EQ(box->get_parent(), nullptr);
}

TEST_F(EntityTest, MaskAndGraphicWrittenByNameGoThroughTheSetters) {
  auto e = std::make_shared<Entity>(4, 6);
  auto box = std::make_shared<masks::Hitbox>(10, 8, -5, -4);
  // The by-name write runs set_mask, so the parent and width follow the box. Its offsets are minus
  // half its size, so the centre equals the entity position.
  rt::setField(*e, "mask", rt::Value(box));
  EXPECT_EQ(e->get_mask(), box);
  EXPECT_EQ(box->get_parent(), e.get());
  EXPECT_EQ(e->width, 10);
  EXPECT_EQ(rt::getField(*e, "centerX").toReal(), 4);
  EXPECT_EQ(rt::getField(*e, "centerY").toReal(), 6);

  auto g = std::make_shared<Graphic>();
  rt::setField(*e, "graphic", rt::Value(g));
  EXPECT_EQ(e->get_graphic(), g);
  EXPECT_EQ(rt::getField(*e, "graphic").object(), g);

  // A null Value detaches the mask. An entity outside a scene reads its scene as null.
  rt::setField(*e, "mask", rt::Value());
  EXPECT_EQ(e->get_mask(), nullptr);
  EXPECT_EQ(box->get_parent(), nullptr);
  EXPECT_TRUE(rt::getField(*e, "scene").isNull());
}

}  // namespace
}  // namespace corvel
