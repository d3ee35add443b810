/*
 * Implements the target-size image. resize turns a target size into scale factors, while rescale
 * and rescaleBy turn scale factors into a target size. Each works against the image's natural
 * width and height. The moves change only the offset. create makes the object and then runs
 * construct.
 */
#include "engine/KImage.hpp"

#include <utility>

namespace engine {

const rt::ClassInfo& KImage::staticClassInfo() {
  static const rt::ClassInfo info("engine.KImage", &corvel::graphics::Image::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMethod("clear", [](rt::Object& o, const std::vector<rt::Value>&) {
                                      static_cast<KImage&>(o).clear();
                                      return rt::Value();
                                    });
                                  });
  return info;
}

KImage::KImage(Key key) : Image(key) {}

std::shared_ptr<KImage> KImage::create(corvel::ImageType source, double x, double y, double w, double h) {
  auto image = std::make_shared<KImage>(Key());
  image->construct(std::move(source), x, y, w, h);
  return image;
}

void KImage::construct(corvel::ImageType source, double nx, double ny, double nw, double nh) {
  Image::construct(std::move(source), nullptr);
  x = nx;
  y = ny;
  clearBuffer = true;
  resize(nw, nh);
}

// The origin never moves for this image.
void KImage::moveOrigin(double, double) {}

void KImage::moveTo(double nx, double ny) {
  x = nx;
  y = ny;
}

void KImage::moveBy(double dx, double dy) {
  x += dx;
  y += dy;
}

void KImage::resize(double nw, double nh) {
  if (nw > 0) {
    w = nw;
    // A 64-pixel-wide image resized to 128 gets scaleX 2.
    scaleX = get_w() / get_width();
  } else {
    w = get_width();
    scaleX = 1;
  }
  if (nh > 0) {
    h = nh;
    scaleY = get_h() / get_height();
  } else {
    h = get_height();
    scaleY = 1;
  }
}

void KImage::rescale(double sx, double sy) {
  scaleX = sx;
  scaleY = sy;
  // Scale 0.5 on a 64-pixel width gives w 32.
  w = get_width() * scaleX;
  h = get_height() * scaleY;
}

void KImage::rescaleBy(double fx, double fy) {
  // Factors multiply: scaleX 2 rescaled by 1.5 gives 3.
  scaleX *= fx;
  scaleY *= fy;
  w = get_width() * scaleX;
  h = get_height() * scaleY;
}

void KImage::destroy() {
  // With clearBuffer false, the clear is skipped before the engine image's destroy.
  if (clearBuffer) clear();
  Image::destroy();
}

}  // namespace engine
