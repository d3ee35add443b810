#pragma once
// The stored best distance in the right-hand column; while the main menu
// shows, a second line is a link that resets the best.
#include <string>

#include "game/prototypes/Terminal.hpp"

namespace managers {
class Playground;
}

namespace entities {

class HiScoreDisplay : public prototypes::Terminal {
  RT_CLASS
 public:
  explicit HiScoreDisplay(managers::Playground* root);

  std::string txt;
  bool shown = false;
  managers::Playground* root;

  // Composes the text from the stored best; returns this panel so that calls chain.
  virtual HiScoreDisplay& updateHiScore();
  virtual void colorise();
  virtual void resize();
  virtual void start();
  virtual void finish();
  virtual void clearOn();
  virtual void clearOff();
};

}  // namespace entities
