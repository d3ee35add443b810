/*
 * Keeps one controller's record in step with the engine clock and answers its button and axis
 * queries. The runtime class info exposes hat, ball and the timeout as fields, and `connected` as
 * a computed flag whose setter refills or clears the timeout. Each update() turns pressed into on
 * and released into off, so an edge answers pressed() or released() only until the next update.
 */
#include "corvel/utils/Joystick.hpp"

#include <cmath>

#include "corvel/CV.hpp"

namespace corvel::utils {

namespace {
// Wraps a shared point field as a runtime member; the plain accessors reuse the same get and set.
template <class T>
rt::Member pointMember(std::shared_ptr<plinth::geom::Point> T::*field) {
  rt::Member m;
  m.get = [field](rt::Object& o) { return rt::Value(static_cast<T&>(o).*field); };
  m.set = [field](rt::Object& o, const rt::Value& v) {
    static_cast<T&>(o).*field = rt::cast<plinth::geom::Point>(v.object());
  };
  m.plainGet = m.get;
  m.plainSet = m.set;
  return m;
}

// Held means on or just pressed, so a button pressed this frame already counts for check().
bool held(JoyButtonState s) {
  return s != JoyButtonState::BUTTON_OFF && s != JoyButtonState::BUTTON_RELEASED;
}
}  // namespace

const rt::ClassInfo& Joystick::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Joystick", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("hat", pointMember(&Joystick::hat));
        c.addMember("ball", pointMember(&Joystick::ball));
        c.addMember("_timeout", rt::fieldMember(&Joystick::_timeout));
        rt::Member connected;
        connected.get = [](rt::Object& o) { return rt::Value(static_cast<Joystick&>(o).get_connected()); };
        connected.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<Joystick&>(o).set_connected(v.toBool());
        };
        c.addMember("connected", connected);
      });
  return info;
}

// With elapsed at 1/60 s, a 3 s timeout reaches zero after 180 updates without events, and
// get_connected() then answers false.
void Joystick::update() {
  _timeout -= CV::elapsed;
  for (auto& [button, state] : buttons) {
    if (state == JoyButtonState::BUTTON_PRESSED)
      state = JoyButtonState::BUTTON_ON;
    else if (state == JoyButtonState::BUTTON_RELEASED)
      state = JoyButtonState::BUTTON_OFF;
  }
}

template <class Test>
bool Joystick::any(std::optional<int32_t> button, Test test) const {
  // With a button, only its entry is tested and a button never reported answers false; without
  // one, the first matching entry wins.
  if (button) {
    auto it = buttons.find(*button);
    return it != buttons.end() && test(it->second);
  }
  for (auto& [b, state] : buttons)
    if (test(state)) return true;
  return false;
}

bool Joystick::pressed(std::optional<int32_t> button) const {
  return any(button, [](JoyButtonState s) { return s == JoyButtonState::BUTTON_PRESSED; });
}

bool Joystick::released(std::optional<int32_t> button) const {
  return any(button, [](JoyButtonState s) { return s == JoyButtonState::BUTTON_RELEASED; });
}

bool Joystick::check(std::optional<int32_t> button) const { return any(button, held); }

double Joystick::getAxis(int32_t a) const {
  if (a < 0 || static_cast<size_t>(a) >= axis.size()) return 0;
  double v = axis[static_cast<size_t>(a)];
  // Example: 0.1 reads 0 and -0.2 reads -0.2; the sign is kept.
  return std::abs(v) < deadZone ? 0 : v;
}

bool Joystick::set_connected(bool value) {
  // Connecting restarts the full timeout; disconnecting zeroes it, so get_connected() is false at
  // once.
  _timeout = value ? kConnectedTime : 0;
  return value;
}

}  // namespace corvel::utils
