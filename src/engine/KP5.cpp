/*
 * Draws simple shapes into the engine's shared sprite using class-level stroke and fill state,
 * then bakes the drawing into a transparent bitmap wrapped as a KImage. Each shape call applies
 * the style, clearing the sprite unless complex mode is on. It then draws with the shape offset by
 * the stroke thickness so the outline lands inside the bitmap, and rasterises through
 * createKImage. Complex mode lets several shapes pile up on the sprite until getComplex bakes
 * them, measuring the drawing when no size is given. beginShape, vertex and endShape gather points
 * in vectArray, and a single style snapshot can be stored and restored.
 */
#include "engine/KP5.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "corvel/CV.hpp"
#include "corvel/ImageType.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "engine/KImage.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/StdRandom.hpp"

namespace engine {

using corvel::CV;
using plinth::display::Graphics;

namespace {

// CV::sprite and its graphics are dereferenced as they are, so every drawing call needs the
// engine's sprite to exist.
Graphics& sprite() { return *CV::sprite->graphics; }

// An empty optional or any other spelling, such as "Center", falls to "corner".
std::string normaliseMode(const std::optional<std::string>& mode) {
  return mode && (*mode == "center" || *mode == "CENTER") ? "center" : "corner";
}

// The width and height of what the sprite's graphics cover, outlines
// included; 0 × 0 when nothing is drawn.
void drawnSize(const Graphics& g, double& width, double& height) {
  // The bounds start at zero, but the first box overwrites them instead of merging, so a drawing
  // far from the origin is not stretched to include (0, 0).
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  // The half-thickness of the latest line style widens every later command until the next style;
  // commands before any style get no margin.
  double halfLine = 0;
  auto box = [&](double x0, double y0, double x1, double y1) {
    double l = std::min(x0, x1) - halfLine, r = std::max(x0, x1) + halfLine;
    double t = std::min(y0, y1) - halfLine, b = std::max(y0, y1) + halfLine;
    if (!any) {
      minX = l, maxX = r, minY = t, maxY = b;
      any = true;
      return;
    }
    minX = std::min(minX, l), maxX = std::max(maxX, r);
    minY = std::min(minY, t), maxY = std::max(maxY, b);
  };
  for (const auto& command : g.commands()) {
    std::visit(
        [&](const auto& c) {
          using C = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<C, Graphics::LineStyle>) {
            // A NaN or non-positive thickness means no outline, and anything thinner than 1 counts
            // as 1: thickness 0.4 gives 0.5, thickness 6 gives 3.
            halfLine = std::isnan(c.thickness) || c.thickness <= 0 ? 0 : std::max(c.thickness, 1.0) / 2;
          } else if constexpr (std::is_same_v<C, Graphics::MoveTo> || std::is_same_v<C, Graphics::LineTo>) {
            box(c.x, c.y, c.x, c.y);
          } else if constexpr (std::is_same_v<C, Graphics::CurveTo>) {
            // The control point bounds the curve, so the box may be larger than the drawn curve.
            // The curve's start is already covered by the previous command.
            box(c.controlX, c.controlY, c.anchorX, c.anchorY);
          } else if constexpr (std::is_same_v<C, Graphics::DrawCircle>) {
            box(c.x - c.radius, c.y - c.radius, c.x + c.radius, c.y + c.radius);
          } else if constexpr (std::is_same_v<C, Graphics::DrawRect> ||
                               std::is_same_v<C, Graphics::DrawEllipse> ||
                               std::is_same_v<C, Graphics::DrawRoundRect>) {
            // Negative widths or heights still give a proper box, because box orders both corners.
            box(c.x, c.y, c.x + c.width, c.y + c.height);
          }
        },
        command);
  }
  // For example, a thickness-2 line from (2, 2) to (10, 5) spans 1 to 11 by 1 to 6, so it measures
  // 10 × 5.
  width = maxX - minX;
  height = maxY - minY;
}

// An image over a baked bitmap: in hardware rendering a region of its own atlas data.
std::shared_ptr<KImage> imageOver(const std::shared_ptr<plinth::display::BitmapData>& bitmap) {
  // In hardware rendering the bitmap becomes atlas data loaded as a region; otherwise the image
  // wraps the bitmap directly.
  if (CV::renderMode == corvel::RenderMode::HARDWARE) {
    auto data = corvel::graphics::atlas::AtlasData::create(bitmap);
    return KImage::create(corvel::ImageType(corvel::graphics::atlas::Atlas::loadImageAsRegion(data)));
  }
  return KImage::create(corvel::ImageType(corvel::ImageType::Type::Left(bitmap)));
}

// True only for positive integers; 0, negatives, fractions and NaN are all false.
bool whole(double v) { return v > 0 && v == std::floor(v); }

void place(KImage& image, double x, double y, bool centre) {
  image.x = x;
  image.y = y;
  if (centre) image.centerOrigin();
}

}  // namespace

