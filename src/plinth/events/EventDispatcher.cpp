/*
 * Stores listeners per event type in priority order and runs them one phase at a time.
 * addEventListener inserts a shared Entry, and removeEventListener erases it and marks it removed.
 * invokeListeners walks a copy of the list, so listeners that add or remove listeners mid-dispatch
 * do not disturb the walk.
 */
#include "plinth/events/EventDispatcher.hpp"

#include <algorithm>

namespace plinth::events {

namespace {
// One counter shared by every dispatcher: the first id is 1 and each call adds one, so 0 is never
// handed out.
ListenerId nextListenerId() {
  static ListenerId next = 0;
  return ++next;
}
}  // namespace

const rt::ClassInfo& EventDispatcher::staticClassInfo() {
  static const rt::ClassInfo info("plinth.events.EventDispatcher", &rt::Object::staticClassInfo());
  return info;
}

EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority) {
  auto entry = std::make_shared<Entry>(
      Entry{nextListenerId(), std::make_shared<Listener>(std::move(listener)), useCapture, priority});
  auto& list = listeners_[type];
  // Insert after every entry of the same or a higher priority.
  auto pos = std::find_if(list.begin(), list.end(), [&](auto& e) { return e->priority < priority; });
  list.insert(pos, entry);
  return entry->id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id, bool useCapture) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto e = list.begin(); e != list.end(); ++e) {
    if ((*e)->id == id && (*e)->capture == useCapture) {
      (*e)->removed = true;
      list.erase(e);
      return;
    }
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::invokeListeners(Event& event, EventPhase phase) {
  auto it = listeners_.find(event.type);
  if (it == listeners_.end()) return;
  // A snapshot keeps the walk stable while listeners add or remove listeners.
  auto snapshot = it->second;
  event.eventPhase = phase;
  event.currentTarget = this;
  for (auto& entry : snapshot) {
    if (entry->removed) continue;
    bool capturePhase = phase == EventPhase::Capturing;
    // Capture listeners run only in the capturing phase; the target and bubbling phases run the
    // others.
    if (entry->capture != capturePhase) continue;
    auto fn = entry->fn;  // keeps the listener alive if it removes itself
    (*fn)(event);
    if (event.immediatePropagationStopped()) break;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  auto self = weak_from_this().lock();  // stays alive while its listeners run
  event.target = this;
  invokeListeners(event, EventPhase::AtTarget);
  return true;
}

}  // namespace plinth::events
