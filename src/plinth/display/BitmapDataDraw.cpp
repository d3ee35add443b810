// Pixel operations of BitmapData: copies, colour transforms, and drawing
// sources through a matrix. Drawing goes through cairo, whose surfaces are
// premultiplied; the bitmap keeps straight alpha, so pixels are converted on
// the way in and only the pixels that the drawing changed are converted back.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/text/TextField.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace plinth::display {

namespace {

uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  auto c = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
  return (a << 24) | c(16) | c(8) | c(0);
}

uint32_t unpremultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  auto c = [&](int shift) {
    return std::min<uint32_t>(255, (((argb >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | c(16) | c(8) | c(0);
}

// Straight-alpha source-over.
uint32_t over(uint32_t src, uint32_t dst) {
  uint32_t sa = src >> 24;
  if (sa == 0xFF) return src;
  if (sa == 0) return dst;
  uint32_t da = dst >> 24;
  uint32_t outA = sa * 255 + da * (255 - sa);
  uint32_t result = ((outA + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
    result |= std::min<uint32_t>((sc * sa * 255 + dc * da * (255 - sa) + outA / 2) / outA, 255) << shift;
  }
  return result;
}

cairo_operator_t cairoOperator(const BlendMode* blend) {
  switch (blend ? *blend : BlendMode::NORMAL) {
    case BlendMode::ADD:
      return CAIRO_OPERATOR_ADD;
    case BlendMode::MULTIPLY:
      return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::SCREEN:
      return CAIRO_OPERATOR_SCREEN;
    case BlendMode::LIGHTEN:
      return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::DARKEN:
      return CAIRO_OPERATOR_DARKEN;
    case BlendMode::DIFFERENCE:
      return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::OVERLAY:
      return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::HARDLIGHT:
      return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::ALPHA:
      return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::ERASE:
      return CAIRO_OPERATOR_DEST_OUT;
    // SUBTRACT and INVERT have no cairo operator: they draw as NORMAL.
    default:
      return CAIRO_OPERATOR_OVER;
  }
}

cairo_matrix_t cairoMatrix(const geom::Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

// The largest target side drawn into. cairo makes surfaces of up to 32767
// pixels a side, but (1.16) paints no picture into one 32767 pixels wide.
constexpr int32_t kLargestTargetSide = 32766;

// Says, on one trace line, why a drawing was left out.
void traceNotDrawn(const char* what, int32_t w, int32_t h, cairo_status_t status) {
  rt::trace("plinth/display/BitmapDataDraw.cpp", __LINE__,
            std::string("BitmapData.draw: nothing drawn, the ") + what + " of " + std::to_string(w) + " x " +
                std::to_string(h) + " pixels is too large for cairo (" + cairo_status_to_string(status) +
                ")");
}

// True, with a trace line, for a target too large to draw into.
bool targetRefused(int32_t w, int32_t h) {
  if (w <= kLargestTargetSide && h <= kLargestTargetSide) return false;
  traceNotDrawn("target bitmap", w, h, CAIRO_STATUS_INVALID_SIZE);
  return true;
}

// A premultiplied cairo copy of straight pixels; none, with a trace line
// naming `what`, when cairo cannot make the surface (32767 pixels a side at
// most, or no memory): its data pointer would be null.
cairo_surface_t* premultipliedSurface(const uint32_t* pixels, int32_t w, int32_t h,
                                      const geom::ColorTransform* ct, const char* what) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_status_t status = cairo_surface_status(s); status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    traceNotDrawn(what, w, h, status);
    return nullptr;
  }
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      row[x] = premultiply(ct ? ct->apply(p) : p);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Runs `paint` on a cairo context over the pixels, clipped, with the blend
// set; writes back only the pixels whose premultiplied value changed.
bool paintOnto(std::vector<uint32_t>& pixels, int32_t w, int32_t h, bool transparent,
               const geom::Rectangle* clip, const BlendMode* blend,
               const std::function<void(cairo_t*)>& paint) {
  if (w <= 0 || h <= 0) return false;
  cairo_surface_t* target = premultipliedSurface(pixels.data(), w, h, nullptr, "target bitmap");
  if (!target) return false;
  std::vector<uint32_t> before(static_cast<size_t>(w) * static_cast<size_t>(h));
  auto* data = cairo_image_surface_get_data(target);
  int stride = cairo_image_surface_get_stride(target);
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride), w,
                before.begin() + static_cast<ptrdiff_t>(y) * w);
  cairo_t* cr = cairo_create(target);
  if (clip) {
    cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
    cairo_clip(cr);
  }
  cairo_set_operator(cr, cairoOperator(blend));
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  bool changed = false;
  for (int32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (row[x] == before[i]) continue;
      uint32_t p = unpremultiply(row[x]);
      pixels[i] = transparent ? p : p | 0xFF000000u;
      changed = true;
    }
  }
  cairo_surface_destroy(target);
  return changed;
}

void paintImage(cairo_t* cr, const uint32_t* pixels, int32_t w, int32_t h, const geom::Matrix* matrix,
                const geom::ColorTransform* ct, bool smoothing) {
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* source = premultipliedSurface(pixels, w, h, ct, "source picture");
  if (!source) return;
  if (matrix) {
    cairo_matrix_t m = cairoMatrix(*matrix);
    cairo_transform(cr, &m);
  }
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_surface_destroy(source);
}

void setColor(cairo_t* cr, uint32_t rgb, double alpha, const geom::ColorTransform* ct) {
  uint32_t a = static_cast<uint32_t>(rt::roundHalfUp(std::clamp(alpha, 0.0, 1.0) * 255));
  uint32_t argb = (a << 24) | (rgb & 0xFFFFFF);
  if (ct) argb = ct->apply(argb);
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Replays vector commands. A fill covers the shapes drawn between its
// beginFill and the next fill change (even-odd); a line strokes the segments
// drawn while it is set, with mitred joints. Tile batches are not drawn here.
void paintGraphics(cairo_t* cr, const Graphics& graphics, const geom::ColorTransform* ct) {
  const Graphics::BeginFill* fill = nullptr;
  const Graphics::LineStyle* line = nullptr;
  bool open = false;
  double startX = 0, startY = 0;
  auto flush = [&] {
    if (fill) {
      setColor(cr, fill->color, fill->alpha, ct);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill_preserve(cr);
    }
    if (line && !std::isnan(line->thickness)) {
      setColor(cr, line->color, line->alpha, ct);
      cairo_set_line_width(cr, std::max(line->thickness, 1.0));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    open = false;
  };
  auto ensureStart = [&] {
    if (!open) {
      cairo_move_to(cr, startX, startY);
      open = true;
    }
  };
  for (const auto& command : graphics.commands()) {
    std::visit(
        [&](const auto& c) {
          using C = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<C, Graphics::BeginFill>) {
            flush();
            fill = &c;
          } else if constexpr (std::is_same_v<C, Graphics::EndFill>) {
            flush();
            fill = nullptr;
          } else if constexpr (std::is_same_v<C, Graphics::LineStyle>) {
            flush();
            line = &c;
          } else if constexpr (std::is_same_v<C, Graphics::MoveTo>) {
            cairo_move_to(cr, c.x, c.y);
            startX = c.x;
            startY = c.y;
            open = true;
          } else if constexpr (std::is_same_v<C, Graphics::LineTo>) {
            ensureStart();
            cairo_line_to(cr, c.x, c.y);
          } else if constexpr (std::is_same_v<C, Graphics::CurveTo>) {
            ensureStart();
            double x0 = 0, y0 = 0;
            cairo_get_current_point(cr, &x0, &y0);
            cairo_curve_to(cr, x0 + 2.0 / 3 * (c.controlX - x0), y0 + 2.0 / 3 * (c.controlY - y0),
                           c.anchorX + 2.0 / 3 * (c.controlX - c.anchorX),
                           c.anchorY + 2.0 / 3 * (c.controlY - c.anchorY), c.anchorX, c.anchorY);
          } else if constexpr (std::is_same_v<C, Graphics::DrawRect>) {
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
          } else if constexpr (std::is_same_v<C, Graphics::DrawCircle>) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.x, c.y, c.radius, 0, 2 * M_PI);
            cairo_close_path(cr);
          } else if constexpr (std::is_same_v<C, Graphics::DrawEllipse>) {
            cairo_save(cr);
            cairo_new_sub_path(cr);
            cairo_translate(cr, c.x + c.width / 2, c.y + c.height / 2);
            cairo_scale(cr, c.width / 2, c.height / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
          } else if constexpr (std::is_same_v<C, Graphics::DrawRoundRect>) {
            double rx = std::min(c.ellipseWidth / 2, c.width / 2),
                   ry = std::min(c.ellipseHeight / 2, c.height / 2);
            cairo_new_sub_path(cr);
            auto corner = [&](double cx, double cy, double from) {
              cairo_save(cr);
              cairo_translate(cr, cx, cy);
              cairo_scale(cr, std::max(rx, 1e-9), std::max(ry, 1e-9));
              cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
              cairo_restore(cr);
            };
            corner(c.x + c.width - rx, c.y + ry, -M_PI / 2);
            corner(c.x + c.width - rx, c.y + c.height - ry, 0);
            corner(c.x + rx, c.y + c.height - ry, M_PI / 2);
            corner(c.x + rx, c.y + ry, M_PI);
            cairo_close_path(cr);
          }
        },
        command);
  }
  flush();
}

}  // namespace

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
  if (w <= 0 || h <= 0) return;
  // The source may be this bitmap: read from a copy of the rows.
  std::vector<uint32_t> rows(static_cast<size_t>(w * h));
  for (int64_t y = 0; y < h; ++y)
    std::copy_n(source.pixels_.begin() + static_cast<ptrdiff_t>((sy + y) * source.width_ + sx), w,
                rows.begin() + static_cast<ptrdiff_t>(y * w));
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      uint32_t src = rows[static_cast<size_t>(y * w + x)];
      if (!source.transparent_) src |= 0xFF000000u;
      uint32_t& dst = pixels_[static_cast<size_t>((dy + y) * width_ + dx + x)];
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
  if (targetRefused(width_, height_)) return;
  // Drawing a bitmap into itself reads from a snapshot.
  std::vector<uint32_t> snapshot = source.pixels_;
  if (!source.transparent_)
    for (auto& p : snapshot) p |= 0xFF000000u;
  int32_t sw = source.width_, sh = source.height_;
  if (paintOnto(pixels_, width_, height_, transparent_, clipRect, blendMode,
                [&](cairo_t* cr) { paintImage(cr, snapshot.data(), sw, sh, matrix, ct, smoothing); }))
    ++version_;
}

