#include "plinth/EventHold.hpp"

#include <algorithm>
#include <cstddef>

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
    // stays as it came, and at most kMaxHeldPerInput of them wait. At the
    // bound, over the input's newest held edges and this one, newest first:
    // an edge of the kind of the one before it changes nothing and is merged
    // into it (this one is dropped, or the held one is and this one queues).
    // Where none repeats, the edges alternate, and the last three held and
    // this one, two taps, go: the edge before them is of this one's kind, so
    // the input still ends in the state this one gives, and the count of taps
    // keeps its parity (a key that toggles ends where every tap would have
    // left it).
    static_assert(kMaxHeldPerInput >= 4, "the input's newest four held edges are looked at");
    if (waiting >= kMaxHeldPerInput) {
      size_t last[4] = {};
      size_t found = 0;
      for (size_t i = held_.size(); i > 0 && found < 4; --i)
        if (held_[i - 1].input == event.input) last[found++] = i - 1;
      if (held_[last[0]].kind == event.kind) return false;
      size_t k = 0;
      while (k + 1 < found && held_[last[k]].kind != held_[last[k + 1]].kind) ++k;
      if (k + 1 < found) {
        held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(last[k]));
      } else {
        // From the back, so that the positions still to erase stay where they were.
        for (k = 0; k < 3; ++k) held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(last[k]));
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
