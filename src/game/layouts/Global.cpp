/*
 * Creates the background, frame and high-score display that stay in the play scene across menu and
 * runs, and adds them to it. The constructor runs start once; resize and colorise then forward to
 * all three entities.
 */
#include "game/layouts/Global.hpp"

#include "game/entities/Bkg.hpp"
#include "game/entities/Cadre.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/managers/Playground.hpp"

namespace layouts {

const rt::ClassInfo& Global::staticClassInfo() {
  static const rt::ClassInfo info("layouts.Global", &rt::Object::staticClassInfo());
  return info;
}

Global::Global(managers::Playground* root) : root(root) { Global::start(); }

void Global::start() {
  bkg = std::make_shared<entities::Bkg>();
  cadre = std::make_shared<entities::Cadre>(root);
  hiscore = std::make_shared<entities::HiScoreDisplay>(root);
  // The three entities are added in the order background, frame, high score.
  root->add(bkg);
  root->add(cadre);
  root->add(hiscore);
}

void Global::resize() {
  bkg->resize();
  cadre->resize();
  hiscore->resize();
}

void Global::colorise() {
  bkg->colorise();
  cadre->colorise();
  hiscore->colorise();
}

}  // namespace layouts
