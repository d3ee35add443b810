/*
 * Holds the engine-wide CV statics and the helpers built on them. initStatics puts every static
 * back to its starting value and binds the bitmap cache to the platform's loader and disposer.
 * staticClassInfo exposes the statics to the rt reflection layer by name, some as raw fields and
 * some through set_ functions that clamp or have side effects. The remaining functions are small
 * math, angle, color, random and camera helpers; several of them write into the shared scratch
 * point, and the random helpers advance one shared seed.
 */
#include "corvel/CV.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "corvel/Entity.hpp"
#include "corvel/Position.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "corvel/debug/Console.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Int32.hpp"
#include "rt/StdRandom.hpp"

namespace corvel {

// Restores every static, so a second engine in the same process starts from the same state as the
// first; the bench calls it before it creates the engine, and staticClassInfo also registers it as
// the class's initStatics hook.
void CV::initStatics() {
  width = height = 0;
  windowWidth = windowHeight = 0;
  halfWidth = halfHeight = 0;
  bounds = nullptr;
  screen = nullptr;
  buffer = nullptr;
  renderMode.reset();
  stage = nullptr;
  engine = nullptr;
  orientations.clear();
  focused = false;
  elapsed = 0;
  rate = 1;
  fixed = false;
  assignedFrameRate = 0;
  frameRate = 0;
  _updateTime = _renderTime = _gameTime = _systemTime = 0;
  _time = 0;
  camera = std::make_shared<plinth::geom::Point>();
  tweener = std::make_shared<Tweener>();
  defaultFont = "font/04B_03__.ttf";
  _volume = 1;
  _pan = 0;
  _soundTransform = std::make_shared<plinth::media::SoundTransform>();
  randomSeed = 0;
  _seed = 0;
  _console = nullptr;
  // clear only empties the map and does not run the disposer, so bitmaps still held by images or
  // atlases keep their pixels; setPlatform then rebinds loading and disposal.
  _bitmap.clear();
  _bitmap.setPlatform(detail::loadBitmapUncached, detail::disposeBitmapData);
  point = std::make_shared<plinth::geom::Point>();
  point2 = std::make_shared<plinth::geom::Point>();
  zero = std::make_shared<plinth::geom::Point>();
  rect = std::make_shared<plinth::geom::Rectangle>();
  matrix = std::make_shared<plinth::geom::Matrix>();
  sprite = std::make_shared<plinth::display::Sprite>();
  entity = nullptr;
}

namespace {

// Registers a getter and a setter that capture the static field by reference. The setter converts
// by T: doubles through toReal, int32 through toInt, bool through toBool, and any other type
// through str.
template <class T>
void valueStatic(rt::ClassInfo& c, const char* name, T& field) {
  c.addStatic(
      name, [&field] { return rt::Value(field); },
      [&field](const rt::Value& v) {
        if constexpr (std::is_same_v<T, double>)
          field = v.toReal();
        else if constexpr (std::is_same_v<T, int32_t>)
          field = v.toInt();
        else if constexpr (std::is_same_v<T, bool>)
          field = v.toBool();
        else
          field = v.str();
      });
}

// Object-valued statics: the setter replaces the shared pointer with the value's object cast to T.
template <class T>
void objectStatic(rt::ClassInfo& c, const char* name, std::shared_ptr<T>& field) {
  c.addStatic(
      name, [&field] { return rt::Value(field); },
      [&field](const rt::Value& v) { field = rt::cast<T>(v.object()); });
}

// stage and engine are held as raw pointers, so they are exposed as shared owners through
// weak_from_this; a null pointer gives an empty Value.
template <class T>
rt::Value linkValue(T* object) {
  return object ? rt::Value(object->weak_from_this().lock()) : rt::Value();
}

std::shared_ptr<Scene> sceneOf(const rt::Value& v) { return rt::cast<Scene>(v.object()); }

// Entries with only a getter are read-only. fullscreen, volume, pan, randomSeed, scene and world
// go through their set_ functions, so clamping and side effects apply there. _volume, _pan and
// _seed write the raw fields and bypass both the clamps and the sound transform.
void addMembersByName(rt::ClassInfo& c) {
  c.addStatic("VERSION", [] { return rt::Value(CV::VERSION); });
  c.addStatic("INT_MIN_VALUE", [] { return rt::Value(CV::INT_MIN_VALUE); });
  c.addStatic("INT_MAX_VALUE", [] { return rt::Value(CV::INT_MAX_VALUE); });
  c.addStatic("blackColor", [] { return rt::Value(CV::blackColor); });
  c.addStatic("NUMBER_MAX_VALUE", [] { return rt::Value(CV::get_NUMBER_MAX_VALUE()); });
  c.addStatic("DEG", [] { return rt::Value(CV::get_DEG()); });
  c.addStatic("RAD", [] { return rt::Value(CV::get_RAD()); });

  valueStatic(c, "width", CV::width);
  valueStatic(c, "height", CV::height);
  valueStatic(c, "windowWidth", CV::windowWidth);
  valueStatic(c, "windowHeight", CV::windowHeight);
  valueStatic(c, "halfWidth", CV::halfWidth);
  valueStatic(c, "halfHeight", CV::halfHeight);
  objectStatic(c, "bounds", CV::bounds);
  objectStatic(c, "screen", CV::screen);
  objectStatic(c, "buffer", CV::buffer);
  c.addStatic("stage", [] { return linkValue(CV::stage); });
  c.addStatic("engine", [] { return linkValue(CV::engineDisplay()); });
  valueStatic(c, "focused", CV::focused);
  c.addStatic(
      "fullscreen", [] { return rt::Value(CV::get_fullscreen()); },
      [](const rt::Value& v) { CV::set_fullscreen(v.toBool()); });

  valueStatic(c, "elapsed", CV::elapsed);
  valueStatic(c, "rate", CV::rate);
  valueStatic(c, "fixed", CV::fixed);
  valueStatic(c, "assignedFrameRate", CV::assignedFrameRate);
  valueStatic(c, "frameRate", CV::frameRate);
  valueStatic(c, "_updateTime", CV::_updateTime);
  valueStatic(c, "_renderTime", CV::_renderTime);
  valueStatic(c, "_gameTime", CV::_gameTime);
  valueStatic(c, "_systemTime", CV::_systemTime);
  valueStatic(c, "_time", CV::_time);
  // time is write-only: an empty getter is passed, and the setter goes through set_time.
  c.addStatic("time", {}, [](const rt::Value& v) { CV::set_time(v.toReal()); });

  c.addStatic(
      "scene", [] { return rt::Value(CV::get_scene()); },
      [](const rt::Value& v) { CV::set_scene(sceneOf(v)); });
  c.addStatic(
      "world", [] { return rt::Value(CV::get_world()); },
      [](const rt::Value& v) { CV::set_world(sceneOf(v)); });
  objectStatic(c, "camera", CV::camera);
  objectStatic(c, "tweener", CV::tweener);
  valueStatic(c, "defaultFont", CV::defaultFont);

  c.addStatic(
      "volume", [] { return rt::Value(CV::get_volume()); },
      [](const rt::Value& v) { CV::set_volume(v.toReal()); });
  c.addStatic(
      "pan", [] { return rt::Value(CV::get_pan()); }, [](const rt::Value& v) { CV::set_pan(v.toReal()); });
  valueStatic(c, "_volume", CV::_volume);
  valueStatic(c, "_pan", CV::_pan);

  c.addStatic(
      "randomSeed", [] { return rt::Value(CV::randomSeed); },
      [](const rt::Value& v) { CV::set_randomSeed(v.toInt()); });
  valueStatic(c, "_seed", CV::_seed);
  c.addStatic("random", [] { return rt::Value(CV::get_random()); });

  objectStatic(c, "point", CV::point);
  objectStatic(c, "point2", CV::point2);
  objectStatic(c, "zero", CV::zero);
  objectStatic(c, "rect", CV::rect);
  objectStatic(c, "sprite", CV::sprite);
  objectStatic(c, "entity", CV::entity);
}

}  // namespace

// Built once, on the first call, as a function-local static; the lambda wires up the reset hook
// and every named member.
const rt::ClassInfo& CV::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.CV", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.initStatics = &CV::initStatics;
    addMembersByName(c);
  });
  return info;
}

