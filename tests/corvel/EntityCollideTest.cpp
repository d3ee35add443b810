/*
 * Tests an Entity's collision queries and moves against a Scene. member builds typed entities with
 * a hitbox and adds them so the scene lists them at once. Queries by type, type list, point,
 * rectangle or single entity are checked for what they find and in which order, with masks
 * deciding after a box overlap. Because queries move the asking entity and borrow the spare
 * CV::entity, tests check that positions and the spare come back, also through nested queries and
 * a thrown error. Pusher counts the solids a move meets and decides whether they stop it.
 */
#include <gtest/gtest.h>

#include "SceneFixtures.hpp"
#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using masks::Hitbox;
using Entities = std::vector<std::shared_ptr<Entity>>;

class EntityCollideTest : public ::testing::Test {
 protected:
  template <class T = Entity>
  std::shared_ptr<T> member(double x, double y, int32_t w, int32_t h, const std::string& type = "") {
    auto e = std::make_shared<T>();
    e->x = x;
    e->y = y;
    e->setHitbox(w, h);
    e->set_type(type);
    scene->add(e);
    scene->updateLists();
    return e;
  }

  std::shared_ptr<Scene> scene = std::make_shared<Scene>();
};

// Records every solid it meets; refuses to be stopped when told to.
class Pusher : public Entity {
 public:
  bool stop = true;
  int32_t metX = 0, metY = 0;
  // The comma operator counts the meeting, then returns stop: true stops the move, false lets it
  // go on.
  bool moveCollideX(Entity&) override { return ++metX, stop; }
  bool moveCollideY(Entity&) override { return ++metY, stop; }
};

TEST_F(EntityCollideTest, CollideFindsTheEntityTypedMostRecently) {
  auto mover = member(0, 0, 10, 10);
  auto a = member(2, 2, 10, 10, "solide");
  auto b = member(4, 4, 10, 10, "solide");
  // Of two overlapping solids the one typed last, b, is found; retyping a makes it the most
  // recent.
  EXPECT_EQ(mover->collide("solide", 0, 0), b);
  a->set_type("");
  a->set_type("solide");
  EXPECT_EQ(mover->collide("solide", 0, 0), a);
  EXPECT_EQ(mover->collide("other", 0, 0), nullptr);
}

TEST_F(EntityCollideTest, CollideSkipsItselfAndWhatIsNotCollidable) {
  auto mover = member(0, 0, 10, 10, "solide");
  // The only solide is the mover itself, so nothing is found. A non-collidable other, a
  // non-collidable mover or an entity in no scene also find nothing.
  EXPECT_EQ(mover->collide("solide", 0, 0), nullptr);
  auto other = member(0, 0, 10, 10, "solide");
  other->collidable = false;
  EXPECT_EQ(mover->collide("solide", 0, 0), nullptr);
  other->collidable = true;
  mover->collidable = false;
  EXPECT_EQ(mover->collide("solide", 0, 0), nullptr);
  EXPECT_EQ(std::make_shared<Entity>()->collide("solide", 0, 0), nullptr);  // in no scene
}

TEST_F(EntityCollideTest, TouchingEdgesCollideOnlyWithARectangle) {
  auto first = member(0, 0, 10, 10);
  member(10, 0, 10, 10, "solide");
  // Boxes 0 to 10 and 10 to 20 only touch, so collide finds nothing until a 1 unit offset makes
  // them overlap. collideRect counts a rectangle starting at x 10 as a hit and one at 10.5 not.
  EXPECT_EQ(first->collide("solide", 0, 0), nullptr);
  EXPECT_NE(first->collide("solide", 1, 0), nullptr);
  EXPECT_TRUE(first->collideRect(0, 0, 10, 0, 10, 10));
  EXPECT_FALSE(first->collideRect(0, 0, 10.5, 0, 10, 10));
}

