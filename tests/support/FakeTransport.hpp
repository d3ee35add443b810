#pragma once
// A network for URL loader tests: records what is started and answers only
// when a test says so.
#include <string>
#include <utility>
#include <vector>

#include "plinth/net/URLTransport.hpp"

namespace testing_support {

class FakeTransport : public plinth::net::URLTransport {
 public:
  std::vector<std::pair<Id, Request>> started;
  std::vector<Id> cancelled;
  std::vector<std::pair<Id, Response>> ready;

  void start(Id id, const Request& request) override { started.emplace_back(id, request); }
  void cancel(Id id) override { cancelled.push_back(id); }
  std::vector<std::pair<Id, Response>> poll() override { return std::exchange(ready, {}); }

  // Ends the i-th started request with that answer (ok) or as unreachable.
  void answer(size_t i, const std::string& body) { ready.push_back({started.at(i).first, {true, body, ""}}); }
  void fail(size_t i) { ready.push_back({started.at(i).first, {false, "", "connection refused"}}); }
};

}  // namespace testing_support
