#pragma once
// The runner: falls under gravity, steers with acceleration and friction,
// jumps and double-jumps, is pushed out of the platforms it overlaps, keeps
// the platform it touched last (whose five-second life starts then), pulls
// the camera half a screen along near the view's edges and ends the run when
// it drops below the view. Speeds are pixels per frame, applied once per update.
#include <memory>

#include "engine/KEntity.hpp"
#include "engine/KPVector.hpp"
#include "engine/KTimer.hpp"

namespace corvel::graphics {
class Spritemap;
}
namespace managers {
class Playground;
}

namespace entities {

class Platform;

class Player : public engine::KEntity {
  RT_CLASS
 public:
  // Unscaled; resize() multiplies them by Main::scale.
  static inline const engine::KPVector gravite_{0, 0.55};
  static inline const engine::KPVector vitMax_{7, 14};
  static constexpr double avance_ = 2;
  static constexpr double ralenti = 0.8;
  static constexpr double saut_ = 14;
  static constexpr double accX_ = 1;
  static constexpr double slipTreshold_ = 8;
  static constexpr double L_ = 50;
  static constexpr double H_ = 110;
  static constexpr double camDuration = 1;

  explicit Player(managers::Playground* root);

  engine::KPVector gravite{0, 0};
  engine::KPVector vitMax{0, 0};
  engine::KPVector vit{0, 0};
  double avance = 0;
  double saut = 0;
  double accX = 0;
  double slipTreshold = 0;
  double L = 0;
  double H = 0;
  // The play scene owns the player.
  managers::Playground* root = nullptr;
  std::shared_ptr<corvel::graphics::Spritemap> sprite;
  bool isLanded = false;
  bool isActive = true;
  int32_t doubleJump = 1;
  std::shared_ptr<Platform> myPlatform;
  double diag = 0;
  bool onstage = false;
  engine::KTimer::Action myPlatformTimeout;
  bool nodir = true;

  virtual void colorise();
  virtual void resize();
  virtual void activate();
  virtual void deactivate();
  virtual void jump();
  virtual void goLeft();
  virtual void goRight();
  virtual void updateCam();

  void update() override;
  void added() override;
  void removed() override;
};

}  // namespace entities
