/*
 * Rasterises a range of Graphics commands into straight-alpha ARGB pixels. boundsOf first walks
 * the commands to find the area they can touch, widened by the line reach. rasteriseShapes clamps
 * that area to ±8192, creates a cairo ARGB32 surface of that size, and translates it so the area's
 * top-left corner is pixel (0, 0). Replayer then replays the commands onto the surface, keeping
 * the fill, line style and pen position between commands. Finally shapeStraight turns each
 * premultiplied cairo pixel back into straight alpha, row by row, into out.pixels.
 */
#include "plinth/cairo/ShapeRaster.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <type_traits>

#include "rt/Int32.hpp"

namespace plinth::cairo {

namespace {

using G = display::Graphics;

// Larger shapes are clipped: a runaway coordinate must not allocate gigabytes.
constexpr double kMaxExtent = 8192;

// Channels and alpha in 0..1, as cairo_set_source_rgba takes them.
struct Paint {
  double r, g, b, a;
};

// Reads 0xRRGGBB from the low 24 bits and ignores the top byte. A NaN alpha becomes 0, and alpha
// is clamped to 0..1. For example, 0xFF8000 with alpha 1.5 gives r 1, g about 0.502, b 0 and a 1.
Paint paintOf(uint32_t color, double alpha) {
  return {((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
          std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0)};
}

// Replays the commands on a cairo context: a path collects moveTo, lineTo and
// curveTo; shapes are filled and stroked as they come; the path is filled and
// stroked when the fill or line style changes, at endFill and at the end.
class Replayer {
 public:
  // Joins and caps are set once for the whole replay; LineStyle commands change only the colour
  // and width.
  explicit Replayer(cairo_t* cr) : cr_(cr) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  }

  // An end past the list is cut to its size. The closing finishPath paints a path still pending
  // when the commands run out.
  void run(const std::vector<G::Command>& commands, size_t begin, size_t end) {
    for (size_t i = begin; i < end && i < commands.size(); ++i)
      std::visit([this](const auto& c) { apply(c); }, commands[i]);
    finishPath();
  }

 private:
  void apply(const G::BeginFill& c) {
    // The pending path is painted with the old fill before the new one takes effect.
    finishPath();
    fill_ = paintOf(c.color, c.alpha);
  }
  void apply(const G::LineStyle& c) {
    finishPath();
    // A NaN thickness turns lines off until the next LineStyle.
    if (std::isnan(c.thickness)) {
      line_.reset();
      return;
    }
    line_ = paintOf(c.color, c.alpha);
    lineWidth_ = std::max(c.thickness, 1.0);  // 0 is a hairline
  }
  void apply(const G::MoveTo& c) {
    // A move alone leaves pathOpen_ false, so a bare MoveTo paints nothing. The pen is kept so
    // that ensureStarted and finishPath can restart from it.
    cairo_move_to(cr_, c.x, c.y);
    penX_ = c.x;
    penY_ = c.y;
  }
  void apply(const G::LineTo& c) {
    ensureStarted();
    cairo_line_to(cr_, c.x, c.y);
    pathOpen_ = true;
    penX_ = c.x;
    penY_ = c.y;
  }
  void apply(const G::CurveTo& c) {
    ensureStarted();
    // The quadratic curve as the cubic cairo draws.
    double x1 = penX_ + 2.0 / 3.0 * (c.controlX - penX_), y1 = penY_ + 2.0 / 3.0 * (c.controlY - penY_);
    double x2 = c.anchorX + 2.0 / 3.0 * (c.controlX - c.anchorX),
           y2 = c.anchorY + 2.0 / 3.0 * (c.controlY - c.anchorY);
    cairo_curve_to(cr_, x1, y1, x2, y2, c.anchorX, c.anchorY);
    pathOpen_ = true;
    penX_ = c.anchorX;
    penY_ = c.anchorY;
  }
  void apply(const G::DrawRect& c) {
    // Shapes are painted at once with the current styles. Finishing first keeps the pending path
    // out of the shape.
    finishPath();
    cairo_rectangle(cr_, c.x, c.y, c.width, c.height);
    paintShape();
  }
  void apply(const G::DrawCircle& c) {
    finishPath();
    // The new sub-path drops the current point that finishPath may have set, so no line joins it
    // to the circle.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, c.x, c.y, std::abs(c.radius), 0, 2 * std::numbers::pi);
    paintShape();
  }
  void apply(const G::DrawEllipse& c) {
    finishPath();
    // A zero side draws nothing. A negative side only mirrors the unit circle.
    if (c.width == 0 || c.height == 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, c.x + c.width / 2, c.y + c.height / 2);
    cairo_scale(cr_, c.width / 2, c.height / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    // The context is restored before painting, so the scale shapes only the path. The stroke width
    // stays in unscaled units.
    cairo_restore(cr_);
    paintShape();
  }
  void apply(const G::DrawRoundRect& c) {
    finishPath();
    // Each radius is half the ellipse size, capped at half the box side. For example, width 10
    // with ellipseWidth 40 gives rx = min(20, 5) = 5. If either radius is 0, a plain rectangle is
    // drawn.
    double rx = std::min(std::abs(c.ellipseWidth) / 2, std::abs(c.width) / 2);
    double ry = std::min(std::abs(c.ellipseHeight) / 2, std::abs(c.height) / 2);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr_, c.x, c.y, c.width, c.height);
      paintShape();
      return;
    }
    double x0 = c.x, y0 = c.y, x1 = c.x + c.width, y1 = c.y + c.height;
    cairo_new_sub_path(cr_);
    // The corners run clockwise from the top right. cairo joins each arc to the end of the
    // previous one with a straight edge, and close_path adds the last edge.
    corner(x1 - rx, y0 + ry, rx, ry, -std::numbers::pi / 2, 0);
    corner(x1 - rx, y1 - ry, rx, ry, 0, std::numbers::pi / 2);
    corner(x0 + rx, y1 - ry, rx, ry, std::numbers::pi / 2, std::numbers::pi);
    corner(x0 + rx, y0 + ry, rx, ry, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr_);
    paintShape();
  }
  void apply(const G::EndFill&) {
    // The pending path gets the fill before the fill is dropped; the line style stays.
    finishPath();
    fill_.reset();
  }
  // Tile batches draw nothing here, and boundsOf counts none of their points.
  void apply(const G::DrawTiles&) {}