// Both factors are negative, which flips angles for a y-down screen. For example, atan2 of π/2
// becomes -90 degrees.
double CV::get_DEG() { return -180 / std::numbers::pi; }
double CV::get_RAD() { return std::numbers::pi / -180; }

// Reuses the existing Screen by re-initialising it for the new mode, or creates one if there is
// none yet.
RenderMode CV::set_renderMode(RenderMode value) {
  renderMode = value;
  if (screen)
    screen->init();
  else
    screen = std::make_shared<Screen>();
  return value;
}

bool CV::get_fullscreen() {
  return stage && stage->displayState() == plinth::display::StageDisplayState::FULL_SCREEN;
}

bool CV::set_fullscreen(bool value) {
  if (stage)
    stage->setDisplayState(value ? plinth::display::StageDisplayState::FULL_SCREEN
                                 : plinth::display::StageDisplayState::NORMAL);
  return value;
}

double CV::set_time(double value) {
  _time = value;
  return _time;
}

// Negative values clamp to 0 and there is no upper bound. An unchanged value returns early without
// touching the sound transform.
double CV::set_volume(double value) {
  if (value < 0) value = 0;
  if (value == _volume) return value;
  _volume = value;
  _soundTransform->volume = value;
  return _volume;
}

// Clamped to [-1, 1]; as with volume, an unchanged value leaves the transform alone.
double CV::set_pan(double value) {
  if (value < -1) value = -1;
  if (value > 1) value = 1;
  if (value == _pan) return value;
  _pan = value;
  _soundTransform->pan = value;
  return _pan;
}

