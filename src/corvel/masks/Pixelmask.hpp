#pragma once
// A per-pixel mask: the shape is a bitmap whose pixels with an alpha of 1 or
// more are solid, its pixel (0, 0) at the mask's offset from its parent. Only
// two pixel masks are ever compared pixel by pixel; against boxes the test
// records its geometry in the shared scratch objects and answers false.
#include <cstdint>
#include <memory>
#include <string>

#include "corvel/masks/Hitbox.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"

namespace plinth::display {
class BitmapData;
}

namespace corvel::masks {

class Pixelmask : public Hitbox {
  RT_CLASS
 public:
  static constexpr const char* kInvalidSource = "Invalid Pixelmask source image.";

  // A null bitmap raises kInvalidSource.
  explicit Pixelmask(std::shared_ptr<plinth::display::BitmapData> source, int32_t x = 0, int32_t y = 0);
  // An image asset id; one that names no image raises kInvalidSource.
  explicit Pixelmask(const std::string& source, int32_t x = 0, int32_t y = 0);
  explicit Pixelmask(const char* source, int32_t x = 0, int32_t y = 0)
      : Pixelmask(std::string(source), x, y) {}

  // Kept for programs that set it; the pixel test counts any alpha of 1 or more.
  int32_t threshold = 1;

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  virtual bool collidePixelmask(Pixelmask& other);
  virtual std::shared_ptr<plinth::display::BitmapData> get_data() const { return _data; }
  // Resizes the box to the bitmap; a null bitmap raises kInvalidSource.
  virtual std::shared_ptr<plinth::display::BitmapData> set_data(
      std::shared_ptr<plinth::display::BitmapData> value);

 protected:
  std::shared_ptr<plinth::display::BitmapData> _data;
  std::shared_ptr<plinth::geom::Rectangle> _rect;
  std::shared_ptr<plinth::geom::Point> _point;
  std::shared_ptr<plinth::geom::Point> _point2;

 private:
  void init(std::shared_ptr<plinth::display::BitmapData> data, int32_t x, int32_t y);
};

}  // namespace corvel::masks