const rt::ClassInfo& KP5::staticClassInfo() {
  // Registers resetStatics as the class's static initialiser, so the defaults below are what a
  // fresh run starts from.
  static const rt::ClassInfo info("engine.KP5", &corvel::Graphic::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) { c.initStatics = &KP5::resetStatics; });
  return info;
}

// The defaults are a black one-pixel opaque stroke, an opaque white fill, centre mode for
// rectangles and ellipses, no complex mode, no stored style and no points.
void KP5::resetStatics() {
  strokeColor = 0x000000;
  strokeThickness = 1.0;
  strokeAlpha = 1.0;
  fillColor = 0xFFFFFF;
  fillAlpha = 1.0;
  ellipseMode_ = "center";
  rectMode_ = "center";
  complexMode_ = false;
  storedStyle.reset();
  vectArray.clear();
  sommets.reset();
}

void KP5::stroke(int32_t color, std::optional<double> alpha) {
  strokeColor = color;
  strokeAlpha = alpha.value_or(1);
}

void KP5::strokeWeight(double weight) { strokeThickness = weight; }

// Thickness 0 makes applyStyle set no line style, and gives the shape functions no margin.
void KP5::noStroke() { strokeThickness = 0; }

void KP5::fill(int32_t color, std::optional<double> alpha) {
  fillColor = color;
  fillAlpha = alpha.value_or(1);
}

// Only the alpha is zeroed; applyStyle then skips beginFill and endStyle skips endFill, keeping
// the two paired.
void KP5::noFill() { fillAlpha = 0; }

void KP5::rectMode(const std::optional<std::string>& mode) { rectMode_ = normaliseMode(mode); }

void KP5::ellipseMode(const std::optional<std::string>& mode) { ellipseMode_ = normaliseMode(mode); }

// There is one snapshot, which each store overwrites; complex mode is not part of it.
void KP5::storeStyle() {
  storedStyle =
      Style{strokeColor, strokeAlpha, strokeThickness, fillColor, fillAlpha, ellipseMode_, rectMode_};
}

void KP5::restoreStyle() {
  // Restoring before any store fails. The snapshot is kept after restoring, so it can be restored
  // again.
  if (!storedStyle) rt::fail(rt::kNullObjectReference);
  strokeColor = storedStyle->strokeColor;
  strokeAlpha = storedStyle->strokeAlpha;
  strokeThickness = storedStyle->strokeThickness;
  fillColor = storedStyle->fillColor;
  fillAlpha = storedStyle->fillAlpha;
  ellipseMode_ = storedStyle->ellipseMode;
  rectMode_ = storedStyle->rectMode;
}

void KP5::applyStyle() {
  // Outside complex mode each shape starts from an empty sprite, so each returned image holds one
  // shape.
  if (!complexMode_) sprite().clear();
  if (strokeThickness > 0)
    sprite().lineStyle(strokeThickness, static_cast<uint32_t>(strokeColor), strokeAlpha);
  if (fillAlpha > 0) sprite().beginFill(static_cast<uint32_t>(fillColor), fillAlpha);
}

void KP5::endStyle() {
  if (fillAlpha > 0) sprite().endFill();
}

std::shared_ptr<KImage> KP5::createKImage(double w, double h) {
  double st = strokeThickness;
  int32_t bw = rt::toInt32(std::ceil(w + 2 * st));
  int32_t bh = rt::toInt32(std::ceil(h + 2 * st));
  auto bitmap = CV::createBitmap(bw, bh, true, 0);
  bitmap->draw(*CV::sprite, nullptr, nullptr, nullptr, nullptr, false);
  return imageOver(bitmap);
}

