#pragma once
// What the window system shows of a window, asked of the window system
// itself rather than of SDL. Only X11 is asked, and only where the kit was
// built with its client library (BRIMVEX_X11); elsewhere nothing is known.
#include <optional>

struct SDL_Window;

namespace plinth::sdl {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The size of the window as the window system has it, where SDL can say which
// window that is (X11); none elsewhere. SDL's own figure can be only what it
// asked for: without a window manager, a full-screen switch leaves the X
// window as it was while SDL takes the screen's size. One round trip to the
// X server.
std::optional<WindowSize> shownWindowSize(SDL_Window* window);

// Whether a window manager that carries out full-screen requests runs on the
// window's screen (an X11 window manager announces itself on the root
// window); none where that cannot be asked.
std::optional<bool> windowManagerRuns(SDL_Window* window);

}  // namespace plinth::sdl