// The seed is kept in [1, 2147483646]: a seed of 0 would stay 0 under multiplication, and
// 2147483647 is the modulus itself. For example, 0 becomes 1.
int32_t CV::set_randomSeed(int32_t value) {
  _seed = std::clamp<int32_t>(value, 1, 2147483646);
  randomSeed = _seed;
  return _seed;
}

void CV::randomizeSeed() { set_randomSeed(rt::toInt32(rt::StdRandom::next() * 2147483647.0)); }

// Multiplicative congruential step: seed = seed·16807 mod 2147483647, returned divided by the
// modulus. Starting from seed 1, the next seed is 16807 and the result is about 7.83e-6.
double CV::draw() {
  // The product stays below 2^53, so the real arithmetic is exact.
  _seed = rt::toInt32(std::fmod(static_cast<double>(_seed) * 16807.0, 2147483647.0));
  return _seed / 2147483647.0;
}

double CV::get_random() { return draw(); }

int32_t CV::rand(int32_t amount) { return rt::toInt32(amount * draw()); }

int32_t CV::sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Moves by at most amount and never passes the target. For example, approach(3, 10, 4) gives 7,
// and approach(8, 10, 4) gives 10.
double CV::approach(double value, double target, double amount) {
  if (value < target - amount) return value + amount;
  if (value > target + amount) return value - amount;
  return target;
}

double CV::lerp(double a, double b, double t) { return a + (b - a) * t; }

// Accepts the bounds in either order. clamp(12, 10, 0) takes the second branch and returns 10.
// When max equals min, any value other than that bound returns the bound.
double CV::clamp(double value, double min, double max) {
  if (max > min) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  if (value < max) return max;
  if (value > min) return min;
  return value;
}

