#include "plinth/Capabilities.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "plinth/sdl/SdlWindow.hpp"

namespace plinth {

namespace {
std::optional<double>& fixedDPI() {
  static std::optional<double> dpi;
  return dpi;
}
}  // namespace

double Capabilities::screenDPI() {
  if (fixedDPI()) return *fixedDPI();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return kDefaultDPI;
  int display = 0;
  if (auto* window = sdl::SdlWindow::current())
    display = std::max(0, SDL_GetWindowDisplayIndex(window->window()));
  float diagonal = 0;
  if (SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return kDefaultDPI;
  // Drivers without the figure may answer 0 or nonsense.
  if (!std::isfinite(diagonal) || diagonal < 1 || diagonal > 10000) return kDefaultDPI;
  return diagonal;
}

void Capabilities::setScreenDPI(std::optional<double> dpi) { fixedDPI() = dpi; }

}  // namespace plinth
