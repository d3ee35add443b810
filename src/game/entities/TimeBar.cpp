/*
 * Draws the countdown bar, whose horizontal scale is the "coef" field, registered by name so that
 * VarTweens can drive it. initCount clears stopFill and startCount sets coef to 1, then tweens it
 * to 0 over a random stable time. emptyMe's completion runs decompteEnd, which sends a platform
 * wave, plays the revolution sound and refills coef to 1 over a random transition. fillMe's
 * completion runs startCount again, closing the loop. stopCount sets stopFill, so both completions
 * return early and the loop ends. Colour changes run through a persistent ColorTween whose current
 * colour update copies into the image each frame until coloriseEnd.
 */
#include "game/entities/TimeBar.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "engine/KImage.hpp"
#include "engine/KLib.hpp"
#include "engine/KP5.hpp"
#include "game/Main.hpp"
#include "game/entities/EntityImage.hpp"
#include "game/layouts/Game.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "rt/Error.hpp"

namespace entities {

const rt::ClassInfo& TimeBar::staticClassInfo() {
  static const rt::ClassInfo info(
      "entities.TimeBar", &engine::KEntity::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("coef", rt::fieldMember(&TimeBar::coef)); });
  return info;
}

TimeBar::TimeBar(managers::Playground* root) : engine::KEntity(0, 0), root(root) {
  set_layer(0);
  followCamera = true;
  using corvel::tweens::misc::ColorTween;
  using corvel::tweens::misc::VarTween;
  // Completions chain the cycle: emptying leads to decompteEnd, filling leads to startCount.
  emptyMe = std::make_shared<VarTween>([this](plinth::events::Event&) { decompteEnd(); });
  fillMe = std::make_shared<VarTween>([this](plinth::events::Event&) { startCount(); });
  colorMe = std::make_shared<ColorTween>([this](plinth::events::Event&) { coloriseEnd(); },
                                         corvel::TweenType::Persist);
  addTween(emptyMe, true);
  addTween(fillMe, true);
  addTween(colorMe, true);
  // The bar starts in the runner's colour; color is also the starting point of the next colour
  // tween.
  color = Main::playerColor;
  place();
}

void TimeBar::place() {
  const double s = Main::scale;
  // The fill, stroke and corner mode apply only to the rectangle below; defaultStyle then restores
  // the shared drawing state for later shapes.
  engine::KP5::fill(0xFFFFFF);
  engine::KP5::strokeWeight(0);
  engine::KP5::rectMode("corner");
  // In a window narrower than the two margins the bar keeps 1 pixel: a rectangle of 0 cannot be made.
  auto image = engine::KP5::rect(0, 0, std::max(1.0, corvel::CV::width - 2 * Main::marge * s), 16 * s);
  set_graphic(image);
  Main::defaultStyle();
  image->set_color(color);
  // The bar sits a margin in from the left and a margin plus its 16·s height up from the bottom,
  // so its bottom edge is one margin above the screen edge.
  moveTo(Main::marge * s, corvel::CV::height - Main::marge * s - 16 * s);
}

void TimeBar::refill(std::optional<double> duration) {
  // An absent duration becomes -1, and any negative value takes a random time between
  // minTransition and maxTransition; 0 stays 0.
  double d = duration.value_or(-1);
  if (d < 0) d = engine::KLib::randFloat(Main::minTransition, Main::maxTransition);
  fillMe->tween(selfValue().object(), "coef", 1, d);
}

void TimeBar::startCount() {
  // After stopCount, a fill that completes late does not restart the countdown.
  if (stopFill) return;
  // coef snaps to full before the emptying tween starts, even if the fill did not quite reach 1.
  coef = 1;
  emptyMe->tween(selfValue().object(), "coef", 0, engine::KLib::randFloat(Main::minStable, Main::maxStable));
}

void TimeBar::decompteEnd() {
  // The same guard keeps a late-finishing emptying tween from sending a wave after the run has
  // stopped.
  if (stopFill) return;
  root->game->spawnPlatforms();
  refill();
  Main::audio->onRevolution();
}

void TimeBar::initCount() {
  stopFill = false;
  startCount();
}

void TimeBar::stopCount() {
  stopFill = true;
  // Both tweens are aimed at the current fill over no time, so the bar freezes where it is; their
  // completions then hit the stopFill guards.
  emptyMe->tween(selfValue().object(), "coef", coef, 0);
  fillMe->tween(selfValue().object(), "coef", coef, 0);
}

void TimeBar::reset(std::optional<double> duration) {
  // This empties through emptyMe, whose completion is decompteEnd, so it passes quietly only while
  // stopFill is set.
  emptyMe->tween(selfValue().object(), "coef", 0, duration.value_or(0));
}

void TimeBar::colorise(std::optional<int32_t> c) {
  // randColorIf gets -1 when no colour is given, which asks for a random one.
  color_ = Main::randColorIf(c.value_or(-1));
  colorMe->tween(Main::colorDuration, color, color_);
  // While this is set, update copies the tween's current colour into the image every frame.
  changingColor = true;
}

void TimeBar::coloriseEnd() {
  changingColor = false;
  // The tweens are started empty in the constructor, before the bar has an image.
  if (get_graphic()) imageOf(*this).set_color(color_);
  // Stored last, so the next colour tween starts from the colour now shown.
  color = color_;
}

void TimeBar::update() {
  engine::KEntity::update();
  auto& image = imageOf(*this);
  // The fill is drawn purely as horizontal scale: coef 0.5 draws the rectangle at half its placed
  // width.
  image.scaleX = coef;
  if (changingColor) image.set_color(colorMe->color);
}

}  // namespace entities
