/*
 * Gives KeyboardEvent its runtime class information, with Event's as parent. It registers the key
 * code, the character code and the shift, ctrl and alt flags as named members that runtime code
 * reaches by name.
 */
#include "plinth/events/KeyboardEvent.hpp"

namespace plinth::events {

const rt::ClassInfo& KeyboardEvent::staticClassInfo() {
  static const rt::ClassInfo info("plinth.events.KeyboardEvent", &Event::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("keyCode", rt::fieldMember(&KeyboardEvent::keyCode));
                                    c.addMember("charCode", rt::fieldMember(&KeyboardEvent::charCode));
                                    c.addMember("shiftKey", rt::fieldMember(&KeyboardEvent::shiftKey));
                                    c.addMember("ctrlKey", rt::fieldMember(&KeyboardEvent::ctrlKey));
                                    c.addMember("altKey", rt::fieldMember(&KeyboardEvent::altKey));
                                  });
  return info;
}

}  // namespace plinth::events
