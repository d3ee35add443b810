/*
 * Registers a touch's fields with the runtime and derives its scene position and age from the
 * engine's camera and clock.
 */
#include "corvel/utils/Touch.hpp"

#include "corvel/CV.hpp"

namespace corvel::utils {

const rt::ClassInfo& Touch::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Touch", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("id", rt::fieldMember(&Touch::id));
        c.addMember("x", rt::fieldMember(&Touch::x));
        c.addMember("y", rt::fieldMember(&Touch::y));
        c.addMember("startX", rt::fieldMember(&Touch::startX));
        c.addMember("startY", rt::fieldMember(&Touch::startY));
        c.addMember("time", rt::fieldMember(&Touch::time));
        c.addMember("released", rt::fieldMember(&Touch::released));
        // These three have only a getter, so the runtime can read them but not set them.
        rt::Member sceneX, sceneY, pressed;
        sceneX.get = [](rt::Object& o) { return rt::Value(static_cast<Touch&>(o).get_sceneX()); };
        sceneY.get = [](rt::Object& o) { return rt::Value(static_cast<Touch&>(o).get_sceneY()); };
        pressed.get = [](rt::Object& o) { return rt::Value(static_cast<Touch&>(o).get_pressed()); };
        c.addMember("sceneX", sceneX);
        c.addMember("sceneY", sceneY);
        c.addMember("pressed", pressed);
      });
  return info;
}

// Example: a touch at x = 100 with the camera at x = 40 is at scene x 140.
double Touch::get_sceneX() const { return x + CV::camera->x; }

double Touch::get_sceneY() const { return y + CV::camera->y; }

// Once an update with nonzero elapsed time has run, time is above 0 and get_pressed() answers
// false.
void Touch::update() { time += CV::elapsed; }

}  // namespace corvel::utils
