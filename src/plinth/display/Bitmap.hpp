#pragma once
// A display object that shows a BitmapData. Several bitmaps may show the same
// pixel data; changes to the data show in all of them.
#include <cstdint>
#include <memory>

#include "plinth/display/BitmapData.hpp"
#include "plinth/display/DisplayObject.hpp"

namespace plinth::display {

// Whether the bitmap is drawn at whole pixels: never, when it is drawn
// unscaled and unrotated (AUTO), or always.
enum class PixelSnapping : int32_t { NEVER = 0, AUTO = 1, ALWAYS = 2 };

class Bitmap : public DisplayObject {
  RT_CLASS
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                  PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false)
      : bitmapData(std::move(bitmapData)), pixelSnapping(pixelSnapping), smoothing(smoothing) {}

  std::shared_ptr<BitmapData> bitmapData;
  PixelSnapping pixelSnapping;
  // Filtered (true) or nearest-pixel (false) sampling when scaled or rotated.
  bool smoothing;
};

}  // namespace plinth::display
