#pragma once
// Draws into straight-alpha ARGB pixels: sources painted over a BitmapData
// (BitmapData.draw), and the vector shapes of a Graphics turned into a
// picture for a renderer to show.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plinth/display/Graphics.hpp"

namespace plinth::geom {
class ColorTransform;
class Matrix;
class Rectangle;
}  // namespace plinth::geom

namespace plinth::display {
enum class BlendMode : int32_t;
}

namespace plinth::platform {

// Vector commands as pixels, over the bounds of what they draw in the
// object's own space.
struct ShapeRaster {
  // Top-left of the pixels in the object's space, and their size; 0 × 0 when
  // the commands draw nothing.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, not premultiplied
};

class Painter {
 public:
  // The pixels drawn into and what limits and combines the drawing.
  struct Target {
    std::vector<uint32_t>& argb;  // width × height, straight alpha
    int32_t width = 0;
    int32_t height = 0;
    bool transparent = true;                    // false: every pixel stays opaque
    const geom::Rectangle* clip = nullptr;      // in the target's space; none: all of it
    const display::BlendMode* blend = nullptr;  // none: normal
  };

  virtual ~Painter() = default;
  // False, with one trace line naming the size, for a target too large to
  // draw into.
  virtual bool acceptsTarget(int32_t width, int32_t height) = 0;
  // Paints straight pixels (width × height) over the target through the
  // matrix (none: identity) and colour transform, filtered (smoothing) or
  // nearest. Pixels the drawing leaves alone keep their exact values; true
  // when one changed. A source too large to draw is left out with one trace
  // line.
  virtual bool paintImage(const Target& target, const std::vector<uint32_t>& pixels, int32_t width,
                          int32_t height, const geom::Matrix* matrix,
                          const geom::ColorTransform* colorTransform, bool smoothing) = 0;
  // Paints the vector commands of a Graphics (not its tile batches) over the
  // target, as paintImage does.
  virtual bool paintGraphics(const Target& target, const display::Graphics& graphics,
                             const geom::Matrix* matrix, const geom::ColorTransform* colorTransform) = 0;
  // The commands [begin, end) of a list as a picture; tile batches among them
  // are skipped.
  virtual ShapeRaster rasteriseShapes(const std::vector<display::Graphics::Command>& commands, size_t begin,
                                      size_t end) = 0;
};

}  // namespace plinth::platform
