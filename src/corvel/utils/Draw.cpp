/*
 * Static drawing helpers for debug shapes. init() picks the Graphics surface, and setTarget or
 * resetTarget chooses the bitmap, the camera offset and the blend. In buffer mode, line and circle
 * rasterise pixels through plot(), and opaque unblended rect and hitbox fill through fillTarget().
 * Both force full alpha. Every other buffer-mode shape clears the shared surface, issues vector
 * commands to _graphics and copies CV::sprite into _target with drawToScreen(). Outside buffer
 * mode, shapes stay as vector commands on _graphics, with line and circle handed to linePlus and
 * circlePlus. graphic, entity and text pass drawing on to the Graphic classes.
 */
#include "corvel/utils/Draw.hpp"

#include <cstdlib>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/graphics/Text.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/geom/Matrix.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Int32.hpp"

namespace corvel::utils {

using plinth::display::BitmapData;
using plinth::display::BlendMode;
using plinth::geom::Point;
using plinth::geom::Rectangle;

namespace {

// ORed into every colour written straight to the bitmap: 0x00FF0000 becomes 0xFFFF0000.
constexpr uint32_t kOpaque = 0xFF000000u;

// Gives the unit step along an axis from a 64-bit difference.
int32_t sign64(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

const rt::ClassInfo& Draw::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Draw", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addStatic(
            "blend", [] { return blend ? rt::Value(static_cast<int32_t>(*blend)) : rt::Value(); },
            [](const rt::Value& v) {
              blend = v.isNull() ? std::nullopt : std::optional<BlendMode>(static_cast<BlendMode>(v.toInt()));
            });
        c.addStatic("_target", [] { return rt::Value(_target); });
        c.addStatic("_camera", [] { return rt::Value(_camera); });
        c.addStatic("_graphics", [] { return rt::Value(_graphics); });
        c.addStatic("_rect", [] { return rt::Value(_rect); });
        c.initStatics = &Draw::initStatics;
      });
  return info;
}

void Draw::initStatics() {
  blend.reset();
  _target.reset();
  _camera.reset();
  _graphics.reset();
  _rect.reset();
  _matrix = std::make_shared<plinth::geom::Matrix>();
}

bool Draw::bufferMode() { return CV::renderMode == RenderMode::BUFFER; }

// Without a camera the offset is 0.
double Draw::cameraX() { return _camera ? _camera->x : 0; }

double Draw::cameraY() { return _camera ? _camera->y : 0; }

void Draw::init() {
  // The overlay is added only when a stage exists, but its graphics become the surface either way.
  if (CV::renderMode == RenderMode::HARDWARE) {
    auto overlay = std::make_shared<plinth::display::Sprite>();
    if (CV::stage) CV::stage->addChild(overlay);
    _graphics = overlay->graphics;
  } else {
    _graphics = CV::sprite->graphics;
  }
  // _rect then shares CV::rect, which fillTarget overwrites on each fill.
  _rect = CV::rect;
}

void Draw::setTarget(std::shared_ptr<BitmapData> target, std::shared_ptr<Point> camera,
                     std::optional<BlendMode> blendMode) {
  _target = std::move(target);
  // A null camera means no offset: CV::zero.
  _camera = camera ? std::move(camera) : CV::zero;
  blend = blendMode;
}

void Draw::resetTarget() {
  _target = CV::buffer;
  _camera = CV::camera;
  blend.reset();
  // Also drops every vector command drawn so far on the surface, including hardware-mode shapes.
  if (_graphics) _graphics->clear();
}

void Draw::drawToScreen() {
  if (!_target) return;
  // The blend is passed by address, or null when none is set.
  _target->draw(*CV::sprite, nullptr, nullptr, blend ? &*blend : nullptr);
}

void Draw::clearSurface() {
  if (_graphics) _graphics->clear();
}

void Draw::plot(int32_t x, int32_t y, uint32_t color) {
  if (_target) _target->setPixel32(x, y, color | kOpaque);
}

void Draw::fillTarget(double x, double y, double width, double height, uint32_t color) {
  if (!_target) return;
  Rectangle local;
  // Reuses _rect when set, so after init() each fill leaves its bounds in CV::rect.
  Rectangle& r = _rect ? *_rect : local;
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  _target->fillRect(r, color | kOpaque);
}

