#include <SDL.h>

#include "plinth/Lib.hpp"
#include "plinth/net/URLRequest.hpp"

namespace plinth {

namespace {
std::function<bool(const std::string&)>& urlOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}
}  // namespace

bool Lib::getURL(const net::URLRequest& request, const std::string&) {
  if (!net::URLRequest::isWebURL(request.url)) return false;
  if (auto& opener = urlOpener()) return opener(request.url);
  return SDL_OpenURL(request.url.c_str()) == 0;
}

void Lib::setURLOpener(std::function<bool(const std::string&)> opener) { urlOpener() = std::move(opener); }

}  // namespace plinth
