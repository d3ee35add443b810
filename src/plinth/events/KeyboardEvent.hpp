#pragma once
// A key going down or up, in the engine's key codes, with the character the
// key types (0 for keys that type none) and the modifier flags.
#include <cstdint>

#include "plinth/events/Event.hpp"

namespace plinth::events {

class KeyboardEvent : public Event {
  RT_CLASS
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  explicit KeyboardEvent(std::string type, int32_t keyCode = 0, int32_t charCode = 0, bool shiftKey = false,
                         bool ctrlKey = false, bool altKey = false)
      : Event(std::move(type), true),
        keyCode(keyCode),
        charCode(charCode),
        shiftKey(shiftKey),
        ctrlKey(ctrlKey),
        altKey(altKey) {}

  int32_t keyCode;
  int32_t charCode;
  bool shiftKey;
  bool ctrlKey;
  bool altKey;
  // The platform's key repeat: a further key-down of a key already held.
  bool repeat = false;
};

}  // namespace plinth::events
