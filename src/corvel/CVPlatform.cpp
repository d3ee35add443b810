// The bitmap services CV takes from the platform kit.
#include "corvel/CV.hpp"
#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"

namespace corvel {

namespace detail {

// The false asks the asset kit not to keep its own copy, so CV's BitmapCache is the single place
// these bitmaps are cached.
std::shared_ptr<plinth::display::BitmapData> loadBitmapUncached(const std::string& id) {
  return plinth::Assets::getBitmapData(id, false);
}

// The bitmap cache uses this as its disposer when it drops an entry.
void disposeBitmapData(plinth::display::BitmapData& bitmap) { bitmap.dispose(); }

}  // namespace detail

std::shared_ptr<plinth::display::BitmapData> CV::createBitmap(int32_t width, int32_t height, bool transparent,
                                                              int32_t color) {
  // The cast keeps the bit pattern, so a 0xAARRGGBB colour whose alpha makes the int32 negative
  // reaches the bitmap unchanged.
  return std::make_shared<plinth::display::BitmapData>(width, height, transparent,
                                                       static_cast<uint32_t>(color));
}

}  // namespace corvel
