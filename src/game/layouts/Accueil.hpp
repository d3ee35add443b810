#pragma once
// The main menu: title logo, four buttons, full-screen hint, the About text on
// a backdrop platform, and the platforms wandering behind. Steps are timer-list
// delays in engine seconds, so they hold while the game is paused.
#include <memory>

#include "rt/Object.hpp"

namespace managers {
class Playground;
}
namespace entities {
class LogoTitre;
class Credits;
class FullscreenDisplay;
}  // namespace entities
namespace prototypes {
class RectButton;
}

namespace layouts {

class Accueil : public rt::Object {
  RT_CLASS
 public:
  explicit Accueil(managers::Playground* root);

  managers::Playground* root;
  // True while the About text is open.
  bool onSubMenu = false;
  std::shared_ptr<entities::LogoTitre> logoTitre;
  std::shared_ptr<prototypes::RectButton> btn1;  // colour style
  std::shared_ptr<prototypes::RectButton> btn2;  // sound on/off
  std::shared_ptr<prototypes::RectButton> btn3;  // About
  std::shared_ptr<prototypes::RectButton> btn4;  // start
  std::shared_ptr<entities::Credits> credits;
  std::shared_ptr<entities::FullscreenDisplay> fullscreendisplay;
  // False until the buttons have been shown once.
  bool initiated = false;

  // fromIntro: the menu follows the intro, so the camera is not moved.
  virtual void start(bool fromIntro = false);
  virtual void colorise();
  virtual void finish();
  virtual void openCredits();
  virtual void closeCredits();
  virtual void toggleCredits();
  virtual void UIcreate();
  virtual void resize();
  virtual void UIredensify();
  virtual void UIstart();
  virtual void UIfinish();
  virtual void UIcolorise();
  // The style and sound buttons' labels take the current style and sound state.
  virtual void UIrelabel();
};

}  // namespace layouts