std::shared_ptr<KImage> KP5::rect(double x, double y, double w, double h, double radius) {
  // A zero width or height fails; negative sizes pass.
  if (w == 0 || h == 0) rt::fail(kIllegalRect);
  double st = strokeThickness;
  applyStyle();
  // drawRoundRect takes the corner ellipse's width and height, hence twice the radius.
  if (radius == 0)
    sprite().drawRect(st, st, w, h);
  else
    sprite().drawRoundRect(st, st, w, h, 2 * radius, 2 * radius);
  endStyle();
  std::shared_ptr<KImage> image;
  if (radius == 0 && st == 0 && fillAlpha == 1 && !complexMode_ && whole(w) && whole(h) &&
      CV::sprite->children().empty()) {
    // An opaque fill without an outline that covers its whole bitmap on
    // whole pixels leaves every pixel that colour: filled as such instead of
    // rasterised (the background, the frame's bands on every frame they
    // move, the bars and the platforms are all such rectangles).
    auto bitmap = CV::createBitmap(rt::toInt32(w), rt::toInt32(h), true, 0);
    // The alpha is forced opaque and the colour kept to 24 bits: a fill of 0x12345678 gives
    // 0xFF345678. This bitmap is exactly w × h, since the path needs thickness 0.
    bitmap->fillRect(plinth::geom::Rectangle(0, 0, w, h),
                     0xFF000000u | (static_cast<uint32_t>(fillColor) & 0xFFFFFF));
    image = imageOver(bitmap);
  } else {
    image = createKImage(w, h);
  }
  // In centre mode the origin is moved to the image's centre after placing, so (x, y) names the
  // centre.
  place(*image, x, y, rectMode_ == "center");
  return image;
}

std::shared_ptr<KImage> KP5::ellipse(double x, double y, double w, double h) {
  // A zero height means a circle of diameter w.
  if (w == 0) rt::fail(kIllegalEllipse);
  if (h == 0) h = w;
  double st = strokeThickness;
  applyStyle();
  sprite().drawEllipse(st, st, w, h);
  endStyle();
  auto image = createKImage(w, h);
  place(*image, x, y, ellipseMode_ == "center");
  return image;
}

std::shared_ptr<KImage> KP5::line(double x1, double y1, double x2, double y2) {
  double st = strokeThickness;
  // Outside complex mode the line is shifted so its smaller corner sits at (st, st), and the image
  // is placed back by that shift. For (10, 20) to (40, 5) with st = 2, it draws (12, 17) to (42,
  // 2), passes 34 × 19, gets a 38 × 23 bitmap and sits at (8, 3).
  double mx = complexMode_ ? 0 : std::min(x1, x2);
  double my = complexMode_ ? 0 : std::min(y1, y2);
  applyStyle();
  sprite().moveTo(x1 - mx + st, y1 - my + st);
  sprite().lineTo(x2 - mx + st, y2 - my + st);
  auto image = createKImage(rt::toInt32(std::abs(x2 - x1) + 2 * st), rt::toInt32(std::abs(y2 - y1) + 2 * st));
  place(*image, mx - st, my - st, false);
  return image;
}

std::shared_ptr<KImage> KP5::point(double x, double y) {
  double st = strokeThickness;
  if (st > 1) {
    // Weights from 1 to 4 (exclusive) would give a diameter of 0, which the
    // ellipse refuses: such a point is one pixel across.
    int32_t d = std::max(rt::toInt32(st * 0.25), 1);
    auto image = ellipse(x, y, d);
    image->centerOrigin();
    return image;
  }
  return rect(x, y, 1, 1);
}

std::shared_ptr<KImage> KP5::background(int32_t color, std::optional<double> alpha) {
  int32_t previousFill = fillColor;
  double previousFillAlpha = fillAlpha;
  double previousWeight = strokeThickness;
  noStroke();
  fill(color, alpha);
  auto image = rect(0, 0, CV::width, CV::height);
  if (previousFillAlpha > 0) fill(previousFill, previousFillAlpha);
  if (previousWeight > 0) strokeWeight(previousWeight);
  return image;
}

void KP5::beginShape() { vectArray.clear(); }

void KP5::vertex(double x, double y) { vectArray.push_back({x, y}); }

