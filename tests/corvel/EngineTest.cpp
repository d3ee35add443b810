// The frame loop driven by hand: a headless stage, a scripted millisecond clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Bitmap.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/utils/Timer.hpp"
#include "rt/Object.hpp"

namespace {

using Log = std::vector<std::string>;

class RecordingScene : public corvel::Scene {
 public:
  RecordingScene(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Each hook appends "name.event" to the shared log so tests can check the order of the engine's
  // calls.
  void begin() override { log_.push_back(name_ + ".begin"); }
  void end() override { log_.push_back(name_ + ".end"); }
  void update() override {
    log_.push_back(name_ + ".update");
    // Scene's own update still runs after the log entry.
    corvel::Scene::update();
  }
  void render() override { log_.push_back(name_ + ".render"); }

 private:
  // A reference to the fixture's log, which must outlive the scene.
  Log& log_;
  std::string name_;
};

// A scene whose end pops the engine's scene stack.
class PoppingScene : public RecordingScene {
 public:
  using RecordingScene::RecordingScene;
  void end() override {
    RecordingScene::end();
    // Logs its end first, then pops the engine's stack from inside the switch that called end.
    corvel::CV::engine->popScene();
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is installed before the stage is created and reads clock_ through this at each
    // call, so frame can move time forward from 1000 ms.
    plinth::Lib::setClock([this] { return clock_; });
    plinth::Lib::createHeadless([] {}, 1200, 700, 60, 0xFFFFFF);
  }
  void TearDown() override { engine_.reset(); }
  std::shared_ptr<corvel::Engine> start(bool fixed = false) {
    // A 0 by 0 size makes the engine take the stage's 1200 by 700 at 60 frames per second; fixed
    // selects the fixed-step loop.
    engine_ = corvel::Engine::create<corvel::Engine>(0, 0, 60, fixed);
    return engine_;
  }
  void frame(int ms) {
    // Time moves before the frame event, so the engine measures exactly ms milliseconds.
    clock_ += ms;
    plinth::Lib::stage()->enterFrame();
  }
  std::shared_ptr<RecordingScene> scene(const std::string& name) {
    return std::make_shared<RecordingScene>(log_, name);
  }

  int32_t clock_ = 1000;
  Log log_;
  std::shared_ptr<corvel::Engine> engine_;
};

TEST_F(EngineTest, ElapsedIsClampedAfterAStall) {
  start();
  frame(16);
  EXPECT_DOUBLE_EQ(corvel::CV::elapsed, 0.016);
  // A 200 ms stall is cut to the 0.0333 s maximum instead of passing on 0.2.
  frame(200);
  EXPECT_DOUBLE_EQ(corvel::CV::elapsed, 0.0333);
}

TEST_F(EngineTest, TakesTheStageSizeWhenConstructedWithoutOne) {
  start();
  EXPECT_EQ(corvel::CV::width, 1200);
  EXPECT_EQ(corvel::CV::height, 700);
  EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleX, 1);
  EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleY, 1);
  EXPECT_EQ(corvel::CV::stage, plinth::Lib::stage());
}

TEST_F(EngineTest, StageResizeRescalesTheScreenAndKeepsTheLogicalWidth) {
  start();
  // Only the window width changes: scaleX becomes 1000 / 1200 while the logical width stays 1200.
  plinth::Lib::stage()->resizeTo(1000, 700);
  EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleX, 1000.0 / 1200.0);
  EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleY, 1);
  EXPECT_EQ(corvel::CV::windowWidth, 1000);
  EXPECT_EQ(corvel::CV::width, 1200);
}

TEST_F(EngineTest, SceneSwitchTakesEffectAtTheNextUpdateWithEndBeforeBegin) {
  auto engine = start();
  auto a = scene("A"), b = scene("B");
  engine->set_scene(a);
  frame(16);
  ASSERT_EQ(engine->get_scene(), a);
  log_.clear();

  // set_scene returns the current scene and only queues b. A stays current, for CV::engine too,
  // until the next frame runs end, begin, update and render in that order.
  EXPECT_EQ(engine->set_scene(b), a);
  EXPECT_EQ(engine->get_scene(), a);
  EXPECT_EQ(corvel::CV::engine->get_scene(), a);
  frame(16);
  EXPECT_EQ(engine->get_scene(), b);
  EXPECT_EQ(log_, (Log{"A.end", "B.begin", "B.update", "B.render"}));
  EXPECT_FALSE(engine->contains(a->sprite.get()));
  EXPECT_TRUE(engine->contains(b->sprite.get()));
  // CV::camera is b's camera object itself, so a move through one shows in the other.
  EXPECT_EQ(corvel::CV::camera, b->camera);
  corvel::CV::camera->x = 42;
  EXPECT_EQ(b->camera->x, 42);
}

