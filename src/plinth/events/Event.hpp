/*
 * Describes one dispatch: the type string that picks listeners, whether it bubbles or may be
 * cancelled, the phase and objects reached, and the stop flags. Dispatchers fill in target,
 * currentTarget and eventPhase as they run, and listeners read these and may call the stop
 * methods.
 */
#pragma once
// An event delivered synchronously through the dispatchers on its path.
#include <string>

#include "rt/Object.hpp"

namespace plinth::events {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event : public rt::Object {
  RT_CLASS
 public:
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ADDED = "added";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

  std::string type;
  bool bubbles;
  bool cancelable;
  EventPhase eventPhase = EventPhase::None;
  // dispatchEvent sets this to the object dispatched on. invokeListeners sets currentTarget to the
  // object whose listeners are running.
  EventDispatcher* target = nullptr;
  EventDispatcher* currentTarget = nullptr;

  void stopPropagation() { stopped_ = true; }
  // Sets both flags, because an immediate stop also ends propagation; invokeListeners checks the
  // immediate flag after each listener.
  void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
  bool propagationStopped() const { return stopped_; }
  bool immediatePropagationStopped() const { return stoppedNow_; }
  // Clears the stop flags so an event object can be dispatched again.
  void resetPropagation() { stopped_ = stoppedNow_ = false; }

 private:
  bool stopped_ = false;
  bool stoppedNow_ = false;
};

}  // namespace plinth::events
