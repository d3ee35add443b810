#pragma once
// Frame pacing of input events. The engine reads the mouse buttons as held
// state once a frame, so a click whose press and release both arrive between
// two frames (a touchpad tap, a quick click) would never be seen down. The
// hold delays such a release to the next frame, with every event after it so
// that the order stays as it came.
#include <SDL.h>

#include <deque>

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
  std::deque<SDL_Event> held_;
  Uint32 pressedThisFrame_ = 0;  // SDL_BUTTON masks of the presses since the last frame
  bool frameSinceHold_ = false;
};

}  // namespace plinth::sdl
