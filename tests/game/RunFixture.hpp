#pragma once
// A headless 1200 × 700 stage with a framework engine, a play scene holding
// only its controllers and timer entity, and the run's own objects (runner,
// bar, 45 platforms, the run screen) built on it. The clock is scripted and
// both generators are seeded, so a run plays the same way every time.
#include <gtest/gtest.h>

#include <memory>

#include "corvel/CV.hpp"
#include "engine/KEngine.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Game.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/StdRandom.hpp"
#include "support/KeptAssets.hpp"

namespace game::testing {

class RunScene : public managers::Playground {
 public:
  RunScene() : managers::Playground(Bare{}) {}
  // A run fixture has no screens: entering the scene starts no intro.
  void begin() override { engine::KScene::begin(); }
  // Only the run's own pieces are laid out.
  void resize() override {
    engine::KScene::resize();
    if (game) game->resize();
    if (timebar) timebar->place();
  }
};

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plinth::Lib::setClock([this] { return clock_; });
    rt::StdRandom::seed(7);
    plinth::Lib::createHeadless([] {}, 1200, 700, 60, 0);
    testing_support::useKeptEmbeddedAssets();
    engine_ = corvel::Engine::create<engine::KEngine>(1200, 700, "noscale");
    corvel::CV::set_randomSeed(12345);
    Main::getStyle(3);
    Main::audio = std::make_shared<managers::SoundBank>();
    scene_ = std::make_shared<RunScene>();
    engine_->set_scene(scene_);
    frame();
    scene_->player = std::make_shared<entities::Player>(scene_.get());
    scene_->timebar = std::make_shared<entities::TimeBar>(scene_.get());
    Main::defaultStyle();
    for (int i = 0; i < Main::maxPlatforms; ++i) {
      auto p = std::make_shared<entities::Platform>(scene_.get());
      scene_->plateformes.push_back(p);
      scene_->add(p);
    }
    scene_->add(scene_->timebar);
    scene_->game = std::make_shared<layouts::Game>(scene_.get());
    frame();
  }
  void TearDown() override {
    scene_.reset();
    engine_.reset();
  }

  // One frame of 1/60 s.
  void frame(int ms = 17) {
    clock_ += ms;
    plinth::Lib::stage()->enterFrame();
  }
  // Engine time advances at most 1/30 s per frame.
  void seconds(double s) {
    for (double t = 0; t < s; t += 1.0 / 30) frame(34);
  }
  // The runner in the scene, active, at rest at (x, y).
  entities::Player& runnerAt(double x, double y) {
    auto& p = *scene_->player;
    scene_->add(scene_->player);
    frame();
    p.moveTo(x, y);
    p.vit.set(0, 0);
    p.activate();
    return p;
  }
  // A platform at rest at the end of a short move, turned by rot degrees; solid
  // when alpha is above 0. A move of no length would end at once without ever
  // writing its targets, so the move takes a few frames.
  entities::Platform& restingPlatform(int index, double x, double y, double L, double H, double rot,
                                      double alpha = 1.0) {
    auto& p = *scene_->plateformes[index];
    p.freeSpawn(0.1, x, y, L, H, rot, alpha);
    for (int i = 0; i < 10 && p.spawning; ++i) frame(34);
    EXPECT_FALSE(p.spawning);
    return p;
  }

  int32_t clock_ = 1000;
  std::shared_ptr<engine::KEngine> engine_;
  std::shared_ptr<RunScene> scene_;
};

}  // namespace game::testing
