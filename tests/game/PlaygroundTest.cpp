/*
 * Checks the order of work inside one Playground update by logging from overridden hooks: the
 * input hub's pause check and update, the scene's debug key and a plain entity's update each push
 * a name into a shared Log. SetUp builds a LoggingScene, gives it a LoggingHub and one
 * LoggingEntity, and registers the entity. The tests then compare the log, Main's pause flag, the
 * spread counters or the camera after calling update, togglePause or resetCam. KTimer delays show
 * where the timer entity runs and that pausing holds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "engine/KTimer.hpp"
#include "game/GameFixture.hpp"
#include "game/Main.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"

namespace {

using game_testing::GameFixture;

using Log = std::vector<std::string>;

class LoggingHub : public managers::InputHub {
 public:
  LoggingHub(managers::Playground* root, Log& log) : InputHub(root), log(log) {}
  // The log belongs to the fixture, which outlives the hub, scene and entity that append to it.
  Log& log;
  void checkPaused() override { log.push_back("checkPaused"); }
  void update() override { log.push_back("input"); }
};

class LoggingScene : public managers::Playground {
 public:
  explicit LoggingScene(Log& log) : Playground(Bare{}), log(log) {}
  Log& log;
  void debugKey() override { log.push_back("debugKey"); }
};

class LoggingEntity : public corvel::Entity {
 public:
  LoggingEntity(Log& log, std::string name) : log(log), name(std::move(name)) {}
  Log& log;
  std::string name;
  void update() override { log.push_back(name); }
};

class PlaygroundTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    scene = std::make_shared<LoggingScene>(log);
    scene->ctrl = std::make_shared<LoggingHub>(scene.get(), log);
    scene->add(std::make_shared<LoggingEntity>(log, "entity"));
    // The lists are updated so the added entity already takes part in the first update's log.
    scene->updateLists();
  }
  void TearDown() override {
    // The scene is released before the base fixture's teardown runs.
    scene.reset();
    GameFixture::TearDown();
  }

  Log log;
  std::shared_ptr<LoggingScene> scene;
};

TEST_F(PlaygroundTest, FrameOrderWithTheTimerEntityFirst) {
  // Due in this frame: it fires from the timer entity, before any other entity moves.
  engine::KTimer::delay([this] { log.push_back("timer"); }, 0.05);
  // Each update advances 0.1 s, so a 0.05 s delay falls due in the first frame.
  scene->update();
  EXPECT_EQ(log, (Log{"checkPaused", "timer", "entity", "input", "debugKey"}));
}

TEST_F(PlaygroundTest, PausedFramesReadOnlyThePauseAndHoldTheTimers) {
  engine::KTimer::delay([this] { log.push_back("timer"); }, 0.15);
  scene->update();  // 0.1 s of the 0.15 s go by
  log.clear();
  Main::isPaused = true;
  for (int i = 0; i < 5; ++i) scene->update();
  // Paused frames log only the pause check: the timer, the entity, the input and the debug key all
  // wait.
  EXPECT_EQ(log, Log(5, "checkPaused"));
  log.clear();
  Main::isPaused = false;
  scene->update();
  // The 0.05 s left of the delay falls due in the first unpaused frame, in the usual order.
  EXPECT_EQ(log, (Log{"checkPaused", "timer", "entity", "input", "debugKey"}));
}

TEST_F(PlaygroundTest, SpreadCounterGrowsDuringARunPausedOrNot) {
  scene->update();
  // Outside the game layout neither counter moves.
  EXPECT_EQ(Main::platformsWider, 0);
  EXPECT_EQ(scene->widerHarder, 0);

  scene->layout = "game";
  Main::isPaused = true;
  std::vector<int32_t> wider;
  for (int i = 0; i < 10; ++i) {
    scene->update();
    wider.push_back(Main::platformsWider);
  }
  // 0.2 a frame, to the nearest integer: one more every five frames.
  EXPECT_EQ(wider, (std::vector<int32_t>{0, 0, 1, 1, 1, 1, 1, 2, 2, 2}));
  // The unrounded counter reaches 10 × 0.2 = 2.0, allowing for floating-point error.
  EXPECT_NEAR(scene->widerHarder, 2.0, 1e-9);
}

TEST_F(PlaygroundTest, TogglePauseFlipsTheGamesFlag) {
  scene->togglePause();
  EXPECT_TRUE(Main::isPaused);
  scene->togglePause();
  EXPECT_FALSE(Main::isPaused);
}

TEST_F(PlaygroundTest, ResetCamWithoutDurationCompletesAtOnceAndLeavesTheCamera) {
  corvel::CV::camera->x = 300;
  // Both a missing duration and a zero duration skip the tween.
  for (std::optional<double> d : {std::optional<double>(), std::optional<double>(0.0)}) {
    scene->resetCam(d);
    EXPECT_FALSE(scene->camTweening);
    EXPECT_EQ(corvel::CV::camera->x, 300);
  }
}

TEST_F(PlaygroundTest, CameraGlideToZeroFinishesEvenWhilePaused) {
  corvel::CV::camera->x = 300;
  scene->resetCam(1.0);
  EXPECT_TRUE(scene->camTweening);
  Main::isPaused = true;
  // The engine advances a scene's own tweens before its update, paused or not.
  for (int i = 0; i < 12; ++i) {
    scene->updateTweens();
    scene->update();
  }
  // The glide has ended within the twelve paused frames, at camera x 0.
  EXPECT_FALSE(scene->camTweening);
  EXPECT_EQ(corvel::CV::camera->x, 0);
}

}  // namespace
