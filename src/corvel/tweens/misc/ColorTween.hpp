#pragma once
// Moves an RGB colour and an alpha value; the caller reads `color`, `alpha`
// and the channels back after each step. Channels are truncated, not rounded,
// and never clamped: an ease leaving 0..1 gives channels outside 0..255.
#include <cstdint>

#include "corvel/Tween.hpp"

namespace corvel::tweens::misc {

class ColorTween : public Tween {
  RT_CLASS
 public:
  explicit ColorTween(Callback complete = nullptr, TweenType type = TweenType::Persist);

  // Colours are 0xRRGGBB; higher bits are ignored. The start values are
  // readable as soon as this returns.
  virtual void tween(double duration, int32_t fromColor, int32_t toColor, double fromAlpha = 1,
                     double toAlpha = 1, Ease ease = nullptr);
  void update() override;

  int32_t color = 0;
  double alpha = 1;
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  // Channels as fractions of 255.
  double _startA = 0;
  double _startR = 0;
  double _startG = 0;
  double _startB = 0;
  double _rangeA = 0;
  double _rangeR = 0;
  double _rangeG = 0;
  double _rangeB = 0;
};

}  // namespace corvel::tweens::misc
