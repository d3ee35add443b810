/*
 * Tests the base Mask behaviour and the Hitbox and Masklist kinds: collision at box edges, how a
 * mask sizes and positions its parent entity, member bookkeeping in a list, and what a mask reads
 * once it has no parent. Masks are attached through Entity::set_mask or setHitbox, after which
 * changes to a mask write through to the parent's width, height and origin. A local mask kind with
 * no registered tests checks what collide answers when neither side has a routine for the other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixtures.hpp"
#include "corvel/Mask.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Masklist.hpp"

namespace corvel {
namespace {

using masks::Hitbox;
using masks::Masklist;

// A mask kind that registers no tests at all.
class Stranger : public Mask {
  RT_CLASS
 public:
  // Clearing the inherited check table leaves this kind with no collision routine for any other
  // kind.
  Stranger() { _check.clear(); }
};
// Registers the class with Mask's class info as its parent.
const rt::ClassInfo& Stranger::staticClassInfo() {
  static const rt::ClassInfo info("corvel.testing.Stranger", &Mask::staticClassInfo());
  return info;
}

// An entity at (x, y) with its own w × h hitbox and zero origin, so its box spans x..x + w.
std::shared_ptr<Entity> boxAt(double x, double y, int32_t w = 10, int32_t h = 10) {
  auto e = std::make_shared<Entity>(x, y);
  e->setHitbox(w, h);
  return e;
}

class MaskTest : public ::testing::Test {
 protected:
};

TEST_F(MaskTest, PlainMasksOverlapOnlyPastTheEdge) {
  auto a = boxAt(0, 0);
  struct Case {
    double x;
    bool hit;
  };
  // Box a spans 0..10; another box at 10 or -10 only shares an edge and misses, while one at 9 or
  // -9 overlaps by a pixel.
  for (const Case c : {Case{10, false}, Case{9, true}, Case{-10, false}, Case{-9, true}}) {
    auto b = boxAt(c.x, 0);
    EXPECT_EQ(a->HITBOX->collide(*b->HITBOX), c.hit) << "other at x " << c.x;
  }
}

TEST_F(MaskTest, HitboxSizesItsParentAndFollowsChanges) {
  auto e = std::make_shared<Entity>();
  // A box offset by (-5, -5) gives the parent origin (5, 5), the offset negated; changing x later
  // updates the origin to match.
  auto box = std::make_shared<Hitbox>(10, 10, -5, -5);
  e->set_mask(box);
  EXPECT_EQ(e->width, 10);
  EXPECT_EQ(e->height, 10);
  EXPECT_EQ(e->originX, 5);
  EXPECT_EQ(e->originY, 5);
  box->set_x(-2);
  EXPECT_EQ(e->originX, 2);
}

TEST_F(MaskTest, HitboxesTouchingEdgesDoNotCollide) {
  auto a = std::make_shared<Entity>(0, 0, nullptr, std::make_shared<Hitbox>(10, 10));
  auto b = std::make_shared<Entity>(10, 0, nullptr, std::make_shared<Hitbox>(10, 10));
  EXPECT_FALSE(a->get_mask()->collide(*b->get_mask()));
  // Moving the entity alone changes the answer, because the box mask reads its parent's position
  // at each call.
  b->x = 9;
  EXPECT_TRUE(a->get_mask()->collide(*b->get_mask()));
}

TEST_F(MaskTest, BoxAgainstPlainMaskUsesTheParentOrigin) {
  auto plain = boxAt(20, 0);
  plain->originX = 5;  // its box starts at x 15
  auto boxed = std::make_shared<Entity>(0, 0, nullptr, std::make_shared<Hitbox>(15, 10));
  // The Hitbox spans 0..15 and the entity box starts at 15, so they only touch and both orders
  // miss; at x 19 the entity box starts at 14 and overlaps.
  EXPECT_FALSE(boxed->get_mask()->collide(*plain->HITBOX));
  EXPECT_FALSE(plain->HITBOX->collide(*boxed->get_mask()));
  plain->x = 19;
  EXPECT_TRUE(boxed->get_mask()->collide(*plain->HITBOX));
  EXPECT_TRUE(plain->HITBOX->collide(*boxed->get_mask()));
}

TEST_F(MaskTest, KindsWithoutATestNeverCollide) {
  auto a = boxAt(0, 0);
  auto stranger = std::make_shared<Stranger>();
  boxAt(0, 0)->set_mask(stranger);
  // With no routine on either side, both orders answer false.
  EXPECT_FALSE(stranger->collide(*a->HITBOX));
  EXPECT_FALSE(a->HITBOX->collide(*stranger));
}

TEST_F(MaskTest, ParentlessMaskReadsNoParent) {
  Mask m;
  // With no parent, parentEntity returns the shared empty entity rather than a null reference.
  EXPECT_EQ(m.get_parent(), nullptr);
  EXPECT_EQ(&m.parentEntity(), &Entity::_EMPTY());
}

TEST_F(MaskTest, MasklistGivesItsParentTheUnion) {
  auto e = std::make_shared<Entity>();
  auto first = std::make_shared<Hitbox>(10, 10, 0, 0);
  auto second = std::make_shared<Hitbox>(10, 10, 20, 5);
  auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{first, second});
  // The union of 0..10 × 0..10 and 20..30 × 5..15 is 30 × 15 from (0, 0).
  e->set_mask(list);
  EXPECT_EQ(e->width, 30);
  EXPECT_EQ(e->height, 15);
  EXPECT_EQ(e->originX, 0);
  EXPECT_EQ(e->originY, 0);
  EXPECT_EQ(second->get_parent(), e.get());

  // Removing a member shrinks the parent to what remains and detaches the member from both the
  // entity and the list.
  list->remove(second);
  EXPECT_EQ(e->width, 10);
  EXPECT_EQ(e->height, 10);
  EXPECT_EQ(second->get_parent(), nullptr);
  EXPECT_EQ(second->list, nullptr);
}

TEST_F(MaskTest, MasklistCollidesThroughItsMembers) {
  auto holder = std::make_shared<Entity>(0, 0);
  auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{
      std::make_shared<Hitbox>(5, 5, 0, 0), std::make_shared<Hitbox>(5, 5, 20, 0)});
  holder->set_mask(list);
  auto gapProbe = boxAt(10, 0, 5, 5);  // inside the union, between the members
  auto hitProbe = boxAt(22, 0, 5, 5);
  EXPECT_FALSE(list->collide(*gapProbe->HITBOX));
  EXPECT_FALSE(gapProbe->HITBOX->collide(*list));
  EXPECT_TRUE(hitProbe->HITBOX->collide(*list));
}

TEST_F(MaskTest, MasklistGetMaskWrapsTheIndex) {
  auto a = std::make_shared<Hitbox>(), b = std::make_shared<Hitbox>(), c = std::make_shared<Hitbox>();
  Masklist list({a, b, c});
  // A negative index gives null, while 3 wraps modulo the count of 3 to the first member.
  EXPECT_EQ(list.getMask(-1), nullptr);
  EXPECT_EQ(list.getMask(3), a);
}

// removeAt drops one member and keeps the others in the order they were added.
TEST_F(MaskTest, MasklistRemoveAtKeepsTheOrderOfTheRest) {
  struct Case {
    int32_t index;
    std::vector<int> kept;  // indexes into the four members, in order
  } const cases[] = {
      {0, {1, 2, 3}},     {1, {0, 2, 3}}, {3, {0, 1, 2}}, {6, {0, 1, 3}},  // 6 mod 4 = 2
      {-1, {0, 1, 2, 3}},                                                  // negative: nothing dropped
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<Mask>> members;
    // Each member gets a distinct x offset, so a wrong pick shows up as a different member.
    for (int i = 0; i < 4; ++i) members.push_back(std::make_shared<Hitbox>(1, 1, 10 * i, 0));
    Masklist list(members);
    list.removeAt(c.index);
    // ASSERT ends the test on a wrong count, before the loop below indexes past the shortened
    // list.
    ASSERT_EQ(list.get_count(), static_cast<int32_t>(c.kept.size())) << c.index;
    for (size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_EQ(list.getMask(static_cast<int32_t>(i)), members[static_cast<size_t>(c.kept[i])])
          << "index " << c.index << " position " << i;
    for (int i = 0; i < 4; ++i) {
      bool kept = std::find(c.kept.begin(), c.kept.end(), i) != c.kept.end();
      // Kept members still point to the list, and the dropped one no longer does.
      EXPECT_EQ(members[static_cast<size_t>(i)]->list, kept ? &list : nullptr) << c.index << " member " << i;
    }
  }
}

TEST_F(MaskTest, EmptyMasklistWrapsToAOnePixelBox) {
  auto e = std::make_shared<Entity>();
  // A list with no members still gives its parent a 1 × 1 box with these origins.
  e->set_mask(std::make_shared<Masklist>());
  EXPECT_EQ(e->width, 1);
  EXPECT_EQ(e->height, 1);
  EXPECT_EQ(e->originX, -2147483647);
  EXPECT_EQ(e->originY, -2147483647);
  auto list = std::static_pointer_cast<Masklist>(e->get_mask());
  list->removeAt(0);  // no members: nothing to reduce by
  EXPECT_EQ(list->getMask(0), nullptr);
}

TEST_F(MaskTest, BoxPropertiesByNameRunTheSetters) {
  auto e = std::make_shared<Entity>();
  auto box = std::make_shared<Hitbox>(10, 10, -5, -5);
  e->set_mask(box);
  rt::setField(*box, "x", rt::Value(-2));
  // Plain access still runs the setter, as the parent's new height shows.
  rt::setField(*box, "height", rt::Value(12), rt::Access::Plain);
  EXPECT_EQ(e->originX, 2);
  EXPECT_EQ(e->height, 12);
  EXPECT_EQ(rt::getField(*box, "width").toInt(), 10);
  EXPECT_EQ(rt::getField(*box, "parent").object().get(), e.get());

  Entity copy;
  // Copies the box's current size and offset, so the copy gets height 12 and origin (2, 5) from
  // offsets (-2, -5).
  copy.setHitboxTo(box);
  EXPECT_EQ(copy.width, 10);
  EXPECT_EQ(copy.height, 12);
  EXPECT_EQ(copy.originX, 2);
  EXPECT_EQ(copy.originY, 5);

  Masklist list({box});
  // count is readable by name and reports the number of members.
  EXPECT_EQ(rt::getField(list, "count").toInt(), 1);
}

TEST_F(MaskTest, MemberDroppedByRemoveAtOutlivesItsParent) {
  auto e = std::make_shared<Entity>();
  auto kept = std::make_shared<Hitbox>(5, 5, 0, 0);
  auto dropped = std::make_shared<Hitbox>(5, 5, 10, 0);
  e->set_mask(std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{kept, dropped}));
  std::static_pointer_cast<Masklist>(e->get_mask())->removeAt(1);
  EXPECT_EQ(dropped->get_parent(), e.get());  // removeAt leaves the parent as it was

  // Once the entity is destroyed the mask reports no parent, so the mask does not keep its parent
  // alive.
  e.reset();
  EXPECT_EQ(dropped->get_parent(), nullptr);
  dropped->set_x(3);  // would otherwise write into the freed entity
  EXPECT_EQ(&dropped->parentEntity(), &Entity::_EMPTY());
  // The write did not land on the shared empty entity either.
  EXPECT_EQ(Entity::_EMPTY().originX, 0);
}

}  // namespace
}  // namespace corvel
