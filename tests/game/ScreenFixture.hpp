#pragma once
// The play scene on a headless stage of 1200 × 700, with a scripted clock
// stepping 25 ms frames (0.025 engine seconds each) and stand-in pictures for
// the logos.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvel/CV.hpp"
#include "engine/KEngine.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "plinth/AssetLibrary.hpp"
#include "plinth/AssetType.hpp"
#include "plinth/Assets.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Stage.hpp"
#include "support/KeptAssets.hpp"

namespace game::testing {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plinth::Lib::setClock([this] { return clock_; });
    plinth::Lib::createHeadless([] {}, 1200, 700, 60, 0xFFFFFF);
    testing_support::useKeptEmbeddedAssets();
    engine_ = corvel::Engine::create<engine::KEngine>(1200, 700, "noscale");
    Main::audio = std::make_shared<managers::SoundBank>();
  }
  void TearDown() override {
    scene.reset();
    engine_.reset();
  }
  // Builds the play scene and makes it current (its begin runs the intro's start).
  void startScene() {
    scene = std::make_shared<managers::Playground>();
    engine_->set_scene(scene);
    frame();
  }
  void frame() {
    clock_ += 25;
    plinth::Lib::stage()->enterFrame();
  }
  // Whole frames covering the given engine seconds.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) frame();
  }
  template <class E>
  bool inScene(const std::shared_ptr<E>& e) const {
    return e && e->get_scene() == scene.get();
  }

  int32_t clock_ = 1000;
  std::shared_ptr<engine::KEngine> engine_;
  std::shared_ptr<managers::Playground> scene;
};

}  // namespace game::testing
