/*
 * Provides the alarm's run-time class, with its timing exposed as read-only members, and the
 * constructor and reset, which defer to the base tween's timing.
 */
#include "corvel/tweens/misc/Alarm.hpp"

namespace corvel::tweens::misc {

const rt::ClassInfo& Alarm::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.tweens.misc.Alarm", &Tween::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        // Builds a member with a getter only, so elapsed, duration and remaining cannot be set by
        // name.
        auto readOnly = [](double (Alarm::*getter)() const) {
          rt::Member m;
          m.get = [getter](rt::Object& o) { return rt::Value((static_cast<Alarm&>(o).*getter)()); };
          return m;
        };
        c.addMember("elapsed", readOnly(&Alarm::get_elapsed));
        c.addMember("duration", readOnly(&Alarm::get_duration));
        c.addMember("remaining", readOnly(&Alarm::get_remaining));
      });
  return info;
}

Alarm::Alarm(double duration, Callback complete, TweenType type)
    : Tween(duration, type, std::move(complete)) {}

void Alarm::reset(double duration) {
  // The duration is set before starting so the restarted run uses it.
  _target = duration;
  start();
}

}  // namespace corvel::tweens::misc
