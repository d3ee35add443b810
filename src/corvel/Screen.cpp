/*
 * Implements the engine's display surface. Placement fields are written through setters that keep
 * fullScaleX/fullScaleY, the cached matrix and _sprite's transform in step, and that flag
 * needsResize when a scale changes. In BUFFER mode, resize builds two bitmaps under _sprite and
 * points CV::buffer at the current one. swap moves _current and CV::buffer to the other bitmap,
 * and redraw shows the current bitmap and hides the other. update drives the shake by replacing
 * last frame's random offset with a new one, and staticClassInfo exposes the fields to the rt
 * reflection layer.
 */
#include "corvel/Screen.hpp"

#include <numbers>

#include "corvel/CV.hpp"
#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "plinth/display/Bitmap.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/StdRandom.hpp"

namespace corvel {

namespace {

// The render mode is read at each call, not cached, so every buffer path follows the engine's
// current setting.
bool bufferMode() { return CV::renderMode == RenderMode::BUFFER; }

plinth::display::DisplayObjectContainer* engineContainer() {
  // Null when there is no engine display or it is not a container; init then leaves the sprite
  // alone.
  return dynamic_cast<plinth::display::DisplayObjectContainer*>(CV::engineDisplay());
}

}  // namespace

const rt::ClassInfo& Screen::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Screen", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        // Reflection reads the field directly but writes through the setter, so a scripted write
        // also updates the transformation and the engine display.
        auto intProperty = [](int32_t Screen::*field, int32_t (Screen::*setter)(int32_t)) {
          rt::Member m = rt::fieldMember(field);
          m.set = [setter](rt::Object& o, const rt::Value& v) {
            (static_cast<Screen&>(o).*setter)(v.toInt());
          };
          return m;
        };
        auto realProperty = [](double Screen::*field, double (Screen::*setter)(double)) {
          rt::Member m = rt::fieldMember(field);
          m.set = [setter](rt::Object& o, const rt::Value& v) {
            (static_cast<Screen&>(o).*setter)(v.toReal());
          };
          return m;
        };
        c.addMember("x", intProperty(&Screen::x, &Screen::set_x));
        c.addMember("y", intProperty(&Screen::y, &Screen::set_y));
        c.addMember("originX", intProperty(&Screen::originX, &Screen::set_originX));
        c.addMember("originY", intProperty(&Screen::originY, &Screen::set_originY));
        c.addMember("scaleX", realProperty(&Screen::scaleX, &Screen::set_scaleX));
        c.addMember("scaleY", realProperty(&Screen::scaleY, &Screen::set_scaleY));
        c.addMember("scale", realProperty(&Screen::scale, &Screen::set_scale));
        // Plain fields: a write through reflection bypasses every setter and does not update the
        // transformation.
        c.addMember("fullScaleX", rt::fieldMember(&Screen::fullScaleX));
        c.addMember("fullScaleY", rt::fieldMember(&Screen::fullScaleY));
        c.addMember("needsResize", rt::fieldMember(&Screen::needsResize));
        c.addMember("width", rt::fieldMember(&Screen::width));
        c.addMember("height", rt::fieldMember(&Screen::height));
        c.addMember("angle", rt::propertyMember<Screen>(
                                 [](Screen& s) { return s.get_angle(); },
                                 [](Screen& s, const rt::Value& v) { s.set_angle(v.toReal()); }));
        c.addMember("color", rt::propertyMember<Screen>(
                                 [](Screen& s) { return s.get_color(); },
                                 [](Screen& s, const rt::Value& v) { s.set_color(v.toInt()); }));
        c.addMember("smoothing", rt::propertyMember<Screen>(
                                     [](Screen& s) { return s.get_smoothing(); },
                                     [](Screen& s, const rt::Value& v) { s.set_smoothing(v.toBool()); }));
        // mouseX and mouseY are given only a getter.
        rt::Member mx, my;
        mx.get = [](rt::Object& o) { return rt::Value(static_cast<Screen&>(o).get_mouseX()); };
        my.get = [](rt::Object& o) { return rt::Value(static_cast<Screen&>(o).get_mouseY()); };
        c.addMember("mouseX", mx);
        c.addMember("mouseY", my);
      });
  return info;
}

Screen::Screen() : _sprite(std::make_shared<plinth::display::Sprite>()) {
  // No subclass overrides init, so running it from here is the complete start.
  Screen::init();
}

