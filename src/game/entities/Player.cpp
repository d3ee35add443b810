/*
 * Moves the runner. Input calls push its speed; update adds gravity, caps the speed, moves, pushes
 * the body out of any "solide" hits and tracks the platform it stands on. A new platform restarts
 * a timer after which the game screen warns that the platform is dying. Falling below the view
 * ends the game, and leaving the central part of the screen scrolls the camera by half a width.
 */
#include "game/entities/Player.hpp"

#include <cmath>
#include <cstdlib>

#include "corvel/CV.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "engine/KCollisionData.hpp"
#include "engine/KSatCollider.hpp"
#include "engine/SatPolygon.hpp"
#include "game/Main.hpp"
#include "game/entities/Platform.hpp"
#include "game/layouts/Game.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "rt/Error.hpp"

namespace entities {

namespace {

corvel::graphics::Animation::Frames frames(std::vector<int32_t> list) {
  return std::make_shared<std::vector<int32_t>>(std::move(list));
}

// Inclusive at both ends: range(0, 11) gives 12 frames.
corvel::graphics::Animation::Frames range(int32_t from, int32_t to) {
  std::vector<int32_t> list;
  for (int32_t i = from; i <= to; ++i) list.push_back(i);
  return frames(std::move(list));
}

bool isAirborneAnim(const std::optional<std::string>& anim) {
  return anim && (*anim == "runjump" || *anim == "standjump" || *anim == "fall");
}

}  // namespace

const rt::ClassInfo& Player::staticClassInfo() {
  static const rt::ClassInfo info("entities.Player", &engine::KEntity::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("isLanded", rt::fieldMember(&Player::isLanded));
                                    c.addMember("isActive", rt::fieldMember(&Player::isActive));
                                    c.addMember("doubleJump", rt::fieldMember(&Player::doubleJump));
                                    c.addMember("onstage", rt::fieldMember(&Player::onstage));
                                  });
  return info;
}

Player::Player(managers::Playground* root) : engine::KEntity(0, 0), root(root) {
  set_layer(1);
  set_type("player");
  sprite = corvel::graphics::Spritemap::create("graphics/player.png", 120, 120);
  sprite->set_flipped(false);
  sprite->smooth = false;
  sprite->add("run", range(0, 11), 24, true);
  sprite->add("runstand", frames({13, 14, 15, 15, 15, 16, 16, 17, 18}), 24, false);
  sprite->add("runjump", range(20, 25), 12, false);
  sprite->add("land", frames({27, 27, 28, 29, 30, 31}), 12, false);
  sprite->add("standjump", range(33, 37), 24, false);
  // Frame 39, then 40 and 41 fifteen times: 31 frames, looped.
  std::vector<int32_t> fall{39};
  for (int i = 0; i < 15; ++i) {
    fall.push_back(40);
    fall.push_back(41);
  }
  sprite->add("fall", frames(std::move(fall)), 12, true);
  sprite->add("stand", frames({18}), 24, false);
  sprite->play("fall");
  set_graphic(sprite);
  resize();
  colorise();
}

void Player::colorise() { sprite->set_color(Main::randColorIf(Main::playerColor)); }

void Player::resize() {
  const double s = Main::scale;
  sprite->set_scale(s);
  sprite->x = -60 * s;
  sprite->y = -45 * s;
  // Each speed and size is stored unscaled and multiplied by the display scale here, so movement
  // covers the same share of the screen at any scale.
  gravite.set(gravite_.x * s, gravite_.y * s);
  vitMax.set(vitMax_.x * s, vitMax_.y * s);
  avance = avance_ * s;
  saut = saut_ * s;
  accX = accX_ * s;
  slipTreshold = slipTreshold_ * s;
  L = L_ * s;
  H = H_ * s;
  setCollider(engine::KSatCollider::rect(L, H));
  // Platform::respawn uses this diagonal to keep new platforms clear of the runner.
  managers::Playground::playerDiag = std::sqrt(L * L + H * H);
}

void Player::added() {
  engine::KEntity::added();
  onstage = true;
  // Each stage entry drops the runner from far above the view, inactive until activate is called.
  moveTo(150 * Main::scale, -2000 * Main::scale);
  vit.set(0, 0);
  isLanded = false;
  isActive = false;
  doubleJump = 1;
  sprite->set_flipped(false);
  myPlatform = nullptr;
  engine::KTimer::clear(myPlatformTimeout);
  myPlatformTimeout = nullptr;
  resize();
}

