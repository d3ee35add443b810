#pragma once
// Loads a URL as text. load() returns at once; the end of the transfer is
// announced on the main thread, from the event loop's call to
// dispatchCompletions(), as "complete" (with `data` set) or "ioError". A
// loader that is loading is kept alive until its event has been delivered;
// it must be owned by a std::shared_ptr (make_shared) when load() runs.
#include <map>
#include <memory>
#include <string>

#include "plinth/events/EventDispatcher.hpp"
#include "plinth/net/URLRequest.hpp"
#include "plinth/net/URLTransport.hpp"

namespace plinth::net {

enum class URLLoaderDataFormat { TEXT, BINARY, VARIABLES };

class URLLoader : public events::EventDispatcher {
  RT_CLASS
 public:
  static constexpr const char* IO_ERROR = "ioError";

  URLLoader() = default;
  ~URLLoader() override;

  URLLoaderDataFormat dataFormat = URLLoaderDataFormat::TEXT;
  // The answer of the last completed load.
  std::string data;

  // Starts loading the request, giving up one this loader was still loading.
  // An address that is not a web address (URLRequest::isWebURL) is not
  // loaded: it ends in "ioError" like an unreachable one.
  void load(const URLRequest& request);
  // Gives up the current load; no event follows.
  void close();
  bool loading() const { return current_ != 0; }
  // Why the last load failed; empty after a success.
  const std::string& lastError() const { return lastError_; }

  // Delivers the events of the loads that ended since the last call.
  static void dispatchCompletions();
  // The transport every later load uses; none restores the platform's.
  static void setTransport(std::shared_ptr<URLTransport> transport);

 private:
  static URLTransport& transport();

  URLTransport::Id current_ = 0;
  std::string lastError_;
};

}  // namespace plinth::net