TEST_F(EngineTest, SecondSetSceneBeforeAnUpdateReplacesTheFirst) {
  auto engine = start();
  auto a = scene("A"), b = scene("B"), c = scene("C");
  engine->set_scene(a);
  frame(16);
  engine->set_scene(b);
  engine->set_scene(c);
  // The second call replaces the queued b instead of stacking on it.
  EXPECT_EQ(engine->sceneStack().size(), 1u);
  frame(16);
  EXPECT_EQ(engine->get_scene(), c);
}

TEST_F(EngineTest, SetSceneOfTheCurrentSceneKeepsTheWaitingScene) {
  auto engine = start();
  auto a = scene("A"), b = scene("B");
  engine->set_scene(a);
  frame(16);
  engine->set_scene(b);
  // Setting the current scene again returns it and leaves b queued.
  EXPECT_EQ(engine->set_scene(a), a);
  frame(16);
  EXPECT_EQ(engine->get_scene(), b);
}

TEST_F(EngineTest, PushAndPopReturnToThePreviousSceneWithBeginAgain) {
  auto engine = start();
  auto a = scene("A"), b = scene("B");
  engine->set_scene(a);
  frame(16);
  engine->pushScene(b);
  frame(16);
  ASSERT_EQ(engine->get_scene(), b);
  log_.clear();
  // popScene returns the scene it removes but, like set_scene, switches only at the next frame,
  // where A gets begin again.
  EXPECT_EQ(engine->popScene(), b);
  EXPECT_EQ(engine->get_scene(), b);
  frame(16);
  EXPECT_EQ(engine->get_scene(), a);
  EXPECT_EQ(log_.front(), "B.end");
  EXPECT_EQ(log_[1], "A.begin");
  engine->popScene();
  // Popping the last entry and then popping the empty stack gives nullptr.
  EXPECT_EQ(engine->popScene(), nullptr);
}

TEST_F(EngineTest, PausedFramesNeitherUpdateNorRenderNorCount) {
  auto engine = start();
  auto a = scene("A");
  engine->set_scene(a);
  frame(10);
  frame(20);
  double rate = corvel::CV::frameRate;
  log_.clear();
  engine->paused = true;
  frame(16);
  frame(16);
  EXPECT_TRUE(log_.empty());
  // Paused frames do not feed the rate average either.
  EXPECT_DOUBLE_EQ(corvel::CV::frameRate, rate);
  engine->paused = false;
  frame(25);
  EXPECT_EQ(log_, (Log{"A.update", "A.render"}));
}

TEST_F(EngineTest, FrameRateAveragesTheLastTenRenders) {
  start();
  frame(0);  // the first render starts the statistic
  // Ten 40 ms frames are followed by ten 20 ms ones. Only the last ten count, so the rate is 1000
  // / 20 = 50.
  for (int i = 0; i < 20; ++i) frame(i < 10 ? 40 : 20);
  EXPECT_DOUBLE_EQ(corvel::CV::frameRate, 50.0);
}

TEST_F(EngineTest, FramesWithinOneMillisecondGiveAFiniteRate) {
  start();
  frame(0);
  // Two frames in the same millisecond must not yield an infinite rate.
  frame(0);
  EXPECT_TRUE(std::isfinite(corvel::CV::frameRate));
}

TEST_F(EngineTest, FixedStepRunsAtMostMaxFrameSkipPlusOneUpdatesPerTick) {
  auto engine = start(true);
  auto a = scene("A");
  engine->set_scene(a);
  clock_ += 17;
  engine->onTimer();  // switches to A
  log_.clear();
  // 10 * 1000 / 60 is 166 in integer arithmetic, so 171 ms is just over ten steps of about 16.7
  // ms. The tick caps updates at maxFrameSkip 5 plus one and renders once.
  clock_ += 10 * 1000 / 60 + 5;  // a backlog of 10 steps
  engine->onTimer();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.update"), 6);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.render"), 1);
  log_.clear();
  clock_ += 5;  // less than one step: accumulate only
  engine->onTimer();
  EXPECT_TRUE(log_.empty());
}

