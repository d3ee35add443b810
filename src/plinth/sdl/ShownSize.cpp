// Kept out of unity units: the X11 headers define macros (None, Status, Bool)
// that would leak into the sources compiled after this one.
#include "plinth/sdl/ShownSize.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plinth::sdl {

std::optional<WindowSize> shownWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
  return WindowSize{attributes.width, attributes.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace plinth::sdl
