#pragma once
// Whole-game tests on the replay harness: clean statics around each test, one
// replay made by the test with its seeds and store, the way into a run that a
// player takes (space skips the intro, space again once the menu takes it),
// and an arena: a run whose platforms are all put away, so that a test can
// lay out the few it needs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "game/Main.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Game.hpp"
#include "game/managers/Playground.hpp"
#include "rt/Object.hpp"
#include "rt/Trace.hpp"
#include "support/Replay.hpp"

namespace game::testing {

class ReplayFixture : public ::testing::Test {
 protected:
  using Replay = testing_support::Replay;
  using ReplayOptions = testing_support::ReplayOptions;

  void SetUp() override {
    previousTrace_ = rt::setTraceHandler([](const std::string&, int, const std::string&) {});
  }
  void TearDown() override {
    replay_.reset();
    rt::setTraceHandler(previousTrace_);
  }

  // A new game; one already running is put away first.
  Replay& start(ReplayOptions options = {}) {
    if (replay_) {
      replay_.reset();
      rt::ClassRegistry::resetStatics();
      rt::setTraceHandler([](const std::string&, int, const std::string&) {});
    }
    replay_ = std::make_unique<Replay>(std::move(options));
    return *replay_;
  }
  Replay& game() { return *replay_; }
  entities::Player& runner() { return replay_->player(); }

  // From start-up: space skips the intro at the first frame and the menu
  // takes the action key 2.5 s after it started. Answers the run's first frame.
  int startRun() {
    Replay& r = *replay_;
    r.tap(r.frame() + 1, SDLK_SPACE);
    r.step();
    EXPECT_EQ(r.scene().layout, "accueil");
    r.stepFrames(Replay::frameAt(kMenuActionDelay) + 1);
    r.tap(r.frame() + 1, SDLK_SPACE);
    r.step();
    EXPECT_EQ(r.scene().layout, "game");
    return r.frame();
  }

  // A run with the runner in control and every platform put away, hidden and
  // far off; with stopWaves the bar is stopped, so no wave brings them back.
  void arena(bool stopWaves = true, ReplayOptions options = {}) {
    start(std::move(options));
    startRun();
    ASSERT_TRUE(game().stepUntil([this] { return runner().isActive; }, Replay::frameAt(2.5)));
    if (stopWaves) game().bar().stopCount();
    putAwayPlatforms();
    // Still at the start's x, so the run's distance stays 0 until a test moves it.
    putRunner(150, 0);
    settle();
  }
  void putAwayPlatforms() {
    for (const auto& p : game().platforms()) p->freeSpawn(kShortMove, -5000, -5000, 10, 10, 0, 0);
  }

  // Sends the platform to rest, solid, at (x, y), L × H, turned by rot degrees.
  entities::Platform& place(int index, double x, double y, double L, double H, double rot) {
    auto& p = game().platform(index);
    p.freeSpawn(kShortMove, x, y, L, H, rot, 1.0);
    return p;
  }
  // Runs frames until no platform is moving.
  void settle() {
    auto moving = [this] {
      for (const auto& p : game().platforms())
        if (p->spawning) return true;
      return false;
    };
    ASSERT_TRUE(game().stepUntil([&] { return !moving(); }, 30));
  }

  // The runner's feet (the bottom of its collider) at `feet`, x centred, with the given speed.
  void putRunner(double x, double feet, double vx = 0, double vy = 0) {
    runner().moveTo(x, feet - runner().H / 2);
    runner().vit.set(vx, vy);
  }
  // Entities stand on whole pixels and keep the fraction of their moves for
  // later; their colliders take every move exactly. Contacts are measured on
  // the colliders.
  double feet() { return runner().collider->get_y() + runner().H / 2; }
  double runnerX() { return runner().collider->get_x(); }

  static constexpr double kMenuActionDelay = 2.5;
  static constexpr double kShortMove = 0.1;
  std::unique_ptr<Replay> replay_;
  rt::TraceHandler previousTrace_;
};

}  // namespace game::testing
