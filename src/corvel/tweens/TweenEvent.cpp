/*
 * Registers TweenEvent as a run-time class under the platform's Event, with no members.
 */
#include "corvel/tweens/TweenEvent.hpp"

namespace corvel::tweens {

const rt::ClassInfo& TweenEvent::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.tweens.TweenEvent", &plinth::events::Event::staticClassInfo());
  return info;
}

}  // namespace corvel::tweens
