#pragma once
// The countdown bar at the bottom of the screen: "coef" (its filled fraction)
// runs down to 0 in 6 to 16 s, which sends a platform wave, then refills in
// 0.6 to 3 s and starts over, until the run stops it.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/KEntity.hpp"

namespace corvel::tweens::misc {
class ColorTween;
class VarTween;
}  // namespace corvel::tweens::misc
namespace managers {
class Playground;
}

namespace entities {

class TimeBar : public engine::KEntity {
  RT_CLASS
 public:
  explicit TimeBar(managers::Playground* root);

  double coef = 0;
  std::shared_ptr<corvel::tweens::misc::VarTween> emptyMe;
  std::shared_ptr<corvel::tweens::misc::VarTween> fillMe;
  std::shared_ptr<corvel::tweens::misc::ColorTween> colorMe;
  int32_t color = 0;
  int32_t color_ = 0;
  bool stopFill = true;
  managers::Playground* root = nullptr;
  bool changingColor = false;

  virtual void place();
  virtual void decompteEnd();
  // No duration, or a negative one, takes a random one.
  virtual void refill(std::optional<double> duration = std::nullopt);
  virtual void startCount();
  virtual void initCount();
  virtual void stopCount();
  virtual void reset(std::optional<double> duration = std::nullopt);
  // No colour (or a negative one) asks for a random colour.
  virtual void colorise(std::optional<int32_t> color = std::nullopt);
  virtual void coloriseEnd();

  void update() override;
};

}  // namespace entities