void Player::removed() {
  engine::KEntity::removed();
  onstage = false;
  engine::KTimer::clear(myPlatformTimeout);
  myPlatformTimeout = nullptr;
  deactivate();
}

void Player::activate() { isActive = true; }
void Player::deactivate() { isActive = false; }

void Player::goLeft() {
  if (!isActive) return;
  // Keeps update from braking this frame; each call adds accX, so holding a direction accelerates
  // up to vitMax.x.
  nodir = false;
  vit.x -= accX;
  sprite->set_flipped(true);
}

void Player::goRight() {
  if (!isActive) return;
  nodir = false;
  vit.x += accX;
  sprite->set_flipped(false);
}

void Player::jump() {
  if (!isActive) return;
  // A jump is always allowed on the ground; in the air it is allowed only while doubleJump is
  // above 0, and each air jump is reported to the game screen as -1.
  if (!isLanded && doubleJump <= 0) return;
  vit.y = -saut;
  if (!isLanded) root->game->updateDbJump(-1);
  isLanded = false;
  sprite->play(std::abs(vit.x) > vitMax.x * 0.5 ? "runjump" : "standjump");
  Main::audio->onJump();
}

void Player::update() {
  if (isActive) {
    if (nodir) {
      vit.x *= ralenti;
      if (sprite->get_currentAnim() == "run") sprite->play("runstand");
    } else if (isLanded) {
      sprite->play("run");
    }
    // Reset every frame, so a frame without goLeft or goRight multiplies the speed by ralenti.
    nodir = true;
  }
  vit.add(gravite);
  if (std::abs(vit.x) > vitMax.x) vit.x = std::copysign(vitMax.x, vit.x);
  if (std::abs(vit.y) > vitMax.y) vit.y = std::copysign(vitMax.y, vit.y);
  moveBy(vit.x, vit.y);

  auto hits = satCollideType("solide");
  if (hits.empty()) {
    isLanded = false;
    if (!isAirborneAnim(sprite->get_currentAnim())) sprite->play("fall");
  } else {
    engine::KPVector sum(0, 0);
    for (const auto& h : hits) sum.add(*h->separator);
    // A push with an upward part lifts the runner by the push's whole length; a sideways push
    // beyond slipTreshold is applied minus the threshold, so 5 with a threshold of 3 moves 2.
    if (sum.y < 0) moveBy(0, -sum.mag());
    if (std::abs(sum.x) > slipTreshold) moveBy(std::copysign(std::abs(sum.x) - slipTreshold, sum.x), 0);

    // The first hit decides which platform the runner is on.
    auto platform = rt::cast<Platform>(hits.front()->other);
    if (platform != myPlatform) {
      // The platform just left returns to the base platform colour, and its dying timer is
      // replaced by one for the new platform.
      if (myPlatform) myPlatform->colorise(Main::platformColor);
      engine::KTimer::clear(myPlatformTimeout);
      root->game->hideDyingPlatform();
      myPlatform = platform;
      root->game->revealPlatform();
      layouts::Game* game = root->game.get();
      myPlatformTimeout =
          engine::KTimer::delay([game] { game->alertDyingPlatform(); }, Main::platformDuration);
      if (Main::curStyle == 4) colorise();
    }
    if (!isLanded) {
      root->game->revealPlatform();
      if (isAirborneAnim(sprite->get_currentAnim())) {
        sprite->play("land");
        Main::audio->onGround();
      }
    }
    // Only an upward push counts as standing; a side hit does not.
    if (sum.y < 0) isLanded = true;
  }

  // Dropping more than half the body height below the view ends the run.
  if (get_y() > corvel::CV::height + H * 0.5) root->game->finish();
  engine::KEntity::update();
  updateCam();
}

void Player::updateCam() {
  if (root->camTweening) return;
  const double W = corvel::CV::width;
  const double screenX = get_x() - corvel::CV::camera->x;
  double to;
  // For a 900-wide view, a screen x at or past 600 scrolls right by 450 and one at or under 90
  // scrolls left by 450; camTweening blocks another scroll until it is cleared.
  if (screenX >= W / 1.5)
    to = corvel::CV::camera->x + W * 0.5;
  else if (screenX <= W / 10)
    to = corvel::CV::camera->x - W * 0.5;
  else
    return;
  root->camTweening = true;
  root->camTween->tween(corvel::CV::camera, "x", to, camDuration, &corvel::utils::Ease::quadInOut);
}

}  // namespace entities
