#pragma once
// A display container that can draw.
#include "plinth/display/DisplayObjectContainer.hpp"

namespace plinth::display {

class Sprite : public DisplayObjectContainer {
  RT_CLASS
};

}  // namespace plinth::display
