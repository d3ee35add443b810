#pragma once
// The kit's process-wide state behind Lib, shared with the window backend.
#include <functional>
#include <memory>

#include "plinth/Lib.hpp"

namespace plinth {

struct LibState {
  static LibState& get();
  void makeStage(int width, int height, double frameRate, uint32_t color);

  Lib::Package package;
  Lib::WindowRequest request;
  std::shared_ptr<display::Stage> stage;
  std::shared_ptr<display::Sprite> root;
  std::function<int32_t()> clock;
  bool quitRequested = false;
  int frameLimit = 0;
};

}  // namespace plinth
