/*
 * Gives JoystickEvent its runtime class information, with Event's as parent. It registers device,
 * id, x, y and z as named members, so runtime code can reach each of these fields by that name.
 */
#include "plinth/events/JoystickEvent.hpp"

namespace plinth::events {

const rt::ClassInfo& JoystickEvent::staticClassInfo() {
  static const rt::ClassInfo info("plinth.events.JoystickEvent", &Event::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("device", rt::fieldMember(&JoystickEvent::device));
                                    c.addMember("id", rt::fieldMember(&JoystickEvent::id));
                                    c.addMember("x", rt::fieldMember(&JoystickEvent::x));
                                    c.addMember("y", rt::fieldMember(&JoystickEvent::y));
                                    c.addMember("z", rt::fieldMember(&JoystickEvent::z));
                                  });
  return info;
}

}  // namespace plinth::events
