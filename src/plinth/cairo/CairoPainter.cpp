/*
 * Paints images and vector commands onto straight-alpha ARGB bitmaps with cairo. Each paint copies
 * the target into a premultiplied cairo surface and keeps a snapshot of it. It then runs the
 * drawing with the clip and blend operator set. Afterwards only the pixels cairo changed are
 * converted back to straight alpha, so untouched pixels keep values a premultiply round trip could
 * alter. Sources are premultiplied the same way, after any color transform. Shape rasterisation is
 * handed to ShapeRaster.
 */
#include "plinth/cairo/CairoPainter.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "plinth/cairo/ShapeRaster.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/geom/Matrix.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace plinth::cairo {

namespace {

// Scales each channel by alpha/255, rounded. For 0x80FF0000, red becomes (255*128+127)/255 = 128,
// giving 0x80800000.
uint32_t toPremultiplied(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  auto c = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
  return (a << 24) | c(16) | c(8) | c(0);
}

// Divides each channel by alpha, rounded, and caps at 255 for channels above alpha. A zero alpha
// gives 0, so fully transparent pixels lose their color.
uint32_t toStraight(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  auto c = [&](int shift) {
    return std::min<uint32_t>(255, (((argb >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
  };
  return (a << 24) | c(16) | c(8) | c(0);
}

// A null blend draws as NORMAL. ALPHA keeps the target only where the source has alpha (DEST_IN),
// and ERASE removes it there (DEST_OUT).
cairo_operator_t cairoOperator(const display::BlendMode* blend) {
  using display::BlendMode;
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
  // cairo's order is xx, yx, xy, yy, x0, y0, so x' = a*x + c*y + tx and y' = b*x + d*y + ty.
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

// Says, on one trace line, why a drawing was left out.
void traceNotDrawn(const char* what, int32_t w, int32_t h, cairo_status_t status) {
  rt::trace("plinth/cairo/CairoPainter.cpp", __LINE__,
            std::string("BitmapData.draw: nothing drawn, the ") + what + " of " + std::to_string(w) + " x " +
                std::to_string(h) + " pixels is too large for cairo (" + cairo_status_to_string(status) +
                ")");
}

// A premultiplied cairo copy of straight pixels; none, with a trace line
// naming `what`, when cairo cannot make the surface (32767 pixels a side at
// most, or no memory): its data pointer would be null.
cairo_surface_t* premultipliedSurface(const uint32_t* pixels, int32_t w, int32_t h,
                                      const geom::ColorTransform* ct, const char* what) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // cairo hands back an error surface rather than null on failure, so the status is checked and
  // that surface is still destroyed.
  if (cairo_status_t status = cairo_surface_status(s); status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    traceNotDrawn(what, w, h, status);
    return nullptr;
  }
  // cairo needs a flush before its pixel data is touched directly, and mark_dirty after it is
  // written.
  cairo_surface_flush(s);
  auto* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int32_t y = 0; y < h; ++y) {
    // Rows are addressed by cairo's stride, which may exceed w*4, while the source pixels are
    // packed w to a row.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      // The color transform applies to the straight pixel before it is premultiplied.
      row[x] = toPremultiplied(ct ? ct->apply(p) : p);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Runs `paint` on a cairo context over the pixels, clipped, with the blend
// set; writes back only the pixels whose premultiplied value changed.
bool paintOnto(const platform::Painter::Target& t, const std::function<void(cairo_t*)>& paint) {
  std::vector<uint32_t>& pixels = t.argb;
  int32_t w = t.width, h = t.height;
  // An empty or negative size paints nothing and reports no change.
  if (w <= 0 || h <= 0) return false;
  cairo_surface_t* target = premultipliedSurface(pixels.data(), w, h, nullptr, "target bitmap");
  if (!target) return false;
  // before holds the premultiplied target packed w to a row, for comparison once the paint is
  // done.
  std::vector<uint32_t> before(static_cast<size_t>(w) * static_cast<size_t>(h));
  auto* data = cairo_image_surface_get_data(target);
  int stride = cairo_image_surface_get_stride(target);
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride), w,
                before.begin() + static_cast<ptrdiff_t>(y) * w);
  cairo_t* cr = cairo_create(target);
  // The clip is set before paint applies any drawing matrix, so it is in the target's own pixel
  // coordinates.
  if (t.clip) {
    cairo_rectangle(cr, t.clip->x, t.clip->y, t.clip->width, t.clip->height);
    cairo_clip(cr);
  }
  // The operator on the context applies to every paint, fill and stroke done inside paint.
  cairo_set_operator(cr, cairoOperator(t.blend));
  paint(cr);
  cairo_destroy(cr);
  // Pending drawing has to land in the data before it is read back.
  cairo_surface_flush(target);
  bool changed = false;
  for (int32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      // Unchanged pixels keep their straight value. Straight red 1 at alpha 0x80 premultiplies to
      // 1 and would come back as (255+64)/128 = 2.
      if (row[x] == before[i]) continue;
      uint32_t p = toStraight(row[x]);
      // On an opaque target the alpha is forced back to 0xFF, whatever the blend left.
      pixels[i] = t.transparent ? p : p | 0xFF000000u;
      changed = true;
    }
  }
  cairo_surface_destroy(target);
  return changed;
}

void imageOnto(cairo_t* cr, const uint32_t* pixels, int32_t w, int32_t h, const geom::Matrix* matrix,
               const geom::ColorTransform* ct, bool smoothing) {
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* source = premultipliedSurface(pixels, w, h, ct, "source picture");
  if (!source) return;
  if (matrix) {
    cairo_matrix_t m = cairoMatrix(*matrix);
    // The transform stays on cr, so the source placed at 0,0 is mapped through the matrix;
    // paintOnto destroys cr afterwards.
    cairo_transform(cr, &m);
  }
  cairo_set_source_surface(cr, source, 0, 0);
  // The filter is set on the pattern cairo_set_source_surface made. NEAREST keeps hard pixel edges
  // when the picture is scaled.
  cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_surface_destroy(source);
}

void setColor(cairo_t* cr, uint32_t rgb, double alpha, const geom::ColorTransform* ct) {
  // The alpha is clamped to 0..1 before it is scaled to a byte, so 2.0 gives 255 and -1 gives 0.
  uint32_t a = static_cast<uint32_t>(rt::roundHalfUp(std::clamp(alpha, 0.0, 1.0) * 255));
  uint32_t argb = (a << 24) | (rgb & 0xFFFFFF);
  if (ct) argb = ct->apply(argb);
  // cairo_set_source_rgba takes straight components, so no premultiplying is needed here.
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Replays vector commands. A fill covers the shapes drawn between its
// beginFill and the next fill change (even-odd); a line strokes the segments
// drawn while it is set, with mitred joints. Tile batches are not drawn here.
void replayGraphics(cairo_t* cr, const display::Graphics& graphics, const geom::ColorTransform* ct) {
  // These point into graphics' own commands and stay valid only while graphics lives.
  const display::Graphics::BeginFill* fill = nullptr;
  const display::Graphics::LineStyle* line = nullptr;
  bool open = false;
  double startX = 0, startY = 0;
  // The fill goes before the stroke so the line lies on top. The _preserve calls keep the path for
  // the next step, and new_path then discards it, even when neither style is set.
  auto flush = [&] {
    if (fill) {
      setColor(cr, fill->color, fill->alpha, ct);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill_preserve(cr);
    }
    // A NaN thickness means no line; widths below 1 are drawn as 1.
    if (line && !std::isnan(line->thickness)) {
      setColor(cr, line->color, line->alpha, ct);
      cairo_set_line_width(cr, std::max(line->thickness, 1.0));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    open = false;
  };
  // After a flush cairo has no current point, so a line or curve starts from the last MoveTo's
  // point (0,0 before any), not from where the previous segment ended.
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
          if constexpr (std::is_same_v<C, display::Graphics::BeginFill>) {
            flush();
            fill = &c;
          } else if constexpr (std::is_same_v<C, display::Graphics::EndFill>) {
            flush();
            fill = nullptr;
          } else if constexpr (std::is_same_v<C, display::Graphics::LineStyle>) {
            flush();
            line = &c;
          } else if constexpr (std::is_same_v<C, display::Graphics::MoveTo>) {
            cairo_move_to(cr, c.x, c.y);
            startX = c.x;
            startY = c.y;
            open = true;
          } else if constexpr (std::is_same_v<C, display::Graphics::LineTo>) {
            ensureStart();
            cairo_line_to(cr, c.x, c.y);
          } else if constexpr (std::is_same_v<C, display::Graphics::CurveTo>) {
            ensureStart();
            double x0 = 0, y0 = 0;
            cairo_get_current_point(cr, &x0, &y0);
            // Turns the quadratic into a cubic with controls two thirds of the way toward the
            // control point. From (0,0) with control (3,0) and anchor (3,3), the controls are
            // (2,0) and (3,1).
            cairo_curve_to(cr, x0 + 2.0 / 3 * (c.controlX - x0), y0 + 2.0 / 3 * (c.controlY - y0),
                           c.anchorX + 2.0 / 3 * (c.controlX - c.anchorX),
                           c.anchorY + 2.0 / 3 * (c.controlY - c.anchorY), c.anchorX, c.anchorY);
          } else if constexpr (std::is_same_v<C, display::Graphics::DrawRect>) {
            cairo_new_sub_path(cr);
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
          } else if constexpr (std::is_same_v<C, display::Graphics::DrawCircle>) {
            // new_sub_path stops cairo_arc from joining the previous point to the circle with a
            // line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.x, c.y, c.radius, 0, 2 * M_PI);
            cairo_close_path(cr);
          } else if constexpr (std::is_same_v<C, display::Graphics::DrawEllipse>) {
            // The scale only shapes the path built between save and restore. The path is kept in
            // device space, so later commands and the stroke width use the unscaled matrix.
            cairo_save(cr);
            cairo_new_sub_path(cr);
            cairo_translate(cr, c.x + c.width / 2, c.y + c.height / 2);
            cairo_scale(cr, c.width / 2, c.height / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
          } else if constexpr (std::is_same_v<C, display::Graphics::DrawRoundRect>) {
            // The radii are capped at half a side: an ellipseWidth of 40 on a rect 30 wide gives
            // rx 15.
            double rx = std::min(c.ellipseWidth / 2, c.width / 2),
                   ry = std::min(c.ellipseHeight / 2, c.height / 2);
            cairo_new_sub_path(cr);
            auto corner = [&](double cx, double cy, double from) {
              cairo_save(cr);
              cairo_translate(cr, cx, cy);
              // The 1e-9 floor keeps the scale invertible when a radius is 0, since cairo treats a
              // zero scale as an invalid matrix.
              cairo_scale(cr, std::max(rx, 1e-9), std::max(ry, 1e-9));
              cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
              cairo_restore(cr);
            };
            // The corners go clockwise from the top right. cairo_arc joins each arc to the
            // previous one with a line, which gives the straight sides.
            corner(c.x + c.width - rx, c.y + ry, -M_PI / 2);
            corner(c.x + c.width - rx, c.y + c.height - ry, 0);
            corner(c.x + rx, c.y + c.height - ry, M_PI / 2);
            corner(c.x + rx, c.y + ry, M_PI);
            cairo_close_path(cr);
          }
        },
        command);
  }
  // Draws whatever path is still open with the last fill and line set.
  flush();
}

}  // namespace

bool CairoPainter::acceptsTarget(int32_t w, int32_t h) {
  // A side over kLargestTargetSide is refused before any surface is made, with the same trace
  // cairo's own refusal gives.
  if (w <= kLargestTargetSide && h <= kLargestTargetSide) return true;
  traceNotDrawn("target bitmap", w, h, CAIRO_STATUS_INVALID_SIZE);
  return false;
}

bool CairoPainter::paintImage(const Target& target, const std::vector<uint32_t>& pixels, int32_t width,
                              int32_t height, const geom::Matrix* matrix, const geom::ColorTransform* ct,
                              bool smoothing) {
  // The result is true only when some target pixel changed.
  return paintOnto(target,
                   [&](cairo_t* cr) { imageOnto(cr, pixels.data(), width, height, matrix, ct, smoothing); });
}

bool CairoPainter::paintGraphics(const Target& target, const display::Graphics& graphics,
                                 const geom::Matrix* matrix, const geom::ColorTransform* ct) {
  return paintOnto(target, [&](cairo_t* cr) {
    if (matrix) {
      cairo_matrix_t m = cairoMatrix(*matrix);
      cairo_transform(cr, &m);
    }
    replayGraphics(cr, graphics, ct);
  });
}

platform::ShapeRaster CairoPainter::rasteriseShapes(const std::vector<display::Graphics::Command>& commands,
                                                    size_t begin, size_t end) {
  // The commands from begin up to end are handed to ShapeRaster's own rasteriser.
  return cairo::rasteriseShapes(commands, begin, end);
}

}  // namespace plinth::cairo
