/*
 * Opens web addresses through a test-installed opener when one is set, otherwise through the
 * platform's desktop service. Non-web addresses are refused before either one is asked.
 */
#include "plinth/Lib.hpp"
#include "plinth/net/URLRequest.hpp"
#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/Platform.hpp"

namespace plinth {

namespace {
std::function<bool(const std::string&)>& urlOpener() {
  // An empty function means no override is installed.
  static std::function<bool(const std::string&)> opener;
  return opener;
}
}  // namespace

bool Lib::getURL(const net::URLRequest& request, const std::string&) {
  if (!net::URLRequest::isWebURL(request.url)) return false;
  if (auto& opener = urlOpener()) return opener(request.url);
  return platform::current().desktop->openURL(request.url);
}

void Lib::setURLOpener(std::function<bool(const std::string&)> opener) { urlOpener() = std::move(opener); }

}  // namespace plinth
