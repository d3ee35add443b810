#pragma once
// Base of the flat-coloured visuals: images baked white and tinted, whose tint
// moves to `nextColor` over half a second on every colorise(), always from the
// last settled colour.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/KEntity.hpp"

namespace corvel::tweens::misc {
class ColorTween;
}

namespace prototypes {

class ColoredEntity : public engine::KEntity {
  RT_CLASS
 public:
  ColoredEntity();

  std::shared_ptr<corvel::tweens::misc::ColorTween> colorTween;
  int32_t color = 0;
  // Negative: a random colour, drawn when the change starts.
  int32_t nextColor = 0;
  bool changingColor = false;

  virtual void createColorTween();
  virtual void colorise();
  virtual void coloriseEnd();

  void update() override;

 protected:
  // Every image of the entity (the graphic, or each member of its list).
  void forEachImage(const std::function<void(corvel::Graphic&)>& f);
};

}  // namespace prototypes