void Draw::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
  if (!bufferMode()) {
    // Outside buffer mode a line becomes a 1-pixel, fully opaque vector stroke.
    linePlus(x1, y1, x2, y2, color, 1, 1);
    return;
  }
  // 64-bit coordinates: a shift or a step near the 32-bit limits must not overflow.
  int64_t cx = rt::toInt32(cameraX()), cy = rt::toInt32(cameraY());
  int64_t ax = x1 - cx, ay = y1 - cy, bx = x2 - cx, by = y2 - cy;
  auto put = [color](int64_t x, int64_t y) {
    // Points outside the 32-bit range are skipped rather than wrapped.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
    plot(static_cast<int32_t>(x), static_cast<int32_t>(y), color);
  };
  int64_t dx = bx - ax, dy = by - ay;
  int32_t xi = sign64(dx), yi = sign64(dy);
  // Equal endpoints draw a single pixel.
  if (dx == 0 && dy == 0) {
    put(ax, ay);
    return;
  }
  if (dx == 0) {
    // The axis loops stop one pixel short; the final put after the branches draws the end point.
    for (int64_t y = ay; y != by; y += yi) put(ax, y);
  } else if (dy == 0) {
    for (int64_t x = ax; x != bx; x += xi) put(x, ay);
  } else {
    // The error starts at 0.5, so the minor axis steps halfway along each run. Example: (0,0) to
    // (4,2) gives slope 0.5 and plots (0,0), (1,1), (2,1), (3,2), then (4,2) at the end.
    double error = 0.5;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    // When the spans are equal the y-major branch runs with slope 1, which draws a diagonal.
    if (adx > ady) {
      double slope = static_cast<double>(ady) / static_cast<double>(adx);
      int64_t y = ay;
      for (int64_t x = ax; x != bx; x += xi) {
        put(x, y);
        error += slope;
        if (error >= 1) {
          y += yi;
          error -= 1;
        }
      }
    } else {
      double slope = static_cast<double>(adx) / static_cast<double>(ady);
      int64_t x = ax;
      for (int64_t y = ay; y != by; y += yi) {
        put(x, y);
        error += slope;
        if (error >= 1) {
          x += xi;
          error -= 1;
        }
      }
    }
  }
  put(bx, by);
}

void Draw::linePlus(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, double alpha,
                    double thick) {
  if (!_graphics) return;
  bool buffer = bufferMode();
  // The surface is emptied first, so only this line is copied into the target.
  if (buffer) clearSurface();
  _graphics->lineStyle(thick, color, alpha);
  _graphics->moveTo(x1 - cameraX(), y1 - cameraY());
  _graphics->lineTo(x2 - cameraX(), y2 - cameraY());
  _graphics->lineStyle(0);
  if (buffer) drawToScreen();
}

void Draw::rect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, double alpha) {
  double left = x - cameraX(), top = y - cameraY();
  bool buffer = bufferMode();
  // Opaque, unblended buffer drawing fills the bitmap directly; any other case goes through the
  // vector surface.
  if (buffer && alpha >= 1 && !blend) {
    fillTarget(left, top, width, height, color);
    return;
  }
  if (!_graphics) return;
  if (buffer) clearSurface();
  _graphics->beginFill(color, alpha);
  _graphics->drawRect(left, top, width, height);
  _graphics->endFill();
  if (buffer) drawToScreen();
}

void Draw::rectPlus(double x, double y, double width, double height, uint32_t color, double alpha, bool fill,
                    double thick) {
  if (!_graphics) return;
  bool buffer = bufferMode();
  if (buffer) clearSurface();
  // The top byte is dropped; alpha comes only from the alpha argument.
  color &= 0xFFFFFF;
  if (fill)
    _graphics->beginFill(color, alpha);
  else
    _graphics->lineStyle(thick, color, alpha);
  // Unlike rect(), this always goes through the vector surface, even for opaque fills.
  _graphics->drawRect(x - cameraX(), y - cameraY(), width, height);
  _graphics->endFill();
  _graphics->lineStyle(0);
  if (buffer) drawToScreen();
}

void Draw::circle(int32_t x, int32_t y, int32_t radius, uint32_t color) {
  if (!bufferMode()) {
    circlePlus(x, y, radius, color, 1, false, 1);
    return;
  }
  // The centre is shifted by the truncated camera; 64-bit values keep the offsets below from
  // overflowing.
  int64_t cx = int64_t{x} - rt::toInt32(cameraX()), cy = int64_t{y} - rt::toInt32(cameraY());
  auto put = [color](int64_t px, int64_t py) {
    if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return;
    plot(static_cast<int32_t>(px), static_cast<int32_t>(py), color);
  };
  int64_t r = radius;
  // The four axis points come first; the loop adds the other octants. Example: radius 0 puts all
  // four at the centre, and radius 1 ends the loop after one pass that repeats those four points.
  put(cx, cy + r);
  put(cx, cy - r);
  put(cx + r, cy);
  put(cx - r, cy);
  // Midpoint circle: f is the decision value, and ddFx and ddFy are its running increments as px
  // grows and py shrinks.
  int64_t f = 1 - r, ddFx = 1, ddFy = -2 * r, px = 0, py = r;
  while (px < py) {
    if (f >= 0) {
      --py;
      ddFy += 2;
      f += ddFy;
    }
    ++px;
    ddFx += 2;
    f += ddFx;
    put(cx + px, cy + py);
    put(cx - px, cy + py);
    put(cx + px, cy - py);
    put(cx - px, cy - py);
    put(cx + py, cy + px);
    put(cx - py, cy + px);
    put(cx + py, cy - px);
    put(cx - py, cy - px);
  }
}

