#pragma once
// The frame: bands in the background colour along the left, right and bottom
// edges of the screen. The bottom band grows to make room for the countdown
// bar during a run and shrinks back on the menu.
#include <memory>

#include "game/prototypes/ColoredEntity.hpp"

namespace corvel::tweens::misc {
class VarTween;
}
namespace engine {
class KImage;
}
namespace managers {
class Playground;
}

namespace entities {

class Cadre : public prototypes::ColoredEntity {
  RT_CLASS
 public:
  explicit Cadre(managers::Playground* root);

  std::shared_ptr<engine::KImage> cadre2;
  std::shared_ptr<engine::KImage> cadre3;
  std::shared_ptr<engine::KImage> cadre4;
  managers::Playground* root = nullptr;
  std::shared_ptr<corvel::tweens::misc::VarTween> myTween;
  // Screen pixels; not scaled until the first start or finish.
  double nextH = 25.0;
  bool tweening = false;

  void colorise() override;
  virtual void resize();
  virtual void start();
  virtual void finish();
  virtual void tweenEnd();
  virtual void updateBottomRect();

  void update() override;
};

}  // namespace entities
