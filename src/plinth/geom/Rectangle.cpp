/*
 * Gives Rectangle its runtime class information, with rt::Object as parent. It registers x, y,
 * width and height as named members, so runtime code reaches the four fields by those names.
 */
#include "plinth/geom/Rectangle.hpp"

namespace plinth::geom {

const rt::ClassInfo& Rectangle::staticClassInfo() {
  static const rt::ClassInfo info("plinth.geom.Rectangle", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("x", rt::fieldMember(&Rectangle::x));
                                    c.addMember("y", rt::fieldMember(&Rectangle::y));
                                    c.addMember("width", rt::fieldMember(&Rectangle::width));
                                    c.addMember("height", rt::fieldMember(&Rectangle::height));
                                  });
  return info;
}

}  // namespace plinth::geom
