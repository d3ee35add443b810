/*
 * Draws a picture either from a bitmap in software, through a tinted buffer, or from an atlas
 * region on the hardware path, chosen once by the source's kind. create runs construct, which
 * resets the transform fields through init, picks blit from the source and applies an optional
 * clip rectangle. On the blit path it then builds the buffer. Colour and alpha setters refill the
 * buffer on the blit path and are passed to the region at draw time otherwise. The static
 * factories draw a white shape into a bitmap and tint it.
 */
#include "corvel/graphics/Image.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "corvel/CV.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/Screen.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/masks/Polygon.hpp"
#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::graphics {

using plinth::display::BitmapData;
using plinth::geom::Rectangle;

namespace {

template <class Get, class Set>
rt::Member property(Get get, Set set) {
  return rt::propertyMember<Image>(get, set);
}

rt::Member readOnly(std::function<rt::Value(Image&)> get) {
  rt::Member m;
  m.get = [get](rt::Object& o) { return get(static_cast<Image&>(o)); };
  return m;
}

}  // namespace

const rt::ClassInfo& Image::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.graphics.Image", &Graphic::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("angle", rt::fieldMember(&Image::angle));
        c.addMember("scaleX", rt::fieldMember(&Image::scaleX));
        c.addMember("scaleY", rt::fieldMember(&Image::scaleY));
        c.addMember("originX", rt::fieldMember(&Image::originX));
        c.addMember("originY", rt::fieldMember(&Image::originY));
        c.addMember("smooth", rt::fieldMember(&Image::smooth));
        c.addMember("_alpha", rt::fieldMember(&Image::_alpha));
        c.addMember("_color", rt::fieldMember(&Image::_color));
        c.addMember("_scale", rt::fieldMember(&Image::_scale));
        c.addMember("_flipped", rt::fieldMember(&Image::_flipped));
        c.addMember("scale", property([](Image& i) { return i.get_scale(); },
                                      [](Image& i, const rt::Value& v) { i.set_scale(v.toReal()); }));
        c.addMember("alpha", property([](Image& i) { return i.get_alpha(); },
                                      [](Image& i, const rt::Value& v) { i.set_alpha(v.toReal()); }));
        c.addMember("color", property([](Image& i) { return i.get_color(); },
                                      [](Image& i, const rt::Value& v) { i.set_color(v.toInt()); }));
        c.addMember("flipped", property([](Image& i) { return i.get_flipped(); },
                                        [](Image& i, const rt::Value& v) { i.set_flipped(v.toBool()); }));
        c.addMember("scaledWidth",
                    property([](Image& i) { return i.get_scaledWidth(); },
                             [](Image& i, const rt::Value& v) { i.set_scaledWidth(v.toReal()); }));
        c.addMember("scaledHeight",
                    property([](Image& i) { return i.get_scaledHeight(); },
                             [](Image& i, const rt::Value& v) { i.set_scaledHeight(v.toReal()); }));
        c.addMember("width", readOnly([](Image& i) { return rt::Value(i.get_width()); }));
        c.addMember("height", readOnly([](Image& i) { return rt::Value(i.get_height()); }));
        c.addMember("clipRect", readOnly([](Image& i) { return rt::Value(i.get_clipRect()); }));
      });
  return info;
}

Image::Image(Key) {}

std::shared_ptr<Image> Image::create(std::optional<ImageType> source, std::shared_ptr<Rectangle> clipRect) {
  auto image = std::make_shared<Image>(Key());
  image->construct(std::move(source), std::move(clipRect));
  return image;
}

void Image::construct(std::optional<ImageType> source, std::shared_ptr<Rectangle> clip) {
  smooth = true;
  Image::init();

  if (source) {
    const auto& type = source->type();
    // A Right source is an atlas region drawn by renderAtlas; a Left source is a bitmap drawn by
    // blitting.
    if (type.isRight()) {
      blit = false;
      _region = type.right();
      _sourceRect = std::make_shared<Rectangle>(0, 0, _region->_rect->width, _region->_rect->height);
    } else {
      blit = true;
      _source = type.left();
      _sourceRect = _source->get_rect();
    }
  }
  if (clip) {
    // A zero clip width or height takes the source's size, written into the passed rectangle
    // itself. Example: clip (4, 4, 0, 0) on a 32 by 16 source becomes (4, 4, 32, 16).
    if (clip->width == 0 && _sourceRect) clip->width = _sourceRect->width;
    if (clip->height == 0 && _sourceRect) clip->height = _sourceRect->height;
    // A region is cut down to the clip; a bitmap keeps its source and copies only the clip
    // rectangle into the buffer.
    if (!blit && _region) _region = _region->clip(*clip);
    _sourceRect = clip;
  }
  if (blit) {
    _bitmap = std::make_shared<plinth::display::Bitmap>();
    _colorTransform = std::make_shared<plinth::geom::ColorTransform>();
    createBuffer();
    updateBuffer();
  }
}

