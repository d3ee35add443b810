#pragma once
// What the window system shows of a window, asked of the window system
// itself rather than of SDL.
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
// window as it was while SDL takes the screen's size.
std::optional<WindowSize> shownWindowSize(SDL_Window* window);

}  // namespace plinth::sdl
