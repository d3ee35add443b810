#pragma once
// Rasterises the vector commands of a Graphics (fills, lines, curves and
// shapes) with cairo into straight-alpha ARGB pixels, over the bounds of what
// they draw in the object's own space.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plinth/display/Graphics.hpp"

namespace plinth::sdl {

struct ShapeRaster {
  // Top-left of the pixels in the object's space, and their size; 0 × 0 when
  // the commands draw nothing.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, not premultiplied
};

// The commands [begin, end) of the list; tile batches among them are skipped.
ShapeRaster rasteriseShapes(const std::vector<display::Graphics::Command>& commands, size_t begin,
                            size_t end);

}  // namespace plinth::sdl
