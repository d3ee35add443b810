/*
 * Checks EventDispatcher's listener handling, both directly and on a chain of Sprites: priority
 * order, filtering by event type, the capture, target and bubble phases, the two ways to stop
 * propagation, changes to the listener list during a dispatch, and removal by the ListenerId that
 * addEventListener returns. The third argument of addEventListener is the capture flag and the
 * fourth the priority, as the calls here use them. The Path fixture links top, middle and leaf, so
 * an event dispatched on leaf passes through both ancestors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plinth/display/Sprite.hpp"
#include "plinth/events/EventDispatcher.hpp"

using plinth::display::Sprite;
using plinth::events::Event;
using plinth::events::EventDispatcher;
using plinth::events::EventPhase;
using plinth::events::ListenerId;

namespace {

std::shared_ptr<EventDispatcher> makeDispatcher() { return std::make_shared<EventDispatcher>(); }

// The two listeners added without a priority run between 5 and -1, so the default priority behaves
// as 0; within one priority, listeners run in the order they were added.
TEST(EventDispatcherTest, HigherPrioritiesRunFirstAndEqualOnesInOrderAdded) {
  auto d = makeDispatcher();
  std::vector<std::string> order;
  d->addEventListener("ping", [&](Event&) { order.push_back("0a"); });
  d->addEventListener(
      "ping", [&](Event&) { order.push_back("5a"); }, false, 5);
  d->addEventListener(
      "ping", [&](Event&) { order.push_back("-1"); }, false, -1);
  d->addEventListener(
      "ping", [&](Event&) { order.push_back("5b"); }, false, 5);
  d->addEventListener("ping", [&](Event&) { order.push_back("0b"); });
  Event e("ping");
  d->dispatchEvent(e);
  EXPECT_EQ(order, (std::vector<std::string>{"5a", "5b", "0a", "0b", "-1"}));
}

TEST(EventDispatcherTest, OnlyListenersOfTheEventTypeRun) {
  auto d = makeDispatcher();
  int pings = 0;
  d->addEventListener("ping", [&](Event&) { ++pings; });
  Event other("pong");
  d->dispatchEvent(other);
  EXPECT_EQ(pings, 0);
  // hasEventListener looks only at the given type, so the ping listener does not count for pong.
  EXPECT_TRUE(d->hasEventListener("ping"));
  EXPECT_FALSE(d->hasEventListener("pong"));
}

// stage-like top -> middle -> leaf, each recording the phase it heard.
struct Path : ::testing::Test {
  std::shared_ptr<Sprite> top = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> middle = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();
  std::vector<std::string> heard;

  void SetUp() override {
    top->addChild(middle);
    middle->addChild(leaf);
  }
  // Adds two listeners to at: a capture listener that labels any phase other than Capturing as
  // other, and a normal listener that labels AtTarget as target and anything else as bubble.
  void listenAll(const std::shared_ptr<Sprite>& at, const std::string& name) {
    at->addEventListener(
        "ping",
        [this, name](Event& e) {
          heard.push_back(name + (e.eventPhase == EventPhase::Capturing ? ":capture" : ":other"));
        },
        true);
    at->addEventListener("ping", [this, name](Event& e) {
      heard.push_back(name + (e.eventPhase == EventPhase::AtTarget ? ":target" : ":bubble"));
    });
  }
};

TEST_F(Path, CaptureRunsDownToTheTargetAndBubblingBackUp) {
  listenAll(top, "top");
  listenAll(middle, "middle");
  listenAll(leaf, "leaf");
  Event e("ping", true);
  leaf->dispatchEvent(e);
  // A capture listener does not run at the target itself.
  EXPECT_EQ(heard, (std::vector<std::string>{"top:capture", "middle:capture", "leaf:target", "middle:bubble",
                                             "top:bubble"}));
  // target stays leaf, the object dispatchEvent was called on, even after the event has bubbled up
  // to top.
  EXPECT_EQ(e.target, leaf.get());
}

TEST_F(Path, AnEventThatDoesNotBubbleStopsAtTheTarget) {
  listenAll(top, "top");
  listenAll(leaf, "leaf");
  Event e("ping", false);
  leaf->dispatchEvent(e);
  // Without bubbling, the capture on top still runs and leaf hears the event at the target, but
  // nothing runs on the way back up.
  EXPECT_EQ(heard, (std::vector<std::string>{"top:capture", "leaf:target"}));
}

TEST_F(Path, StopPropagationFinishesTheCurrentObjectButNoOther) {
  // stopPropagation in middle's first capture listener still lets middle's second capture listener
  // run, but leaf never receives the event.
  middle->addEventListener(
      "ping", [](Event& e) { e.stopPropagation(); }, true);
  middle->addEventListener(
      "ping", [this](Event&) { heard.push_back("middle:second"); }, true);
  listenAll(leaf, "leaf");
  Event e("ping", true);
  leaf->dispatchEvent(e);
  EXPECT_EQ(heard, (std::vector<std::string>{"middle:second"}));
}

TEST_F(Path, StopImmediatePropagationSkipsTheRestOfTheObject) {
  // stopImmediatePropagation at the target skips leaf's later listener and the bubble back to top;
  // top's capture listener has already run by then.
  leaf->addEventListener("ping", [](Event& e) { e.stopImmediatePropagation(); });
  leaf->addEventListener("ping", [this](Event&) { heard.push_back("leaf:second"); });
  listenAll(top, "top");
  Event e("ping", true);
  leaf->dispatchEvent(e);
  EXPECT_EQ(heard, (std::vector<std::string>{"top:capture"}));
}

TEST(EventDispatcherTest, AListenerRemovedDuringADispatchNoLongerRuns) {
  auto d = makeDispatcher();
  std::vector<std::string> order;
  // second is captured by reference and set as soon as the second listener is added, so the right
  // id is in place before the dispatch starts.
  ListenerId second = 0;
  d->addEventListener("ping", [&](Event&) {
    order.push_back("first");
    d->removeEventListener("ping", second);
  });
  second = d->addEventListener("ping", [&](Event&) { order.push_back("second"); });
  Event e("ping");
  d->dispatchEvent(e);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

TEST(EventDispatcherTest, AListenerAddedDuringADispatchRunsFromTheNextOne) {
  auto d = makeDispatcher();
  int added = 0;
  bool once = false;
  d->addEventListener("ping", [&](Event&) {
    if (once) return;
    once = true;
    // Although its priority of 10 outranks the running listener, the new listener does not join
    // the dispatch already in progress and first runs on the next one; once stops later dispatches
    // from adding more.
    d->addEventListener(
        "ping", [&](Event&) { ++added; }, false, 10);
  });
  Event first("ping");
  d->dispatchEvent(first);
  EXPECT_EQ(added, 0);
  Event second("ping");
  d->dispatchEvent(second);
  EXPECT_EQ(added, 1);
}

TEST(EventDispatcherTest, AListenerThatRemovesItselfKeepsItsStateUntilItReturns) {
  auto d = makeDispatcher();
  auto payload = std::make_shared<std::string>("still here");
  std::string seen;
  ListenerId self = 0;
  // After payload.reset the closure's copy is the only owner of the string, so removing the
  // listener while it runs must not destroy the closure before it reads payload.
  self = d->addEventListener("ping", [&, payload](Event&) {
    d->removeEventListener("ping", self);
    seen = *payload;  // the closure must outlive its own removal
  });
  payload.reset();
  Event e("ping");
  d->dispatchEvent(e);
  EXPECT_EQ(seen, "still here");
  EXPECT_FALSE(d->hasEventListener("ping"));
}

TEST(EventDispatcherTest, RemovalIsByTokenAndCapturePhase) {
  auto d = makeDispatcher();
  int calls = 0;
  auto count = [&](Event&) { ++calls; };
  // The same callable is registered twice; each registration gets its own ListenerId, and removal
  // takes out only the one whose id, type and capture flag all match.
  ListenerId a = d->addEventListener("ping", count);
  d->addEventListener("ping", count);
  d->removeEventListener("ping", a, true);  // registered without capture: stays
  d->removeEventListener("pong", a);        // another type: stays
  Event e1("ping");
  d->dispatchEvent(e1);
  // Both registrations survived the mismatched removals, so one dispatch counts 2.
  EXPECT_EQ(calls, 2);
  d->removeEventListener("ping", a);
  d->removeEventListener("ping", a);  // a second removal does nothing
  Event e2("ping");
  d->dispatchEvent(e2);
  // Only the second registration remains, so calls rises by 1 to 3.
  EXPECT_EQ(calls, 3);
}

}  // namespace
