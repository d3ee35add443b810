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
class ColorTransform;
class Matrix;
class Point;
class Rectangle;
}  // namespace plinth::geom

namespace plinth::utils {
class ByteArray;
}

namespace plinth::display {

class DisplayObject;
enum class BlendMode : int32_t;

class BitmapData : public rt::Object {
  RT_CLASS
 public:
  // Creates the pixel buffer, filled with `fillColor`, only when both sizes
  // are at least 1 and memory for it can be had (a trace line says when not);
  // otherwise the bitmap stays empty (0 × 0) until an image is loaded into
  // it. An opaque bitmap ignores the fill colour's alpha.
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

  // The bounds (0, 0, width, height), a new rectangle.
  std::shared_ptr<geom::Rectangle> get_rect() const;

  // Copies the source's rectangle (truncated to whole pixels, clipped to both
  // bitmaps) to destPoint. Without mergeAlpha the source pixels replace the
  // target's; with it they are laid over them by their alpha.
  void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                  bool mergeAlpha = false);

  // Runs every pixel of the rectangle (clipped to the bitmap) through the transform.
  void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& transform);

  // Paints a source over this bitmap through the matrix (none: identity),
  // with an optional colour transform, blend (none: normal), clip rectangle
  // in this bitmap's space, and filtered (smooth) or nearest sampling. A
  // display source is drawn without its own transform: a Bitmap its pixels,
  // a TextField its text, a Sprite its vector graphics then its visible
  // children. Pixels the drawing leaves alone keep their exact values. A
  // source larger than the painter takes (32767 pixels a side), or a target larger
  // than 32766 pixels a side, is not drawn; one trace line says so.
  void draw(const BitmapData& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr, const BlendMode* blendMode = nullptr,
            const geom::Rectangle* clipRect = nullptr, bool smoothing = false);
  void draw(const DisplayObject& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr, const BlendMode* blendMode = nullptr,
            const geom::Rectangle* clipRect = nullptr, bool smoothing = false);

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
