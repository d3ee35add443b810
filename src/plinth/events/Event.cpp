/*
 * Gives Event its runtime class information, with rt::Object as parent.
 */
#include "plinth/events/Event.hpp"

namespace plinth::events {

const rt::ClassInfo& Event::staticClassInfo() {
  static const rt::ClassInfo info("plinth.events.Event", &rt::Object::staticClassInfo());
  return info;
}

}  // namespace plinth::events
