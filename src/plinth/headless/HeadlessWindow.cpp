/*
 * Runs the display-less window's frames: run() turns the kit's frame loop back to back, up to the
 * library state's frame limit, with an event source that never has an event and a frame step that
 * always returns true.
 */
#include "plinth/headless/HeadlessWindow.hpp"

#include "plinth/FrameLoop.hpp"
#include "plinth/LibState.hpp"

namespace plinth::headless {

namespace {
class NoEvents : public EventSource {
 public:
  bool poll(WindowEvent&) override { return false; }
  void deliver(const WindowEvent&) override {}
};
}  // namespace

void HeadlessWindow::run() {
  const int limit = LibState::get().frameLimit;
  NoEvents events;
  FrameLoop loop;
  // frames counts only finished turns, so a limit of zero or below runs no turn at all.
  for (int frames = 0; frames < limit;) {
    FrameLoop::Turn turn = loop.turn(events, [](display::Stage&) { return true; });
    if (turn == FrameLoop::Turn::Stopped) break;
    ++frames;
  }
}

}  // namespace plinth::headless

namespace plinth::platform {

std::unique_ptr<Window> openHeadlessWindow(const Lib::WindowRequest& request) {
  return std::make_unique<headless::HeadlessWindow>(request);
}

}  // namespace plinth::platform