void BitmapData::draw(const DisplayObject& source, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                      const BlendMode* blendMode, const geom::Rectangle* clipRect, bool smoothing) {
  // Checked once here, so that a tree of children gives one trace line, not one each.
  if (targetRefused(width_, height_)) return;
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&source)) {
    if (bitmap->bitmapData) draw(*bitmap->bitmapData, matrix, ct, blendMode, clipRect, smoothing);
    return;
  }
  if (auto* field = dynamic_cast<const text::TextField*>(&source)) {
    int32_t fw = 0, fh = 0;
    std::vector<uint32_t> pixels = field->rasterize(fw, fh);
    if (paintOnto(pixels_, width_, height_, transparent_, clipRect, blendMode,
                  [&](cairo_t* cr) { paintImage(cr, pixels.data(), fw, fh, matrix, ct, smoothing); }))
      ++version_;
    return;
  }
  if (auto* sprite = dynamic_cast<const Sprite*>(&source)) {
    if (paintOnto(pixels_, width_, height_, transparent_, clipRect, blendMode, [&](cairo_t* cr) {
          if (matrix) {
            cairo_matrix_t m = cairoMatrix(*matrix);
            cairo_transform(cr, &m);
          }
          paintGraphics(cr, *sprite->graphics, ct);
        }))
      ++version_;
  }
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&source)) {
    // A copy of the list: drawing does not change the tree, but stays safe if it did.
    auto children = container->children();
    for (const auto& child : children) {
      if (!child || !child->visible) continue;
      geom::Matrix m = child->localMatrix();
      if (matrix) m.concat(*matrix);
      geom::ColorTransform childCt = ct ? *ct : geom::ColorTransform();
      childCt.alphaMultiplier *= child->alpha;
      draw(*child, &m, &childCt, blendMode, clipRect, smoothing);
    }
  }
}

}  // namespace plinth::display
