/*
 * Tints an entity's white images. createColorTween() fixes the starting colour and builds a
 * persistent tween. colorise() starts a move from the settled colour to nextColor. update() copies
 * the tween's current colour onto each image every frame of the change. coloriseEnd() sets the
 * exact final colour and stores it as the start of the next change.
 */
#include "game/prototypes/ColoredEntity.hpp"

#include "corvel/graphics/Graphiclist.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "engine/KImage.hpp"
#include "engine/KLib.hpp"
#include "game/Main.hpp"
#include "rt/Error.hpp"

namespace prototypes {

const rt::ClassInfo& ColoredEntity::staticClassInfo() {
  static const rt::ClassInfo info("prototypes.ColoredEntity", &engine::KEntity::staticClassInfo());
  return info;
}

// The entity starts at (0, 0) and its tween exists before any colorise() call.
ColoredEntity::ColoredEntity() : engine::KEntity(0, 0) { createColorTween(); }

void ColoredEntity::createColorTween() {
  color = nextColor;
  // The tween is persistent, so each colorise() reuses the same object; its completion calls
  // coloriseEnd().
  colorTween = std::make_shared<corvel::tweens::misc::ColorTween>(
      [this](plinth::events::Event&) { coloriseEnd(); }, corvel::TweenType::Persist);
  addTween(colorTween);
}

void ColoredEntity::colorise() {
  // A negative target is replaced by a random colour. That colour is stored, so later calls reuse
  // it unless nextColor is set negative again.
  if (nextColor < 0) nextColor = engine::KLib::randColor();
  colorTween->tween(Main::colorDuration, color, nextColor, 1, 1);
  changingColor = true;
}

void ColoredEntity::forEachImage(const std::function<void(corvel::Graphic&)>& f) {
  auto graphic = get_graphic();
  // An entity with no graphic is a failure, not an empty walk.
  if (!graphic) rt::fail(rt::kNullFunctionPointer);
  if (auto list = std::dynamic_pointer_cast<corvel::graphics::Graphiclist>(graphic)) {
    // A copy: the callback may not change the list, but the walk must not depend on it.
    auto children = list->get_children();
    // Each member of a graphic list must be a KImage, as must a single graphic.
    for (const auto& child : children) f(*rt::cast<engine::KImage>(child));
  } else {
    f(*rt::cast<engine::KImage>(graphic));
  }
}

void ColoredEntity::update() {
  engine::KEntity::update();
  if (changingColor) {
    const int32_t c = colorTween->color;
    forEachImage([c](corvel::Graphic& g) { static_cast<engine::KImage&>(g).set_color(c); });
  }
}

void ColoredEntity::coloriseEnd() {
  changingColor = false;
  // The exact target is applied, so the images end on nextColor rather than on the tween's last
  // frame value.
  const int32_t c = nextColor;
  forEachImage([c](corvel::Graphic& g) { static_cast<engine::KImage&>(g).set_color(c); });
  color = nextColor;
}

}  // namespace prototypes
