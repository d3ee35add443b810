/*
 * Shows the game's title as two centred pictures that start invisible, fade in over 1.25 s on
 * start and fade out over 1.0 s on finish. myTween writes alpha_ by name, and update copies it
 * onto both pictures while tweening is set. The tween's end callback clears that flag through
 * tweenEnd. start and finish use shared_from_this, so the entity must already be held by a
 * shared_ptr.
 */
#include "game/entities/LogoTitre.hpp"

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "engine/KImage.hpp"
#include "engine/Zone.hpp"
#include "game/Main.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"

namespace entities {

const rt::ClassInfo& LogoTitre::staticClassInfo() {
  static const rt::ClassInfo info("entities.LogoTitre", &engine::KEntity::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("alpha_", rt::fieldMember(&LogoTitre::alpha_));
                                    c.addMember("tweening", rt::fieldMember(&LogoTitre::tweening));
                                  });
  return info;
}

namespace {

// Pictures begin fully transparent, so the title shows only once start fades it in.
std::shared_ptr<engine::KImage> picture(engine::KEntity& owner, const char* id) {
  auto image = engine::KImage::create(corvel::ImageType(id));
  image->centerOrigin();
  image->smooth = true;
  image->set_alpha(0);
  owner.addGraphic(image);
  return image;
}

}  // namespace

LogoTitre::LogoTitre(managers::Playground* root) : engine::KEntity(0, 0), root(root) {
  set_layer(0);
  titre1 = picture(*this, "graphics/gameLogo1.png");
  titre2 = picture(*this, "graphics/gameLogo2.png");
  auto* self = this;
  myTween =
      std::make_shared<corvel::tweens::misc::VarTween>([self](plinth::events::Event&) { self->tweenEnd(); });
  addTween(myTween);
  double s = Main::scale;
  auto zone = createZone(-200 * s, -40 * s, 400 * s, 80 * s);
  auto* scene = root;
  zone->on("release", [scene] {
    // Taps on the title are ignored while the main menu's sub-menu is open.
    if (!scene->accueil->onSubMenu) scene->ctrl->onAction();
  });
  LogoTitre::colorise();
}

// At scale 2 the pictures draw at scale 1, at y -72 and 40, and the tap zone becomes 800 × 160
// from (-400, -80), so it stays centred on the title.
void LogoTitre::resize() {
  double s = Main::scale;
  for (auto* image : {titre1.get(), titre2.get()}) {
    image->set_scale(s * 0.5);
    image->centerOrigin();
  }
  titre1->moveTo(0, -36 * s);
  titre2->moveTo(0, 20 * s);
  moveTo(corvel::CV::width / 2.0, corvel::CV::height / 2.0);
  if (!zones.empty()) {
    zones.front()->redim(400 * s, 80 * s);
    zones.front()->moveTo(-200 * s, -40 * s);
  }
}

void LogoTitre::colorise() {
  titre1->set_color(Main::randColorIf(Main::revealColor));
  titre2->set_color(Main::randColorIf(Main::titreColor));
}

void LogoTitre::start() {
  resize();
  titre1->set_alpha(0);
  myTween->tween(std::static_pointer_cast<rt::Object>(shared_from_this()), "alpha_", 1, 1.25);
  tweening = true;
}

void LogoTitre::finish() {
  // Takes 1.0 s; tweening is set again so that update follows the fade-out.
  myTween->tween(std::static_pointer_cast<rt::Object>(shared_from_this()), "alpha_", 0, 1.0);
  tweening = true;
}

void LogoTitre::tweenEnd() { tweening = false; }

void LogoTitre::update() {
  engine::KEntity::update();
  if (tweening) {
    titre1->set_alpha(alpha_);
    titre2->set_alpha(alpha_);
  }
}

}  // namespace entities
