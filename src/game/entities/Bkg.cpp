/*
 * Draws the background as one window-sized rectangle on layer 10 that follows the camera. resize
 * draws a white rectangle, tints it with the current colour and restores the default drawing
 * state. colorise aims the shared colour change at the style's background colour.
 */
#include "game/entities/Bkg.hpp"

#include "corvel/CV.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "game/Main.hpp"
#include "rt/Error.hpp"

namespace entities {

const rt::ClassInfo& Bkg::staticClassInfo() {
  static const rt::ClassInfo info("entities.Bkg", &prototypes::ColoredEntity::staticClassInfo());
  return info;
}

Bkg::Bkg() {
  color = Main::bkgColor;
  set_layer(10);
  followCamera = true;
  resize();
}

void Bkg::colorise() {
  nextColor = Main::bkgColor;
  prototypes::ColoredEntity::colorise();
}

void Bkg::resize() {
  // Clears the old image before replacing it; on the first call there is none yet.
  if (auto g = get_graphic()) rt::cast<engine::KImage>(g)->clear();
  engine::KP5::fill(0xFFFFFF, 1);
  engine::KP5::strokeWeight(0);
  engine::KP5::rectMode("corner");
  auto image = engine::KP5::rect(0, 0, corvel::CV::width, corvel::CV::height);
  image->set_color(color);
  set_graphic(image);
  Main::defaultStyle();
}

}  // namespace entities
