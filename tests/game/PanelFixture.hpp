#pragma once
// A headless engine for the text panels, with the engine timer list driven by hand.
#include <memory>
#include <string>

#include "engine/EngineFixture.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/prototypes/Terminal.hpp"

namespace game_testing {

class PanelFixture : public engine::testing::EngineFixture {
 protected:
  // The asset front has no library: texts are set in the fallback font.
  void SetUp() override {
    EngineFixture::SetUp();
    start(1200, 700, 1200, 700);
    Main::scale = Main::minedScale = Main::density = 1.0;
    Main::arcadeCabMode = false;
    timer_ = std::make_shared<engine::KTimer>();
  }
  void TearDown() override {
    timer_.reset();
    EngineFixture::TearDown();
  }
  // Updates the widget until its queue is empty (at most `limit` frames); answers the frames run.
  static int settle(prototypes::Terminal& t, int limit = 2000) {
    int frames = 0;
    while (!t.actions.empty() && frames < limit) {
      t.update();
      ++frames;
    }
    return frames;
  }
  // Moves the engine timers' clock to t seconds and fires what is due.
  void timeAt(double t) {
    engine::KTimer::elapsed = t;
    timer_->treatList();
  }
  std::shared_ptr<engine::KTimer> timer_;
};

}  // namespace game_testing
