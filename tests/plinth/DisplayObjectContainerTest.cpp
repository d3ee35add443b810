/*
 * Checks child handling in DisplayObjectContainer on Sprites and a Stage: which of the added,
 * removed, addedToStage and removedFromStage events fire and in what order, how re-adding,
 * reparenting and removal inside a listener resolve, which children are refused with which
 * rt::Error message, and coordinate conversion away from the stage. The DisplayTree fixture gives
 * each test a fresh stage and a log. Its sprite helper names a sprite and logs each of those four
 * events only when the sprite itself is the target, so events that merely pass through it are not
 * recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plinth/display/DisplayObjectContainer.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Error.hpp"

using plinth::display::DisplayObject;
using plinth::display::Sprite;
using plinth::display::Stage;
using plinth::events::Event;
using plinth::geom::Point;

namespace {

struct DisplayTree : ::testing::Test {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600, 60, 0xFFFFFF);
  std::vector<std::string> log;

  std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    for (const char* type : {Event::ADDED, Event::REMOVED, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
      s->addEventListener(type, [this, raw = s.get(), type](Event& e) {
        if (e.target == raw) log.push_back(raw->name + ":" + type);
      });
    return s;
  }
};

// Runs call and requires it to throw rt::Error with exactly this message; returning normally
// counts as a test failure, and other exception types are not caught.
void expectError(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no error; expected \"" << message << "\"";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), message);
  }
}

TEST_F(DisplayTree, AddingToTheStageReachesTheChildAndItsDescendantsBeforeReturning) {
  auto parent = sprite("parent");
  auto child = sprite("child");
  auto grandchild = sprite("grandchild");
  parent->addChild(child);
  child->addChild(grandchild);
  log.clear();
  // Only parent, the object actually inserted, gets added; addedToStage then reaches parent, child
  // and grandchild in that order, all before addChild returns.
  stage->addChild(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:added", "parent:addedToStage", "child:addedToStage",
                                           "grandchild:addedToStage"}));
  EXPECT_EQ(grandchild->stage(), stage.get());
}

TEST_F(DisplayTree, AddingOffTheStageRaisesOnlyAdded) {
  auto parent = sprite("parent");
  auto child = sprite("child");
  parent->addChild(child);
  // Away from the stage only added fires, and the child has no stage.
  EXPECT_EQ(log, (std::vector<std::string>{"child:added"}));
  EXPECT_EQ(child->stage(), nullptr);
}

TEST_F(DisplayTree, AChildAddedByAnAddedToStageListenerHearsTheEventOnce) {
  auto engine = sprite("engine");
  auto scene = sprite("scene");
  // scene joins engine while engine's addedToStage is being dispatched; the count below requires
  // scene to hear addedToStage once, not once from its own addChild and again from engine's pass
  // over its subtree.
  engine->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { engine->addChild(scene); });
  stage->addChild(engine);
  int heard = 0;
  for (auto& line : log) heard += line == "scene:addedToStage";
  EXPECT_EQ(heard, 1);
}

TEST_F(DisplayTree, ReparentingMovesTheChildWithRemoveAndAddEvents) {
  auto a = sprite("a");
  auto b = sprite("b");
  auto child = sprite("child");
  stage->addChild(a);
  stage->addChild(b);
  a->addChild(child);
  log.clear();
  // Moving the child straight from a to b raises removed and removedFromStage for the old place
  // before added and addedToStage for the new one, with no explicit removeChild needed.
  b->addChild(child);
  EXPECT_EQ(log, (std::vector<std::string>{"child:removed", "child:removedFromStage", "child:added",
                                           "child:addedToStage"}));
  EXPECT_EQ(child->parent(), b.get());
  EXPECT_EQ(a->numChildren(), 0);
  EXPECT_EQ(b->getChildAt(0), child);
}

TEST_F(DisplayTree, AddingAChildAlreadyThereOnlyPutsItOnTop) {
  auto first = sprite("first");
  auto second = sprite("second");
  stage->addChild(first);
  stage->addChild(second);
  log.clear();
  // Re-adding an existing child only moves it to the last index, the top, with no events and no
  // duplicate entry.
  stage->addChild(first);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(stage->getChildIndex(first.get()), 1);
  EXPECT_EQ(stage->numChildren(), 2);
}

TEST_F(DisplayTree, RemovingRaisesRemovedFromStageOnTheWholeSubtree) {
  auto parent = sprite("parent");
  auto child = sprite("child");
  parent->addChild(child);
  stage->addChild(parent);
  log.clear();
  // removed goes only to the object taken out, while removedFromStage reaches its whole subtree,
  // parent before child.
  stage->removeChild(parent);
  EXPECT_EQ(
      log, (std::vector<std::string>{"parent:removed", "parent:removedFromStage", "child:removedFromStage"}));
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->stage(), nullptr);
}

TEST_F(DisplayTree, RemoveChildrenWhenTheListHoldsTheOnlyReferences) {
  // The sprites are created inline, so the child list holds their only shared_ptrs; removeChildren
  // must empty the list without using a child after it is released.
  for (int i = 0; i < 3; ++i) stage->addChild(std::make_shared<Sprite>());
  stage->removeChildren();
  EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(DisplayTree, AChildMovedAwayByItsRemovedListenerStaysWhereItWasMoved) {
  auto a = sprite("a");
  auto b = sprite("b");
  auto child = sprite("child");
  stage->addChild(a);
  stage->addChild(b);
  a->addChild(child);
  bool moved = false;
  // The moved flag keeps the listener from acting again if moving the child raises another removed
  // event.
  child->addEventListener(Event::REMOVED, [&](Event&) {
    if (moved) return;
    moved = true;
    b->addChild(child);
  });
  // The move made inside the removed listener must hold: the removal from a may not afterwards
  // take the child out of b or put it back in a.
  a->removeChild(child);
  EXPECT_EQ(child->parent(), b.get());
  EXPECT_EQ(a->numChildren(), 0);
  EXPECT_EQ(b->getChildIndex(child.get()), 0);
}

TEST_F(DisplayTree, InvalidChildrenAreRefused) {
  auto parent = std::make_shared<Sprite>();
  auto child = std::make_shared<Sprite>();
  auto stranger = std::make_shared<Sprite>();
  parent->addChild(child);
  // Each bad call must raise its message and leave the tree unchanged, as the last two checks
  // confirm.
  expectError([&] { parent->removeChild(stranger); },
              "The supplied DisplayObject must be a child of the caller.");
  expectError([&] { parent->removeChild(nullptr); }, "Parameter child must be non-null.");
  expectError([&] { parent->addChild(nullptr); }, "Parameter child must be non-null.");
  expectError([&] { parent->addChild(parent); },
              "An object cannot be added as a child of itself or one of its children.");
  // Adding an ancestor to its own descendant is refused with the same message as adding an object
  // to itself.
  expectError([&] { child->addChild(parent); },
              "An object cannot be added as a child of itself or one of its children.");
  EXPECT_EQ(parent->numChildren(), 1);
  EXPECT_EQ(child->parent(), parent.get());
}

TEST_F(DisplayTree, ContainsItselfAndItsDescendantsOnly) {
  auto parent = std::make_shared<Sprite>();
  auto child = std::make_shared<Sprite>();
  auto grandchild = std::make_shared<Sprite>();
  auto sibling = std::make_shared<Sprite>();
  parent->addChild(child);
  child->addChild(grandchild);
  stage->addChild(parent);
  stage->addChild(sibling);
  // contains counts the object itself and descendants at any depth, but not siblings, ancestors or
  // null.
  EXPECT_TRUE(parent->contains(parent.get()));
  EXPECT_TRUE(parent->contains(grandchild.get()));
  EXPECT_FALSE(parent->contains(sibling.get()));
  EXPECT_FALSE(child->contains(parent.get()));
  EXPECT_FALSE(parent->contains(nullptr));
}

TEST_F(DisplayTree, GlobalToLocalWorksOffTheStage) {
  auto holder = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  holder->x = 10;
  inner->x = 100;
  inner->y = 50;
  inner->scaleX = inner->scaleY = 2;
  holder->addChild(inner);
  // inner's origin sits at (10 + 100, 50) = (110, 50) globally with scale 2, so (130, 70) maps to
  // ((130 - 110) / 2, (70 - 50) / 2) = (10, 10), and localToGlobal reverses this.
  Point local = inner->globalToLocal(Point(130, 70));
  EXPECT_DOUBLE_EQ(local.x, 10);
  EXPECT_DOUBLE_EQ(local.y, 10);
  Point back = inner->localToGlobal(local);
  EXPECT_DOUBLE_EQ(back.x, 130);
  EXPECT_DOUBLE_EQ(back.y, 70);
  // The stage's mouse, seen from a sprite that is not on it.
  stage->mouseStageX = 130;
  stage->mouseStageY = 70;
  // inner is not on any stage, yet it still reports (10, 10), the same result as converting (130,
  // 70).
  EXPECT_DOUBLE_EQ(inner->mouseX(), 10);
  EXPECT_DOUBLE_EQ(inner->mouseY(), 10);
}

TEST_F(DisplayTree, ADestroyedContainerLeavesItsChildrenFreeToJoinAnotherStage) {
  auto child = sprite("child");
  {
    auto parent = std::make_shared<Sprite>();
    parent->addChild(child);
    stage->addChild(parent);
    // Both the stage and the parent are released while the test still holds child, so the child
    // outlives its container.
    stage.reset();
    parent.reset();
  }
  EXPECT_EQ(child->parent(), nullptr);
  auto other = std::make_shared<Stage>(10, 10, 60, 0);
  log.clear();
  other->addChild(child);
  // Once the log is cleared, joining another stage raises just added and addedToStage, and the
  // child takes the new stage as if it had never had a parent.
  EXPECT_EQ(log, (std::vector<std::string>{"child:added", "child:addedToStage"}));
}

}  // namespace