void Image::renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point& camera) {
  // An image without a region has nothing to draw.
  if (!_region) return;
  // The drawn scale is the per-axis scale times the uniform _scale; the screen's full scale goes
  // on top, or 1 without a screen.
  double sx = scaleX * _scale, sy = scaleY * _scale;
  double fsx = CV::screen ? CV::screen->fullScaleX : 1, fsy = CV::screen ? CV::screen->fullScaleY : 1;
  double ox = originX, oy = originY;
  // The origin is subtracted unscaled here and again, scaled, below when a scale is set.
  double px = point.x + x - ox - camera.x * scrollX;
  double py = point.y + y - oy - camera.y * scrollY;

  if (angle == 0) {
    if (sx != 1 || sy != 1) {
      px = point.x + x - ox * sx - camera.x * scrollX;
      py = point.y + y - oy * sy - camera.y * scrollY;
    }
    // A negative x scale draws leftward from the anchor, so the anchor moves right by the scaled
    // width. Example: width 16 at sx 2 shifts it 32.
    if (_flipped) px += _sourceRect->width * sx;
    _point->x = px * fsx;
    _point->y = py * fsy;
    _region->draw(_point->x, _point->y, layer, sx * fsx * (_flipped ? -1 : 1), sy * fsy, 0, _red, _green,
                  _blue, _alpha, smooth);
  } else {
    double sxf = _flipped ? -sx : sx;
    // Degrees to radians, negated: 90 becomes -pi/2, giving cs 0 and sn -1.
    double theta = angle * std::numbers::pi / -180;
    double cs = std::cos(theta), sn = std::sin(theta);
    // a to d are scale then rotation with the screen scale per axis. tx and ty are chosen so the
    // origin lands at (px + ox, py + oy) times the screen scale, which turns the picture around
    // its origin.
    double a = sxf * cs * fsx;
    double b = sxf * sn * fsy;
    double c = -sy * sn * fsx;
    double d = sy * cs * fsy;
    double tx = (px + ox - ox * sxf * cs + oy * sy * sn) * fsx;
    double ty = (py + oy - ox * sxf * sn - oy * sy * cs) * fsy;
    _point->x = px;
    _point->y = py;
    _region->drawMatrix(tx, ty, a, b, c, d, layer, _red, _green, _blue, _alpha, smooth);
  }
}

void Image::render(const std::shared_ptr<BitmapData>& target, plinth::geom::Point& point,
                   plinth::geom::Point& camera) {
  double sx = scaleX * _scale, sy = scaleY * _scale;
  // The position is stored before the buffer check, so _point is updated even when nothing is
  // drawn.
  _point->x = point.x + x - originX - camera.x * scrollX;
  _point->y = point.y + y - originY - camera.y * scrollY;
  if (!_buffer || !target) return;
  // With no rotation, scale or blend mode the buffer is copied pixel for pixel; anything else goes
  // through the matrix.
  if (angle == 0 && sx == 1 && sy == 1 && !blend) {
    target->copyPixels(*_buffer, *_bufferRect, *_point, true);
    return;
  }
  // Scale about the origin, rotate, then move: the origin pixel lands at _point plus the origin.
  _matrix->a = sx;
  _matrix->b = 0;
  _matrix->c = 0;
  _matrix->d = sy;
  _matrix->tx = -originX * sx;
  _matrix->ty = -originY * sy;
  if (angle != 0) _matrix->rotate(angle * std::numbers::pi / -180);
  _matrix->tx += originX + _point->x;
  _matrix->ty += originY + _point->y;
  target->draw(*_bitmap, _matrix.get(), nullptr, blend ? &*blend : nullptr, nullptr, _bitmap->smoothing);
}

