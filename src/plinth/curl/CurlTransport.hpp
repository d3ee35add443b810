#pragma once
// Transfers through one libcurl multi handle, advanced without blocking each
// time poll() runs (once per turn of the event loop). Web schemes only, also
// across redirects; TLS peers are verified; an HTTP status of 400 or more
// counts as a failure; answers larger than kMaxBody fail.
#include <map>
#include <memory>
#include <string>

#include "plinth/net/URLTransport.hpp"

namespace plinth::curl {

class CurlTransport : public net::URLTransport {
 public:
  static constexpr size_t kMaxBody = 8 * 1024 * 1024;
  static constexpr long kConnectTimeoutSeconds = 10;
  static constexpr long kTimeoutSeconds = 60;

  CurlTransport();
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void start(Id id, const Request& request) override;
  void cancel(Id id) override;
  std::vector<std::pair<Id, Response>> poll() override;

 private:
  struct Transfer;
  void* multi_ = nullptr;
  std::map<Id, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<Id, Response>> failedAtStart_;
};

}  // namespace plinth::curl
