/*
 * Keeps the press, hold and release state of one gesture kind, advanced once per frame by
 * update(). A record started with start() shows pressed for one update. It then adds CV::elapsed
 * to time while active, and after release() it is reset on the following update. The reflection
 * record exposes the fields for reading and writing, and distance, velocity and angle as computed
 * read-only values.
 */
#include "corvel/utils/GestureType.hpp"

#include <cmath>

#include "corvel/CV.hpp"

namespace corvel::utils {

const rt::ClassInfo& GestureType::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.GestureType", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("x", rt::fieldMember(&GestureType::x));
        c.addMember("y", rt::fieldMember(&GestureType::y));
        c.addMember("x2", rt::fieldMember(&GestureType::x2));
        c.addMember("y2", rt::fieldMember(&GestureType::y2));
        c.addMember("magnitude", rt::fieldMember(&GestureType::magnitude));
        c.addMember("time", rt::fieldMember(&GestureType::time));
        c.addMember("active", rt::fieldMember(&GestureType::active));
        c.addMember("pressed", rt::fieldMember(&GestureType::pressed));
        c.addMember("released", rt::fieldMember(&GestureType::released));
        rt::Member distance, velocity, angle;
        distance.get = [](rt::Object& o) { return rt::Value(static_cast<GestureType&>(o).get_distance()); };
        velocity.get = [](rt::Object& o) { return rt::Value(static_cast<GestureType&>(o).get_velocity()); };
        angle.get = [](rt::Object& o) { return rt::Value(static_cast<GestureType&>(o).get_angle()); };
        c.addMember("distance", distance);
        c.addMember("velocity", velocity);
        c.addMember("angle", angle);
      });
  return info;
}

void GestureType::reset() {
  x = y = x2 = y2 = 0;
  time = 0;
  active = pressed = released = false;
}

void GestureType::start(std::optional<double> sx, std::optional<double> sy) {
  active = pressed = true;
  x = sx.value_or(0);
  y = sy.value_or(0);
  x2 = y2 = 0;
  magnitude = 0;
  time = 0;
}

double GestureType::get_distance() const {
  double dx = x2 - x, dy = y2 - y;
  return std::sqrt(dx * dx + dy * dy);
}

// Zero time returns 0 rather than dividing. A record from (0, 0) to (30, 40) with time 0.5 has
// distance 50 and velocity 100.
double GestureType::get_velocity() const { return time == 0 ? 0 : get_distance() / time; }

void GestureType::update() {
  // Clearing pressed is checked before released. A gesture started and released in the same update
  // therefore still shows pressed once and is reset one update later.
  if (pressed)
    pressed = false;
  else if (released)
    reset();
  else if (active)
    time += CV::elapsed;
}

}  // namespace corvel::utils