void CV::clampInRect(rt::Object& object, double x, double y, double width, double height, double inset) {
  Position p(object);
  p.set_x(clamp(p.get_x(), x + inset, x + width - inset));
  p.set_y(clamp(p.get_y(), y + inset, y + height - inset));
}

// Linear and unclamped. For example, scale(5, 0, 10, 100, 200) gives 150, and scale(20, 0, 10,
// 100, 200) gives 300.
double CV::scale(double value, double min, double max, double min2, double max2) {
  // A source range of no width has no proportion to carry over.
  if (max == min) return min2;
  return min2 + ((value - min) / (max - min)) * (max2 - min2);
}

// Clamps to the output range whichever way round min2 and max2 are given.
double CV::scaleClamp(double value, double min, double max, double min2, double max2) {
  double v = scale(value, min, max, min2, max2);
  if (max2 > min2) return std::max(std::min(v, max2), min2);
  return std::max(std::min(v, min2), max2);
}

// Rounds half up. For example, round(3.14159, 2) gives e = 100, then floor(314.659) = 314, then
// 3.14.
double CV::round(double num, int32_t precision) {
  double e = std::pow(10.0, precision);
  return rt::toInt32(std::floor(num * e + 0.5)) / e;
}

double CV::distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double CV::distanceSquared(double x1, double y1, double x2, double y2) {
  return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// If the x spans overlap, the result is the vertical gap (0 when y overlaps too); if only the y
// spans overlap, it is the horizontal gap; otherwise it is the distance between the nearest
// corners. For example, (0,0,10,10) and (20,0,5,5) share y, so the result is 20 − 10 = 10.
double CV::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                         double h2) {
  if (x1 < x2 + w2 && x2 < x1 + w1) {
    if (y1 < y2 + h2 && y2 < y1 + h1) return 0;
    return y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
  }
  if (y1 < y2 + h2 && y2 < y1 + h1) return x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
  if (x1 > x2) {
    if (y1 > y2) return distance(x1, y1, x2 + w2, y2 + h2);
    return distance(x1, y1 + h1, x2 + w2, y2);
  }
  if (y1 > y2) return distance(x1 + w1, y1, x2, y2 + h2);
  return distance(x1 + w1, y1 + h1, x2, y2);
}

// The rectangle's edges count as inside, so a point on the border returns 0; outside both spans,
// the nearest corner is used.
double CV::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
  if (px >= rx && px <= rx + rw) {
    if (py >= ry && py <= ry + rh) return 0;
    return py > ry ? py - (ry + rh) : ry - py;
  }
  if (py >= ry && py <= ry + rh) return px > rx ? px - (rx + rw) : rx - px;
  if (px > rx) {
    if (py > ry) return distance(px, py, rx + rw, ry + rh);
    return distance(px, py, rx + rw, ry);
  }
  if (py > ry) return distance(px, py, rx, ry + rh);
  return distance(px, py, rx, ry);
}

// Returns [0, 360), measured counter-clockwise on the y-down screen. For example, (0,0)→(1,0)
// gives 0, (0,0)→(0,-1) gives 90, and (0,0)→(0,1) gives -90 + 360 = 270.
double CV::angle(double x1, double y1, double x2, double y2) {
  double a = std::atan2(y2 - y1, x2 - x1) * get_DEG();
  return a < 0 ? a + 360 : a;
}

// Because RAD is negative, an angle of 90 places the object at (x, y − length), straight up on
// screen.
void CV::angleXY(rt::Object& object, double angle, double length, double x, double y) {
  double r = angle * get_RAD();
  Position p(object);
  p.set_x(std::cos(r) * length + x);
  p.set_y(std::sin(r) * length + y);
}

// Signed shortest turn from angle1 to angle2, in [-180, 180]. For example, 350→10 gives -340,
// which folds to 20.
double CV::angleDifference(double angle1, double angle2) {
  double d = angle2 - angle1;
  if (!std::isfinite(d)) return d;  // the folding loops would never end
  while (d < -180) d += 360;
  while (d > 180) d -= 360;
  return d;
}

