/*
 * Gives TouchEvent its runtime class information, with Event's as parent. It registers the touch
 * point id and the stage and local positions as named members that runtime code reaches by those
 * names.
 */
#include "plinth/events/TouchEvent.hpp"

namespace plinth::events {

const rt::ClassInfo& TouchEvent::staticClassInfo() {
  static const rt::ClassInfo info("plinth.events.TouchEvent", &Event::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("touchPointID", rt::fieldMember(&TouchEvent::touchPointID));
                                    c.addMember("stageX", rt::fieldMember(&TouchEvent::stageX));
                                    c.addMember("stageY", rt::fieldMember(&TouchEvent::stageY));
                                    c.addMember("localX", rt::fieldMember(&TouchEvent::localX));
                                    c.addMember("localY", rt::fieldMember(&TouchEvent::localY));
                                  });
  return info;
}

}  // namespace plinth::events
