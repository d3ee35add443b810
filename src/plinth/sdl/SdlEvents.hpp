#pragma once
// SDL's events for the frame loop: what each is to the event hold, and its
// delivery (a quit or close ends the loop, window events change the stage's
// focus, input becomes stage events through SdlInput; the window takes its
// size before each frame). The window's loop polls SDL's queue; a replay
// without a window feeds its own events.
#include <SDL.h>

#include "plinth/FrameLoop.hpp"

namespace plinth::sdl {

class SdlWindow;

class SdlEvents : public EventSource {
 public:
  // Window events are the given window's (none: every window event counts).
  explicit SdlEvents(SdlWindow* window = nullptr) : window_(window) {}

  // What an SDL event is to the hold, with the event as its data.
  static WindowEvent describe(const SDL_Event& event);

  // Takes the next event of SDL's queue.
  bool poll(WindowEvent& event) override;
  void deliver(const WindowEvent& event) override;
  void deliver(const SDL_Event& event);

 private:
  void setFocused(display::Stage& stage, bool focused);

  SdlWindow* window_;
  int focused_ = -1;  // the last state reported to the stage; -1 before the first
};

}  // namespace plinth::sdl
