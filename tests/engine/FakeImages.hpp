#pragma once
// Graphics that answer to the image class names the framework entity reaches
// by name: "angle" on an image, the method "clear" on a framework image.
#include <memory>
#include <string>
#include <vector>

#include "corvel/Graphic.hpp"
#include "rt/Object.hpp"

namespace engine::testing {

class FakeImage : public corvel::Graphic {
  RT_CLASS
 public:
  double angle = 0;
  int clears = 0;
};

class FakeKImage : public FakeImage {
  RT_CLASS
};

inline const rt::ClassInfo& FakeImage::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.graphics.Image", &corvel::Graphic::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("angle", rt::fieldMember(&FakeImage::angle));
                                    c.addMethod("clear", [](rt::Object& o, const std::vector<rt::Value>&) {
                                      ++static_cast<FakeImage&>(o).clears;
                                      return rt::Value();
                                    });
                                  });
  return info;
}

inline const rt::ClassInfo& FakeKImage::staticClassInfo() {
  static const rt::ClassInfo info("engine.KImage", &FakeImage::staticClassInfo());
  return info;
}

}  // namespace engine::testing
