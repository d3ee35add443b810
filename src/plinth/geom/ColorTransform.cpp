/*
 * Implements the channel-by-channel colour adjustment and exposes its eight fields and a color
 * property to the runtime. apply splits an ARGB word into four bytes and runs each through
 * channel, which scales, offsets, clamps and rounds; concat folds a second transform into this
 * one.
 */
#include "plinth/geom/ColorTransform.hpp"

#include <algorithm>
#include <cmath>

#include "rt/Int32.hpp"

namespace plinth::geom {

namespace {
// Example: value 200, multiplier 0.5 and offset 10.3 give 110.3, which rounds to 110; results
// below 0 or above 255 are clamped before rounding.
uint32_t channel(uint32_t value, double multiplier, double offset) {
  double v = std::clamp(static_cast<double>(value) * multiplier + offset, 0.0, 255.0);
  return static_cast<uint32_t>(rt::roundHalfUp(v));
}
}  // namespace

const rt::ClassInfo& ColorTransform::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.geom.ColorTransform", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>& args) {
        // A missing or null argument takes the default: 1 for each of the four multipliers and 0
        // for each of the four offsets.
        auto arg = [&](size_t i, double d) {
          return i < args.size() && !args[i].isNull() ? args[i].toReal() : d;
        };
        return std::make_shared<ColorTransform>(arg(0, 1), arg(1, 1), arg(2, 1), arg(3, 1), arg(4, 0),
                                                arg(5, 0), arg(6, 0), arg(7, 0));
      },
      [](rt::ClassInfo& c) {
        c.addMember("redMultiplier", rt::fieldMember(&ColorTransform::redMultiplier));
        c.addMember("greenMultiplier", rt::fieldMember(&ColorTransform::greenMultiplier));
        c.addMember("blueMultiplier", rt::fieldMember(&ColorTransform::blueMultiplier));
        c.addMember("alphaMultiplier", rt::fieldMember(&ColorTransform::alphaMultiplier));
        c.addMember("redOffset", rt::fieldMember(&ColorTransform::redOffset));
        c.addMember("greenOffset", rt::fieldMember(&ColorTransform::greenOffset));
        c.addMember("blueOffset", rt::fieldMember(&ColorTransform::blueOffset));
        c.addMember("alphaOffset", rt::fieldMember(&ColorTransform::alphaOffset));
        c.addMember("color", rt::propertyMember<ColorTransform>(
                                 [](ColorTransform& t) { return t.get_color(); },
                                 [](ColorTransform& t, const rt::Value& v) { t.set_color(v.toInt()); }));
      });
  return info;
}

int32_t ColorTransform::get_color() const {
  auto byte = [](double v) { return rt::toInt32(v) & 0xFF; };
  return (byte(redOffset) << 16) | (byte(greenOffset) << 8) | byte(blueOffset);
}

// Example: 0x336699 sets the offsets to 51, 102 and 153 and zeroes the red, green and blue
// multipliers, so every pixel takes that colour while alpha is left alone.
int32_t ColorTransform::set_color(int32_t value) {
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (value >> 16) & 0xFF;
  greenOffset = (value >> 8) & 0xFF;
  blueOffset = value & 0xFF;
  return value;
}

void ColorTransform::concat(const ColorTransform& s) {
  // Offsets are computed before the multipliers change, which also keeps concat of a transform
  // with itself correct. Example: multiplier 2 and offset 10, followed by multiplier 0.5 and
  // offset 4, give (2v + 10)·0.5 + 4 = v + 9, so multiplier 1 and offset 9.
  redOffset = redOffset * s.redMultiplier + s.redOffset;
  greenOffset = greenOffset * s.greenMultiplier + s.greenOffset;
  blueOffset = blueOffset * s.blueMultiplier + s.blueOffset;
  alphaOffset = alphaOffset * s.alphaMultiplier + s.alphaOffset;
  redMultiplier *= s.redMultiplier;
  greenMultiplier *= s.greenMultiplier;
  blueMultiplier *= s.blueMultiplier;
  alphaMultiplier *= s.alphaMultiplier;
}

bool ColorTransform::isIdentity() const {
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
         redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
  uint32_t a = channel(argb >> 24, alphaMultiplier, alphaOffset);
  uint32_t r = channel((argb >> 16) & 0xFF, redMultiplier, redOffset);
  uint32_t g = channel((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
  uint32_t b = channel(argb & 0xFF, blueMultiplier, blueOffset);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace plinth::geom
