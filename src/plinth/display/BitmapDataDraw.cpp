// Pixel operations of BitmapData: copies, colour transforms, and drawing
// sources through a matrix (by the platform's painter).
#include <algorithm>
#include <vector>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/platform/Painter.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/text/TextField.hpp"
#include "rt/Int32.hpp"

namespace plinth::display {

namespace {

// Straight-alpha source-over.
uint32_t over(uint32_t src, uint32_t dst) {
  // For example, src alpha 128 pure red over opaque blue gives outA 65025, which is alpha 255,
  // with red 128 and blue 127.
  uint32_t sa = src >> 24;
  if (sa == 0xFF) return src;
  if (sa == 0) return dst;
  uint32_t da = dst >> 24;
  // outA is scaled by 255 (0..65025). It cannot be 0 here, because sa is above 0.
  uint32_t outA = sa * 255 + da * (255 - sa);
  uint32_t result = ((outA + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
    result |= std::min<uint32_t>((sc * sa * 255 + dc * da * (255 - sa) + outA / 2) / outA, 255) << shift;
  }
  return result;
}

}  // namespace

// A new rectangle on every call.
std::shared_ptr<geom::Rectangle> BitmapData::get_rect() const {
  return std::make_shared<geom::Rectangle>(0, 0, width_, height_);
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, bool mergeAlpha) {
  // 64-bit edges: rectangles near the 32-bit limits must not overflow.
  int64_t sx = rt::toInt32(sourceRect.x), sy = rt::toInt32(sourceRect.y);
  int64_t w = rt::toInt32(sourceRect.width), h = rt::toInt32(sourceRect.height);
  int64_t dx = rt::toInt32(destPoint.x), dy = rt::toInt32(destPoint.y);
  // Clip against the source, then against the target, moving both origins together.
  auto clipAxis = [](int64_t& s, int64_t& d, int64_t& len, int64_t sourceSize, int64_t targetSize) {
    if (s < 0) {
      d -= s;
      len += s;
      s = 0;
    }
    if (d < 0) {
      s -= d;
      len += d;
      d = 0;
    }
    len = std::min({len, sourceSize - s, targetSize - d});
  };
  clipAxis(sx, dx, w, source.width_, width_);
  clipAxis(sy, dy, h, source.height_, height_);
  // Nothing overlaps after clipping, so nothing changes and the version stays.
  if (w <= 0 || h <= 0) return;
  // The source may be this bitmap: read from a copy of the rows.
  std::vector<uint32_t> rows(static_cast<size_t>(w * h));
  for (int64_t y = 0; y < h; ++y)
    std::copy_n(source.pixels_.begin() + static_cast<ptrdiff_t>((sy + y) * source.width_ + sx), w,
                rows.begin() + static_cast<ptrdiff_t>(y * w));
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      uint32_t src = rows[static_cast<size_t>(y * w + x)];
      // An opaque source counts as fully opaque, whatever its stored alpha bytes.
      if (!source.transparent_) src |= 0xFF000000u;
      uint32_t& dst = pixels_[static_cast<size_t>((dy + y) * width_ + dx + x)];
      // When merging into an opaque bitmap, its pixels count as alpha 0xFF.
      uint32_t out = mergeAlpha ? over(src, transparent_ ? dst : dst | 0xFF000000u) : src;
      dst = transparent_ ? out : out | 0xFF000000u;
    }
  }
  ++version_;
}

void BitmapData::colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& transform) {
  int64_t left = std::max<int64_t>(rt::toInt32(rect.x), 0);
  int64_t top = std::max<int64_t>(rt::toInt32(rect.y), 0);
  int64_t right = std::min<int64_t>(int64_t{rt::toInt32(rect.x)} + rt::toInt32(rect.width), width_);
  int64_t bottom = std::min<int64_t>(int64_t{rt::toInt32(rect.y)} + rt::toInt32(rect.height), height_);
  if (left >= right || top >= bottom) return;
  // The rectangle is clipped as in fillRect.
  for (int64_t y = top; y < bottom; ++y)
    for (int64_t x = left; x < right; ++x) {
      uint32_t& p = pixels_[static_cast<size_t>(y * width_ + x)];
      p = transform.apply(p);
      if (!transparent_) p |= 0xFF000000u;
    }
  ++version_;
}

void BitmapData::draw(const BitmapData& source, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                      const BlendMode* blendMode, const geom::Rectangle* clipRect, bool smoothing) {
  platform::Painter& painter = *platform::current().painter;
  // A target the painter refuses is left untouched and its version stays.
  if (!painter.acceptsTarget(width_, height_)) return;
  // Drawing a bitmap into itself reads from a snapshot.
  std::vector<uint32_t> snapshot = source.pixels_;
  if (!source.transparent_)
    for (auto& p : snapshot) p |= 0xFF000000u;
  platform::Painter::Target target{pixels_, width_, height_, transparent_, clipRect, blendMode};
  // The version changes only when the painter reports that it drew.
  if (painter.paintImage(target, snapshot, source.width_, source.height_, matrix, ct, smoothing)) ++version_;
}

void BitmapData::draw(const DisplayObject& source, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                      const BlendMode* blendMode, const geom::Rectangle* clipRect, bool smoothing) {
  platform::Painter& painter = *platform::current().painter;
  // Checked once here, so that a tree of children gives one trace line, not one each.
  if (!painter.acceptsTarget(width_, height_)) return;
  platform::Painter::Target target{pixels_, width_, height_, transparent_, clipRect, blendMode};
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&source)) {
    // This goes through the BitmapData overload, which checks the target again. A Bitmap without
    // data draws nothing.
    if (bitmap->bitmapData) draw(*bitmap->bitmapData, matrix, ct, blendMode, clipRect, smoothing);
    return;
  }
  if (auto* field = dynamic_cast<const text::TextField*>(&source)) {
    int32_t fw = 0, fh = 0;
    // rasterize returns the text's pixels and sets fw and fh to their size.
    std::vector<uint32_t> pixels = field->rasterize(fw, fh);
    if (painter.paintImage(target, pixels, fw, fh, matrix, ct, smoothing)) ++version_;
    return;
  }
  if (auto* sprite = dynamic_cast<const Sprite*>(&source)) {
    // There is no return here: a Sprite that is also a container goes on to draw its children over
    // its graphics.
    if (painter.paintGraphics(target, *sprite->graphics, matrix, ct)) ++version_;
  }
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&source)) {
    // A copy of the list: drawing does not change the tree, but stays safe if it did.
    auto children = container->children();
    for (const auto& child : children) {
      // Hidden and null children are skipped, along with their subtrees.
      if (!child || !child->visible) continue;
      geom::Matrix m = child->localMatrix();
      // The child's local matrix is combined with the matrix passed in, so transforms build up
      // down the tree.
      if (matrix) m.concat(*matrix);
      geom::ColorTransform childCt = ct ? *ct : geom::ColorTransform();
      // Alphas multiply down the tree. For example, a parent at 0.5 and a child at 0.5 draw at
      // 0.25.
      childCt.alphaMultiplier *= child->alpha;
      draw(*child, &m, &childCt, blendMode, clipRect, smoothing);
    }
  }
}

}  // namespace plinth::display
