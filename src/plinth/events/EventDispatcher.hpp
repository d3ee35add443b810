#pragma once
// Synchronous events with priorities and capture / target / bubble phases.
//
// Listeners are identified by the token addEventListener returns. Within one
// phase, higher priorities run first and equal priorities in the order they
// were added. A listener added during a dispatch does not run in that
// dispatch; one removed during it no longer runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plinth/events/Event.hpp"

namespace plinth::events {

using Listener = std::function<void(Event&)>;
using ListenerId = uint64_t;

class EventDispatcher : public rt::Object {
  RT_CLASS
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher() override;

  ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                              int priority = 0);
  void removeEventListener(const std::string& type, ListenerId id, bool useCapture = false);
  bool hasEventListener(const std::string& type) const;

  // Delivers the event at this object (target phase only, unless a subclass
  // builds a propagation path). Returns false when the default was prevented.
  virtual bool dispatchEvent(Event& event);

  // Runs this object's listeners for one phase; used by propagation.
  void invokeListeners(Event& event, EventPhase phase);

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
    bool capture;
    int priority;
    bool removed = false;
  };
  std::map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
};

}  // namespace plinth::events