  // The save/restore pair scales only the path of the quarter-ellipse, not anything painted later.
  void corner(double cx, double cy, double rx, double ry, double from, double to) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, from, to);
    cairo_restore(cr_);
  }

  void ensureStarted() {
    // After a paint, cairo_new_path clears the current point. A LineTo or CurveTo with no MoveTo
    // then starts from the last pen position, which is (0,0) before any command.
    if (!cairo_has_current_point(cr_)) cairo_move_to(cr_, penX_, penY_);
  }

  void paintShape() {
    if (fill_) {
      cairo_set_source_rgba(cr_, fill_->r, fill_->g, fill_->b, fill_->a);
      // The path is preserved so that stroke can reuse it. Clearing it afterwards keeps the shape
      // out of the next path.
      cairo_fill_preserve(cr_);
    }
    stroke();
    cairo_new_path(cr_);
  }

  void stroke() {
    if (!line_) return;
    cairo_set_source_rgba(cr_, line_->r, line_->g, line_->b, line_->a);
    cairo_set_line_width(cr_, lineWidth_);
    cairo_stroke_preserve(cr_);
  }

  // cairo closes open sub-paths for the fill; the outline is stroked as drawn.
  void finishPath() {
    // The path is painted only if a LineTo or CurveTo has been added since the last finish. The
    // move back to the pen lets a polyline broken by a style change go on from its last point.
    if (pathOpen_) {
      if (fill_) {
        cairo_set_source_rgba(cr_, fill_->r, fill_->g, fill_->b, fill_->a);
        cairo_fill_preserve(cr_);
      }
      stroke();
    }
    cairo_new_path(cr_);
    if (pathOpen_) cairo_move_to(cr_, penX_, penY_);
    pathOpen_ = false;
  }

  // The context is borrowed; rasteriseShapes creates and destroys it.
  cairo_t* cr_;
  std::optional<Paint> fill_;
  std::optional<Paint> line_;
  // The width is used only while line_ is set.
  double lineWidth_ = 1;
  double penX_ = 0, penY_ = 0;
  // Set by LineTo and CurveTo; cleared by finishPath.
  bool pathOpen_ = false;
};

