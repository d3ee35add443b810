#pragma once
// The layer that stays in the play scene for the whole process: background,
// frame and high-score panel. Other screens reach the frame and the panel here.
#include <memory>

#include "rt/Object.hpp"

namespace managers {
class Playground;
}
namespace entities {
class Bkg;
class Cadre;
class HiScoreDisplay;
}  // namespace entities

namespace layouts {

class Global : public rt::Object {
  RT_CLASS
 public:
  explicit Global(managers::Playground* root);

  std::shared_ptr<entities::Bkg> bkg;
  std::shared_ptr<entities::Cadre> cadre;
  std::shared_ptr<entities::HiScoreDisplay> hiscore;
  managers::Playground* root;

  // Creates the three entities and adds them to the scene, in that order.
  virtual void start();
  virtual void resize();
  virtual void colorise();
};

}  // namespace layouts
