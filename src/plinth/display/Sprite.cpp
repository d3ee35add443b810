/*
 * Registers Sprite's reflection info with DisplayObjectContainer as its base type.
 */
#include "plinth/display/Sprite.hpp"

namespace plinth::display {

const rt::ClassInfo& Sprite::staticClassInfo() {
  static const rt::ClassInfo info("plinth.display.Sprite", &DisplayObjectContainer::staticClassInfo());
  return info;
}

}  // namespace plinth::display