TEST_F(EntityCollideTest, CollidePointOwnsTheLeftAndTopEdgesOnly) {
  Entity e(10, 10);
  e.setHitbox(5, 4, 2, 3);  // covers x 8..13, y 7..11
  struct Case {
    double px, py;
    bool hit;
  } const cases[] = {{8, 7, true},   {12.99, 10.99, true}, {13, 11, false}, {13, 7, false},
                     {8, 11, false}, {7.99, 7, false},     {8, 6.99, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
    EXPECT_EQ(e.collidePoint(e.x, e.y, c.px, c.py), c.hit);
  }
}

TEST_F(EntityCollideTest, TypeListOrderBeatsDistance) {
  auto mover = member(0, 0, 10, 10);
  auto near = member(0, 0, 10, 10, "b");
  auto far = member(9, 9, 10, 10, "c");
  // The first listed type that hits wins, so c before b finds far though near lies on the mover.
  // An empty or default name list finds nothing.
  EXPECT_EQ(mover->collideTypes(SolidType{"a", "c", "b"}, 0, 0), far);
  EXPECT_EQ(mover->collideTypes(SolidType{"b", "c"}, 0, 0), near);
  EXPECT_EQ(mover->collideTypes(SolidType{"a"}, 0, 0), nullptr);
  EXPECT_EQ(
      mover->collideTypes(SolidType(SolidType::Names(std::make_shared<std::vector<std::string>>())), 0, 0),
      nullptr);
  EXPECT_EQ(mover->collideTypes(SolidType(SolidType::Names()), 0, 0), nullptr);
}

TEST_F(EntityCollideTest, CollideIntoAppendsAfterEarlierEntries) {
  auto mover = member(0, 0, 10, 10);
  auto a = member(0, 0, 10, 10, "solide");
  auto b = member(5, 5, 10, 10, "solide");
  member(50, 0, 10, 10, "solide");
  auto c = member(1, 1, 2, 2, "rock");
  Entities into = {c, c};
  // Hits go after the two existing c entries, newest typed first (b before a), and the solid at x
  // 50 is left out. The rock query then adds c once more.
  mover->collideInto("solide", 0, 0, into);
  EXPECT_EQ(into, (Entities{c, c, b, a}));
  mover->collideTypesInto({"rock", "none"}, 0, 0, into);
  EXPECT_EQ(into.size(), 5u);
  EXPECT_EQ(into[4], c);
}

TEST_F(EntityCollideTest, CollideWithNeedsNoScene) {
  auto a = std::make_shared<Entity>(0, 0);
  auto b = std::make_shared<Entity>(20, 0);
  a->setHitbox(10, 10);
  b->setHitbox(10, 10);
  EXPECT_EQ(a->collideWith(b, 0, 0), nullptr);
  // At offset 15 the box spans 15 to 25 and overlaps b's 20 to 30, with no scene involved. A
  // non-collidable or null target gives nullptr.
  EXPECT_EQ(a->collideWith(b, 15, 0), b);
  b->collidable = false;
  EXPECT_EQ(a->collideWith(b, 15, 0), nullptr);
  EXPECT_EQ(a->collideWith(nullptr, 15, 0), nullptr);
}

TEST_F(EntityCollideTest, MasksDecideAfterTheBox) {
  // The mover's box is 0 by 0, so its 10 by 10 mask decides. At 0 it spans 0 to 10 and misses
  // inside's mask at 15 to 19, though the 20 by 20 boxes overlap; moved by 6 it reaches 16 and
  // hits.
  auto mover = member(0, 0, 0, 0);
  mover->set_mask(std::make_shared<Hitbox>(10, 10));
  auto inside = member(0, 0, 20, 20, "solide");
  inside->set_mask(std::make_shared<Hitbox>(4, 4, 15, 15));  // box overlaps, mask does not
  EXPECT_EQ(mover->collide("solide", 0, 0), nullptr);
  EXPECT_EQ(mover->collide("solide", 6, 6), inside);
  EXPECT_TRUE(mover->collideRect(0, 0, 9, 9, 5, 5));
  EXPECT_TRUE(mover->collidePoint(0, 0, 9, 9));
}

TEST_F(EntityCollideTest, EveryQueryRestoresThePosition) {
  CV::camera->setTo(100, 50);
  auto solid = member(100, 50, 10, 10, "solide");
  solid->set_mask(std::make_shared<Hitbox>(10, 10));
  // Each query form runs at probe positions away from the entity, with and without followCamera,
  // and the fractional x and y must come back unchanged.
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "following the camera" : "in the world");
    auto e = member(0.25, 0.75, 0, 0);
    e->set_mask(std::make_shared<Hitbox>(10, 10));
    e->followCamera = follow;
    Entities into;
    e->collide("solide", 100, 50);
    e->collide("solide", -100, -100);
    e->collideTypes(SolidType{"x", "solide"}, 100, 50);
    e->collideInto("solide", 100, 50, into);
    e->collideWith(solid, 100, 50);
    e->collideRect(100, 50, 100, 50, 5, 5);
    e->collidePoint(100, 50, 101, 51);
    EXPECT_EQ(e->x, 0.25);
    EXPECT_EQ(e->y, 0.75);
  }
}