struct Bounds {
  // The minimums start at +∞ and the maximums at −∞, so the box reads as empty until a finite
  // point is added. Non-finite points are skipped.
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -minX, maxY = -minX;
  double pad = 0;
  void add(double x, double y, double margin = 0) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX = std::min(minX, x - margin);
    minY = std::min(minY, y - margin);
    maxX = std::max(maxX, x + margin);
    maxY = std::max(maxY, y + margin);
  }
  // The negated test also treats a NaN comparison as empty.
  bool empty() const { return !(minX <= maxX && minY <= maxY); }
};

// Widens each point by the line margin that is current when the point comes. A negative width or
// height still works, because add takes minimums and maximums.
Bounds boundsOf(const std::vector<G::Command>& commands, size_t begin, size_t end) {
  Bounds b;
  double line = 0;  // half the current line width, plus the mitre reach
  for (size_t i = begin; i < end && i < commands.size(); ++i) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, G::LineStyle>) {
            // The margin is five times the line width, floored at 1. For example, thickness 2
            // gives a margin of 10.
            line = std::isnan(c.thickness) ? 0 : std::max(c.thickness, 1.0) * 5;
          } else if constexpr (std::is_same_v<T, G::MoveTo> || std::is_same_v<T, G::LineTo>) {
            b.add(c.x, c.y, line);
          } else if constexpr (std::is_same_v<T, G::CurveTo>) {
            // A quadratic curve stays inside the triangle formed by its start, control and anchor
            // points, so its control point bounds it.
            b.add(c.controlX, c.controlY, line);
            b.add(c.anchorX, c.anchorY, line);
          } else if constexpr (std::is_same_v<T, G::DrawRect> || std::is_same_v<T, G::DrawEllipse> ||
                               std::is_same_v<T, G::DrawRoundRect>) {
            b.add(c.x, c.y, line);
            b.add(c.x + c.width, c.y + c.height, line);
          } else if constexpr (std::is_same_v<T, G::DrawCircle>) {
            double r = std::abs(c.radius);
            b.add(c.x - r, c.y - r, line);
            b.add(c.x + r, c.y + r, line);
          }
        },
        commands[i]);
  }
  return b;
}

// Undoes premultiplication, rounding to nearest and capping at 255. For example, 0x80404040 has
// alpha 128, and its channel 64 becomes (16320 + 64) / 128 = 128. A pixel with alpha 0 becomes 0
// entirely.
uint32_t shapeStraight(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p;
  auto channel = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) | channel(p & 0xFF);
}

}  // namespace

platform::ShapeRaster rasteriseShapes(const std::vector<G::Command>& commands, size_t begin, size_t end) {
  platform::ShapeRaster out;
  Bounds b = boundsOf(commands, begin, end);
  if (b.empty()) return out;
  // Floor and ceil plus one pixel each side leave room for antialiasing. For example, minX 3.2
  // gives left 2, and maxX 10.5 gives right 12, a width of 10.
  double left = std::clamp(std::floor(b.minX) - 1, -kMaxExtent, kMaxExtent);
  double top = std::clamp(std::floor(b.minY) - 1, -kMaxExtent, kMaxExtent);
  double right = std::clamp(std::ceil(b.maxX) + 1, -kMaxExtent, kMaxExtent);
  double bottom = std::clamp(std::ceil(b.maxY) + 1, -kMaxExtent, kMaxExtent);
  // Bounds lying wholly beyond ±8192 collapse after clamping, and an empty raster is returned.
  if (right <= left || bottom <= top) return out;
  out.x = rt::toInt32(left);
  out.y = rt::toInt32(top);
  out.width = rt::toInt32(right - left);
  out.height = rt::toInt32(bottom - top);

  // A failed surface, such as one too large for memory, also gives an empty raster.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return platform::ShapeRaster{};
  }
  cairo_t* cr = cairo_create(surface);
  // Puts the object-space point (left, top) at pixel (0,0); out.x and out.y record where the
  // raster sits.
  cairo_translate(cr, -left, -top);
  Replayer(cr).run(commands, begin, end);
  cairo_destroy(cr);
  // The surface is flushed before its memory is read directly.
  cairo_surface_flush(surface);

  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int32_t row = 0; row < out.height; ++row) {
    // Rows are addressed by cairo's stride, which can be wider than width × 4. ARGB32 words read
    // as uint32_t give 0xAARRGGBB.
    const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(row) * stride);
    for (int32_t col = 0; col < out.width; ++col)
      out.pixels[static_cast<size_t>(row) * static_cast<size_t>(out.width) + static_cast<size_t>(col)] =
          shapeStraight(src[col]);
  }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace plinth::cairo
