#pragma once
// A headless stage with a framework engine on it, and a scripted clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvel/CV.hpp"
#include "engine/KEngine.hpp"
#include "engine/KScene.hpp"
#include "engine/KTimer.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"

namespace engine::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plinth::Lib::setClock([this] { return clock_; });
  }
  void TearDown() override { engine_.reset(); }
  // A stage of the given size with an engine of that natural size and mode on it.
  template <class E = KEngine>
  std::shared_ptr<E> start(int stageW, int stageH, int naturalW = 0, int naturalH = 0,
                           const std::string& mode = "noscale") {
    plinth::Lib::createHeadless([] {}, stageW, stageH, 60, 0xFFFFFF);
    auto e = corvel::Engine::create<E>(naturalW, naturalH, mode);
    engine_ = e;
    return e;
  }
  // Makes a framework scene current at once.
  std::shared_ptr<KScene> sceneNow(std::shared_ptr<KScene> scene = std::make_shared<KScene>()) {
    engine_->set_scene(scene);
    frame(16);
    return scene;
  }
  void frame(int ms) {
    clock_ += ms;
    plinth::Lib::stage()->enterFrame();
  }

  int32_t clock_ = 1000;
  std::shared_ptr<KEngine> engine_;
};

}  // namespace engine::testing
