#pragma once
// What a URL loader asks for: the address, the method and, for a POST, the
// form fields. Only web addresses are ever loaded or opened.
#include <memory>
#include <string>

#include "plinth/net/URLVariables.hpp"
#include "rt/Object.hpp"

namespace plinth::net {

class URLRequest : public rt::Object {
  RT_CLASS
 public:
  static constexpr const char* GET = "GET";
  static constexpr const char* POST = "POST";

  explicit URLRequest(std::string url = "") : url(std::move(url)) {}

  std::string url;
  std::string method = GET;
  // The form fields of a POST; none sends an empty body.
  std::shared_ptr<URLVariables> data;

  // True for an absolute "http://" or "https://" address (scheme in any case)
  // with a host part and no blank or control character anywhere. Everything
  // else (local files, other schemes, relative paths, text that a shell or an
  // opener could read as options) is refused by the loader and by Lib::getURL.
  static bool isWebURL(const std::string& url);
};

}  // namespace plinth::net
