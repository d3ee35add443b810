#include "plinth/sdl/SdlDesktop.hpp"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// The home folder of the user running the program, from the password entry.
std::string passwordHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return isAbsolute(found->pw_dir) ? found->pw_dir : std::string();
}
}  // namespace

std::string SdlDesktop::dataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (isAbsolute(xdg)) return xdg;
  const char* home = std::getenv("HOME");
  std::string base = isAbsolute(home) ? std::string(home) : passwordHome();
  if (base.empty()) return {};
  return base + (base.back() == '/' ? "" : "/") + ".local/share";
}

std::filesystem::path SdlDesktop::preferenceFolder(const std::string& org, const std::string& app) {
  // SDL_GetPrefPath takes XDG_DATA_HOME as it is, even empty or relative, and
  // creates the folder; the same path is built here from a base that keeps
  // the base-directory rules (existing stores sit there), "<base>/<org>/<app>/".
  // The store's writer creates it.
  std::string path = dataHome();
  if (path.empty()) return {};
  if (path.back() != '/') path += '/';
  if (!org.empty()) path += org + "/";
  return path + app + "/";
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

double SdlDesktop::memoryInUse() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long total = 0, resident = 0;
  int read = std::fscanf(f, "%ld %ld", &total, &resident);
  std::fclose(f);
  long page = sysconf(_SC_PAGESIZE);
  if (read != 2 || resident < 0 || page <= 0) return 0;
  return static_cast<double>(resident) * static_cast<double>(page);
}

}  // namespace plinth::sdl
