#include "plinth/sdl/SdlDesktop.hpp"

#include <SDL.h>

#include <algorithm>

#include "plinth/sdl/SdlWindow.hpp"

namespace plinth::sdl {

namespace {
// A path SDL allocated, or empty for none.
std::filesystem::path takeSdlPath(char* path) {
  if (!path) return {};
  std::filesystem::path result(path);
  SDL_free(path);
  return result;
}
}  // namespace

std::filesystem::path SdlDesktop::preferenceFolder(const std::string& org, const std::string& app) {
  return takeSdlPath(SDL_GetPrefPath(org.c_str(), app.c_str()));
}

std::filesystem::path SdlDesktop::programFolder() { return takeSdlPath(SDL_GetBasePath()); }

std::optional<double> SdlDesktop::screenDPI() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
  int display = 0;
  if (auto* window = SdlWindow::current()) display = std::max(0, SDL_GetWindowDisplayIndex(window->window()));
  float diagonal = 0;
  if (SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return std::nullopt;
  return diagonal;
}

bool SdlDesktop::openURL(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace plinth::sdl
