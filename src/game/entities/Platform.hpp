#pragma once
// One of the rotated rectangles the runner stands on. It is either moving (a
// tween carries its place, size, angle and opacity; never solid meanwhile) or
// at rest (solid when visible). Colour changes are tweened; a dying platform
// blinks, and a dead one stays visible but is no longer solid.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/KEntity.hpp"
#include "engine/KTimer.hpp"

namespace corvel::tweens::misc {
class ColorTween;
class MultiVarTween;
}  // namespace corvel::tweens::misc
namespace managers {
class Playground;
}

namespace entities {

class Platform : public engine::KEntity {
  RT_CLASS
 public:
  explicit Platform(managers::Playground* root);

  double L = 100;
  double H = 100;
  double rot = 0;
  double alpha = 0;
  std::shared_ptr<corvel::tweens::misc::MultiVarTween> myTween;
  double x_ = 0;
  double y_ = 0;
  double L_ = 100;
  double H_ = 100;
  int32_t color_ = 0;
  std::shared_ptr<corvel::tweens::misc::ColorTween> colorTween;
  int32_t color = 0;
  // The play scene owns its platforms.
  managers::Playground* root = nullptr;
  bool staticPlatform = false;
  bool changingColor = false;
  bool spawning = false;
  engine::KTimer::Action clignLooper;

  virtual void drawRect(double w, double h);
  // No colour (or a negative one) asks for a random colour.
  virtual void colorise(std::optional<int32_t> color = std::nullopt);
  virtual void coloriseEnd();
  virtual Platform* setStatic();
  virtual void freeSpawn(std::optional<double> duration = std::nullopt,
                         std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
                         std::optional<double> L = std::nullopt, std::optional<double> H = std::nullopt,
                         std::optional<double> rot = std::nullopt,
                         std::optional<double> alpha = std::nullopt);
  virtual void spawnFirst(std::optional<double> x = std::nullopt);
  virtual void respawnAccueil(std::optional<double> alpha = std::nullopt);
  virtual void respawn(std::optional<double> px = std::nullopt, std::optional<double> py = std::nullopt,
                       std::optional<double> alpha = std::nullopt);
  virtual void respawnEnd();
  virtual void almostDead();
  virtual void notDead();
  virtual void isDead();

  void update() override;

  // Bound on the re-draws of a wave move that lands on the runner: a degenerate
  // view (no height, scale 0) would otherwise never find a clear place.
  static constexpr int kMaxRespawnRetries = 1000;

 protected:
  // Starts the move tween towards the targets and marks the platform as moving.
  void startMove(double x, double y, double L, double H, double rot, double alpha, double duration);
};

}  // namespace entities