TEST_F(EntityCollideTest, TheSpareEntityIsLentAndGivenBack) {
  // The rectangle and point queries may borrow CV::entity, and its position and size must be as
  // they were afterwards.
  CV::entity = std::make_shared<Entity>(7, 8);
  CV::entity->setHitbox(3, 4);
  Entity e;
  e.set_mask(std::make_shared<Hitbox>(10, 10));
  EXPECT_TRUE(e.collideRect(0, 0, 2, 2, 5.9, 5.9));
  EXPECT_TRUE(e.collidePoint(0, 0, 9, 9));
  EXPECT_EQ(CV::entity->x, 7);
  EXPECT_EQ(CV::entity->y, 8);
  EXPECT_EQ(CV::entity->width, 3);
  EXPECT_EQ(CV::entity->height, 4);
}

// A mask whose test first runs another query through the spare entity, or throws.
class NestingMask : public Mask {
 public:
  std::function<void()> before;
  NestingMask() {
    // Registers a check against masks of class "com.corvel.Mask" that first runs before, which may
    // query again, then compares the parent hitboxes.
    _check["com.corvel.Mask"] = [this](Mask& other) {
      if (before) before();
      return overlap(parentHitbox(), other.parentHitbox());
    };
  }
};

TEST_F(EntityCollideTest, NestedQueriesGiveBackWhatTheyBorrowed) {
  auto inner = std::make_shared<Entity>();
  inner->set_mask(std::make_shared<Hitbox>(10, 10));
  auto mask = std::make_shared<NestingMask>();
  auto outer = std::make_shared<Entity>(3, 4);
  outer->setHitbox(10, 10);
  outer->set_mask(mask);
  int32_t depth = 0;
  mask->before = [&] {
    // Moves the spare to (55, 55), then probes the outer entity itself again at (30, 30).
    EXPECT_TRUE(inner->collidePoint(50, 50, 55, 55));
    if (depth++ == 0) {
      EXPECT_TRUE(outer->collideRect(30, 30, 35, 35, 1, 1));
    }
  };
  // The outer rectangle query runs before once; that makes a point query with inner and a second
  // outer query. The second query's check runs before again without nesting further, so depth ends
  // at 2.
  EXPECT_TRUE(outer->collideRect(0, 0, 8, 8, 1, 1));
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(outer->x, 3);
  EXPECT_EQ(outer->y, 4);
  mask->before = [] { throw rt::Error("mask failed"); };
  // A check that throws still leaves outer at (3, 4) and the spare's width at 0.
  EXPECT_THROW(outer->collidePoint(0, 0, 1, 1), rt::Error);
  EXPECT_EQ(outer->x, 3);
  EXPECT_EQ(outer->y, 4);
  EXPECT_EQ(CV::entity->width, 0);
}

TEST_F(EntityCollideTest, MasksOfACameraFollowerSeeTheProbeOnce) {
  CV::camera->setTo(100, 0);
  auto solid = member(100, 0, 10, 10, "solide");
  solid->set_mask(std::make_shared<Hitbox>(10, 10));
  auto hud = member(0, 0, 0, 0);
  hud->set_mask(std::make_shared<Hitbox>(10, 10));
  hud->followCamera = true;
  // The hud sits at x 0 with the camera at x 100 and is probed at its own get_x, get_y; finding
  // the solid at 100 and hitting the rectangle at 105 show the masks were placed at that probe.
  EXPECT_EQ(hud->collide("solide", hud->get_x(), hud->get_y()), solid);
  EXPECT_TRUE(hud->collideRect(hud->get_x(), hud->get_y(), 105, 5, 1, 1));
}