void Screen::init() {
  set_originY(0);
  set_originX(0);
  set_y(0);
  set_x(0);
  _current = 0;
  _angle = 0;
  set_scaleY(1);
  set_scaleX(1);
  set_scale(1);
  // The setters return early on an unchanged value, so on a fresh Screen, whose fields already
  // hold these values, none of them recomputes anything; _angle is also reset without its setter.
  // This call is what brings the matrix and sprite in line.
  updateTransformation();
  auto* engine = engineContainer();
  // The sprite is detached first if the engine holds it, so a repeated init neither adds it twice
  // nor leaves it attached outside BUFFER mode.
  if (engine && engine->contains(_sprite.get()) && _sprite->parent()) _sprite->parent()->removeChild(_sprite);
  if (engine && bufferMode()) engine->addChild(_sprite);
}

void Screen::disposeBitmap(const std::shared_ptr<plinth::display::Bitmap>& bitmap) {
  // A null bitmap is ignored; it is detached only when _sprite is its parent, and its pixel data
  // is disposed either way.
  if (!bitmap) return;
  if (bitmap->parent() == _sprite.get()) _sprite->removeChild(bitmap);
  if (bitmap->bitmapData) bitmap->bitmapData->dispose();
}

void Screen::resize() {
  width = CV::width;
  height = CV::height;
  if (bufferMode()) {
    // Old buffers are detached and disposed before two new ones at the new size are added; buffer
    // 0 starts shown and as CV::buffer.
    for (const auto& old : _bitmap) disposeBitmap(old);
    _bitmap.clear();
    for (int i = 0; i < 2; ++i) {
      auto buffer = std::make_shared<plinth::display::Bitmap>(CV::createBitmap(width, height, true),
                                                              plinth::display::PixelSnapping::NEVER);
      _bitmap.push_back(buffer);
      _sprite->addChild(buffer);
    }
    _bitmap[0]->visible = true;
    _bitmap[1]->visible = false;
    CV::buffer = _bitmap[0]->bitmapData;
  }
  // Reset in every mode; needsResize, set by the scale setters, stays set until this point.
  _current = 0;
  needsResize = false;
}

void Screen::swap() {
  // Before resize has made the buffers there is nothing to swap.
  if (!bufferMode() || _bitmap.size() < 2) return;
  // Toggles between 0 and 1.
  _current = 1 - _current;
  CV::buffer = _bitmap[_current]->bitmapData;
}

void Screen::addFilter(const std::vector<std::shared_ptr<rt::Object>>& filters) {
  _sprite->filters = filters;
}

void Screen::refresh() {
  // Nothing to clear until a buffer exists (HARDWARE mode never makes one).
  if (!CV::buffer || !CV::bounds) return;
  // The colour is the stage's 24-bit one taken as ARGB, so the cleared buffer
  // is transparent and the stage, painted the same colour, shows through.
  CV::buffer->fillRect(*CV::bounds, static_cast<uint32_t>(get_color()));
}

void Screen::redraw() {
  if (!bufferMode() || _bitmap.size() < 2) return;
  _bitmap[_current]->visible = true;
  _bitmap[1 - _current]->visible = false;
}

void Screen::updateTransformation() {
  if (!_matrix) _matrix.emplace();
  plinth::geom::Matrix& m = *_matrix;
  // Scales, then shifts the pivot (originX, originY, in scaled pixels) to the origin so the
  // rotation turns about it; the shift is undone afterwards and x, y are added. With angle 0,
  // originX 10 and fullScaleX 2: tx = -20 + x + 20 = x, so the pivot only matters when rotating.
  m = plinth::geom::Matrix(fullScaleX, 0, 0, fullScaleY, -originX * fullScaleX, -originY * fullScaleY);
  if (_angle != 0) m.rotate(_angle);
  m.tx += x + originX * fullScaleX;
  m.ty += y + originY * fullScaleY;
  // The sprite composes scale, rotation and translation in that order, which
  // reproduces this matrix.
  _sprite->scaleX = fullScaleX;
  _sprite->scaleY = fullScaleY;
  // _angle holds radians with the sign flipped (set_angle divides by -180), so the sprite turns by
  // the negated degrees.
  _sprite->rotation = _angle * 180 / std::numbers::pi;
  _sprite->x = m.tx;
  _sprite->y = m.ty;
}

void Screen::update() {
  if (_shakeTime > 0) {
    // Offsets come from a span of 2m+1 shifted down by m. Each frame removes the previous offset
    // before adding the new one, so x and y keep their base: x 100 holding offset 2 with new
    // offset -1 becomes 97, which is base 98 less 1.
    double span = 2.0 * _shakeMagnitude + 1;
    int32_t sx = rt::toInt32(rt::StdRandom::next() * span) - _shakeMagnitude;
    int32_t sy = rt::toInt32(rt::StdRandom::next() * span) - _shakeMagnitude;
    set_x(x + sx - _shakeX);
    set_y(y + sy - _shakeY);
    _shakeX = sx;
    _shakeY = sy;
    // Counts down by the frame time and stops at 0; on the next call the else branch removes the
    // last offset once.
    _shakeTime -= CV::elapsed;
    if (_shakeTime < 0) _shakeTime = 0;
  } else if (_shakeX != 0 || _shakeY != 0) {
    set_x(x - _shakeX);
    set_y(y - _shakeY);
    _shakeX = 0;
    _shakeY = 0;
  }
}

