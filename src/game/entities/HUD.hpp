#pragma once
// The in-run display at the top right: the distance score ("N PX") and the
// run's time. It also keeps the score: every frame it raises the run's
// distance to the furthest point the runner has reached.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/KEntity.hpp"

namespace corvel::tweens::misc {
class VarTween;
}
namespace engine {
class KText;
}
namespace layouts {
class Game;
}
namespace managers {
class Playground;
}

namespace entities {

class HUD : public engine::KEntity {
  RT_CLASS
 public:
  HUD(managers::Playground* root, layouts::Game* game);

  managers::Playground* root = nullptr;
  layouts::Game* game = nullptr;
  std::shared_ptr<engine::KText> distanceTxt;
  std::shared_ptr<engine::KText> elapsedTxt;
  std::shared_ptr<corvel::tweens::misc::VarTween> myTween;
  bool tweening = false;
  double x_ = 0;

  virtual void colorise();
  virtual void resize();
  virtual std::string castTime(int32_t t);
  virtual void start();
  virtual void finish();
  virtual void tweenEnd();

  void update() override;
};

}  // namespace entities
