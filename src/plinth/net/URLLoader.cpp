/*
 * Keeps one process-wide table of loads in flight, each under an id handed out in increasing order
 * and holding its loader alive. load() registers the loader, then either starts the request on the
 * transport or queues a refusal. close() and setTransport() cancel loads. dispatchCompletions()
 * gathers the queued refusals and the transport's finished requests, then raises "complete" or
 * "ioError" on each loader still waiting for that id. The table has no lock.
 */
#include "plinth/net/URLLoader.hpp"

#include <vector>

#include "plinth/events/Event.hpp"
#include "plinth/platform/Platform.hpp"

namespace plinth::net {

namespace {

struct Loads {
  std::shared_ptr<URLTransport> transport;
  // Starts at 1 because a loader's current_ of 0 means it is not loading.
  URLTransport::Id nextId = 1;
  // Loads in flight, holding their loaders.
  std::map<URLTransport::Id, std::shared_ptr<URLLoader>> pending;
  // Loads refused before reaching the transport, ended at the next dispatch.
  std::vector<std::pair<URLTransport::Id, URLTransport::Response>> refused;
};

Loads& loads() {
  static Loads state;
  return state;
}

}  // namespace

const rt::ClassInfo& URLLoader::staticClassInfo() {
  static const rt::ClassInfo info("plinth.net.URLLoader", &events::EventDispatcher::staticClassInfo());
  return info;
}

URLLoader::~URLLoader() = default;

URLTransport& URLLoader::transport() {
  Loads& s = loads();
  // Used when no transport has been set, or after setTransport(nullptr).
  if (!s.transport) s.transport = platform::current().transport();
  return *s.transport;
}

void URLLoader::setTransport(std::shared_ptr<URLTransport> transport) {
  Loads& s = loads();
  // Each pending load is cancelled on the old transport and its entry dropped, so no event ever
  // comes for it and the table no longer keeps its loader alive.
  if (s.transport)
    for (auto& [id, loader] : s.pending) s.transport->cancel(id);
  s.pending.clear();
  s.refused.clear();
  s.transport = std::move(transport);
}

void URLLoader::load(const URLRequest& request) {
  // Cancels any earlier load of this loader and drops its queued refusal, so only the new load can
  // raise an event.
  close();
  Loads& s = loads();
  URLTransport::Id id = s.nextId++;
  current_ = id;
  lastError_.clear();
  // shared_from_this needs the loader to be owned by a std::shared_ptr; this entry keeps it alive
  // until its event is delivered or it is closed.
  s.pending[id] = std::static_pointer_cast<URLLoader>(shared_from_this());
  if (!URLRequest::isWebURL(request.url)) {
    // Queued instead of raised here, so the refusal arrives from dispatchCompletions after load()
    // returns, like a network failure.
    s.refused.push_back({id, URLTransport::Response{false, "", "not a web address: " + request.url}});
    return;
  }
  // Any method other than POST goes out as GET, and the body stays empty unless a POST has fields.
  URLTransport::Request r{request.url, request.method == URLRequest::POST ? "POST" : "GET", ""};
  if (r.method == "POST" && request.data) r.body = request.data->toString();
  transport().start(id, r);
}

void URLLoader::close() {
  if (!current_) return;
  Loads& s = loads();
  URLTransport::Id id = current_;
  current_ = 0;
  if (s.transport) s.transport->cancel(id);
  std::erase_if(s.refused, [id](const auto& entry) { return entry.first == id; });
  // Last: this may drop the final reference to the loader.
  s.pending.erase(id);
}

void URLLoader::dispatchCompletions() {
  Loads& s = loads();
  // With nothing pending, the transport is not polled either.
  if (s.pending.empty()) return;
  std::vector<std::pair<URLTransport::Id, URLTransport::Response>> ended;
  // Taken out whole, so a refusal queued by a handler during this loop waits for the next call.
  ended.swap(s.refused);
  if (s.transport)
    for (auto& entry : s.transport->poll()) ended.push_back(std::move(entry));
  for (auto& [id, response] : ended) {
    auto it = s.pending.find(id);
    if (it == s.pending.end()) continue;
    // This local copy keeps the loader alive through dispatchEvent, after the erase may have
    // dropped the table's reference.
    std::shared_ptr<URLLoader> loader = it->second;
    s.pending.erase(it);
    if (loader->current_ != id) continue;
    // Cleared before the event, so handlers see loading() as false and can start a new load.
    loader->current_ = 0;
    if (response.ok) {
      // Only a success replaces data. After a failure, data keeps the previous answer.
      loader->data = std::move(response.body);
      events::Event event(events::Event::COMPLETE);
      loader->dispatchEvent(event);
    } else {
      loader->lastError_ = response.error;
      events::Event event(IO_ERROR);
      loader->dispatchEvent(event);
    }
  }
}

}  // namespace plinth::net
