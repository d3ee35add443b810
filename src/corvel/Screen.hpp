#pragma once
// The engine's display surface (CV::screen): offset, pivot, scale and rotation
// of what the engine shows, the background colour, smoothing, the mouse in
// screen coordinates, a shake, and in BUFFER mode two alternating back buffers.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plinth/display/Sprite.hpp"
#include "plinth/geom/Matrix.hpp"
#include "rt/Object.hpp"

namespace plinth::display {
class Bitmap;
class BitmapData;
}  // namespace plinth::display

namespace corvel {

namespace graphics {
class Image;
}

class Screen : public rt::Object {
  RT_CLASS
 public:
  static constexpr const char* kCaptureUnsupported = "Screen.capture only supported with buffer rendering";

  Screen();

  // x, y, originX, originY, scaleX, scaleY and scale: read directly, written
  // through their setters.
  int32_t x = 0;
  int32_t y = 0;
  int32_t originX = 0;
  int32_t originY = 0;
  double scaleX = 1;
  double scaleY = 1;
  double scale = 1;
  double fullScaleX = 1;
  double fullScaleY = 1;
  bool needsResize = false;
  int32_t width = 0;
  int32_t height = 0;

  // Resets placement and scale; in BUFFER mode shows _sprite on the engine.
  virtual void init();
  virtual void disposeBitmap(const std::shared_ptr<plinth::display::Bitmap>& bitmap);
  // Takes CV::width/height; in BUFFER mode rebuilds both buffers.
  virtual void resize();
  virtual void swap();
  // Hands the filters to the screen's sprite.
  virtual void addFilter(const std::vector<std::shared_ptr<rt::Object>>& filters);
  virtual void refresh();
  virtual void redraw();
  virtual void updateTransformation();
  // Advances the shake.
  virtual void update();
  virtual int32_t get_color() const;
  virtual int32_t set_color(int32_t value);
  virtual int32_t set_x(int32_t value);
  virtual int32_t set_y(int32_t value);
  virtual int32_t set_originX(int32_t value);
  virtual int32_t set_originY(int32_t value);
  virtual double set_scaleX(double value);
  virtual double set_scaleY(double value);
  virtual double set_scale(double value);
  // Degrees, counter-clockwise on screen.
  virtual double get_angle() const;
  virtual double set_angle(double value);
  virtual bool get_smoothing() const;
  virtual bool set_smoothing(bool value);
  virtual int32_t get_mouseX() const;
  virtual int32_t get_mouseY() const;
  // BUFFER mode: an image of the current buffer (none before resize has made
  // the buffers); other modes raise kCaptureUnsupported.
  virtual std::shared_ptr<graphics::Image> capture();
  // BUFFER mode: a copy of the current buffer's pixels (none before resize
  // has made the buffers); other modes raise kCaptureUnsupported.
  std::shared_ptr<plinth::display::BitmapData> captureBitmap() const;
  virtual void shake(int32_t magnitude, double duration);
  virtual void shakeStop();

  std::shared_ptr<plinth::display::Sprite> _sprite;
  std::vector<std::shared_ptr<plinth::display::Bitmap>> _bitmap;
  int32_t _current = 0;
  std::optional<plinth::geom::Matrix> _matrix;
  double _angle = 0;
  double _shakeTime = 0;
  int32_t _shakeMagnitude = 0;
  int32_t _shakeX = 0;
  int32_t _shakeY = 0;
};

}  // namespace corvel
