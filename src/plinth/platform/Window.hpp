#pragma once
// A window that shows the stage, with the event loop that drives it.
#include <functional>
#include <memory>

#include "plinth/Lib.hpp"

namespace plinth::platform {

class Window {
 public:
  // Closes the window.
  virtual ~Window() = default;
  // The size the window got, which may not be the one asked for (full
  // screen, a window manager's rules).
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Links the stage: its display state switches full screen from now on.
  virtual void attach(const std::shared_ptr<display::Stage>& stage) = 0;
  // The event loop: input, frames at the stage's rate, and what they show,
  // until the window is closed, Lib::exit is called, the stage is gone or
  // the frame limit tests may set is reached.
  virtual void run() = 0;
};

// Opens a window as the request asks; an rt::Error naming the cause when it
// cannot.
using WindowFactory = std::function<std::unique_ptr<Window>(const Lib::WindowRequest& request)>;

// The headless backend's window (defined in headless/): shows nothing, has
// the size asked for, and its loop returns at once (after the frame limit's
// loop turns, when tests set one); tests drive the stage's frames by hand.
std::unique_ptr<Window> openHeadlessWindow(const Lib::WindowRequest& request);

}  // namespace plinth::platform
