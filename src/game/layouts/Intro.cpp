/*
 * Runs the opening logo and hands over to the main menu. Construction creates and starts the logo.
 * start() marks the scene as in the intro and routes the action input to finish(). finish() runs
 * once: it drops the logo and brings in the countdown bar, the platforms and the menu.
 */
#include "game/layouts/Intro.hpp"

#include "engine/KTimer.hpp"
#include "game/entities/LogoIntro.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"

namespace layouts {

const rt::ClassInfo& Intro::staticClassInfo() {
  static const rt::ClassInfo info("layouts.Intro", &rt::Object::staticClassInfo());
  return info;
}

Intro::Intro(managers::Playground* root) : root(root) { Intro::UIcreate(); }

void Intro::UIcreate() {
  logoIntro = std::make_shared<entities::LogoIntro>(root);
  root->add(logoIntro);
  logoIntro->start();
}

void Intro::start() {
  root->layout = "intro";
  auto* self = this;
  root->ctrl->onAction = [self] { self->finish(); };
}

void Intro::finish() {
  // The action input and the logo's own end can both reach here; the menu
  // must open once.
  if (finished_) return;
  finished_ = true;
  root->add(root->timebar);
  engine::KTimer::clearAll();
  logoIntro->interrupt();
  root->remove(logoIntro);
  // The loop walks a copy of the platform list, so it does not read the scene's vector while
  // adding to the scene.
  auto platforms = root->plateformes;
  for (const auto& platform : platforms) root->add(platform);
  root->accueil->start(true);
}

void Intro::resize() { logoIntro->resize(); }

}  // namespace layouts
