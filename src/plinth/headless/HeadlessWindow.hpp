#pragma once
// The window of runs without a display: the stage exists, nothing is shown,
// and nothing drives frames but the caller (stage().enterFrame()).
#include "plinth/platform/Window.hpp"

namespace plinth::headless {

class HeadlessWindow : public platform::Window {
 public:
  explicit HeadlessWindow(const Lib::WindowRequest& request)
      : width_(request.width), height_(request.height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  void attach(const std::shared_ptr<display::Stage>&) override {}
  void run() override {}

 private:
  int width_;
  int height_;
};

}  // namespace plinth::headless