TEST_F(EntityCollideTest, MoveBySweepsOrJumpsPastASolid) {
  member(4, 0, 1, 1, "solide");
  // The solid covers x 4 to 5 and the mover is 2 wide. Without sweep only the destination is
  // tested: x 5 to 7 is free, so the move jumps, while x 3 to 5 is blocked, so the mover steps to
  // 2 and touches without overlapping. With sweep each step is tested and the move stops at 2
  // after one meeting.
  struct Case {
    double dx;
    bool sweep;
    double endX;
    int32_t met;
  } const cases[] = {
      {5, false, 5, 0},  // the destination is free: the thin solid is jumped over
      {5, true, 2, 1},
      {3, false, 2, 1},  // the destination is blocked: stepped up to the solid
      {-3, false, -3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << (c.sweep ? " sweep" : ""));
    auto e = member<Pusher>(0, 0, 2, 1);
    e->moveBy(c.dx, 0, "solide", c.sweep);
    EXPECT_EQ(e->x, c.endX);
    EXPECT_EQ(e->metX, c.met);
    // The mover is removed and the lists updated so the next case starts with only the solid.
    scene->remove(e);
    scene->updateLists();
  }
}

TEST_F(EntityCollideTest, AVetoOfFalseLetsTheEntityPass) {
  member(4, 0, 1, 1, "solide");
  auto e = member<Pusher>(0, 0, 2, 1);
  e->stop = false;
  e->moveBy(6, 0, "solide", true);
  EXPECT_EQ(e->x, 6);
  EXPECT_EQ(e->metX, 2);  // the steps to x 3 and x 4 overlap the solid
}

TEST_F(EntityCollideTest, AHorizontalStopLeavesTheVerticalPassAndTheRemainders) {
  member(4, 0, 1, 20, "wall");
  member(2, 6, 2, 1, "floor");
  auto e = member<Pusher>(0, 0, 2, 1);
  // x moves first: the wall at x 4 stops it at 2. The y pass still runs and stops at 5, above the
  // floor at y 6. The fractions 0.25 and 0.4 that were never moved stay in _moveX and _moveY.
  e->moveBy(5.25, 9.4, SolidType{"wall", "floor"}, true);
  EXPECT_EQ(e->x, 2);
  EXPECT_EQ(e->y, 5);
  EXPECT_EQ(e->metY, 1);
  EXPECT_DOUBLE_EQ(e->_moveX, 0.25);
  EXPECT_NEAR(e->_moveY, 0.4, 1e-12);
}

TEST_F(EntityCollideTest, MovesWithoutASceneOrCollidableJump) {
  auto free = std::make_shared<Pusher>();
  free->setHitbox(2, 1);
  // In no scene nothing blocks, so the full 5 is moved. A non-collidable entity in the scene also
  // passes and meets nothing.
  free->moveBy(5, 0, "solide", true);
  EXPECT_EQ(free->x, 5);
  member(4, 0, 1, 1, "solide");
  auto ghost = member<Pusher>(0, 0, 2, 1);
  ghost->collidable = false;
  ghost->moveBy(5, 0, "solide", true);
  EXPECT_EQ(ghost->x, 5);
  EXPECT_EQ(ghost->metX, 0);
}

TEST_F(EntityCollideTest, EveryMoveFormStopsAtASolid) {
  member(4, 0, 1, 1, "solide");
  // moveTo, moveTowards and moveAtAngle at angle 0 all ask for 5 to the right and must stop at x 2
  // as moveBy does.
  const std::vector<std::pair<const char*, std::function<void(Entity&)>>> moves = {
      {"moveTo", [](Entity& e) { e.moveTo(5, 0, "solide", true); }},
      {"moveTowards", [](Entity& e) { e.moveTowards(50, 0, 5, "solide", true); }},
      {"moveAtAngle", [](Entity& e) { e.moveAtAngle(0, 5, "solide", true); }},
  };
  for (const auto& [name, move] : moves) {
    SCOPED_TRACE(name);
    auto e = member(0, 0, 2, 1);
    move(*e);
    EXPECT_EQ(e->x, 2);
    EXPECT_EQ(e->y, 0);
    scene->remove(e);
    scene->updateLists();
  }
}

TEST_F(EntityCollideTest, OnCameraTestsTheViewRectangle) {
  CV::width = 100;
  CV::height = 50;
  // The view is 100 by 50 from camera (200, 0). At x 150 the 10 wide box ends at 160 and is off
  // view.
  scene->camera->setTo(200, 0);
  auto e = member(150, 0, 10, 10);
  EXPECT_FALSE(e->get_onCamera());
  e->x = 190;  // its right edge touches the view
  EXPECT_TRUE(e->get_onCamera());
  EXPECT_TRUE(rt::getField(*e, "onCamera").toBool());
  // An entity in no scene is not on camera, even placed inside the view.
  EXPECT_FALSE(std::make_shared<Entity>(200, 0)->get_onCamera());
}

}  // namespace
}  // namespace corvel