// Keeps the object's distance from the anchor. With relative set, angle is added to the object's
// current bearing; otherwise it is the absolute bearing.
void CV::rotateAround(rt::Object& object, rt::Object& anchor, double angle, bool relative) {
  Position o(object), a(anchor);
  if (relative) angle += CV::angle(a.get_x(), a.get_y(), o.get_x(), o.get_y());
  angleXY(object, angle, distance(a.get_x(), a.get_y(), o.get_x(), o.get_y()), a.get_x(), a.get_y());
}

// Uses the shared CV::point as scratch. Within reach, the object snaps exactly onto the target,
// which also covers a zero-length offset that normalize could not scale.
void CV::stepTowards(rt::Object& object, double x, double y, double distance) {
  Position o(object);
  point->x = x - o.get_x();
  point->y = y - o.get_y();
  if (point->length() <= distance) {
    o.set_x(x);
    o.set_y(y);
    return;
  }
  point->normalize(distance);
  o.set_x(o.get_x() + point->x);
  o.set_y(o.get_y() + point->y);
}

// Pulls the object back onto the circle of radius distance around the anchor; an object already
// inside the circle stays where it is. This also overwrites CV::point.
void CV::anchorTo(rt::Object& object, rt::Object& anchor, double distance) {
  Position o(object), a(anchor);
  point->x = o.get_x() - a.get_x();
  point->y = o.get_y() - a.get_y();
  if (point->length() > distance) point->normalize(distance);
  o.set_x(a.get_x() + point->x);
  o.set_y(a.get_y() + point->y);
}

void CV::setCamera(double x, double y) {
  camera->x = x;
  camera->y = y;
}

void CV::resetCamera() { camera->x = camera->y = 0; }

namespace {
// Shifts the channels as unsigned values into 0xRRGGBB.
int32_t packRGB(int32_t r, int32_t g, int32_t b) {
  return static_cast<int32_t>((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                              static_cast<uint32_t>(b));
}
}  // namespace

int32_t CV::getColorRGB(int32_t r, int32_t g, int32_t b) { return packRGB(r, g, b); }

// Takes h, s and v in [0, 1], with h rounded to whole degrees. For example, h = 0.5 gives 180, so
// a = 3 and sector 3; with s = v = 1 that yields (0, 255, 255). h = 1 wraps to sector 0, and a
// negative hue gives a negative remainder, which falls to the default of 0.
int32_t CV::getColorHSV(double h, double s, double v) {
  int32_t hDeg = rt::toInt32(h * 360);
  double a = hDeg / 60.0;
  int32_t i = rt::toInt32(std::floor(a));
  int32_t hi = i % 6;
  double f = a - i;
  double p = v * (1 - s);
  double q = v * (1 - f * s);
  double t = v * (1 - (1 - f) * s);
  double r, g, b;
  switch (hi) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    default:
      return 0;
  }
  return packRGB(rt::toInt32(r * 255), rt::toInt32(g * 255), rt::toInt32(b * 255));
}

// Returns the hue in [0, 1), with greys returning 0. For example, 0x00FF00 has green as max and
// min 0, giving 120/360 = 1/3.
double CV::getColorHue(int32_t color) {
  int32_t r = getRed(color), g = getGreen(color), b = getBlue(color);
  int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
  if (max == min) return 0;
  double hue;
  if (r == max)
    hue = std::fmod((g - b) * 60 / static_cast<double>(r - min) + 360, 360);
  else if (g == max)
    hue = (b - r) * 60 / static_cast<double>(g - min) + 120;
  else
    hue = (r - g) * 60 / static_cast<double>(b - min) + 240;
  return hue / 360;
}

