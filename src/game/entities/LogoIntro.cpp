/*
 * Shows two centred logo pictures that fade in together, fade out after 6 s and hand over to the
 * intro's end at 7.5 s. The fades go through alpha_: myTween writes it by name, and update copies
 * it onto both pictures while tweening is set. start uses shared_from_this, so the entity must
 * already be held by a shared_ptr; interrupt cancels the two timers that start schedules.
 */
#include "game/entities/LogoIntro.hpp"

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "engine/KImage.hpp"
#include "engine/Zone.hpp"
#include "game/Main.hpp"
#include "game/layouts/Intro.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"

namespace entities {

// Registers alpha_ and tweening by name; the tweens in start address "alpha_" through this table.
const rt::ClassInfo& LogoIntro::staticClassInfo() {
  static const rt::ClassInfo info("entities.LogoIntro", &engine::KEntity::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("alpha_", rt::fieldMember(&LogoIntro::alpha_));
                                    c.addMember("tweening", rt::fieldMember(&LogoIntro::tweening));
                                  });
  return info;
}

namespace {

// Returns the picture after adding it to owner, so the entity can still change its alpha, scale
// and colour later.
std::shared_ptr<engine::KImage> picture(engine::KEntity& owner, const char* id, double alpha) {
  auto image = engine::KImage::create(corvel::ImageType(id));
  image->centerOrigin();
  image->smooth = true;
  image->set_alpha(alpha);
  owner.addGraphic(image);
  return image;
}

}  // namespace

LogoIntro::LogoIntro(managers::Playground* root) : engine::KEntity(0, 0), root(root) {
  titre1 = picture(*this, "graphics/logo-intro1.png", 1);
  titre2 = picture(*this, "graphics/logo-intro2.png", 1);
  myTween = std::make_shared<corvel::tweens::misc::VarTween>();
  addTween(myTween);
  // The zone keeps the scale in force now: resize does not touch it.
  double s = Main::scale;
  auto zone = createZone(-150 * s, -50 * s, 300 * s, 100 * s);
  auto* scene = root;
  zone->on("release", [scene] { scene->ctrl->onAction(); });
  LogoIntro::colorise();
}

void LogoIntro::resize() {
  double s = Main::scale;
  for (auto* image : {titre1.get(), titre2.get()}) {
    image->set_scale(s);
    image->centerOrigin();
  }
  // At scale 2 the pictures sit at y -25 and 45 around the entity's centre, 70 apart.
  titre1->moveTo(0, -12.5 * s);
  titre2->moveTo(0, 22.5 * s);
  moveTo(corvel::CV::width / 2.0, corvel::CV::height / 2.0);
}

void LogoIntro::colorise() {
  titre1->set_color(Main::randColorIf(Main::platformColor));
  titre2->set_color(Main::randColorIf(Main::revealColor));
}

void LogoIntro::start() {
  resize();
  titre1->set_alpha(0);
  titre2->set_alpha(0);
  myTween->tween(std::static_pointer_cast<rt::Object>(shared_from_this()), "alpha_", 1, 1.25);
  tweening = true;
  // Held weakly so the pending fade-out does not keep the logo alive; if the logo is gone by 6 s
  // the callback does nothing.
  std::weak_ptr<LogoIntro> self = std::static_pointer_cast<LogoIntro>(shared_from_this());
  w1 = engine::KTimer::delay(
      [self] {
        auto logo = self.lock();
        if (!logo) return;
        logo->myTween->tween(std::static_pointer_cast<rt::Object>(logo), "alpha_", 0, 1.0);
        logo->tweening = true;
      },
      6.0);
  auto* scene = root;
  // The fade-out that starts at 6 s ends at 7 s, so the pictures stay at alpha 0 for 0.5 s before
  // the intro finishes.
  w2 = engine::KTimer::delay([scene] { scene->intro->finish(); }, 7.5);
}

void LogoIntro::interrupt() {
  engine::KTimer::clear(w1);
  engine::KTimer::clear(w2);
}

void LogoIntro::tweenEnd() { tweening = false; }

void LogoIntro::update() {
  engine::KEntity::update();
  // Only while fading, so an alpha set directly on a picture holds between fades.
  if (tweening) {
    titre1->set_alpha(alpha_);
    titre2->set_alpha(alpha_);
  }
}

}  // namespace entities
