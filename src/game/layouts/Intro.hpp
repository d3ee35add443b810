#pragma once
// The opening screen: the intro logo from the moment the play scene is built
// until its sequence ends or the action input skips it, then the main menu.
#include <memory>

#include "rt/Object.hpp"

namespace managers {
class Playground;
}
namespace entities {
class LogoIntro;
}

namespace layouts {

class Intro : public rt::Object {
  RT_CLASS
 public:
  // Creates the logo, adds it to the scene and starts it.
  explicit Intro(managers::Playground* root);

  managers::Playground* root;
  std::shared_ptr<entities::LogoIntro> logoIntro;

  // Binds the action input to finish.
  virtual void start();
  // Adds the countdown bar and the platforms, drops every pending delay, removes the logo and opens the menu.
  // Runs once: a second call does nothing.
  virtual void finish();
  virtual void UIcreate();
  virtual void resize();

 private:
  bool finished_ = false;
};

}  // namespace layouts
