#pragma once
// Frame pacing of input events. The engine reads mouse buttons, keys and
// controller buttons as held state once a frame, so a press whose release
// also arrives before the next frame (a touchpad tap, a quick click, a key
// tapped fast) would never be seen down, and a release followed by a new
// press never seen up. The hold delays such a release (or press) to the next
// frame, with every event after it so that the order stays as it came: each
// tap is seen down for one frame and up in the next.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace plinth::sdl {

class EventHold {
 public:
  // True when the event is to be handled now; false when it is held.
  bool admit(const SDL_Event& event);
  // A frame has run: releases from now on are no longer early.
  void frameStarted();
  // The held events, once a frame has run since they were held; they go
  // through admit again, in order.
  std::deque<SDL_Event> takeHeld();
  bool holding() const { return !held_.empty(); }

 private:
  // What was pressed: the press event's type, the device (controllers and
  // joysticks; 0 otherwise) and the button or key scancode.
  struct Pressed {
    Uint32 kind;
    int64_t device;
    int32_t id;
    bool operator==(const Pressed&) const = default;
  };

  std::deque<SDL_Event> held_;
  std::vector<Pressed> pressedThisFrame_;   // presses since the last frame
  std::vector<Pressed> releasedThisFrame_;  // releases since the last frame
  bool frameSinceHold_ = false;
};

}  // namespace plinth::sdl