TEST_F(EngineTest, SceneAndLoopFieldsAreReachableByName) {
  auto engine = start();
  auto a = scene("A");
  // Reading "scene" gives the current scene, writing it queues like set_scene, and after a frame
  // the plain read gives the new scene.
  EXPECT_EQ(rt::getField(*engine, "scene").object(), engine->get_scene());
  rt::setField(*engine, "scene", a);
  EXPECT_EQ(engine->sceneStack().front(), a);
  EXPECT_NE(engine->get_scene(), a);
  frame(16);
  EXPECT_EQ(rt::getField(*engine, "scene", rt::Access::Plain).object(), a);
  rt::setField(*engine, "paused", true);
  EXPECT_TRUE(engine->paused);
  EXPECT_DOUBLE_EQ(rt::getField(*engine, "maxElapsed").toReal(), 0.0333);
  EXPECT_EQ(rt::getField(*engine, "maxFrameSkip").toInt(), 5);
  EXPECT_EQ(rt::getField(*engine, "tickRate").toInt(), 4);
}

TEST_F(EngineTest, AnEndThatEmptiesTheStackStillSwitches) {
  auto engine = start();
  auto a = std::make_shared<PoppingScene>(log_, "A");
  auto b = scene("B");
  engine->set_scene(a);
  frame(16);
  engine->set_scene(b);
  log_.clear();
  frame(16);
  // A's end empties the stack, yet the switch to b still completes with begin, update and render.
  EXPECT_TRUE(engine->sceneStack().empty());
  EXPECT_EQ(engine->get_scene(), b);
  EXPECT_EQ(log_, (Log{"A.end", "B.begin", "B.update", "B.render"}));
}

TEST_F(EngineTest, RotationHookAnswersForItsOrientationsAndOutlivesTheEngineSafely) {
  start();
  // Only orientation 3 is accepted, and choosing it swaps the logical size to 700 by 1200.
  corvel::CV::orientations = {3};
  EXPECT_FALSE(plinth::display::Stage::shouldRotateInterface(1));
  EXPECT_TRUE(plinth::display::Stage::shouldRotateInterface(3));
  EXPECT_EQ(corvel::CV::width, 700);
  EXPECT_EQ(corvel::CV::height, 1200);
  engine_.reset();
  plinth::Lib::reset();
  // After the engine and library are reset the hook still answers, now false.
  EXPECT_FALSE(plinth::display::Stage::shouldRotateInterface(3));
}

}  // namespace

namespace {

// Marks the buffer it draws into, after noting what the frame started with.
class PaintingScene : public corvel::Scene {
 public:
  void render() override {
    // Notes the pixel the frame starts with at (0, 0), then paints it opaque red, so the next
    // frame shows whether its buffer was cleared.
    seen.push_back(corvel::CV::buffer->getPixel32(0, 0));
    corvel::CV::buffer->setPixel32(0, 0, 0xFFFF0000);
  }
  std::vector<uint32_t> seen;
};

TEST_F(EngineTest, BufferFramesAlternateTheBuffersAndClearTheOneDrawnInto) {
  using corvel::CV;
  // BUFFER mode gives the screen two bitmaps of stage size shown through one sprite.
  auto engine = corvel::Engine::create<corvel::Engine>(0, 0, 60, false, corvel::RenderMode::BUFFER);
  engine_ = engine;
  auto painter = std::make_shared<PaintingScene>();
  engine->set_scene(painter);
  auto& screen = *CV::screen;
  ASSERT_EQ(screen._bitmap.size(), 2u);
  EXPECT_TRUE(engine->contains(screen._sprite.get()));
  EXPECT_EQ(screen._bitmap[0]->bitmapData->width(), 1200);

  // Frames alternate the drawing bitmap 1, 0, 1. CV::buffer is the shown one's data, only that one
  // is visible, and it was cleared to the stage colour 0xFFFFFF with alpha 0.
  for (int32_t shown : {1, 0, 1}) {
    frame(16);
    EXPECT_EQ(screen._current, shown);
    EXPECT_EQ(CV::buffer, screen._bitmap[shown]->bitmapData);
    EXPECT_TRUE(screen._bitmap[shown]->visible);
    EXPECT_FALSE(screen._bitmap[1 - shown]->visible);
    EXPECT_EQ(CV::buffer->getPixel32(1199, 699), 0x00FFFFFFu);  // the white stage's colour
  }
  // Each frame began on a cleared buffer, though both had been painted by the third.
  EXPECT_EQ(painter->seen, (std::vector<uint32_t>{0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}));
  // Bitmap 0 was painted in the second frame and not drawn into since, so it still holds the red.
  EXPECT_EQ(screen._bitmap[0]->bitmapData->getPixel32(0, 0), 0xFFFF0000u);
}

}  // namespace