void Image::init() {
  angle = 0;
  scaleX = scaleY = _scale = 1;
  originX = originY = 0;
  _alpha = 1;
  _flipped = false;
  _color = 0xFFFFFF;
  _red = _green = _blue = 1;
  // _matrix is CV::matrix; render writes every field from a to ty before each use.
  _matrix = CV::matrix;
}

void Image::createBuffer() {
  _buffer = CV::createBitmap(rt::toInt32(_sourceRect->width), rt::toInt32(_sourceRect->height), true, 0);
  _bufferRect = _buffer->get_rect();
  if (_bitmap) _bitmap->bitmapData = _buffer;
}

void Image::updateBuffer(bool clearBefore) {
  // Region images have no source and no buffer, so nothing is copied.
  if (!_source || !_buffer) return;
  if (clearBefore) _buffer->fillRect(*_bufferRect, 0);
  _buffer->copyPixels(*_source, *_sourceRect, *CV::zero);
  if (_tint) _buffer->colorTransform(*_bufferRect, *_tint);
}

void Image::updateColorTransform() {
  // Full alpha with white colour needs no tint, so the tint is cleared and the buffer gets a plain
  // copy.
  if (_alpha != 1 || _color != 0xFFFFFF) {
    if (!_colorTransform) _colorTransform = std::make_shared<plinth::geom::ColorTransform>();
    _colorTransform->redMultiplier = _red;
    _colorTransform->greenMultiplier = _green;
    _colorTransform->blueMultiplier = _blue;
    _colorTransform->alphaMultiplier = _alpha;
    _tint = _colorTransform;
  } else {
    _tint = nullptr;
  }
  updateBuffer();
}

void Image::clear() {
  if (_buffer) _buffer->fillRect(*_bufferRect, 0);
}

double Image::set_alpha(double value) {
  // Clamped to 0 to 1: 1.5 becomes 1.
  value = value < 0 ? 0 : value > 1 ? 1 : value;
  if (_alpha == value) return value;
  _alpha = value;
  if (blit) updateColorTransform();
  return value;
}

int32_t Image::set_color(int32_t value) {
  // Only the low 24 bits count. Example: 0xFF8000 gives red 1, green 128/255 (about 0.502) and
  // blue 0.
  value &= 0xFFFFFF;
  if (_color == value) return _color;
  _color = value;
  _red = ((value >> 16) & 0xFF) / 255.0;
  _green = ((value >> 8) & 0xFF) / 255.0;
  _blue = (value & 0xFF) / 255.0;
  if (blit) updateColorTransform();
  return _color;
}

bool Image::set_flipped(bool value) {
  if (_flipped == value) return value;
  // Only bitmap images with a source swap pixels; region images record the flag and mirror through
  // a negative scale when drawn.
  if (blit && _source) {
    auto temp = _source;
    // After the first flip, _flip holds the bitmap of the other orientation, so each later flip
    // swaps the two.
    if (!value || _flip) {
      _source = _flip;
    } else if (auto it = _flips.find(temp); it != _flips.end()) {
      _source = it->second;
    } else {
      _source = CV::createBitmap(temp->width(), temp->height(), true, 0);
      _flips[temp] = _source;
      // a = -1 with tx = width maps column x to width - x; width 32 sends 0 to 32 and 32 to 0.
      CV::matrix->identity();
      CV::matrix->a = -1;
      CV::matrix->tx = _source->width();
      _source->draw(*temp, CV::matrix.get());
    }
    _flip = temp;
    updateBuffer();
  }
  _flipped = value;
  return value;
}

void Image::centerOrigin() {
  originX = rt::toInt32(get_width() * 0.5);
  originY = rt::toInt32(get_height() * 0.5);
}

void Image::centerOO() {
  // Trace: x 0, origin 0, width 32 ends with origin 16 and x -16.
  x += originX;
  y += originY;
  centerOrigin();
  x -= originX;
  y -= originY;
}

int32_t Image::get_width() const {
  if (blit) return _bufferRect ? rt::toInt32(_bufferRect->width) : 0;
  if (!_region) return 0;
  // A rotated region stores its rectangle turned, so width and height come from the swapped sides.
  return rt::toInt32(_region->rotated ? _region->_rect->height : _region->_rect->width);
}

