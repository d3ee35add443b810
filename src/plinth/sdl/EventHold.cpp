#include "plinth/sdl/EventHold.hpp"

namespace plinth::sdl {

bool EventHold::admit(const SDL_Event& event) {
  // Closing the window never waits for input to drain.
  if (event.type == SDL_QUIT) return true;
  if (!held_.empty()) {
    held_.push_back(event);
    return false;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    pressedThisFrame_ |= SDL_BUTTON(event.button.button);
  } else if (event.type == SDL_MOUSEBUTTONUP && (pressedThisFrame_ & SDL_BUTTON(event.button.button))) {
    held_.push_back(event);
    frameSinceHold_ = false;
    return false;
  }
  return true;
}

void EventHold::frameStarted() {
  pressedThisFrame_ = 0;
  frameSinceHold_ = true;
}

std::deque<SDL_Event> EventHold::takeHeld() {
  if (!frameSinceHold_) return {};
  std::deque<SDL_Event> out;
  out.swap(held_);
  return out;
}

}  // namespace plinth::sdl
