/*
 * Turns SDL events into WindowEvents and delivers them to the kit. describe classifies an event as
 * close, press, release, key repeat or other, keying each input by its press event's type so a
 * press and its release match. poll takes one event from SDL's queue; deliver routes quit and
 * close to Lib::exit, focus changes to the stage, system window-manager events to the window, and
 * everything else to SdlInput with the current stage.
 */
#include "plinth/sdl/SdlEvents.hpp"

#include "plinth/Lib.hpp"
#include "plinth/LibState.hpp"
#include "plinth/sdl/SdlInput.hpp"
#include "plinth/sdl/SdlWindow.hpp"
#include "plinth/sdl/WindowManager.hpp"

namespace plinth::sdl {

namespace {
// The kinds of input an InputId names: the type of its press event.
WindowEvent edge(const SDL_Event& e, Uint32 kind, int64_t device, int32_t id, bool press) {
  WindowEvent out;
  out.kind = press ? WindowEvent::Kind::Press : WindowEvent::Kind::Release;
  out.input = InputId{static_cast<int32_t>(kind), device, id};
  // The original SDL event rides along so deliver can recover it.
  out.data = e;
  return out;
}
}  // namespace

WindowEvent SdlEvents::describe(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return WindowEvent{WindowEvent::Kind::Close, {}, e};
    case SDL_WINDOWEVENT:
      // Other window events, such as resizes, fall through to Other.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return WindowEvent{WindowEvent::Kind::Close, {}, e};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return edge(e, SDL_MOUSEBUTTONDOWN, 0, e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
    case SDL_KEYDOWN:
      // A key's repeats are not presses: the key has been down since an earlier event.
      if (e.key.repeat)
        return WindowEvent{WindowEvent::Kind::Repeat, InputId{SDL_KEYDOWN, 0, e.key.keysym.scancode}, e};
      [[fallthrough]];
    case SDL_KEYUP:
      return edge(e, SDL_KEYDOWN, 0, e.key.keysym.scancode, e.type == SDL_KEYDOWN);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return edge(e, SDL_CONTROLLERBUTTONDOWN, e.cbutton.which, e.cbutton.button,
                  e.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      return edge(e, SDL_JOYBUTTONDOWN, e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
    default:
      break;
  }
  return WindowEvent{WindowEvent::Kind::Other, {}, e};
}

bool SdlEvents::poll(WindowEvent& event) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  event = describe(e);
  return true;
}

// The event's data must hold an SDL_Event; any_cast throws bad_any_cast otherwise.
void SdlEvents::deliver(const WindowEvent& event) { deliver(std::any_cast<const SDL_Event&>(event.data)); }

void SdlEvents::deliver(const SDL_Event& event) {
  std::shared_ptr<display::Stage> stage = LibState::get().stage;
  switch (event.type) {
    case SDL_QUIT:
      Lib::exit();
      break;
    case SDL_WINDOWEVENT:
      // Another window's; a size change is taken before the next frame.
      if (window_ && event.window.windowID != SDL_GetWindowID(window_->window())) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          Lib::exit();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (stage) setFocused(*stage, true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (stage) setFocused(*stage, false);
          break;
        default:
          break;
      }
      break;
    case SDL_SYSWMEVENT:
      // Only when stateChanged reports a change for this window is the window asked to recheck its
      // state.
      if (window_ && stateChanged(event, window_->window())) window_->stateMayHaveChanged();
      break;
    default:
      // Input needs a stage; with none, it is dropped.
      if (stage) SdlInput::handleEvent(event, *stage, window_ ? window_->window() : nullptr);
      break;
  }
}

void SdlEvents::setFocused(display::Stage& stage, bool focused) {
  // Window systems may repeat a focus change; the stage hears each change once.
  if (focused_ == static_cast<int>(focused)) return;
  focused_ = focused;
  // The stage's handler runs through Lib::guard.
  Lib::guard([&] { stage.setFocused(focused); });
}

}  // namespace plinth::sdl