int32_t Image::get_height() const {
  if (blit) return _bufferRect ? rt::toInt32(_bufferRect->height) : 0;
  if (!_region) return 0;
  return rt::toInt32(_region->rotated ? _region->_rect->width : _region->_rect->height);
}

double Image::get_scaledWidth() const { return get_width() * scaleX * _scale; }
// Example: width 32, _scale 2 and 128 wanted give scaleX 2.
double Image::set_scaledWidth(double value) { return scaleX = (value / _scale) / get_width(); }
double Image::get_scaledHeight() const { return get_height() * scaleY * _scale; }
double Image::set_scaledHeight(double value) { return scaleY = (value / _scale) / get_height(); }

std::shared_ptr<Image> Image::fromBitmap(const std::shared_ptr<BitmapData>& bitmap) {
  // Hardware mode turns the bitmap into an atlas region; any other mode keeps it as a bitmap
  // source.
  if (CV::renderMode == RenderMode::HARDWARE)
    return create(ImageType(atlas::Atlas::loadImageAsRegion(atlas::AtlasData::create(bitmap))));
  return create(ImageType(ImageType::Type::Left(bitmap)));
}

std::shared_ptr<Image> Image::createRect(int32_t width, int32_t height, int32_t color, double alpha) {
  if (width <= 0 || height <= 0) rt::fail(kIllegalRect);
  // Opaque white, so set_color and set_alpha tint it to the wanted colour.
  auto image = fromBitmap(CV::createBitmap(width, height, true, static_cast<int32_t>(0xFFFFFFFFu)));
  image->set_color(color);
  image->set_alpha(alpha);
  return image;
}

std::shared_ptr<Image> Image::createCircle(int32_t radius, int32_t color, double alpha) {
  if (radius == 0) rt::fail(kIllegalCircle);
  auto& graphics = *CV::sprite->graphics;
  graphics.clear();
  graphics.beginFill(0xFFFFFF, 1);
  graphics.drawCircle(radius, radius, radius);
  auto bitmap = CV::createBitmap(radius * 2, radius * 2, true, 0);
  bitmap->draw(*CV::sprite);
  auto image = fromBitmap(bitmap);
  image->set_color(color);
  image->set_alpha(alpha);
  return image;
}

std::shared_ptr<Image> Image::createPolygon(masks::Polygon& polygon, int32_t color, double alpha, bool fill,
                                            int32_t thick) {
  double angle = polygon.get_angle();
  // The polygon is turned to 0 so the points give its unrotated shape; the angle is put back at
  // the end and given to the image.
  polygon.set_angle(0);
  auto points = polygon.get_points();
  double minX = CV::get_NUMBER_MAX_VALUE(), minY = minX, maxX = -minX, maxY = -minX;
  for (const auto& p : *points) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  // The bitmap covers the points' bounding box, rounded up. Example: x from -10 to 10.5 gives
  // width 21.
  int32_t w = rt::toInt32(std::ceil(maxX - minX)), h = rt::toInt32(std::ceil(maxY - minY));
  // Colours above 24 bits, negatives included through the unsigned cast, keep only the low 24
  // bits.
  if (static_cast<uint32_t>(color) > 0xFFFFFF) color &= 0xFFFFFF;

  auto& graphics = *CV::sprite->graphics;
  graphics.clear();
  if (fill)
    graphics.beginFill(static_cast<uint32_t>(color), alpha);
  else
    graphics.lineStyle(thick, static_cast<uint32_t>(color), alpha);
  // A polygon without points draws nothing.
  if (!points->empty()) {
    // The path starts at the last point so the final lineTo closes the outline.
    graphics.moveTo(points->back().x, points->back().y);
    for (const auto& p : *points) graphics.lineTo(p.x, p.y);
  }
  graphics.endFill();
  CV::matrix->identity();
  // Moves the box's corner to the bitmap's 0, 0.
  CV::matrix->translate(-minX, -minY);
  auto bitmap = CV::createBitmap(w, h, true, 0);
  bitmap->draw(*CV::sprite, CV::matrix.get());

  auto image = fromBitmap(bitmap);
  image->x = polygon.get_x() + polygon.origin->x;
  image->y = polygon.get_y() + polygon.origin->y;
  image->originX = image->x - polygon.minX;
  image->originY = image->y - polygon.minY;
  image->angle = angle;
  polygon.set_angle(angle);
  return image;
}

}  // namespace corvel::graphics
