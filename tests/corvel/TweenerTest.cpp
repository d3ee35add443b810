/*
 * Tests Tweener, which keeps its Tweens in an intrusive doubly-linked list: _tween is the head,
 * _next and _prev are the links, and _parent points back to the owner. updateTweens walks the list
 * from the head. Each test runs with CV::elapsed = 0.1, and make builds a tween whose start,
 * update and finish events log "name:event". The tests cover walk order, tweens leaving or moving
 * while the walk runs, ownership release, timing at the end, easing, looping, percent, fixed
 * steps, errors and access by field name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Tween.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/tweens/TweenEvent.hpp"
#include "support/ErrorText.hpp"

using corvel::CV;
using corvel::Tween;
using corvel::Tweener;
using corvel::TweenType;

namespace {

class TweenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    CV::elapsed = 0.1;
  }
  void TearDown() override { CV::initStatics(); }

  std::shared_ptr<Tweener> owner = std::make_shared<Tweener>();
  std::vector<std::string> log;

  std::shared_ptr<Tween> make(const std::string& name, double duration, TweenType type = TweenType::Persist,
                              Tween::Ease ease = nullptr) {
    // No completion callback is given. Each listener captures name by value.
    auto t = std::make_shared<Tween>(duration, type, nullptr, std::move(ease));
    for (const char* ev : {"start", "update", "finish"})
      t->addEventListener(ev, [this, name](plinth::events::Event& e) { log.push_back(name + ":" + e.type); });
    return t;
  }
};

TEST_F(TweenerTest, WalkAdvancesNewestFirst) {
  // addTween prepends, and the walk starts at the head, so the newest tween updates first.
  for (const char* n : {"first", "second", "third"}) owner->addTween(make(n, 10), true);
  log.clear();
  owner->updateTweens();
  EXPECT_EQ(log, (std::vector<std::string>{"third:update", "second:update", "first:update"}));
}

TEST_F(TweenerTest, OneShotLeavesMidWalkWhileOlderTweensStillAdvance) {
  auto older = owner->addTween(make("older", 10), true);
  int calls = 0;
  std::shared_ptr<Tween> shot;
  shot = std::make_shared<Tween>(0.1, TweenType::OneShot, [&](plinth::events::Event&) {
    ++calls;
    // A OneShot that ends in this 0.1 step is unlinked before its callback runs. The walk still
    // advances the tweens on both sides of it, leaving newer → older.
    EXPECT_EQ(shot->_parent, nullptr);  // unlinked before listeners run
  });
  owner->addTween(shot, true);
  auto newer = owner->addTween(make("newer", 10), true);
  owner->updateTweens();
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(older->_time, 0.1);
  EXPECT_DOUBLE_EQ(newer->_time, 0.1);
  EXPECT_EQ(owner->_tween, newer);
  EXPECT_EQ(newer->_next, older);
  EXPECT_EQ(older->_prev, newer.get());
  // Once unlinked, a restarted tween is never reached by a walk.
  shot->start();  // restarted but no longer owned: nothing advances it
  owner->updateTweens();
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenerTest, CallbacksThatDropTweensMidWalkLeaveNothingDangling) {
  auto older = owner->addTween(make("older", 10), true);
  std::weak_ptr<Tween> middle;
  {
    // The scope ends here, so the list holds middle's only strong reference.
    auto m = make("middle", 10);
    middle = m;
    owner->addTween(m, true);
  }
  auto first = std::make_shared<Tween>(0.1, TweenType::OneShot, [&](plinth::events::Event&) {
    // The list runs first → middle → older. Cancelling middle frees it while it is the walk's next
    // step. The walk stops there, so older is not advanced until the following walk.
    if (auto m = middle.lock()) m->cancel();  // the list held its last reference
  });
  owner->addTween(first, true);
  log.clear();
  owner->updateTweens();
  EXPECT_TRUE(middle.expired());
  EXPECT_TRUE(log.empty());  // the cancelled successor ends this walk, as the order of updates has it
  owner->updateTweens();
  EXPECT_DOUBLE_EQ(older->_time, 0.1);
}

TEST_F(TweenerTest, WalkPassesOverInactiveTweensEvenWithAFinishPending) {
  auto t = make("t", 0.1, TweenType::OneShot);
  t->start();
  t->update();  // advanced by hand to its end, then listed without a start
  t->active = false;
  ASSERT_TRUE(t->_finish);
  // Added without a start: the walk skips an inactive tween even with _finish set, and keeps it
  // listed and owned.
  owner->addTween(t);
  log.clear();
  owner->updateTweens();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(owner->_tween, t);
  EXPECT_EQ(t->_parent, owner.get());
}

TEST_F(TweenerTest, SuccessorMovedToAnotherOwnerMidWalkCarriesTheWalkThere) {
  auto other = std::make_shared<Tweener>();
  auto otherOld = other->addTween(make("otherOld", 10), true);
  owner->addTween(make("older", 10), true);
  auto moved = owner->addTween(make("moved", 10), true);
  // The callback moves the walk's pending successor into other. The walk goes on inside other's
  // list: moved is started by addTween, then updated, and then otherOld is updated. Owner's older
  // is never reached.
  auto first = std::make_shared<Tween>(0.1, TweenType::OneShot, [&](plinth::events::Event&) {
    owner->removeTween(moved);
    other->addTween(moved, true);
  });
  owner->addTween(first, true);
  log.clear();
  owner->updateTweens();
  // The walk follows the successor it had taken into its new list.
  EXPECT_EQ(log, (std::vector<std::string>{"moved:start", "moved:update", "otherOld:update"}));
  EXPECT_EQ(other->_tween, moved);
}

TEST_F(TweenerTest, OneShotFinishingWithoutOwnerRunsItsCallback) {
  int calls = 0;
  auto t = std::make_shared<Tween>(0.1, TweenType::OneShot, [&](plinth::events::Event&) { ++calls; });
  t->start();
  t->update();
  ASSERT_TRUE(t->_finish);
  // finish runs the completion callback even with no owner.
  t->finish();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t->active);
}

TEST_F(TweenerTest, ZeroDurationFinishesAtOnceAndStaysListed) {
  int calls = 0;
  auto t = std::make_shared<Tween>(0, TweenType::OneShot, [&](plinth::events::Event&) { ++calls; });
  t->addEventListener("update", [&](plinth::events::Event&) { ADD_FAILURE() << "updated"; });
  // A zero-length OneShot finishes inside addTween with no update event, and it stays listed.
  // percent is reported as 1 rather than 0 / 0, and restarting fires the callback again.
  owner->addTween(t, true);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t->active);
  owner->updateTweens();
  EXPECT_EQ(owner->_tween, t);
  EXPECT_EQ(t->get_percent(), 1);  // no NaN for a run of no length
  t->start();
  EXPECT_EQ(calls, 2);  // a zero-length one-shot keeps its completion listener
}

TEST_F(TweenerTest, HalfSecondAtThirtyFramesReachesExactlyOne) {
  CV::elapsed = 0.0333;
  auto t = owner->addTween(make("t", 0.5), true);
  // 15 × 0.0333 = 0.4995 < 0.5, so the tween is still running after these steps. The 16th step
  // passes the end, scale is clamped to exactly 1, and the update event precedes the finish event.
  for (int i = 0; i < 15; ++i) owner->updateTweens();
  EXPECT_LT(t->_time, 0.5);
  EXPECT_TRUE(t->active);
  log.clear();
  owner->updateTweens();
  EXPECT_EQ(t->get_scale(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"t:update", "t:finish"}));
  EXPECT_FALSE(t->active);
  EXPECT_EQ(t->get_percent(), 1);
  EXPECT_TRUE(owner->get_hasTween());
  t->start();
  EXPECT_EQ(t->get_percent(), 0);
  EXPECT_TRUE(t->active);
}

TEST_F(TweenerTest, EaseMayLeaveTheRangeButEndsAtOne) {
  CV::elapsed = 0.25;
  // The ease 3x − 1 gives −0.25 at 0.25 and 1.25 at 0.75. At the end scale is forced to 1, not
  // ease(1) = 2.
  auto t = owner->addTween(make("t", 1, TweenType::Persist, [](double x) { return x * 3 - 1; }), true);
  owner->updateTweens();
  EXPECT_DOUBLE_EQ(t->get_scale(), -0.25);
  owner->updateTweens();
  owner->updateTweens();
  EXPECT_DOUBLE_EQ(t->get_scale(), 1.25);
  owner->updateTweens();
  EXPECT_EQ(t->get_scale(), 1);
}

TEST_F(TweenerTest, LoopingRestartsBeforeReportingTheFinish) {
  struct Case {
    const char* name;
    Tween::Ease ease;
    double scale;
  };
  // The time past the end (0.02 of the duration) carries into the new round, eased.
  const Case cases[] = {{"linear", nullptr, 0.02}, {"squared", [](double x) { return x * x; }, 0.0004}};
  for (const Case& c : cases) {
    // 1.02 s over a duration of 1 overshoots by 0.02. That overshoot carries into the next round
    // eased, 0.02 linear or 0.02² = 0.0004 squared. The restart's start event comes before finish.
    CV::elapsed = 1.02;
    auto t = owner->addTween(make("loop", 1, TweenType::Looping, c.ease), true);
    log.clear();
    owner->updateTweens();
    EXPECT_NEAR(t->get_scale(), c.scale, 1e-12) << c.name;
    EXPECT_EQ(t->_time, 0) << c.name;
    EXPECT_TRUE(t->active) << c.name;
    EXPECT_EQ(log, (std::vector<std::string>{"loop:update", "loop:start", "loop:finish"})) << c.name;
    // Removed so the next case starts with an empty owner.
    owner->removeTween(t);
  }
}

TEST_F(TweenerTest, PercentWritesTheTime) {
  auto t = owner->addTween(make("t", 2), true);
  // percent 0.5 of a duration of 2 sets _time to 1, and one walk then adds 0.1.
  t->set_percent(0.5);
  EXPECT_EQ(t->_time, 1);
  owner->updateTweens();
  EXPECT_DOUBLE_EQ(t->_time, 1.1);
}

TEST_F(TweenerTest, FixedStepCountsUpdates) {
  // In fixed mode each update adds 1 to _time regardless of elapsed.
  CV::fixed = true;
  auto t = owner->addTween(make("t", 3), true);
  owner->updateTweens();
  EXPECT_EQ(t->_time, 1);
}

TEST_F(TweenerTest, ErrorsLeaveBothListsUnchanged) {
  auto other = std::make_shared<Tweener>();
  auto a = owner->addTween(make("a", 1));
  auto b = other->addTween(make("b", 1));
  // A tween owned by another Tweener can be neither removed nor added here, and re-adding a tween
  // already owned is refused. None of these errors changes either list.
  EXPECT_EQ(testing_support::errorText([&] { owner->removeTween(b); }),
            "Core object does not contain Tween.");
  EXPECT_EQ(testing_support::errorText([&] { owner->addTween(b); }),
            "Cannot add a Tween object more than once.");
  EXPECT_EQ(testing_support::errorText([&] { owner->addTween(a); }),
            "Cannot add a Tween object more than once.");
  EXPECT_EQ(owner->_tween, a);
  EXPECT_EQ(a->_next, nullptr);
  EXPECT_EQ(a->_parent, owner.get());
  EXPECT_EQ(other->_tween, b);
  EXPECT_EQ(b->_parent, other.get());
  owner->removeTween(a);
  EXPECT_EQ(testing_support::errorText([&] { owner->removeTween(a); }),
            "Core object does not contain Tween.");
}

TEST_F(TweenerTest, RemovingATweenPassedAsOneOfTheLinksItself) {
  auto a = owner->addTween(make("a", 1));
  auto b = owner->addTween(make("b", 1));
  auto c = owner->addTween(make("c", 1));
  // Passing the head field itself still returns c and relinks b as the new head. Passing b's own
  // _next link removes a, and c stays unowned.
  EXPECT_EQ(owner->removeTween(owner->_tween), c);  // the head, by the owner's own field
  EXPECT_EQ(owner->_tween, b);
  EXPECT_EQ(b->_prev, nullptr);
  EXPECT_EQ(b->_next, a);
  EXPECT_EQ(b->_parent, owner.get());
  EXPECT_EQ(owner->removeTween(b->_next), a);  // a neighbour's link
  EXPECT_EQ(b->_next, nullptr);
  EXPECT_EQ(a->_parent, nullptr);
  EXPECT_EQ(c->_parent, nullptr);
}

TEST_F(TweenerTest, ClearTweensUnlinksEveryTween) {
  // Clearing an empty owner is allowed. Clearing a full one resets every tween's _parent, its
  // _next and its active flag.
  owner->clearTweens();
  EXPECT_FALSE(owner->get_hasTween());
  auto a = owner->addTween(make("a", 1), true);
  auto b = owner->addTween(make("b", 1), true);
  owner->clearTweens();
  EXPECT_FALSE(owner->get_hasTween());
  for (auto& t : {a, b}) {
    EXPECT_EQ(t->_parent, nullptr);
    EXPECT_EQ(t->_next, nullptr);
    EXPECT_FALSE(t->active);
  }
  owner->addTween(a);  // a removed tween may be added again
  EXPECT_EQ(owner->_tween, a);
}

TEST_F(TweenerTest, DestroyedOwnerReleasesItsTweens) {
  auto t = make("t", 1);
  {
    auto temporary = std::make_shared<Tweener>();
    // The owner is destroyed at the end of this scope and clears _parent, so cancel has no owner
    // to unlink from.
    temporary->addTween(t, true);
  }
  EXPECT_EQ(t->_parent, nullptr);
  t->cancel();  // no owner left to touch
  EXPECT_FALSE(t->active);
}

TEST_F(TweenerTest, MembersByName) {
  auto t = owner->addTween(make("t", 2), true);
  // percent 0.25 of 2 writes a time of 0.5.
  rt::setField(*t, "percent", 0.25);
  EXPECT_EQ(t->_time, 0.5);
  EXPECT_EQ(rt::getField(*owner, "hasTween").toBool(), true);
  EXPECT_EQ(rt::getField(*t, "scale").toReal(), 0);
  auto older = owner->addTween(make("u", 1));
  owner->addTween(make("v", 1));
  // After removing the head v and adding w, the list reads w → u → t, which the _prev and _next
  // reads below confirm.
  owner->removeTween(owner->_tween);
  auto newer = owner->addTween(make("w", 1));
  EXPECT_EQ(rt::getField(*t, "_parent").object(), owner);
  EXPECT_EQ(rt::getField(*older, "_prev").object(), newer);
  EXPECT_EQ(rt::getField(*older, "_next").object(), t);
  EXPECT_TRUE(rt::getField(*t, "_next").isNull());
  EXPECT_TRUE(rt::getField(*newer, "_prev").isNull());
}

}  // namespace
