#pragma once
// One tile rectangle of an atlas data, registered on its tile sheet. Drawing a
// region appends one tile record to its atlas data's batch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Object.hpp"

namespace corvel::graphics::atlas {

class AtlasData;

class AtlasRegion : public rt::Object {
  RT_CLASS
 public:
  // rect is shared with the parent's list of registered rectangles.
  AtlasRegion(std::shared_ptr<AtlasData> parent, int32_t tileIndex,
              std::shared_ptr<plinth::geom::Rectangle> rect);

  // Stored a quarter turn round on the texture; drawing turns it back.
  bool rotated = false;
  int32_t tileIndex;
  std::shared_ptr<plinth::geom::Rectangle> _rect;
  std::shared_ptr<AtlasData> _parent;

  // A new region for the part clipRect (relative to this region's top left)
  // of this one, its far edges clamped to this region. Negative x or y are
  // kept as given. The centre point has no effect.
  virtual std::shared_ptr<AtlasRegion> clip(const plinth::geom::Rectangle& clipRect,
                                            const plinth::geom::Point* center = nullptr);
  // A missing smooth takes Atlas::smooth.
  virtual void draw(double x, double y, int32_t layer, double scaleX = 1, double scaleY = 1, double angle = 0,
                    double red = 1, double green = 1, double blue = 1, double alpha = 1,
                    std::optional<bool> smooth = std::nullopt);
  virtual void drawMatrix(double tx, double ty, double a, double b, double c, double d, int32_t layer,
                          double red = 1, double green = 1, double blue = 1, double alpha = 1,
                          std::optional<bool> smooth = std::nullopt);
  // Destroys the whole parent atlas data (for every region sharing it) and
  // cuts this region from it. Later draws through this region do nothing.
  virtual void destroy();
  virtual double get_width() const { return _rect->width; }
  virtual double get_height() const { return _rect->height; }

  // "[AtlasRegion W, H I]"
  std::string toString() const override;
};

}  // namespace corvel::graphics::atlas
