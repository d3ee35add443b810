#pragma once
// Between the end of a run and the main menu: compares the run's distance with
// the stored best, shows the alert over a revealed block, then opens the menu.
#include <memory>

#include "rt/Object.hpp"

namespace managers {
class Playground;
}
namespace entities {
class NewHiscoreAlert;
}

namespace layouts {

class GameOver : public rt::Object {
  RT_CLASS
 public:
  explicit GameOver(managers::Playground* root);

  managers::Playground* root;
  // Created once; in the scene only while this screen shows it.
  std::shared_ptr<entities::NewHiscoreAlert> alert;

  virtual void start();
  // Opens the main menu (not from the intro) and closes the alert.
  virtual void finish();
  virtual void openAlertNewHiscore(bool isNew = false);
  // The alert leaves the scene 2.0 s later.
  virtual void closeAlertNewHiscore();
  virtual void colorise() {}
  virtual void resize() {}
  virtual void UIcreate();
  virtual void UIstart() {}
  virtual void UIfinish() {}
};

}  // namespace layouts
