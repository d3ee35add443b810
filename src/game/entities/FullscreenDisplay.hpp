#pragma once
// The main menu's hint for the full-screen key, or the arcade-mode tag.
#include <string>

#include "game/prototypes/Terminal.hpp"

namespace entities {

class FullscreenDisplay : public prototypes::Terminal {
  RT_CLASS
 public:
  FullscreenDisplay();

  std::string txt;
  bool shown = false;

  virtual void colorise();
  virtual void resize(double x, double y);
  virtual void start();
  virtual void finish();
};

}  // namespace entities
