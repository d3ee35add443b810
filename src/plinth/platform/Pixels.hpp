#pragma once
// Pixels handed across the platform seam.
#include <cstdint>
#include <vector>

namespace plinth::platform {

// Straight-alpha (not premultiplied) 0xAARRGGBB pixels, row by row from the
// top left, width × height of them.
struct Pixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> argb;
};

}  // namespace plinth::platform
