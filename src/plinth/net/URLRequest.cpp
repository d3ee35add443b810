/*
 * Gives URLRequest its runtime class record and decides which addresses may be loaded.
 */
#include "plinth/net/URLRequest.hpp"

#include <cctype>

namespace plinth::net {

const rt::ClassInfo& URLRequest::staticClassInfo() {
  static const rt::ClassInfo info("plinth.net.URLRequest", &rt::Object::staticClassInfo());
  return info;
}

bool URLRequest::isWebURL(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  auto colon = url.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  size_t hostStart = colon + 3;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  return (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

}  // namespace plinth::net
