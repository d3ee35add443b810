#pragma once
// A display container that can draw: its graphics are drawn beneath its children.
#include <memory>

#include "plinth/display/DisplayObjectContainer.hpp"
#include "plinth/display/Graphics.hpp"

namespace plinth::display {

class Sprite : public DisplayObjectContainer {
  RT_CLASS
 public:
  const std::shared_ptr<Graphics> graphics = std::make_shared<Graphics>();
};

}  // namespace plinth::display
