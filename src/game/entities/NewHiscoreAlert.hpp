#pragma once
// The game-over message typed in the middle of the screen: a new best, or
// the run's score and the best, after which the action key or 5 s end the
// game-over screen.
#include <string>

#include "engine/KTimer.hpp"
#include "game/prototypes/Terminal.hpp"

namespace managers {
class Playground;
}

namespace entities {

class NewHiscoreAlert : public prototypes::Terminal {
  RT_CLASS
 public:
  explicit NewHiscoreAlert(managers::Playground* root);

  std::string txt;
  bool onstage = false;
  managers::Playground* root;
  engine::KTimer::Action autoquitWaiter;

  virtual void start(bool isNew = true);
  virtual void finish();
  virtual void resize();
  virtual void colorise();
};

}  // namespace entities
