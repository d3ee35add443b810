#pragma once
// The warning that the player's platform is about to die: typed in, then
// counting down one number a second from 5 to 0; one second after 0 the
// platform stops being solid and the warning is erased.
#include <cstdint>
#include <string>

#include "engine/KTimer.hpp"
#include "game/prototypes/Terminal.hpp"

namespace managers {
class Playground;
}

namespace entities {

class PlatformDyingDisplay : public prototypes::Terminal {
  RT_CLASS
 public:
  explicit PlatformDyingDisplay(managers::Playground* root);

  std::string txt;
  // The play scene owns the screens that own this panel.
  managers::Playground* root;
  int32_t decompte = 0;
  engine::KTimer::Action displayLooper;

  virtual void colorise();
  virtual void resize();
  virtual void start();
  virtual void displayLoop();
  virtual void finish();
};

}  // namespace entities
