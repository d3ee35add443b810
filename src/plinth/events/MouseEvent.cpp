/*
 * Gives MouseEvent its runtime class information, with Event's as parent. It registers the stage
 * and local positions, the wheel delta and the buttonDown flag as named members that runtime code
 * reaches by those names.
 */
#include "plinth/events/MouseEvent.hpp"

namespace plinth::events {

const rt::ClassInfo& MouseEvent::staticClassInfo() {
  static const rt::ClassInfo info("plinth.events.MouseEvent", &Event::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("stageX", rt::fieldMember(&MouseEvent::stageX));
                                    c.addMember("stageY", rt::fieldMember(&MouseEvent::stageY));
                                    c.addMember("localX", rt::fieldMember(&MouseEvent::localX));
                                    c.addMember("localY", rt::fieldMember(&MouseEvent::localY));
                                    c.addMember("delta", rt::fieldMember(&MouseEvent::delta));
                                    c.addMember("buttonDown", rt::fieldMember(&MouseEvent::buttonDown));
                                  });
  return info;
}

}  // namespace plinth::events
