#pragma once
// Rasterises the vector commands of a Graphics (fills, lines, curves and
// shapes) with cairo into straight-alpha ARGB pixels, over the bounds of what
// they draw in the object's own space.
#include <cstddef>
#include <vector>

#include "plinth/display/Graphics.hpp"
#include "plinth/platform/Painter.hpp"

namespace plinth::cairo {

// The commands [begin, end) of the list; tile batches among them are skipped.
platform::ShapeRaster rasteriseShapes(const std::vector<display::Graphics::Command>& commands, size_t begin,
                                      size_t end);

}  // namespace plinth::cairo
