/*
 * Keeps the run's distance score and shows it, with the elapsed time, in two left-aligned texts on
 * one entity. Each frame, update raises the game's distance from the runner's x and rewrites both
 * texts. start parks the display at the right edge, then after 3 s tweens x_ to its place; finish
 * tweens it back out. While tweening, update copies x_ to the entity's x. The persistent tween's
 * end callback moves it there once more and clears the flag. x_ is registered by name so the tween
 * can drive it.
 */
#include "game/entities/HUD.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/entities/Player.hpp"
#include "game/layouts/Game.hpp"
#include "game/managers/Playground.hpp"
#include "rt/Int32.hpp"

namespace entities {

const rt::ClassInfo& HUD::staticClassInfo() {
  static const rt::ClassInfo info("entities.HUD", &engine::KEntity::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) { c.addMember("x_", rt::fieldMember(&HUD::x_)); });
  return info;
}

HUD::HUD(managers::Playground* root, layouts::Game* game) : engine::KEntity(0, 0), root(root), game(game) {
  set_layer(2);
  myTween = std::make_shared<corvel::tweens::misc::VarTween>([this](plinth::events::Event&) { tweenEnd(); },
                                                             corvel::TweenType::Persist);
  addTween(myTween);
  followCamera = true;
  distanceTxt = engine::KText::create("0 PX", 0, 0, 24, 0xFFFFFF);
  elapsedTxt = engine::KText::create("0", 0, 30, 16, 0xFFFFFF);
  for (const auto& t : {distanceTxt, elapsedTxt}) {
    t->smooth = false;
    t->left();
    addGraphic(t);
  }
  colorise();
  resize();
}

void HUD::colorise() {
  distanceTxt->set_color(Main::randColorIf(Main::scoreColor));
  elapsedTxt->set_color(Main::randColorIf(Main::playerColor));
}

void HUD::resize() {
  const double s = Main::scale;
  const double ms = Main::minedScale;
  distanceTxt->set_scale(ms);
  elapsedTxt->set_scale(ms);
  elapsedTxt->y = 30 * ms;
  const double W = corvel::CV::width;
  // In the "game" layout it sits rightX scaled pixels in from the right edge. Elsewhere it is
  // parked at the right edge, just off screen.
  moveTo(root->layout == "game" ? W - Main::rightX * s : W, 60 * s);
}

void HUD::update() {
  engine::KEntity::update();
  // The runner keeps the scale it entered the run with (a resize does not lay
  // it out again), so the distance is measured in that scale: the current one
  // would inflate or shrink the score after a mid-run resize. A scale of 0 (a
  // window too small for any layout) leaves the score where it was.
  const Player& player = *root->player;
  // Example: with player.L at 1.2 × Player::L_, s is 1.2. At x 600 the distance is (600 − 180) /
  // 1.2 = 350. std::max keeps the best, so moving back left never lowers the score.
  const double s = player.L / Player::L_;
  if (s > 0)
    game->distance = rt::toInt32(std::max<double>(game->distance, (player.get_x() - Main::startX * s) / s));
  distanceTxt->set_text(std::to_string(game->distance) + " PX");
  elapsedTxt->set_text(castTime(game->elapsed));
  if (tweening) set_x(x_);
}

// Example: 75 gives "1 MIN 15 SEC", and 59 gives "59 SEC".
std::string HUD::castTime(int32_t t) {
  const int32_t m = static_cast<int32_t>(std::floor(t / 60.0));
  const int32_t sec = t - 60 * m;
  std::string text = std::to_string(sec) + " SEC";
  if (m > 0) text = std::to_string(m) + " MIN " + text;
  return text;
}

void HUD::start() {
  resize();
  const double W = corvel::CV::width;
  x_ = W;
  moveTo(W, get_y());
  // The target x is computed when the delay fires, so a resize during the 3 s wait is taken into
  // account.
  engine::KTimer::delay(
      [this] {
        tweening = true;
        myTween->tween(selfValue().object(), "x_", corvel::CV::width - Main::rightX * Main::scale, 0.8,
                       &corvel::utils::Ease::backOut);
      },
      3.0);
}

void HUD::finish() {
  tweening = true;
  myTween->tween(selfValue().object(), "x_", corvel::CV::width, 0.8, &corvel::utils::Ease::backIn);
}

void HUD::tweenEnd() {
  // Puts the entity on the tween's end value; update copies x_ only while the flag is set.
  moveTo(x_, get_y());
  tweening = false;
}

}  // namespace entities
