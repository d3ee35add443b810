#pragma once
// The game's title on the main menu: two centred pictures at half the display
// scale, faded in and out together; a tap starts a run unless About is open.
#include <memory>

#include "engine/KEntity.hpp"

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

class LogoTitre : public engine::KEntity {
  RT_CLASS
 public:
  explicit LogoTitre(managers::Playground* root);

  std::shared_ptr<corvel::tweens::misc::VarTween> myTween;
  bool tweening = false;
  managers::Playground* root;
  std::shared_ptr<engine::KImage> titre1;
  std::shared_ptr<engine::KImage> titre2;
  // Written by name ("alpha_") by myTween.
  double alpha_ = 0;

  virtual void resize();
  virtual void colorise();
  virtual void start();
  virtual void finish();
  virtual void tweenEnd();
  void update() override;
};

}  // namespace entities
