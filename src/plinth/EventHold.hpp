#pragma once
// Frame pacing of input events. The engine reads mouse buttons, keys and
// controller buttons as held state once a frame, so a press whose release
// also arrives before the next frame (a touchpad tap, a quick click, a key
// tapped fast) would never be seen down, and a release followed by a new
// press never seen up. The hold delays such a release (or press) to the next
// frame, and with it only the later events of the same input, so that each
// tap is seen down for one frame and up in the next. Every other event passes
// at once, and a close is never held.
#include <any>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace plinth {

// One key or button: the backend's kind of input (keyboard, mouse, a
// controller's buttons, ...), the device (0 where there is one) and the key
// or button on it.
struct InputId {
  int32_t kind = 0;
  int64_t device = 0;
  int32_t id = 0;
  bool operator==(const InputId&) const = default;
};

// An event of the window system as the frame loop sees it: what it is to the
// hold, and the backend's own event, handed back to the backend to deliver.
struct WindowEvent {
  enum class Kind : uint8_t {
    Other,    // passes at once
    Press,    // `input` went down
    Release,  // `input` went up
    Repeat,   // `input` is still down (a key's auto-repeat)
    Close,    // the window or the program is asked to close
  };
  Kind kind = Kind::Other;
  InputId input;
  std::any data;
};

class EventHold {
 public:
  // Held presses and releases of one input, at most; other inputs' held
  // edges do not count. Past them, an edge of the kind of the one before it
  // (two mice on one button, say) is merged into it, and where the edges
  // alternate two taps are dropped, the taps kept still each seen for a
  // frame. Either way the input ends in the state of its last edge.
  static constexpr size_t kMaxHeldPerInput = 4;

  // True when the event is to be delivered now; false when it is held (or
  // dropped: a repeat of an input whose press waits, or, at the bound, an
  // edge merged into the one before it or two taps).
  bool admit(WindowEvent& event);
  // A frame has run: presses and releases from now on are no longer early.
  void frameStarted();
  // The held events, once a frame has run since they were held; they go
  // through admit again, in order.
  std::deque<WindowEvent> takeHeld();
  size_t held() const { return held_.size(); }

 private:
  size_t heldOf(const InputId& input) const;

  std::deque<WindowEvent> held_;
  std::vector<InputId> pressedThisFrame_;
  std::vector<InputId> releasedThisFrame_;
  bool frameSinceHold_ = false;
};

}  // namespace plinth