void Draw::circlePlus(int32_t x, int32_t y, double radius, uint32_t color, double alpha, bool fill,
                      int32_t thick) {
  if (!_graphics) return;
  bool buffer = bufferMode();
  if (buffer) clearSurface();
  color &= 0xFFFFFF;
  if (fill) {
    _graphics->beginFill(color, alpha);
    _graphics->drawCircle(x - cameraX(), y - cameraY(), radius);
    _graphics->endFill();
  } else {
    _graphics->lineStyle(thick, color, alpha);
    _graphics->drawCircle(x - cameraX(), y - cameraY(), radius);
    _graphics->lineStyle(0);
  }
  if (buffer) drawToScreen();
}

void Draw::hitbox(const Entity& e, bool outline, uint32_t color, double alpha) {
  double left = e.get_x() - e.originX - cameraX();
  double top = e.get_y() - e.originY - cameraY();
  double w = e.width, h = e.height;
  bool buffer = bufferMode();
  // The outline is four 1-pixel strips at truncated coordinates. Example: left 10.7 and width 5
  // put the side strips at x 10 and 14.
  if (buffer && outline) {
    double l = rt::toInt32(left), t = rt::toInt32(top);
    fillTarget(l, t, w, 1, color);
    fillTarget(l, t + h - 1, w, 1, color);
    fillTarget(l, t, 1, h, color);
    fillTarget(l + w - 1, t, 1, h, color);
    return;
  }
  // The filled fast path keeps the untruncated position.
  if (buffer && alpha >= 1 && !blend) {
    fillTarget(left, top, w, h, color);
    return;
  }
  if (!_graphics) return;
  if (buffer) clearSurface();
  _graphics->beginFill(color, alpha);
  _graphics->drawRect(left, top, w, h);
  _graphics->endFill();
  if (buffer) drawToScreen();
}

void Draw::curve(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, double thick,
                 uint32_t color, double alpha) {
  if (!_graphics) return;
  bool buffer = bufferMode();
  if (buffer) clearSurface();
  // The camera is read once, so all three points share one offset.
  double cx = cameraX(), cy = cameraY();
  _graphics->lineStyle(thick, color, alpha);
  _graphics->moveTo(x1 - cx, y1 - cy);
  _graphics->curveTo(x2 - cx, y2 - cy, x3 - cx, y3 - cy);
  _graphics->lineStyle(0);
  if (buffer) drawToScreen();
}

void Draw::graphic(Graphic& g, int32_t x, int32_t y, int32_t layer) {
  if (!g.get_visible()) return;
  if (g.relative) {
    CV::point->x = x;
    CV::point->y = y;
  } else {
    CV::point->x = 0;
    CV::point->y = 0;
  }
  CV::point2->x = CV::camera->x;
  CV::point2->y = CV::camera->y;
  // Held locally: the graphic may replace the shared points while it draws.
  auto point = CV::point, camera = CV::point2;
  // Buffer mode renders into the target bitmap and ignores layer; otherwise layer goes to
  // renderAtlas.
  if (bufferMode())
    g.render(_target, *point, *camera);
  else
    g.renderAtlas(layer, *point, *camera);
}

void Draw::entity(const Entity& e, double x, double y, bool addEntityPosition) {
  auto g = e.get_graphic();
  // Nothing is drawn for a hidden entity or one without a graphic.
  if (!e.visible || !g) return;
  // The sum is truncated after adding: x 0.6 plus an entity x of 10.6 gives 11.
  if (addEntityPosition)
    graphic(*g, rt::toInt32(x + e.get_x()), rt::toInt32(y + e.get_y()));
  else
    graphic(*g, rt::toInt32(x), rt::toInt32(y));
}

void Draw::text(const std::string& text, double x, double y, std::shared_ptr<rt::Object> options) {
  if (!_target) return;
  auto t = graphics::Text::create(text, x, y, 0, 0, std::move(options));
  // A null target camera becomes CV::zero; the text's own x and y place it, with CV::zero as the
  // drawing point.
  auto camera = _camera ? _camera : CV::zero;
  t->render(_target, *CV::zero, *camera);
  // A text drawn once keeps no atlas data registered.
  t->destroy();
}

}  // namespace corvel::utils
