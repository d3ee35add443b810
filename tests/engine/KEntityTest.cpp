/*
 * Tests how KEntity registers in a KScene's per-type entity and collider lists, and how it handles
 * colliders and graphics, whole-pixel movement with real remainders, rotation, attached children
 * and zones. The fixture starts a 1200×700 engine with a current KScene. typed() builds an entity
 * of a given type, with a 10×10 rect collider unless told not to, and colliders() counts a type's
 * registered colliders, reading a missing list as zero. FakeImage and FakeKImage carry the image
 * class names the entity looks up by name, so angle changes and clear calls are recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "FakeImages.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "engine/KEntity.hpp"
#include "engine/KSatCollider.hpp"
#include "engine/SatCircle.hpp"
#include "engine/SatPolygon.hpp"
#include "engine/Zone.hpp"
#include "support/ErrorText.hpp"

namespace {

using engine::KEntity;
using engine::KSatCollider;
using engine::testing::FakeImage;
using engine::testing::FakeKImage;
using testing_support::errorText;

class KEntityTest : public engine::testing::EngineFixture {
 protected:
  // sceneNow runs one frame, so the scene is current before any test adds to it.
  void SetUp() override {
    EngineFixture::SetUp();
    start(1200, 700, 1200, 700);
    scene_ = sceneNow();
  }
  std::shared_ptr<KEntity> typed(const std::string& type, bool withCollider = true) {
    auto e = std::make_shared<KEntity>();
    e->set_type(type);
    if (withCollider) e->setCollider(KSatCollider::rect(10, 10));
    return e;
  }
  size_t colliders(const std::string& type) {
    auto* list = scene_->getCollidersByType(type);
    return list ? list->size() : 0;
  }
  std::shared_ptr<engine::KScene> scene_;
};

// add registers the type and its collider at once, with no frame in between.
TEST_F(KEntityTest, RegistrationHappensAtAddNotAtTheNextFrame) {
  auto e = typed("solide");
  scene_->add(e);
  ASSERT_NE(scene_->getCollidersByType("solide"), nullptr);
  EXPECT_EQ(scene_->getCollidersByType("solide")->front(), e->collider);
  EXPECT_EQ(scene_->getEntitiesByType("solide")->front(), e);
  EXPECT_EQ(scene_->getEntitiesByType("other"), nullptr);
}

// An entity added without a type is never registered, and a later set_type does not register it
// either.
TEST_F(KEntityTest, AnUntypedEntityIsInNoRegistryEvenAfterATypeChange) {
  auto e = typed("");
  scene_->add(e);
  frame(16);
  e->set_type("solide");
  EXPECT_EQ(scene_->getEntitiesByType("solide"), nullptr);
  EXPECT_EQ(scene_->getEntitiesByType(""), nullptr);
}

TEST_F(KEntityTest, AColliderGivenAfterAddIsRegisteredOnlyByTheNextAdd) {
  auto e = typed("solide", false);
  scene_->add(e);
  // The collider set after add is not registered; only a remove followed by a new add registers
  // it.
  e->setCollider(KSatCollider::rect(10, 10));
  EXPECT_EQ(colliders("solide"), 0u);
  scene_->remove(e);  // the type has an entity list but no collider list
  scene_->add(e);
  EXPECT_EQ(colliders("solide"), 1u);
}

// setCollider on a registered entity puts the new collider at the old one's index, 1 of 3, and
// destroys the old collider.
TEST_F(KEntityTest, ReplacingARegisteredColliderKeepsItsPlaceAndDestroysTheOld) {
  auto first = typed("solide"), e = typed("solide"), last = typed("solide");
  for (auto& x : {first, e, last}) scene_->add(x);
  auto old = e->collider;
  auto replacement = KSatCollider::rect(20, 20);
  e->setCollider(replacement);
  auto* list = scene_->getCollidersByType("solide");
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[1], replacement);
  EXPECT_TRUE(old->destroyed());
  EXPECT_EQ(e->collider, replacement);
}

// Registration does not check for duplicates: two adds list the entity and its collider twice, and
// one remove takes out one of each.
TEST_F(KEntityTest, AddedTwiceIsListedTwiceAndOneRemoveTakesOneOut) {
  auto e = typed("solide");
  scene_->add(e);
  scene_->add(e);
  EXPECT_EQ(scene_->getEntitiesByType("solide")->size(), 2u);
  EXPECT_EQ(colliders("solide"), 2u);
  scene_->remove(e);
  EXPECT_EQ(scene_->getEntitiesByType("solide")->size(), 1u);
  EXPECT_EQ(colliders("solide"), 1u);
}

// A typed plain corvel Entity fails the cast on add; an untyped one is added and returned as
// given.
TEST_F(KEntityTest, ATypedEngineEntityIsAnInvalidCast) {
  auto plain = std::make_shared<corvel::Entity>();
  plain->set_type("solide");
  EXPECT_EQ(errorText([&] { scene_->add(plain); }), rt::kInvalidCast);
  auto untyped = std::make_shared<corvel::Entity>();
  EXPECT_EQ(scene_->add(untyped), untyped);
}

TEST_F(KEntityTest, TheColliderFollowsExactRealsWhileTheEntityMovesByWholePixels) {
  auto e = typed("solide");
  const double expectedX[] = {0, 1, 1};
  const double expectedCollider[] = {0.4, 0.8, 1.2};
  for (int i = 0; i < 3; ++i) {
    // Each 0.4 step adds to the running total: x is that total rounded (0.4 → 0, 0.8 → 1, 1.2 →
    // 1), while the collider takes the exact sum.
    e->moveBy(0.4, 0);
    EXPECT_EQ(e->x, expectedX[i]);
    EXPECT_NEAR(e->collider->get_x(), expectedCollider[i], 1e-12);
  }
}

TEST_F(KEntityTest, MoveToPlacesChildrenAndColliderFromTheRequestedPoint) {
  auto e = typed("solide");
  auto child = std::make_shared<KEntity>();
  e->attach(child, 5, 0);
  EXPECT_EQ(child->x, 5);
  // The entity rounds 10.3 to 10, and the collider gets 10.3 exactly.
  e->moveTo(10.3, 0);
  EXPECT_EQ(e->x, 10);
  EXPECT_DOUBLE_EQ(e->collider->get_x(), 10.3);
  // Moved by 10.3 with its parent (to 15, rest 0.3), then asked for 15.3.
  EXPECT_EQ(child->x, 16);
  // The second move asks for 0.3 more, which joins the 0.3 rest to make 0.6; one whole pixel is
  // taken, leaving −0.4.
  EXPECT_NEAR(child->_moveX, -0.4, 1e-9);
}

TEST_F(KEntityTest, RotateKeepsTheRemainderAndTurnsColliderAndImages) {
  auto e = typed("solide");
  auto a = std::make_shared<FakeImage>(), b = std::make_shared<FakeImage>();
  e->addGraphic(a);
  e->addGraphic(b);
  // 370 wraps to 10, the collider turns the other way to −10, and each image's angle takes the
  // entity's rotation. Later −370 wraps to −10, and rotateBy adds to that: −10 + 15 = 5.
  e->rotate(370);
  EXPECT_EQ(e->rotation, 10);
  EXPECT_EQ(e->collider->get_rotation(), -10);
  EXPECT_EQ(a->angle, 10);
  EXPECT_EQ(b->angle, 10);
  e->rotate(-30);
  EXPECT_EQ(e->rotation, -30);
  e->rotate(-370);
  EXPECT_EQ(e->rotation, -10);
  e->rotateBy(15);
  EXPECT_EQ(e->rotation, 5);
  EXPECT_EQ(e->collider->get_rotation(), -5);
}

TEST_F(KEntityTest, RotatingAGraphicThatIsNoImageIsAnInvalidCast) {
  auto e = std::make_shared<KEntity>();
  e->addGraphic(std::make_shared<corvel::Graphic>());
  // rotate sets the angle of each graphic through the image class, and a plain Graphic fails that
  // cast.
  EXPECT_EQ(errorText([&] { e->rotate(10); }), rt::kInvalidCast);
}

TEST_F(KEntityTest, AttachAndDetach) {
  auto e = std::make_shared<KEntity>(100, 50);
  auto child = std::make_shared<KEntity>();
  // A child's position is its parent's plus the offset: 100 + 4 = 104 and 50 + 18 = 68. After
  // detach the child keeps its position.
  e->attach(child, 4, 18);
  EXPECT_EQ(child->parent.get(), e.get());
  EXPECT_EQ(child->relX, 4);
  EXPECT_EQ(child->relY, 18);
  EXPECT_EQ(child->x, 104);
  EXPECT_EQ(child->y, 68);
  e->detach(child);
  EXPECT_EQ(child->parent.get(), nullptr);
  EXPECT_TRUE(e->attached.empty());
  EXPECT_EQ(child->x, 104);
  e->detach(child);  // absent: nothing
}

TEST_F(KEntityTest, SetRelPlacesWithoutMovingColliderOrChildren) {
  auto e = std::make_shared<KEntity>(100, 50);
  auto child = typed("");
  e->attach(child, 4, 18);
  // setRel places the child at the parent's position plus the new offsets but leaves its collider
  // at the old 104.
  child->setRel(10, 20);
  EXPECT_EQ(child->x, 110);
  EXPECT_EQ(child->y, 70);
  EXPECT_DOUBLE_EQ(child->collider->get_x(), 104);
  auto orphan = std::make_shared<KEntity>(7, 7);
  orphan->setRel(1, 1);  // no parent: only the offsets change
  EXPECT_EQ(orphan->x, 7);
}

TEST_F(KEntityTest, ChildrenJoinAndLeaveTheCurrentSceneWithTheirParent) {
  auto e = std::make_shared<KEntity>();
  auto child = typed("decor");
  e->attach(child);
  scene_->add(e);
  // The checks come after a frame; after removal the child's entry leaves the type list, but the
  // list itself stays, empty.
  frame(16);
  EXPECT_EQ(child->get_scene(), scene_.get());
  EXPECT_EQ(scene_->getEntitiesByType("decor")->size(), 1u);
  scene_->remove(e);
  frame(16);
  EXPECT_EQ(child->get_scene(), nullptr);
  EXPECT_TRUE(scene_->getEntitiesByType("decor")->empty());
}

TEST_F(KEntityTest, RemoveGraphicWithoutAnImageDropsTheGraphic) {
  auto e = std::make_shared<KEntity>();
  std::vector<std::shared_ptr<FakeKImage>> images;
  for (int i = 0; i < 3; ++i) {
    images.push_back(std::make_shared<FakeKImage>());
    e->addGraphic(images.back());
  }
  // Null removes the whole graphic and clears each image once; with false as the second argument
  // the graphic goes without any clear.
  e->removeGraphic(nullptr);
  EXPECT_EQ(e->get_graphic(), nullptr);
  for (auto& i : images) EXPECT_EQ(i->clears, 1);

  auto keep = std::make_shared<KEntity>();
  auto single = std::make_shared<FakeKImage>();
  keep->addGraphic(single);
  keep->removeGraphic(nullptr, false);
  EXPECT_EQ(keep->get_graphic(), nullptr);
  EXPECT_EQ(single->clears, 0);
}

TEST_F(KEntityTest, RemoveGraphicOfOneImageAndUpdateGraphic) {
  auto e = std::make_shared<KEntity>();
  auto a = std::make_shared<FakeKImage>(), b = std::make_shared<FakeKImage>();
  e->addGraphic(a);
  e->addGraphic(b);
  // Removing one of two images clears it and leaves a Graphiclist holding only b; updateGraphic
  // then swaps b for c in that list and returns c.
  e->removeGraphic(a);
  auto list = std::dynamic_pointer_cast<corvel::graphics::Graphiclist>(e->get_graphic());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get_children(), (std::vector<std::shared_ptr<corvel::Graphic>>{b}));
  EXPECT_EQ(a->clears, 1);

  auto c = std::make_shared<FakeKImage>();
  EXPECT_EQ(e->updateGraphic(b, c), c);
  EXPECT_EQ(list->get_children(), (std::vector<std::shared_ptr<corvel::Graphic>>{c}));

  // A single graphic is cleared in place and stays.
  auto lone = std::make_shared<KEntity>();
  auto d = std::make_shared<FakeKImage>();
  lone->addGraphic(d);
  lone->removeGraphic(d);
  EXPECT_EQ(lone->get_graphic(), d);
  EXPECT_EQ(d->clears, 2);

  auto wrong = std::make_shared<KEntity>();
  wrong->addGraphic(std::make_shared<FakeImage>());
  // FakeImage lacks the framework image's class name, so clearing it fails the cast.
  EXPECT_EQ(errorText([&] { wrong->removeGraphic(nullptr); }), rt::kInvalidCast);
}

TEST_F(KEntityTest, UpdateRunsEveryZonesCheckAndZonesCanBeSilencedOrDropped) {
  auto e = std::make_shared<KEntity>();
  // A fourth argument makes a rect zone and its absence a circle; update then calls each zone's
  // checkMouse.
  auto rect = e->createZone(0, 0, 10, 5.0);
  auto circle = e->createZone(0, 0, 10);
  EXPECT_EQ(rect->shape, "rect");
  EXPECT_EQ(circle->shape, "circle");
  int checks = 0;
  rect->checkMouse = [&] { ++checks; };
  circle->checkMouse = [&] { ++checks; };
  e->update();
  EXPECT_EQ(checks, 2);

  int released = 0;
  // on() matches event names in any letter case and returns the zone, so calls chain; offZones
  // clears the handlers but keeps both zones.
  rect->on("rollOver", [] {}).on("RELEASE", [&] { ++released; });
  EXPECT_TRUE(static_cast<bool>(rect->onRollOver));
  EXPECT_TRUE(static_cast<bool>(rect->onRelease));
  e->offZones();
  EXPECT_EQ(e->zones.size(), 2u);
  EXPECT_FALSE(static_cast<bool>(rect->onRelease));
  EXPECT_FALSE(static_cast<bool>(rect->onRollOver));

  circle->checkMouse = nullptr;
  // A zone with no checkMouse makes update raise the null-function error, so the zone is removed
  // before removeZones empties the rest.
  EXPECT_EQ(errorText([&] { e->update(); }), rt::kNullFunctionPointer);
  e->removeZone(circle);
  e->removeZones();
  EXPECT_TRUE(e->zones.empty());
}

TEST_F(KEntityTest, AColliderSetInAConstructorKnowsItsOwner) {
  struct Owner : KEntity {
    // A collider set inside the constructor still gets the owner as its parent and starts at the
    // entity's position, 30, 40.
    Owner() : KEntity(30, 40) { setCollider(KSatCollider::rect(4, 4)); }
  };
  auto o = std::make_shared<Owner>();
  auto* polygon = dynamic_cast<engine::SatPolygon*>(o->collider.get());
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->parent.lock(), o);
  EXPECT_EQ(polygon->get_x(), 30);
  EXPECT_EQ(polygon->get_y(), 40);
  // The registry may keep a shape after its owner is gone: the link then reads as none.
  auto shape = o->collider;
  o.reset();
  // The parent link is weak, so once the owner is released both the link and the reflective
  // "parent" field read null.
  EXPECT_EQ(polygon->parent.get(), nullptr);
  EXPECT_TRUE(rt::getField(*shape, "parent").isNull());
}

TEST_F(KEntityTest, AColliderSwapOutsideAFrameworkSceneIsAnInvalidCast) {
  auto e = typed("solide");
  engine_->set_scene(std::make_shared<corvel::Scene>());
  frame(16);
  // setCollider goes to the engine's current scene, which is not a KScene here, so it fails the
  // cast even though e was never added.
  EXPECT_EQ(errorText([&] { e->setCollider(KSatCollider::rect(1, 1)); }), rt::kInvalidCast);
}

}  // namespace