double CV::getColorSaturation(int32_t color) {
  int32_t r = getRed(color), g = getGreen(color), b = getBlue(color);
  int32_t max = std::max({r, g, b}), min = std::min({r, g, b});
  return max == 0 ? 0 : (max - min) / static_cast<double>(max);
}

double CV::getColorValue(int32_t color) {
  return std::max({getRed(color), getGreen(color), getBlue(color)}) / 255.0;
}

// Interpolates each 8-bit channel, including the top byte, separately; any t outside (0, 1)
// returns an endpoint. For example, 0x000000→0x0000C8 at 0.5 gives 0x000064.
int32_t CV::colorLerp(int32_t fromColor, int32_t toColor, double t) {
  if (t <= 0) return fromColor;
  if (t >= 1) return toColor;
  auto channel = [t](int32_t from, int32_t to, int shift) {
    int32_t f = (from >> shift) & 0xFF, e = (to >> shift) & 0xFF;
    return static_cast<uint32_t>(f + rt::toInt32((e - f) * t)) << shift;
  };
  return static_cast<int32_t>(channel(fromColor, toColor, 24) | channel(fromColor, toColor, 16) |
                              channel(fromColor, toColor, 8) | channel(fromColor, toColor, 0));
}

// Inclusive range with step skip + 1. For example, frames(1, 7, 1) gives [1, 3, 5, 7]; when from
// equals to, the descending branch yields [from]. The int64 counter keeps v += step from
// overflowing near the int32 limits.
std::vector<int32_t> CV::frames(int32_t from, int32_t to, int32_t skip) {
  // A step below 1 would never reach `to`.
  int64_t step = std::max<int64_t>(int64_t{skip} + 1, 1);
  std::vector<int32_t> out;
  if (from < to)
    for (int64_t v = from; v <= to; v += step) out.push_back(static_cast<int32_t>(v));
  else
    for (int64_t v = from; v >= to; v -= step) out.push_back(static_cast<int32_t>(v));
  return out;
}

std::shared_ptr<plinth::display::BitmapData> CV::getBitmap(const std::string& source) {
  return _bitmap.get(source);
}

// Replaces the cached bitmap; the old one is disposed only if the cache held its last reference.
void CV::overwriteBitmapCache(const std::string& source, std::shared_ptr<plinth::display::BitmapData> data) {
  _bitmap.overwrite(source, std::move(data));
}

bool CV::removeBitmap(const std::string& source) { return _bitmap.remove(source); }

// The console is created lazily here; until then, log and watch do nothing.
std::shared_ptr<debug::Console> CV::get_console() {
  if (!_console) _console = debug::Console::create();
  return _console;
}

void CV::log(const std::vector<rt::Value>& values) {
  if (_console) _console->log(values);
}

void CV::watch(const std::vector<std::string>& names) {
  if (_console) _console->watch(names);
}

// Returns the seconds since the last timeFlag or set_time, reading getTimer in milliseconds.
double CV::timeFlag() {
  double t = plinth::Lib::getTimer() / 1000.0;
  double since = t - _time;
  _time = t;
  return since;
}

// The logical size is the window size divided by the screen's full scale, or by 1 when there is no
// screen yet. For example, w = 800 with fullScaleX 2 gives width 400 and halfWidth 200.
void CV::resize(int32_t w, int32_t h) {
  double fsx = screen ? screen->fullScaleX : 1, fsy = screen ? screen->fullScaleY : 1;
  width = rt::toInt32(w / fsx);
  height = rt::toInt32(h / fsy);
  halfWidth = width * 0.5;
  halfHeight = height * 0.5;
  if (bounds) {
    bounds->width = width;
    bounds->height = height;
  }
  if (screen) screen->resize();
}

// Resizes the stage first, then recomputes the logical size and the screen from the new window
// size.
void CV::resizeStage(int32_t w, int32_t h) {
  if (stage) stage->resizeTo(w, h);
  resize(w, h);
}

}  // namespace corvel
