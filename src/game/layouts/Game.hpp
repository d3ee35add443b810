#pragma once
// The run: starts and ends it, sends the platforms to new places in waves,
// grants double jumps and drives the dying-platform warning. Created once by
// the play scene and reused for every run.
#include <cstdint>
#include <memory>

#include "engine/KTimer.hpp"
#include "rt/Object.hpp"

namespace entities {
class DblJumpDisplay;
class HUD;
class PlatformDyingDisplay;
}  // namespace entities
namespace managers {
class Playground;
}

namespace layouts {

class Game : public rt::Object {
  RT_CLASS
 public:
  explicit Game(managers::Playground* root);

  // Unscaled pixels of the furthest point reached right of the start.
  int32_t distance = 0;
  // Whole seconds since the runner was activated.
  int32_t elapsed = 0;
  engine::KTimer::Action compteur;
  managers::Playground* root = nullptr;
  std::shared_ptr<entities::HUD> hud;
  std::shared_ptr<entities::DblJumpDisplay> dbJump;
  std::shared_ptr<entities::PlatformDyingDisplay> diePlatformTextfield;

  virtual void start();
  virtual void finish();
  virtual void revealPlatform();
  virtual void spawnPlatforms(bool first = false);
  virtual void showDbJump();
  virtual void hideDbJump();
  virtual void updateDbJump(int32_t n);
  virtual void alertDyingPlatform();
  virtual void hideDyingPlatform();
  virtual void UIcreate();
  virtual void UIstart();
  virtual void UIfinish();
  virtual void colorise();
  virtual void resize();
};

}  // namespace layouts
