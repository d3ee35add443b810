/*
 * Tests of the stage's own state and events: resize, enter-frame order, frame-rate limits, display
 * state and focus. Each test builds a stage, registers listeners or a callback, drives the stage
 * through a series of calls, and compares what was heard, in order, with what is expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"

using plinth::display::Sprite;
using plinth::display::Stage;
using plinth::display::StageDisplayState;
using plinth::events::Event;

namespace {

TEST(StageTest, ResizeIsRaisedOnlyWhenTheSizeChanges) {
  Stage stage(1200, 700, 60, 0xFFFFFF);
  std::vector<std::pair<int, int>> heard;
  stage.addEventListener(Event::RESIZE,
                         [&](Event&) { heard.emplace_back(stage.stageWidth(), stage.stageHeight()); });
  // Resizing to the size the stage already has, or repeating 1000 × 700, raises nothing, so only
  // two of the four calls are heard.
  stage.resizeTo(1200, 700);
  stage.resizeTo(1000, 700);
  stage.resizeTo(1000, 700);
  stage.resizeTo(1000, 650);
  EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1000, 700}, {1000, 650}}));
}

TEST(StageTest, EnterFrameReachesTheStageThenEveryObjectDepthFirst) {
  auto stage = std::make_shared<Stage>(100, 100, 60, 0);
  auto a = std::make_shared<Sprite>();
  auto a1 = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  a->addChild(a1);
  stage->addChild(a);
  stage->addChild(b);
  std::vector<std::string> order;
  auto listen = [&](const std::shared_ptr<plinth::display::DisplayObject>& o, const std::string& name) {
    // Checking that the target is the listening object itself shows that each object is dispatched
    // its own event, in stage, a, a1, b order.
    o->addEventListener(Event::ENTER_FRAME, [&order, name, raw = o.get()](Event& e) {
      EXPECT_EQ(e.target, raw);
      order.push_back(name);
    });
  };
  listen(stage, "stage");
  listen(a, "a");
  listen(a1, "a1");
  listen(b, "b");
  stage->enterFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"stage", "a", "a1", "b"}));
}

TEST(StageTest, AnObjectAddedDuringAFrameHearsFromTheNextFrame) {
  auto stage = std::make_shared<Stage>(100, 100, 60, 0);
  auto late = std::make_shared<Sprite>();
  int lateFrames = 0;
  late->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++lateFrames; });
  stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    // The parent check keeps a second frame from adding the object again; since it is added only
    // during the first frame's dispatch, it first hears the second frame.
    if (!late->parent()) stage->addChild(late);
  });
  stage->enterFrame();
  EXPECT_EQ(lateFrames, 0);
  stage->enterFrame();
  EXPECT_EQ(lateFrames, 1);
}

TEST(StageTest, FrameRateIsCappedAtSixtyAndKeptPositive) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double asked, got;
  } cases[] = {{60, 60}, {30, 30}, {24.5, 24.5}, {144, 60}, {0, 1}, {-5, 1}, {nan, 30}};
  for (const auto& c : cases) {
    Stage stage(10, 10, 30, 0);
    stage.setFrameRate(c.asked);
    EXPECT_EQ(stage.frameRate(), c.got) << "asked " << c.asked;
  }
  EXPECT_EQ(Stage(10, 10, 144, 0).frameRate(), 60);
  EXPECT_EQ(Stage(10, 10, 0, 0).frameRate(), 1);
  // NaN at construction gives 60 instead, unlike NaN passed to setFrameRate.
  EXPECT_EQ(Stage(10, 10, nan, 0).frameRate(), 60);
}

TEST(StageTest, DisplayStateChangesReachTheBackendOnce) {
  Stage stage(10, 10, 60, 0);
  std::vector<StageDisplayState> changes;
  stage.onDisplayStateChange = [&](StageDisplayState s) { changes.push_back(s); };
  // NORMAL is already the state, and the second FULL_SCREEN repeats it, so neither reaches the
  // callback.
  stage.setDisplayState(StageDisplayState::NORMAL);
  stage.setDisplayState(StageDisplayState::FULL_SCREEN);
  stage.setDisplayState(StageDisplayState::FULL_SCREEN);
  stage.setDisplayState(StageDisplayState::NORMAL);
  EXPECT_EQ(changes,
            (std::vector<StageDisplayState>{StageDisplayState::FULL_SCREEN, StageDisplayState::NORMAL}));
  EXPECT_EQ(stage.displayState(), StageDisplayState::NORMAL);
}

TEST(StageTest, FocusRaisesActivateAndDeactivate) {
  Stage stage(10, 10, 60, 0);
  std::vector<std::string> heard;
  stage.addEventListener(Event::ACTIVATE, [&](Event& e) { heard.push_back(e.type); });
  stage.addEventListener(Event::DEACTIVATE, [&](Event& e) { heard.push_back(e.type); });
  // The event types are the strings "deactivate" and "activate", heard in the order of the calls.
  stage.setFocused(false);
  stage.setFocused(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));
}

}  // namespace