// 0 without a stage; set_color then stores nothing but still returns the value.
int32_t Screen::get_color() const { return CV::stage ? static_cast<int32_t>(CV::stage->color) : 0; }

int32_t Screen::set_color(int32_t value) {
  if (CV::stage) CV::stage->color = static_cast<uint32_t>(value);
  return value;
}

int32_t Screen::set_x(int32_t value) {
  // An unchanged value returns at once, skipping the engine display and the transformation.
  if (x == value) return x;
  x = value;
  if (auto* engine = CV::engineDisplay()) engine->x = x;
  updateTransformation();
  return x;
}

int32_t Screen::set_y(int32_t value) {
  if (y == value) return y;
  y = value;
  if (auto* engine = CV::engineDisplay()) engine->y = y;
  updateTransformation();
  return y;
}

int32_t Screen::set_originX(int32_t value) {
  if (originX == value) return originX;
  originX = value;
  updateTransformation();
  return originX;
}

int32_t Screen::set_originY(int32_t value) {
  if (originY == value) return originY;
  originY = value;
  updateTransformation();
  return originY;
}

double Screen::set_scaleX(double value) {
  if (scaleX == value) return scaleX;
  scaleX = value;
  // Example: scale 2 and scaleX 1.5 give fullScaleX 3.
  fullScaleX = scaleX * scale;
  updateTransformation();
  needsResize = true;
  return scaleX;
}

double Screen::set_scaleY(double value) {
  if (scaleY == value) return scaleY;
  scaleY = value;
  fullScaleY = scaleY * scale;
  updateTransformation();
  needsResize = true;
  return scaleY;
}

double Screen::set_scale(double value) {
  if (scale == value) return scale;
  scale = value;
  fullScaleX = scaleX * scale;
  fullScaleY = scaleY * scale;
  updateTransformation();
  needsResize = true;
  return scale;
}

// set_angle(90) stores -pi/2; this gives back -180/pi * -pi/2 = 90.
double Screen::get_angle() const { return -180 / std::numbers::pi * _angle; }

double Screen::set_angle(double value) {
  double radians = value * std::numbers::pi / -180;
  if (radians != _angle) {
    _angle = radians;
    updateTransformation();
  }
  return value;
}

bool Screen::get_smoothing() const {
  if (bufferMode()) {
    // Until resize makes the buffers: a new buffer's default, no smoothing.
    if (_bitmap.empty()) return false;
    // Only buffer 0 is read; set_smoothing writes both buffers, so they agree.
    return _bitmap[0]->smoothing;
  }
  // Outside BUFFER mode, smoothing is the atlas-wide static setting.
  return graphics::atlas::Atlas::smooth;
}

bool Screen::set_smoothing(bool value) {
  if (bufferMode()) {
    for (const auto& buffer : _bitmap) buffer->smoothing = value;
  } else {
    graphics::atlas::Atlas::smooth = value;
  }
  return value;
}

// Read from _sprite and converted with rt::toInt32.
int32_t Screen::get_mouseX() const { return rt::toInt32(_sprite->mouseX()); }

int32_t Screen::get_mouseY() const { return rt::toInt32(_sprite->mouseY()); }

std::shared_ptr<graphics::Image> Screen::capture() {
  // The mode check comes first, so outside BUFFER mode this raises even before any buffer exists.
  if (!bufferMode()) rt::fail(kCaptureUnsupported);
  auto bitmap = captureBitmap();
  if (!bitmap) return nullptr;
  return graphics::Image::create(ImageType(ImageType::Type::Left(bitmap)));
}

std::shared_ptr<plinth::display::BitmapData> Screen::captureBitmap() const {
  if (!bufferMode()) rt::fail(kCaptureUnsupported);
  if (_bitmap.size() < 2 || !_bitmap[_current]->bitmapData) return nullptr;
  // A copy, so later drawing into the buffer does not change the capture.
  return _bitmap[_current]->bitmapData->clone();
}

void Screen::shake(int32_t magnitude, double duration) {
  // The duration only ever extends the remaining time: shake(4, 0.5) with 1.0 left keeps 1.0,
  // while the magnitude is always replaced.
  if (_shakeTime < duration) _shakeTime = duration;
  _shakeMagnitude = magnitude;
}

// The next update sees no time left and removes the current offset.
void Screen::shakeStop() { _shakeTime = 0; }

}  // namespace corvel
