/*
 * Moves a packed 0xRRGGBB colour and an alpha value together. tween() splits the start colour into
 * channels and stores each channel's start, and its signed distance to the target, as fractions of
 * 255. It then records the duration and ease and calls start(). After the base Tween advances its
 * progress _t, each update() rebuilds alpha, the three channels and the packed colour as start
 * plus range times _t. The class info lists the public values and the start and range fields by
 * name for the runtime.
 */
#include "corvel/tweens/misc/ColorTween.hpp"

#include "rt/Int32.hpp"

namespace corvel::tweens::misc {

const rt::ClassInfo& ColorTween::staticClassInfo() {
  // Built once, with Tween's info as parent; the strings given here are the names through which
  // the runtime reads and writes these fields.
  static const rt::ClassInfo info("com.corvel.tweens.misc.ColorTween", &Tween::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("color", rt::fieldMember(&ColorTween::color));
                                    c.addMember("alpha", rt::fieldMember(&ColorTween::alpha));
                                    c.addMember("red", rt::fieldMember(&ColorTween::red));
                                    c.addMember("green", rt::fieldMember(&ColorTween::green));
                                    c.addMember("blue", rt::fieldMember(&ColorTween::blue));
                                    c.addMember("_startA", rt::fieldMember(&ColorTween::_startA));
                                    c.addMember("_startR", rt::fieldMember(&ColorTween::_startR));
                                    c.addMember("_startG", rt::fieldMember(&ColorTween::_startG));
                                    c.addMember("_startB", rt::fieldMember(&ColorTween::_startB));
                                    c.addMember("_rangeA", rt::fieldMember(&ColorTween::_rangeA));
                                    c.addMember("_rangeR", rt::fieldMember(&ColorTween::_rangeR));
                                    c.addMember("_rangeG", rt::fieldMember(&ColorTween::_rangeG));
                                    c.addMember("_rangeB", rt::fieldMember(&ColorTween::_rangeB));
                                  });
  return info;
}

// The base gets duration 0; tween() stores the real duration in _target before calling start().
ColorTween::ColorTween(Callback complete, TweenType type) : Tween(0, type, std::move(complete)) {}

void ColorTween::tween(double duration, int32_t fromColor, int32_t toColor, double fromAlpha, double toAlpha,
                       Ease ease) {
  // Example: fromColor 0x80FF8000 gives color 0xFF8000, red 255, green 128, blue 0; the top byte
  // is masked off even when the sign shift fills it.
  color = fromColor & 0xFFFFFF;
  red = (fromColor >> 16) & 255;
  green = (fromColor >> 8) & 255;
  blue = fromColor & 255;
  _startR = red / 255.0;
  _startG = green / 255.0;
  _startB = blue / 255.0;
  // Ranges are signed: going from red 255 to red 0 gives _rangeR = 1.0 - ... = -1.0, so the
  // channel falls as _t grows.
  _rangeR = ((toColor >> 16) & 255) / 255.0 - _startR;
  _rangeG = ((toColor >> 8) & 255) / 255.0 - _startG;
  _rangeB = (toColor & 255) / 255.0 - _startB;
  alpha = fromAlpha;
  _startA = fromAlpha;
  _rangeA = toAlpha - fromAlpha;
  // Every start, range, duration and ease is set before start(), which is called last.
  _target = duration;
  _ease = std::move(ease);
  start();
}

void ColorTween::update() {
  Tween::update();
  // Example: _startR 1.0, _rangeR -1.0 and _t 0.5 give (0.5 * -1 + 1) * 255 = 127.5, stored as red
  // 127.
  alpha = _rangeA * _t + _startA;
  red = rt::toInt32((_t * _rangeR + _startR) * 255);
  green = rt::toInt32((_t * _rangeG + _startG) * 255);
  blue = rt::toInt32((_t * _rangeB + _startB) * 255);
  // Composed unmasked, as 32-bit words: a negative channel fills the bits above it.
  color = static_cast<int32_t>(static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 |
                               static_cast<uint32_t>(blue));
}

}  // namespace corvel::tweens::misc
