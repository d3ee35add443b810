/*
 * Registers Bitmap with the runtime as a subclass of DisplayObject, with {} where BitmapData
 * passes a factory, and exposes only its smoothing field.
 */
#include "plinth/display/Bitmap.hpp"

namespace plinth::display {

const rt::ClassInfo& Bitmap::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.display.Bitmap", &DisplayObject::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("smoothing", rt::fieldMember(&Bitmap::smoothing)); });
  return info;
}

}  // namespace plinth::display