std::shared_ptr<KImage> KP5::endShape(std::optional<bool> close) {
  // Fewer than two vertices fail.
  if (vectArray.size() < 2) rt::fail(kIllegalShape);
  double minX = vectArray[0].x, maxX = minX, minY = vectArray[0].y, maxY = minY;
  for (size_t i = 1; i < vectArray.size(); ++i) {
    minX = std::min(minX, vectArray[i].x);
    maxX = std::max(maxX, vectArray[i].x);
    minY = std::min(minY, vectArray[i].y);
    maxY = std::max(maxY, vectArray[i].y);
  }
  double st = strokeThickness;
  applyStyle();
  std::vector<double> corners;
  for (size_t i = 0; i < vectArray.size(); ++i) {
    // Every vertex is shifted so the top-left of the points' bounding box lands at (st, st);
    // sommets keeps these shifted coordinates.
    double bx = vectArray[i].x - minX + st, by = vectArray[i].y - minY + st;
    corners.push_back(bx);
    corners.push_back(by);
    if (i == 0)
      sprite().moveTo(bx, by);
    else
      sprite().lineTo(bx, by);
  }
  // Shapes close by default, back to the first shifted corner.
  if (close.value_or(true)) sprite().lineTo(corners[0], corners[1]);
  sommets = std::move(corners);
  endStyle();
  // For a triangle (0, 0), (10, 0), (5, 8) with st = 1, this passes 12 × 10, and createKImage
  // makes a 14 × 12 bitmap.
  auto image = createKImage(rt::toInt32(maxX - minX + 2 * st), rt::toInt32(maxY - minY + 2 * st));
  bool centre = rectMode_ == "center";
  // The vertices' own position is not kept: a centred shape sits at (st, st) with its origin
  // centred, and a corner one at (0, 0).
  place(*image, centre ? st : 0, centre ? st : 0, centre);
  vectArray.clear();
  return image;
}

std::shared_ptr<KImage> KP5::quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4) {
  // Pending vertices from an unfinished beginShape are dropped, and the shape is closed.
  vectArray.clear();
  vertex(x1, y1);
  vertex(x2, y2);
  vertex(x3, y3);
  vertex(x4, y4);
  return endShape();
}

std::shared_ptr<KImage> KP5::triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  vectArray.clear();
  vertex(x1, y1);
  vertex(x2, y2);
  vertex(x3, y3);
  return endShape();
}

std::shared_ptr<KImage> KP5::randomPolygon(int32_t w, int32_t h, int32_t count) {
  // A zero height gives an ellipse of radii w by w; a zero count becomes 3 plus the truncated
  // engine random times 6.
  if (h == 0) h = w;
  if (count == 0) count = 3 + rt::toInt32(CV::get_random() * 6);
  std::vector<double> angles;
  for (int32_t i = 0; i < count; ++i) angles.push_back(2 * std::numbers::pi * rt::StdRandom::next());
  // Sorting the random angles makes the vertices go round in order, so the outline never crosses
  // itself.
  std::sort(angles.begin(), angles.end());
  std::vector<double> points;
  for (double a : angles) {
    points.push_back(std::cos(a) * w);
    points.push_back(std::sin(a) * h);
  }
  sommets = points;
  vectArray.clear();
  for (size_t i = 0; i + 1 < points.size(); i += 2) vertex(points[i], points[i + 1]);
  return endShape();
}

void KP5::complexMode() {
  // The sprite is cleared once here, and applyStyle stops clearing it, so later shapes accumulate;
  // each shape call still returns an image of everything drawn so far.
  sprite().clear();
  complexMode_ = true;
}

std::shared_ptr<KImage> KP5::getComplex(int32_t w, int32_t h) {
  // Complex mode ends first, so shapes drawn after this start from a clear sprite again.
  complexMode_ = false;
  double drawnW = 0, drawnH = 0;
  drawnSize(sprite(), drawnW, drawnH);
  // A zero size is measured from the drawing and truncated, then createKImage adds the stroke
  // margin around it.
  if (w == 0) w = rt::toInt32(drawnW);
  if (h == 0) h = rt::toInt32(drawnH);
  auto image = createKImage(w, h);
  sprite().clear();
  return image;
}

}  // namespace engine
