#pragma once
// The window of runs without a display: the stage exists, nothing is shown,
// and nothing drives frames but the caller (stage().enterFrame(), or its own
// loop of the kit's loop turns), unless tests set a frame limit: the loop then
// runs that many turns back to back, with no events and no pacing.
#include "plinth/platform/Window.hpp"

namespace plinth::headless {

class HeadlessWindow : public platform::Window {
 public:
  explicit HeadlessWindow(const Lib::WindowRequest& request)
      : width_(request.width), height_(request.height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void attach(const std::shared_ptr<display::Stage>&) override {}
  void run() override;

 private:
  int width_;
  int height_;
};

}  // namespace plinth::headless
