/*
 * Tests Scene membership and frame behaviour. It covers queued add, remove and recycle requests
 * that take effect in updateLists, update and draw order across layers, and the class, type and
 * name indexes. It also covers create and its recycle chain, draw-order moves within a layer, the
 * addGraphic and addMask helpers, and reading fields by name. Probes and RecordingGraphics share
 * one journal, so each test compares exact callback order. SceneWalkTest checks what a walk over
 * members does when members or a graphic change during it.
 */
#include <gtest/gtest.h>

#include "SceneFixtures.hpp"
#include "corvel/Mask.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "rt/Int32.hpp"

namespace corvel {
namespace {

using testing::Journal;
using testing::Probe;
using testing::RecordingGraphic;

class SceneTest : public ::testing::Test {
 protected:
  // Builds a Probe on the given layer with a RecordingGraphic; both write the same label into the
  // fixture journal.
  std::shared_ptr<Probe> probe(const std::string& label, int32_t layer = 0) {
    auto p = std::make_shared<Probe>(journal, label);
    p->set_layer(layer);
    p->set_graphic(std::make_shared<RecordingGraphic>(journal, label));
    return p;
  }
  std::vector<std::shared_ptr<Entity>> members() const {
    std::vector<std::shared_ptr<Entity>> all;
    scene->getAll(all);
    return all;
  }
  // One frame in the engine's order: queues, update, queues without additions, render.
  void frame() {
    scene->updateLists();
    scene->update();
    // The second updateLists(false) applies removals made during update but leaves additions
    // queued for the next frame.
    scene->updateLists(false);
    scene->render();
  }

  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<Scene> scene = std::make_shared<Scene>();
};

TEST_F(SceneTest, QueueRequestsResolveWhenApplied) {
  struct Case {
    const char* name;
    std::function<void(Scene&, const std::shared_ptr<Probe>&)> requests;
    bool member;
    Journal hooks;
  };
  // Expected outcomes: adding twice gives one member and one added hook, and add then remove
  // cancels with no hooks. Adding twice and then removing still leaves a member with one added
  // hook, and removing a free entity does nothing.
  const std::vector<Case> cases = {
      {"add twice", [](Scene& s, auto& e) { s.add(e), s.add(e); }, true, {"added:e"}},
      {"add then remove", [](Scene& s, auto& e) { s.add(e), s.remove(e); }, false, {}},
      {"add twice then remove",
       [](Scene& s, auto& e) { s.add(e), s.add(e), s.remove(e); },
       true,
       {"added:e"}},
      {"remove a free entity", [](Scene& s, auto& e) { s.remove(e); }, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_shared<Scene>();
    auto log = std::make_shared<Journal>();
    auto e = std::make_shared<Probe>(log, "e");
    c.requests(*s, e);
    s->updateLists();
    EXPECT_EQ(e->get_scene() == s.get(), c.member);
    EXPECT_EQ(s->get_count(), c.member ? 1 : 0);
    EXPECT_EQ(*log, c.hooks);
  }
}

TEST_F(SceneTest, RemoveThenAddMovesMemberToTheTails) {
  auto a = probe("a"), b = probe("b");
  scene->add(a);
  scene->add(b);
  scene->updateLists();
  journal->clear();

  // Removing and re-adding in one batch runs both hooks and moves a to the tail, giving members
  // {b, a} with a last on layer 0.
  scene->remove(a);
  scene->add(a);
  scene->updateLists();

  EXPECT_EQ(*journal, (Journal{"removed:a", "added:a"}));
  EXPECT_EQ(members(), (std::vector<std::shared_ptr<Entity>>{b, a}));
  EXPECT_EQ(scene->layerLast(0), a);
}

TEST_F(SceneTest, EntityOfAnotherSceneIsSkippedUntilItsRemovalIsApplied) {
  auto other = std::make_shared<Scene>();
  auto e = probe("e");
  other->add(e);
  other->updateLists();

  scene->add(e);
  scene->remove(e);  // a removal here does not touch the other scene's member
  scene->updateLists();
  scene->add(e);
  // Adding again while the entity still belongs to the other scene is ignored.
  scene->updateLists();
  EXPECT_EQ(e->get_scene(), other.get());
  EXPECT_EQ(scene->get_count(), 0);
  EXPECT_EQ(other->get_count(), 1);

  other->remove(e);
  other->updateLists();
  // Once the other scene has applied its removal, the add succeeds.
  scene->add(e);
  scene->updateLists();
  EXPECT_EQ(e->get_scene(), scene.get());
}

TEST_F(SceneTest, EntityAddedDuringUpdateJoinsAtTheNextFrame) {
  auto older = probe("old"), late = probe("late");
  // The first update queues late; it joins at the next frame's first updateLists, so that frame's
  // journal begins with added:late.
  older->onUpdate = [&](Probe&) {
    if (late->get_scene() == nullptr) scene->add(late);
  };
  scene->add(older);
  frame();
  EXPECT_EQ(*journal, (Journal{"added:old", "update:old", "draw:old@0"}));

  journal->clear();
  frame();
  EXPECT_EQ(*journal, (Journal{"added:late", "update:old", "update:late", "draw:old@0", "draw:late@0"}));
}

TEST_F(SceneTest, RemovalRequestedDuringUpdateTakesEffectBeforeDrawing) {
  auto e = probe("e");
  e->onUpdate = [&](Probe& self) {
    // The removal is applied by the frame's updateLists(false), so no draw line follows.
    scene->remove(std::static_pointer_cast<Entity>(self.shared_from_this()));
  };
  scene->add(e);
  frame();
  EXPECT_EQ(*journal, (Journal{"added:e", "update:e", "removed:e"}));
}

TEST_F(SceneTest, LayersDrawFromLargestNumberToSmallest) {
  scene->add(probe("zero", 0));
  scene->add(probe("back", 5));
  scene->add(probe("front", -2));
  scene->updateLists();
  journal->clear();
  scene->render();
  // The largest layer number is drawn first, and layerList reports layers in the same order.
  EXPECT_EQ(*journal, (Journal{"draw:back@5", "draw:zero@0", "draw:front@-2"}));
  EXPECT_EQ(scene->layerList(), (std::vector<int32_t>{5, 0, -2}));
}

TEST_F(SceneTest, LookupsOverLayersAndClasses) {
  EXPECT_EQ(scene->get_farthest(), nullptr);
  EXPECT_EQ(scene->get_layerNearest(), 0);
  auto back = probe("back", 5), front = probe("front", -2), frontLast = probe("front2", -2);
  auto plain = std::make_shared<Entity>();
  scene->addList({plain, back, front, frontLast});
  scene->updateLists();
  // get_nearest and layerNearest report layer 5; get_farthest gives the last entity added on layer
  // -2.
  EXPECT_EQ(scene->get_nearest(), back);
  EXPECT_EQ(scene->get_farthest(), frontLast);
  EXPECT_EQ(scene->get_layerNearest(), 5);
  EXPECT_EQ(scene->get_layerFarthest(), -2);
  EXPECT_EQ(scene->classFirst(Probe::staticClassInfo()), back);
  EXPECT_EQ(scene->classFirst(Entity::staticClassInfo()), plain);

  std::vector<std::shared_ptr<Entity>> into{plain, plain};
  // getClass appends the three probes after the two existing entries, with back first.
  scene->getClass(Probe::staticClassInfo(), into);
  EXPECT_EQ(into.size(), 5u);
  EXPECT_EQ(into[2], back);
}

TEST_F(SceneTest, InactiveEntityStillUpdatesItsActiveGraphic) {
  auto e = probe("e");
  e->active = false;
  // The entity is skipped by update, but its active graphic is still updated.
  e->get_graphic()->active = true;
  scene->add(e);
  scene->updateLists();
  journal->clear();
  scene->update();
  EXPECT_EQ(*journal, (Journal{"gupdate:e"}));
}

TEST_F(SceneTest, HiddenLayerStaysHiddenWhenItEmptiesAndRefills) {
  auto e = probe("e", 3);
  // The layer is hidden before it exists. It stays hidden after it empties (zero layers) and
  // refills, while other layers default to visible.
  scene->showLayer(3, false);
  scene->add(e);
  scene->updateLists();
  journal->clear();
  scene->render();
  EXPECT_TRUE(journal->empty());

  scene->remove(e);
  scene->updateLists();
  EXPECT_EQ(scene->get_layers(), 0);
  scene->add(e);
  scene->updateLists();
  journal->clear();
  scene->render();
  EXPECT_TRUE(journal->empty());
  EXPECT_FALSE(scene->layerVisible(3));
  EXPECT_TRUE(scene->layerVisible(4));
}

TEST_F(SceneTest, InvisibleEntityIsNotDrawn) {
  auto e = probe("e");
  e->visible = false;
  scene->add(e);
  scene->updateLists();
  journal->clear();
  scene->render();
  EXPECT_TRUE(journal->empty());
}

TEST_F(SceneTest, RecycledEntityComesBackFromCreateAsItWas) {
  // The arguments after true go to the Probe constructor. After recycle is applied the entity has
  // no scene. A bare create then returns the same object with score intact and queues it, so the
  // next updateLists logs added:e.
  auto e = scene->create<Probe>(true, journal, "e");
  e->score = 42;
  scene->updateLists();
  scene->recycle(e);
  scene->updateLists();
  EXPECT_EQ(e->get_scene(), nullptr);

  auto again = scene->create<Probe>();
  EXPECT_EQ(again, e);
  EXPECT_EQ(again->score, 42);
  journal->clear();
  scene->updateLists();
  EXPECT_EQ(*journal, (Journal{"added:e"}));
  // With the chain now empty, create returns a new object.
  EXPECT_NE(scene->create<Probe>(false), e);
}

TEST_F(SceneTest, CreateByClassValueReusesTheChainToo) {
  auto e = std::make_shared<Entity>();
  scene->add(e);
  scene->updateLists();
  scene->recycle(e);
  scene->updateLists();
  // Creating by class info also takes from the recycle chain. The chain is then empty, so the next
  // call builds a new Entity with the values 3 and 4 as x and y.
  EXPECT_EQ(scene->create(Entity::staticClassInfo(), false), e);
  auto fresh = scene->create(Entity::staticClassInfo(), false, {rt::Value(3.0), rt::Value(4.0)});
  EXPECT_NE(fresh, e);
  EXPECT_EQ(fresh->x, 3.0);
  EXPECT_EQ(fresh->y, 4.0);
}

TEST_F(SceneTest, RecyclingTwiceDoesNotCloseTheChainOnItself) {
  auto e = std::make_shared<Probe>(journal, "e");
  // Recycling twice before the queue is applied, and again once e is the only link, leaves
  // _recycleNext null rather than pointing back at e.
  scene->recycle(e);
  scene->recycle(e);
  scene->updateLists();
  scene->recycle(e);  // already the (only) link of its chain
  scene->updateLists();
  EXPECT_EQ(e->_recycleNext, nullptr);

  EXPECT_EQ(scene->create<Probe>(false), e);
  // The first create takes e and empties the chain, so the second builds a new Probe.
  EXPECT_NE(scene->create<Probe>(false), e);

  scene->recycle(e);
  scene->updateLists();
  scene->clearRecycledAll();  // would never end on a looped chain
  EXPECT_NE(scene->create<Probe>(false), e);
}

TEST_F(SceneTest, RecycleChainHandsOutTheMostRecentFirst) {
  auto a = std::make_shared<Probe>(), b = std::make_shared<Probe>();
  scene->recycle(a);
  scene->recycle(b);
  scene->updateLists();
  // b was recycled last and is handed out first.
  EXPECT_EQ(scene->create<Probe>(false), b);
  EXPECT_EQ(scene->create<Probe>(false), a);
}

TEST_F(SceneTest, ClassCountsFollowMembership) {
  auto a = probe("a"), b = probe("b");
  scene->addList({a, b});
  scene->updateLists();
  EXPECT_EQ(scene->classCount("corvel.testing.Probe"), 2);
  scene->remove(a);
  scene->updateLists();
  EXPECT_EQ(scene->classCount("corvel.testing.Probe"), 1);
}

TEST_F(SceneTest, RemoveUpdateOfANonMemberLeavesCountsAlone) {
  auto stranger = std::make_shared<Entity>();
  // removeUpdate on a non-member leaves the class count alone, both in an empty scene and beside a
  // real member.
  scene->removeUpdate(stranger);
  EXPECT_EQ(scene->classCount("com.corvel.Entity"), 0);

  auto member = std::make_shared<Entity>();
  scene->add(member);
  scene->updateLists();
  scene->removeUpdate(stranger);
  EXPECT_EQ(scene->classCount("com.corvel.Entity"), 1);
}

TEST_F(SceneTest, UpdateListsWithoutAdditionsKeepsThemQueued) {
  auto stays = probe("stays"), goes = probe("goes"), waits = probe("waits");
  scene->addList({stays, goes});
  scene->updateLists();
  scene->remove(goes);
  scene->add(waits);
  scene->recycle(goes);
  // updateLists(false) applies the removal and the recycle, as the create below shows, but leaves
  // waits queued until a full updateLists.
  scene->updateLists(false);
  EXPECT_EQ(members(), (std::vector<std::shared_ptr<Entity>>{stays}));
  EXPECT_EQ(waits->get_scene(), nullptr);
  EXPECT_EQ(scene->create<Probe>(false), goes);
  scene->updateLists();
  EXPECT_EQ(waits->get_scene(), scene.get());
}

TEST_F(SceneTest, BringToFrontPutsTheEntityFirstDrawnInItsLayer) {
  auto a = probe("a"), b = probe("b"), stranger = probe("s");
  scene->addList({a, b});
  scene->updateLists();

  // For a member, bringToFront returns true and b becomes the first drawn in its layer.
  EXPECT_TRUE(scene->bringToFront(b));
  EXPECT_TRUE(scene->isAtFront(b));
  EXPECT_TRUE(scene->isAtBack(a));
  journal->clear();
  scene->render();
  EXPECT_EQ(*journal, (Journal{"draw:b@0", "draw:a@0"}));

  EXPECT_TRUE(scene->sendToBack(b));
  EXPECT_TRUE(scene->isAtBack(b));
  EXPECT_FALSE(scene->bringToFront(stranger));
  EXPECT_FALSE(scene->isAtFront(stranger));
}

TEST_F(SceneTest, BringForwardAndSendBackwardOnlyAnswerMembership) {
  auto a = probe("a"), b = probe("b"), stranger = probe("s");
  scene->addList({a, b});
  scene->updateLists();
  // Both calls return true for members and false for a stranger; afterwards a is at the front and
  // b at the back.
  EXPECT_TRUE(scene->bringForward(a));
  EXPECT_TRUE(scene->sendBackward(b));
  EXPECT_FALSE(scene->bringForward(stranger));
  EXPECT_TRUE(scene->isAtFront(a));
  EXPECT_TRUE(scene->isAtBack(b));
}

TEST_F(SceneTest, TypeAndNameIndexesFollowSetters) {
  auto a = probe("a"), b = probe("b");
  // The type index follows set_type whether it is called before or after joining, and lists the
  // newest typed entity first.
  a->set_type("solide");
  scene->addList({a, b});
  scene->updateLists();
  b->set_type("solide");
  EXPECT_EQ(scene->typeCount("solide"), 2);
  EXPECT_EQ(scene->entitiesForType("solide")->front(), b);  // newest first

  // Renaming moves the registry entry, and removing the member drops its name.
  b->set_name("boss");
  EXPECT_EQ(scene->getInstance("boss"), b);
  b->set_name("chef");
  EXPECT_EQ(scene->getInstance("boss"), nullptr);
  EXPECT_EQ(scene->getInstance("chef"), b);

  scene->remove(b);
  scene->updateLists();
  EXPECT_EQ(scene->typeCount("solide"), 1);
  EXPECT_EQ(scene->getInstance("chef"), nullptr);
  // After b is removed, a is the only entity of type "solide", so clearing its type leaves no
  // unique types.
  a->set_type("");
  EXPECT_EQ(scene->get_uniqueTypes(), 0);
}

TEST_F(SceneTest, NameSetterWritesTheRegistryWithoutTheRegisterHooks) {
  // Counts calls to the overridable name hooks. Neither adding a named entity nor renaming it
  // calls them, yet getInstance follows the new name.
  struct HookedScene : Scene {
    int hooks = 0;
    void registerName(const std::shared_ptr<Entity>&) override { ++hooks; }
    void unregisterName(const std::shared_ptr<Entity>&) override { ++hooks; }
  };
  auto hooked = std::make_shared<HookedScene>();
  auto e = probe("e");
  e->set_name("boss");
  hooked->add(e);
  hooked->updateLists();
  e->set_name("chef");
  EXPECT_EQ(hooked->hooks, 0);
  EXPECT_EQ(hooked->getInstance("chef"), e);
  EXPECT_EQ(hooked->getInstance("boss"), nullptr);
}

TEST_F(SceneTest, AddGraphicAndAddMaskMakePlainEntities) {
  auto g = std::make_shared<RecordingGraphic>(journal, "g");
  // addGraphic places g on layer 2 at (10, 20) in an entity that is inactive but visible. addMask
  // makes an invisible, inactive entity of type "wall".
  auto drawn = scene->addGraphic(g, 2, 10, 20);
  auto probeOnly = scene->addMask(std::make_shared<Mask>(), "wall", 1, 2);
  scene->updateLists();
  EXPECT_FALSE(drawn->active);
  EXPECT_TRUE(drawn->visible);
  EXPECT_EQ(drawn->get_layer(), 2);
  EXPECT_EQ(drawn->get_graphic(), g);
  EXPECT_FALSE(probeOnly->visible);
  EXPECT_FALSE(probeOnly->active);
  EXPECT_EQ(probeOnly->get_type(), "wall");
  EXPECT_EQ(scene->typeCount("wall"), 1);
}

TEST_F(SceneTest, RemoveAllTakesOnlyMembers) {
  auto a = probe("a"), pending = probe("p");
  scene->add(a);
  scene->updateLists();
  scene->add(pending);
  // pending is still queued, so removeAll takes only a. After updateLists, pending is the sole
  // member.
  scene->removeAll();
  scene->updateLists();
  EXPECT_EQ(members(), (std::vector<std::shared_ptr<Entity>>{pending}));
}

TEST_F(SceneTest, MouseIsTheScreenMousePlusTheCamera) {
  CV::screen = std::make_shared<Screen>();
  scene->camera->setTo(10.7, -3.2);
  // The screen mouse plus the camera offset is converted with rt::toInt32.
  EXPECT_EQ(scene->get_mouseX(), rt::toInt32(CV::screen->get_mouseX() + 10.7));
  EXPECT_EQ(scene->get_mouseY(), rt::toInt32(CV::screen->get_mouseY() - 3.2));
}

TEST_F(SceneTest, DestroyedSceneLeavesNoLinkInItsMembers) {
  auto e = probe("e");
  scene->add(e);
  scene->updateLists();
  // Destroying the scene clears the scene link held by its members.
  scene.reset();
  EXPECT_EQ(e->get_scene(), nullptr);
}

TEST_F(SceneTest, PropertiesReadByNameRunTheirGetters) {
  CV::screen = std::make_shared<Screen>();
  auto back = probe("back", 5), front = probe("front", -2);
  back->set_type("solide");
  scene->add(back);
  scene->add(front);
  scene->updateLists();
  scene->camera->setTo(7, 9);

  struct Case {
    const char* name;
    rt::Value expected;
  };
  // Each field read by name must equal its getter. Here "first" and "nearest" are back, the first
  // added and on layer 5, and "farthest" is front on layer -2.
  const Case cases[] = {
      {"count", rt::Value(2)},
      {"layers", rt::Value(2)},
      {"uniqueTypes", rt::Value(1)},
      {"layerNearest", rt::Value(5)},
      {"layerFarthest", rt::Value(-2)},
      {"first", rt::Value(std::static_pointer_cast<Entity>(back))},
      {"nearest", rt::Value(std::static_pointer_cast<Entity>(back))},
      {"farthest", rt::Value(std::static_pointer_cast<Entity>(front))},
      {"mouseX", rt::Value(scene->get_mouseX())},
      {"mouseY", rt::Value(scene->get_mouseY())},
      {"sprite", rt::Value(scene->sprite)},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::getField(*scene, c.name), c.expected) << c.name;
  EXPECT_EQ(rt::getField(*back, "scene").object(), scene);
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

using testing::Journal;
using testing::Probe;
using testing::RecordingGraphic;

class SceneWalkTest : public ::testing::Test {
 protected:
  // Unlike SceneTest's helper, leaves every probe on layer 0.
  std::shared_ptr<Probe> probe(const std::string& label) {
    auto p = std::make_shared<Probe>(journal, label);
    p->set_graphic(std::make_shared<RecordingGraphic>(journal, label));
    return p;
  }

  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<Scene> scene = std::make_shared<Scene>();
};

// The walk does not hold a count per member: what the scene lets go of
// during the walk stays alive until the walk is over, and is still visited.
TEST_F(SceneWalkTest, AMemberDroppedDuringTheWalkLivesUntilItEnds) {
  auto first = probe("first");
  std::weak_ptr<Entity> second;
  {
    auto other = probe("second");
    second = other;
    scene->add(first);
    scene->add(other);
    scene->updateLists();
  }
  first->onUpdate = [&](Probe&) {
    // The removal is applied in the middle of the walk and runs the removed hook at once.
    scene->remove(second.lock());
    scene->updateLists();  // applied at once, in the middle of the walk
    EXPECT_FALSE(second.expired());
  };
  journal->clear();
  scene->update();
  // second is still updated after its removal, and is freed only once the walk ends, leaving one
  // member.
  EXPECT_EQ(*journal, (Journal{"update:first", "removed:second", "update:second"}));
  EXPECT_TRUE(second.expired());
  EXPECT_EQ(scene->get_count(), 1);
}

// A walk started from inside another has its own list of members: the outer
// walk goes on with the members it started with.
TEST_F(SceneWalkTest, NestedWalksKeepTheirOwnMembers) {
  auto a = probe("a"), b = probe("b"), c = probe("c"), d = probe("d");
  bool nested = false;
  // a starts one nested walk only. The nested walk removes c, adds d, applies both and updates a,
  // b and d. The outer walk then continues with b and c from its own starting list.
  a->onUpdate = [&](Probe&) {
    if (nested) return;
    nested = true;
    scene->remove(c);
    scene->add(d);
    scene->updateLists();
    scene->update();
  };
  for (auto& e : {a, b, c}) scene->add(e);
  scene->updateLists();
  journal->clear();
  scene->update();
  EXPECT_EQ(*journal, (Journal{"update:a", "removed:c", "added:d", "update:a", "update:b", "update:d",
                               "update:b", "update:c"}));
}

// An active graphic whose update takes it off its entity; it tells when it
// was destroyed.
class SelfRemovingGraphic : public Graphic {
 public:
  // Records whether the destructor ran while update was still on the stack.
  enum class End { kAlive, kDuringItsUpdate, kAfterItsUpdate };
  SelfRemovingGraphic(Entity& owner, End& end) : owner_(owner), end_(end) { active = true; }
  ~SelfRemovingGraphic() override { end_ = updating_ ? End::kDuringItsUpdate : End::kAfterItsUpdate; }
  void update() override {
    updating_ = true;
    // This may drop the entity's reference to the graphic; the test expects destruction to happen
    // only after update returns.
    owner_.set_graphic(nullptr);
    updating_ = false;
  }

 private:
  Entity& owner_;
  End& end_;
  bool updating_ = false;
};

TEST_F(SceneWalkTest, AGraphicTakenOffByItsOwnUpdateLivesThroughIt) {
  auto end = SelfRemovingGraphic::End::kAlive;
  auto e = std::make_shared<Entity>();
  e->set_graphic(std::make_shared<SelfRemovingGraphic>(*e, end));
  scene->add(e);
  scene->updateLists();
  scene->update();
  EXPECT_EQ(end, SelfRemovingGraphic::End::kAfterItsUpdate);
  EXPECT_EQ(e->get_graphic(), nullptr);
}

}  // namespace
}  // namespace corvel
