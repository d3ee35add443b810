#pragma once
// An image in memory: 32-bit ARGB pixels with straight (not premultiplied)
// alpha, row by row from the top left. A renderer uploads it and re-uploads
// when version() has changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/Object.hpp"

namespace plinth::geom {
class Rectangle;
}

namespace plinth::utils {
class ByteArray;
}

namespace plinth::display {

class BitmapData : public rt::Object {
  RT_CLASS
 public:
  // Creates the pixel buffer, filled with `fillColor`, only when both sizes
  // are at least 1; otherwise the bitmap stays empty (0 × 0) until an image
  // is loaded into it. An opaque bitmap ignores the fill colour's alpha.
  BitmapData(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

  // Decodes a PNG file; none when the file cannot be read.
  static std::shared_ptr<BitmapData> load(const std::string& path);

  // Replaces the image with the one decoded from the bytes (PNG): the bitmap
  // takes the decoded size, and is transparent when the image has alpha or a
  // transparent colour. Bytes that do not decode raise an error and leave the
  // bitmap unchanged.
  void loadFromBytes(const utils::ByteArray& bytes);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  bool transparent() const { return transparent_; }

  // 0 outside the bitmap.
  uint32_t getPixel32(int32_t x, int32_t y) const;
  // Ignored outside the bitmap; an opaque bitmap keeps alpha 0xFF.
  void setPixel32(int32_t x, int32_t y, uint32_t argb);

  // Sets every pixel of the rectangle (truncated to whole pixels, clipped to
  // the bitmap) to argb, without blending; an opaque bitmap keeps alpha 0xFF.
  void fillRect(const geom::Rectangle& rect, uint32_t argb);

  // A new bitmap with the same size, transparency and pixels.
  std::shared_ptr<BitmapData> clone() const;

  // Frees the pixels; the bitmap is then 0 × 0.
  void dispose();

  const std::vector<uint32_t>& pixels() const { return pixels_; }
  // Changes whenever the pixels or the size change.
  uint32_t version() const { return version_; }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool transparent_ = true;
  std::vector<uint32_t> pixels_;
  uint32_t version_ = 0;
};

}  // namespace plinth::display
