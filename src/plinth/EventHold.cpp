#include "plinth/EventHold.hpp"

#include <algorithm>

namespace plinth {

size_t EventHold::heldOf(const InputId& input) const {
  // Only presses and releases are ever held.
  return static_cast<size_t>(
      std::count_if(held_.begin(), held_.end(), [&](const WindowEvent& e) { return e.input == input; }));
}

bool EventHold::admit(WindowEvent& event) {
  using Kind = WindowEvent::Kind;
  if (event.kind == Kind::Other || event.kind == Kind::Close) return true;
  size_t waiting = heldOf(event.input);
  // The key is down already as far as the stage will hear; its press waits.
  if (event.kind == Kind::Repeat) return waiting == 0;
  bool press = event.kind == Kind::Press;
  if (waiting > 0) {
    // Later edges of an input queue behind its held ones, so that its order
    // stays as it came. Past the bound, a press and release that follow each
    // other are a tap that only lengthens the queue: both go, and the input
    // ends in the state the newest event gives.
    if (waiting >= kMaxHeldPerInput) {
      auto last = std::find_if(held_.rbegin(), held_.rend(),
                               [&](const WindowEvent& e) { return e.input == event.input; });
      if (last->kind == (press ? Kind::Release : Kind::Press)) {
        held_.erase(std::next(last).base());
        return false;
      }
    }
    held_.push_back(std::move(event));
    frameSinceHold_ = false;
    return false;
  }
  // A release after a press of the same input in this frame waits, as does a
  // press after its release, or the frame would miss the tap.
  std::vector<InputId>& opposite = press ? releasedThisFrame_ : pressedThisFrame_;
  if (std::find(opposite.begin(), opposite.end(), event.input) != opposite.end()) {
    held_.push_back(std::move(event));
    frameSinceHold_ = false;
    return false;
  }
  (press ? pressedThisFrame_ : releasedThisFrame_).push_back(event.input);
  return true;
}

void EventHold::frameStarted() {
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
  frameSinceHold_ = true;
}

std::deque<WindowEvent> EventHold::takeHeld() {
  if (!frameSinceHold_) return {};
  std::deque<WindowEvent> out;
  out.swap(held_);
  return out;
}

}  // namespace plinth
