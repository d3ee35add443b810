#include "plinth/sdl/EventHold.hpp"

#include <algorithm>
#include <optional>

namespace plinth::sdl {

namespace {

struct Edge {
  Uint32 kind;  // the type of the press event
  int64_t device;
  int32_t id;
  bool press;
};

// The press or release an event is, if it is one. A key's repeats are not
// presses: the key has been down since an earlier event.
std::optional<Edge> edgeOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return Edge{SDL_MOUSEBUTTONDOWN, 0, e.button.button, e.type == SDL_MOUSEBUTTONDOWN};
    case SDL_KEYDOWN:
      if (e.key.repeat) return std::nullopt;
      [[fallthrough]];
    case SDL_KEYUP:
      return Edge{SDL_KEYDOWN, 0, e.key.keysym.scancode, e.type == SDL_KEYDOWN};
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return Edge{SDL_CONTROLLERBUTTONDOWN, e.cbutton.which, e.cbutton.button,
                  e.type == SDL_CONTROLLERBUTTONDOWN};
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      return Edge{SDL_JOYBUTTONDOWN, e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN};
    default:
      return std::nullopt;
  }
}

}  // namespace

bool EventHold::admit(const SDL_Event& event) {
  // Closing the window never waits for input to drain.
  if (event.type == SDL_QUIT) return true;
  if (!held_.empty()) {
    held_.push_back(event);
    return false;
  }
  std::optional<Edge> edge = edgeOf(event);
  if (!edge) return true;
  Pressed what{edge->kind, edge->device, edge->id};
  // A press after a release of the same input in this frame waits too, or
  // the frame would see the input down throughout and miss the tap.
  std::vector<Pressed>& changed = edge->press ? releasedThisFrame_ : pressedThisFrame_;
  if (std::find(changed.begin(), changed.end(), what) != changed.end()) {
    held_.push_back(event);
    frameSinceHold_ = false;
    return false;
  }
  (edge->press ? pressedThisFrame_ : releasedThisFrame_).push_back(what);
  return true;
}

void EventHold::frameStarted() {
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
  frameSinceHold_ = true;
}

std::deque<SDL_Event> EventHold::takeHeld() {
  if (!frameSinceHold_) return {};
  std::deque<SDL_Event> out;
  out.swap(held_);
  return out;
}

}  // namespace plinth::sdl
