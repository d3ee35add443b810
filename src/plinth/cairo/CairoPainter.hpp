#pragma once
// Drawing into bitmaps with cairo. cairo's surfaces are premultiplied and the
// bitmaps keep straight alpha, so pixels are converted on the way in and only
// those the drawing changed are converted back. cairo takes no surface of
// 32767 pixels or more a side, and (1.16) paints no picture into one 32767
// wide: such targets and sources are not drawn.
#include "plinth/platform/Painter.hpp"

namespace plinth::cairo {

class CairoPainter : public platform::Painter {
 public:
  // The largest target side drawn into.
  static constexpr int32_t kLargestTargetSide = 32766;

  bool acceptsTarget(int32_t width, int32_t height) override;
  bool paintImage(const Target& target, const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                  const geom::Matrix* matrix, const geom::ColorTransform* colorTransform,
                  bool smoothing) override;
  bool paintGraphics(const Target& target, const display::Graphics& graphics, const geom::Matrix* matrix,
                     const geom::ColorTransform* colorTransform) override;
  platform::ShapeRaster rasteriseShapes(const std::vector<display::Graphics::Command>& commands, size_t begin,
                                        size_t end) override;
};

}  // namespace plinth::cairo
