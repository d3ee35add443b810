#pragma once
// A colour adjustment: each channel becomes channel × multiplier + offset,
// clamped to 0..255, on straight (not premultiplied) ARGB.
#include <cstdint>

#include "rt/Object.hpp"

namespace plinth::geom {

class ColorTransform : public rt::Object {
  RT_CLASS
 public:
  ColorTransform(double redMultiplier = 1, double greenMultiplier = 1, double blueMultiplier = 1,
                 double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
                 double blueOffset = 0, double alphaOffset = 0)
      : redMultiplier(redMultiplier),
        greenMultiplier(greenMultiplier),
        blueMultiplier(blueMultiplier),
        alphaMultiplier(alphaMultiplier),
        redOffset(redOffset),
        greenOffset(greenOffset),
        blueOffset(blueOffset),
        alphaOffset(alphaOffset) {}

  double redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier;
  double redOffset, greenOffset, blueOffset, alphaOffset;

  // The offsets as an RGB colour; setting it clears the colour multipliers.
  int32_t get_color() const;
  int32_t set_color(int32_t value);
  // This transform followed by `second`.
  void concat(const ColorTransform& second);
  bool isIdentity() const;
  // One ARGB pixel through the transform; each channel rounds to nearest.
  uint32_t apply(uint32_t argb) const;
};

}  // namespace plinth::geom
