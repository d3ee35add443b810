#pragma once
// How a drawn source combines with the pixels beneath it.
#include <cstdint>

namespace plinth::display {

enum class BlendMode : int32_t {
  NORMAL,
  LAYER,
  ADD,
  MULTIPLY,
  SCREEN,
  LIGHTEN,
  DARKEN,
  DIFFERENCE,
  OVERLAY,
  HARDLIGHT,
  ALPHA,
  ERASE,
  SUBTRACT,
  INVERT,
};

}  // namespace plinth::display
