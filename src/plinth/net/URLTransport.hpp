#pragma once
// The seam between URL loaders and the network: requests are started and
// their ends collected on the main thread, so loaders never see another
// thread. Tests install their own transport.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plinth::net {

class URLTransport {
 public:
  using Id = uint64_t;

  struct Request {
    std::string url;
    std::string method;  // "GET" or "POST"
    std::string body;    // form-encoded, POST only
  };
  struct Response {
    bool ok = false;  // false: not reached, refused, or an HTTP error status
    std::string body;
    std::string error;  // why, when not ok
  };

  virtual ~URLTransport() = default;
  // Must not block for the transfer; the end is reported by a later poll().
  virtual void start(Id id, const Request& request) = 0;
  // Gives up a request; its end is then never reported.
  virtual void cancel(Id id) = 0;
  // Advances the transfers and returns those that ended since the last call.
  virtual std::vector<std::pair<Id, Response>> poll() = 0;
};

}  // namespace plinth::net
