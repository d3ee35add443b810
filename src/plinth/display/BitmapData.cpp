/*
 * Core of BitmapData: construction, PNG loading through the platform's image codec, single-pixel
 * access, rectangle fills, clone and dispose. Pixels live in pixels_ at index y × width + x,
 * holding either width × height entries or none when the bitmap is 0 × 0. Each write passes
 * through opaque, so an opaque bitmap keeps alpha 0xFF. Each change bumps version_, so renderers
 * know to re-upload.
 */
#include "plinth/display/BitmapData.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "plinth/geom/Rectangle.hpp"
#include "plinth/platform/ImageCodec.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace plinth::display {

namespace {
// Opaque bitmaps force the alpha byte to 0xFF; transparent ones keep the value as given.
uint32_t opaque(uint32_t argb, bool transparent) { return transparent ? argb : argb | 0xFF000000u; }
// A size whose pixels cannot be held leaves the bitmap empty, said on one trace line.
void traceNoPixels(int32_t width, int32_t height) {
  rt::trace("plinth/display/BitmapData.cpp", __LINE__,
            "BitmapData: no memory for " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels; the bitmap stays empty");
}
}  // namespace

const rt::ClassInfo& BitmapData::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.display.BitmapData", &rt::Object::staticClassInfo(), [](const std::vector<rt::Value>& args) {
        // Missing arguments read as a default Value. A null transparent flag means true, and a
        // null fill means 0xFFFFFFFF.
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
        bool transparent = arg(2).isNull() ? true : arg(2).toBool();
        uint32_t fill = arg(3).isNull() ? 0xFFFFFFFFu : static_cast<uint32_t>(arg(3).toInt());
        return std::make_shared<BitmapData>(arg(0).toInt(), arg(1).toInt(), transparent, fill);
      });
  return info;
}

BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, uint32_t fillColor)
    : transparent_(transparent) {
  // A side below 1 leaves the bitmap at 0 × 0 without a trace line.
  if (width < 1 || height < 1) return;
  try {
    // The product is formed in size_t so that two large int32 sides cannot overflow.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), opaque(fillColor, transparent));
  } catch (const std::length_error&) {
    traceNoPixels(width, height);
    return;
  } catch (const std::bad_alloc&) {
    traceNoPixels(width, height);
    return;
  }
  // The size is set only after allocation succeeds, so it always matches pixels_.
  width_ = width;
  height_ = height;
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
  auto bytes = utils::ByteArray::readFile(path);
  if (!bytes) return nullptr;
  auto bitmap = std::make_shared<BitmapData>(0, 0);
  // An error raised by loadFromBytes is not caught here.
  bitmap->loadFromBytes(*bytes);
  return bitmap;
}

void BitmapData::loadFromBytes(const utils::ByteArray& bytes) {
  const auto& data = bytes.bytes();
  auto decoded = platform::current().images->decode(data);
  // No field is assigned before this check.
  if (!decoded) rt::fail("Could not decode image from " + std::to_string(data.size()) + " bytes");
  width_ = decoded->pixels.width;
  height_ = decoded->pixels.height;
  transparent_ = decoded->transparent;
  pixels_ = std::move(decoded->pixels.argb);
  if (!transparent_)
    for (auto& p : pixels_) p |= 0xFF000000u;
  ++version_;
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
  // A 0 × 0 bitmap fails every check and returns 0.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = opaque(argb, transparent_);
  ++version_;
}

void BitmapData::fillRect(const geom::Rectangle& rect, uint32_t argb) {
  // 64-bit edges: a rectangle near the 32-bit limits must not overflow.
  int64_t left = std::max<int64_t>(rt::toInt32(rect.x), 0);
  int64_t top = std::max<int64_t>(rt::toInt32(rect.y), 0);
  // For example, x −5 and width 10 on a bitmap 8 wide give left 0 and right 5.
  int64_t right = std::min<int64_t>(int64_t{rt::toInt32(rect.x)} + rt::toInt32(rect.width), width_);
  int64_t bottom = std::min<int64_t>(int64_t{rt::toInt32(rect.y)} + rt::toInt32(rect.height), height_);
  if (left >= right || top >= bottom) return;
  uint32_t value = opaque(argb, transparent_);
  for (int64_t y = top; y < bottom; ++y) {
    auto row = pixels_.begin() + static_cast<ptrdiff_t>(y * width_);
    std::fill(row + static_cast<ptrdiff_t>(left), row + static_cast<ptrdiff_t>(right), value);
  }
  ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  // The copy is built at 0 × 0, so no buffer is filled only to be replaced. Its version starts
  // again at 0.
  auto copy = std::make_shared<BitmapData>(0, 0, transparent_);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->pixels_ = pixels_;
  return copy;
}

void BitmapData::dispose() {
  pixels_.clear();
  // shrink_to_fit releases the capacity that clear keeps.
  pixels_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  ++version_;
}

}  // namespace plinth::display
