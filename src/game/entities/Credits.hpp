#pragma once
// The main menu's About text: typed in mixed case in the middle of the
// screen; once typed, six lines are clickable: one closes it, the others open
// web pages.
#include <string>
#include <vector>

#include "game/prototypes/Terminal.hpp"

namespace layouts {
class Accueil;
}

namespace entities {

class Credits : public prototypes::Terminal {
  RT_CLASS
 public:
  explicit Credits(layouts::Accueil* accueil);

  std::string txt;
  // The main menu owns this text.
  layouts::Accueil* accueil;
  bool onstage = false;

  virtual void buildLinks();
  // Starts typing; answers the displayed width and height of the whole text.
  virtual std::vector<double> start();
  virtual void finish();
  virtual void resize();
  virtual void colorise();
};

}  // namespace entities
