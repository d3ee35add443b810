#pragma once
// The engine's basic picture: a rectangle of pixels drawn at the owner's
// position with its own offset, origin, rotation, scale, horizontal flip, tint
// and opacity. Backed by an atlas region (drawn as a tile) or by a bitmap
// (tinted into a private buffer and copied or drawn into a target).
//
// Two-phase construction: the constructor leaves the object empty and
// construct() runs the body, so that the buffer operations it calls reach a
// subclass's overrides. Use Image::create.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "corvel/Graphic.hpp"
#include "corvel/ImageType.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/geom/Matrix.hpp"
#include "plinth/geom/Rectangle.hpp"

namespace plinth::display {
class Bitmap;
class BitmapData;
}  // namespace plinth::display

namespace corvel::graphics::atlas {
class AtlasRegion;
}

namespace corvel::masks {
class Polygon;
}

namespace corvel::graphics {

class Image : public Graphic {
  RT_CLASS
 protected:
  // Images are built in two phases: the (empty) constructor, then construct(),
  // which may reach a subclass's overrides. Only the family's create()
  // functions can name the Key, so an image never exists half-built.
  struct Key {
    explicit Key() = default;
  };
  // The constructor body. A clip width or height of 0 is written back into
  // the caller's rectangle, which then becomes _sourceRect itself.
  void construct(std::optional<ImageType> source, std::shared_ptr<plinth::geom::Rectangle> clipRect);

 public:
  static constexpr const char* kIllegalRect = "Illegal rect, sizes cannot be 0.";
  static constexpr const char* kIllegalCircle = "Illegal circle, radius cannot be 0.";

  explicit Image(Key);
  static std::shared_ptr<Image> create(std::optional<ImageType> source = std::nullopt,
                                       std::shared_ptr<plinth::geom::Rectangle> clipRect = nullptr);

  // What drawing reads every frame comes first, so that it shares the
  // fewest cache lines.
  double angle = 0;  // degrees, counter-clockwise on screen
  double scaleX = 1;
  double scaleY = 1;
  double _scale = 1;
  double originX = 0;
  double originY = 0;
  std::shared_ptr<atlas::AtlasRegion> _region;
  double _red = 1, _green = 1, _blue = 1;
  double _alpha = 1;
  bool _flipped = false;
  bool smooth = true;
  std::optional<plinth::display::BlendMode> blend;
  // Never written: the clipRect property reads _sourceRect.
  std::shared_ptr<plinth::geom::Rectangle> clipRect;

  std::shared_ptr<plinth::display::BitmapData> _source;
  std::shared_ptr<plinth::geom::Rectangle> _sourceRect;
  std::shared_ptr<plinth::display::BitmapData> _buffer;
  std::shared_ptr<plinth::geom::Rectangle> _bufferRect;
  std::shared_ptr<plinth::display::Bitmap> _bitmap;
  int32_t _color = 0xFFFFFF;
  std::shared_ptr<plinth::geom::ColorTransform> _tint;
  std::shared_ptr<plinth::geom::ColorTransform> _colorTransform;
  // The engine's shared scratch matrix.
  std::shared_ptr<plinth::geom::Matrix> _matrix;
  std::shared_ptr<plinth::display::BitmapData> _flip;

  // Mirror images by source bitmap, shared by every image and never emptied.
  static inline std::map<std::shared_ptr<plinth::display::BitmapData>,
                         std::shared_ptr<plinth::display::BitmapData>>
      _flips;

  void render(const std::shared_ptr<plinth::display::BitmapData>& target, plinth::geom::Point& point,
              plinth::geom::Point& camera) override;
  void renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point& camera) override;

  virtual double get_scale() const { return _scale; }
  virtual double set_scale(double value) { return _scale = value; }
  virtual void init();
  virtual void createBuffer();
  virtual void updateBuffer(bool clearBefore = false);
  virtual void updateColorTransform();
  virtual void clear();
  virtual double get_alpha() const { return _alpha; }
  virtual double set_alpha(double value);
  virtual int32_t get_color() const { return _color; }
  virtual int32_t set_color(int32_t value);
  virtual bool get_flipped() const { return _flipped; }
  virtual bool set_flipped(bool value);
  virtual void centerOrigin();
  virtual void centerOO();
  virtual int32_t get_width() const;
  virtual int32_t get_height() const;
  virtual double get_scaledWidth() const;
  virtual double set_scaledWidth(double value);
  virtual double get_scaledHeight() const;
  virtual double set_scaledHeight(double value);
  virtual std::shared_ptr<plinth::geom::Rectangle> get_clipRect() const { return _sourceRect; }

  // A width or height below 1 raises kIllegalRect; a radius of 0 kIllegalCircle.
  static std::shared_ptr<Image> createRect(int32_t width, int32_t height, int32_t color = 0xFFFFFF,
                                           double alpha = 1);
  static std::shared_ptr<Image> createCircle(int32_t radius, int32_t color = 0xFFFFFF, double alpha = 1);
  static std::shared_ptr<Image> createPolygon(masks::Polygon& polygon, int32_t color = 0xFFFFFF,
                                              double alpha = 1, bool fill = true, int32_t thick = 1);

 private:
  // A bitmap as an image source: in hardware mode a whole-bitmap region of
  // a new atlas data over it, else the bitmap itself.
  static std::shared_ptr<Image> fromBitmap(const std::shared_ptr<plinth::display::BitmapData>& bitmap);
};

}  // namespace corvel::graphics
