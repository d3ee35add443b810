// The bitmap services CV takes from the platform kit. They compile against the
// kit's bitmap data and asset front when those are present; until then no
// image can be loaded or made.
#include "corvel/CV.hpp"

#if __has_include("plinth/Assets.hpp") && __has_include("plinth/display/BitmapData.hpp")
#define CORVEL_HAS_BITMAPS 1
#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"
#endif

namespace corvel {

namespace detail {

#ifdef CORVEL_HAS_BITMAPS
std::shared_ptr<plinth::display::BitmapData> loadBitmapUncached(const std::string& id) {
  return plinth::Assets::getBitmapData(id, false);
}

void disposeBitmapData(plinth::display::BitmapData& bitmap) { bitmap.dispose(); }
#else
std::shared_ptr<plinth::display::BitmapData> loadBitmapUncached(const std::string&) { return nullptr; }

void disposeBitmapData(plinth::display::BitmapData&) {}
#endif

}  // namespace detail

std::shared_ptr<plinth::display::BitmapData> CV::createBitmap(int32_t width, int32_t height, bool transparent,
                                                              int32_t color) {
#ifdef CORVEL_HAS_BITMAPS
  return std::make_shared<plinth::display::BitmapData>(width, height, transparent, static_cast<uint32_t>(color));
#else
  (void)width, (void)height, (void)transparent, (void)color;
  rt::fail("CV.createBitmap: this build has no bitmap data");
#endif
}

}  // namespace corvel
