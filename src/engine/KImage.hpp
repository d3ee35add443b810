#pragma once
// An engine image that records the size it is meant to be shown at: the
// target width w and height h, reached by stretching through scaleX and
// scaleY. Direct writes to the scale factors do not update w and h.
//
// Two-phase construction as for the engine image: use KImage::create.
#include <memory>

#include "corvel/ImageType.hpp"
#include "corvel/graphics/Image.hpp"

namespace engine {

class KImage : public corvel::graphics::Image {
  RT_CLASS
 protected:
  // The constructor body: the engine image over the whole source, the offset,
  // then resize(w, h), which reaches a subclass's override.
  void construct(corvel::ImageType source, double x, double y, double w, double h);

 public:
  explicit KImage(Key key);
  static std::shared_ptr<KImage> create(corvel::ImageType source, double x = 0, double y = 0, double w = 0,
                                        double h = 0);

  double w = 0;
  double h = 0;
  bool clearBuffer = true;

  virtual double get_w() const { return w; }
  virtual double get_h() const { return h; }
  virtual void moveOrigin(double x, double y);
  // The offset from the entity, not the entity's position.
  virtual void moveTo(double x, double y);
  virtual void moveBy(double dx, double dy);
  // A target of 0 or less gives the natural size on that axis with scale 1.
  virtual void resize(double w = 0, double h = 0);
  virtual void rescale(double sx = 1, double sy = 1);
  virtual void rescaleBy(double fx = 1, double fy = 1);
  void destroy() override;
};

}  // namespace engine
