#pragma once
// The intro logo: two centred pictures sharing one faded opacity. Its own
// timeline fades out at 6.0 s and ends the intro at 7.5 s; a tap does what
// the action input does.
#include <memory>

#include "engine/KEntity.hpp"
#include "engine/KTimer.hpp"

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

class LogoIntro : public engine::KEntity {
  RT_CLASS
 public:
  explicit LogoIntro(managers::Playground* root);

  std::shared_ptr<engine::KImage> titre1;
  std::shared_ptr<engine::KImage> titre2;
  // Written by name ("alpha_") by myTween.
  double alpha_ = 0;
  std::shared_ptr<corvel::tweens::misc::VarTween> myTween;
  bool tweening = false;
  engine::KTimer::Action w1;  // the pending fade-out
  engine::KTimer::Action w2;  // the pending end of the intro
  managers::Playground* root;

  virtual void resize();
  virtual void colorise();
  virtual void start();
  // Cancels the pending fade-out and end of the intro; a fade under way goes on.
  virtual void interrupt();
  virtual void tweenEnd();
  void update() override;
};

}  // namespace entities
