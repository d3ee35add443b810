/*
 * Draws the frame as three rectangles, bottom, left and right, held as the entity's graphics.
 * resize rebuilds all three from the window size and the scale. start and finish tween nextH
 * toward the bottom band's target height. While that tween runs, update rebuilds only the bottom
 * band from nextH each frame. tweenEnd rebuilds it once more and clears the flag. nextH is
 * registered with the runtime so the tween can reach it by name.
 */
#include "game/entities/Cadre.hpp"

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "game/Main.hpp"
#include "game/managers/Playground.hpp"

namespace entities {

namespace {

// The bands are drawn white and tinted afterwards with set_color, so the drawing fill does not
// carry the style colour.
void bandStyle() {
  engine::KP5::fill(0xFFFFFF);
  engine::KP5::strokeWeight(0);
  engine::KP5::rectMode("corner");
}

}  // namespace

const rt::ClassInfo& Cadre::staticClassInfo() {
  static const rt::ClassInfo info(
      "entities.Cadre", &prototypes::ColoredEntity::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("nextH", rt::fieldMember(&Cadre::nextH)); });
  return info;
}

Cadre::Cadre(managers::Playground* root) : root(root) {
  color = nextColor = Main::bkgColor;
  set_layer(0);
  followCamera = true;
  nextH = 25;
  myTween = std::make_shared<corvel::tweens::misc::VarTween>([this](plinth::events::Event&) { tweenEnd(); });
  addTween(myTween);
  resize();
}

void Cadre::colorise() {
  nextColor = Main::bkgColor;
  prototypes::ColoredEntity::colorise();
}

void Cadre::resize() {
  const double s = Main::scale;
  const double W = corvel::CV::width;
  const double H = corvel::CV::height;
  bandStyle();
  // Clears the old bands and removes them before drawing new ones, so a resize does not stack a
  // second set.
  if (get_graphic()) {
    for (const auto& band : {cadre2, cadre3, cadre4})
      if (band) band->clear();
    removeGraphic();
  }
  // Example: at scale 1.2 the bottom band is 68.4 pixels tall in the "game" layout and 30 pixels
  // otherwise.
  const double bottom = root && root->layout == "game" ? 57 * s : Main::marge * s;
  cadre2 = engine::KP5::rect(0, H - bottom, W, bottom);
  cadre3 = engine::KP5::rect(0, 0, Main::marge * s, H);
  cadre4 = engine::KP5::rect(W - Main::marge * s, 0, Main::marge * s, H);
  for (const auto& band : {cadre2, cadre3, cadre4}) {
    band->set_color(Main::bkgColor);
    addGraphic(band);
  }
  Main::defaultStyle();
}

void Cadre::start() {
  tweening = true;
  myTween->tween(selfValue().object(), "nextH", 57 * Main::scale, 0.8, &corvel::utils::Ease::quartOut);
}

void Cadre::finish() {
  tweening = true;
  myTween->tween(selfValue().object(), "nextH", Main::marge * Main::scale, 0.8,
                 &corvel::utils::Ease::quartOut);
}

void Cadre::update() {
  prototypes::ColoredEntity::update();
  if (tweening) updateBottomRect();
}

void Cadre::tweenEnd() {
  tweening = false;
  updateBottomRect();
}

void Cadre::updateBottomRect() {
  bandStyle();
  removeGraphic(cadre2);
  cadre2 = engine::KP5::rect(0, corvel::CV::height - nextH, corvel::CV::width, nextH);
  // During a colour change the band takes the tween's current colour, otherwise the target colour,
  // so a rebuilt band matches the other two.
  cadre2->set_color(changingColor ? colorTween->color : nextColor);
  addGraphic(cadre2);
  Main::defaultStyle();
}

}  // namespace entities
