#include "plinth/display/BitmapData.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "plinth/geom/Rectangle.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace plinth::display {

namespace {
uint32_t opaque(uint32_t argb, bool transparent) { return transparent ? argb : argb | 0xFF000000u; }

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool hasTransparency(const SDL_Surface& s) {
  if (SDL_HasColorKey(const_cast<SDL_Surface*>(&s))) return true;
  if (s.format->Amask != 0) return true;
  if (const SDL_Palette* p = s.format->palette)
    for (int i = 0; i < p->ncolors; ++i)
      if (p->colors[i].a != 0xFF) return true;
  return false;
}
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
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
        bool transparent = arg(2).isNull() ? true : arg(2).toBool();
        uint32_t fill = arg(3).isNull() ? 0xFFFFFFFFu : static_cast<uint32_t>(arg(3).toInt());
        return std::make_shared<BitmapData>(arg(0).toInt(), arg(1).toInt(), transparent, fill);
      });
  return info;
}

BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, uint32_t fillColor)
    : transparent_(transparent) {
  if (width < 1 || height < 1) return;
  try {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), opaque(fillColor, transparent));
  } catch (const std::length_error&) {
    traceNoPixels(width, height);
    return;
  } catch (const std::bad_alloc&) {
    traceNoPixels(width, height);
    return;
  }
  width_ = width;
  height_ = height;
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
  auto bytes = utils::ByteArray::readFile(path);
  if (!bytes) return nullptr;
  auto bitmap = std::make_shared<BitmapData>(0, 0);
  bitmap->loadFromBytes(*bytes);
  return bitmap;
}

void BitmapData::loadFromBytes(const utils::ByteArray& bytes) {
  const auto& data = bytes.bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  Surface decoded(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!decoded) rt::fail("Could not decode image from " + std::to_string(data.size()) + " bytes");
  bool transparent = hasTransparency(*decoded);
  // The conversion turns a colour key and palette alpha into per-pixel alpha.
  Surface argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) rt::fail(std::string("Could not convert decoded image: ") + SDL_GetError());

  std::vector<uint32_t> pixels(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  SDL_LockSurface(argb.get());
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * argb->w],
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb.get());

  width_ = argb->w;
  height_ = argb->h;
  transparent_ = transparent;
  pixels_ = std::move(pixels);
  if (!transparent_)
    for (auto& p : pixels_) p |= 0xFF000000u;
  ++version_;
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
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
  auto copy = std::make_shared<BitmapData>(0, 0, transparent_);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->pixels_ = pixels_;
  return copy;
}

void BitmapData::dispose() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  ++version_;
}

}  // namespace plinth::display
