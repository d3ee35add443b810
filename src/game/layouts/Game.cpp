/*
 * Runs a single play session and is reused for every run. start zeroes the counters, counts a run,
 * binds jump and steering to the runner, refills the bar over 2 s and places the first wave. After
 * 2 s it activates the runner, starts the countdown and begins counting whole seconds. Each time
 * the bar empties, the countdown bar calls spawnPlatforms, which moves platforms around the runner
 * while leaving his own in place, and grants one double jump. finish stops the bar and the
 * counter, removes the runner and hands over to the game-over screen.
 */
#include "game/layouts/Game.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "engine/KLib.hpp"
#include "game/Main.hpp"
#include "game/entities/Cadre.hpp"
#include "game/entities/DblJumpDisplay.hpp"
#include "game/entities/HUD.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/PlatformDyingDisplay.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/layouts/Global.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/ScoreHub.hpp"
#include "game/managers/SoundBank.hpp"

namespace layouts {

const rt::ClassInfo& Game::staticClassInfo() {
  static const rt::ClassInfo info("layouts.Game", &rt::Object::staticClassInfo());
  return info;
}

Game::Game(managers::Playground* root) : root(root) { UIcreate(); }

void Game::UIcreate() {
  hud = std::make_shared<entities::HUD>(root, this);
  dbJump = std::make_shared<entities::DblJumpDisplay>();
  diePlatformTextfield = std::make_shared<entities::PlatformDyingDisplay>(root);
}

void Game::start() {
  root->layout = "game";
  engine::KLib::hideMouse();
  // Platform width settings go back to their starting values for every run.
  Main::platformsWider = 0;
  root->widerHarder = 0;
  managers::ScoreHub::addContinue();
  auto& ctrl = *root->ctrl;
  ctrl.reset();
  entities::Player* player = root->player.get();
  // Both the action input and up jump; the raw pointer relies on the play scene keeping the runner
  // alive for the run.
  ctrl.onAction = [player] { player->jump(); };
  ctrl.onUp = [player] { player->jump(); };
  ctrl.onLeft = [player] { player->goLeft(); };
  ctrl.onRight = [player] { player->goRight(); };
  Main::audio->onGame();
  distance = 0;
  elapsed = 0;
  root->global->cadre->start();
  root->timebar->refill(2.0);
  // The first wave puts platform 0 at the start position before the runner drops in.
  spawnPlatforms(true);
  // Every platform takes the platform colour for the run, replacing the menu's reveal colours.
  for (const auto& p : root->plateformes) p->colorise(Main::platformColor);
  engine::KTimer::delay(
      [this] {
        root->player->activate();
        root->timebar->initCount();
        // The interval is kept in compteur so that finish can cancel it.
        compteur = engine::KTimer::setInterval([this] { ++elapsed; }, 1.0);
      },
      2.0);
  root->add(root->player);
  UIstart();
}

void Game::finish() {
  root->timebar->stopCount();
  // Cleared and nulled so that a later finish does not clear a stale action.
  engine::KTimer::clear(compteur);
  compteur = nullptr;
  Main::audio->onGameover();
  UIfinish();
  root->player->removed();
  root->remove(root->player);
  root->gameover->start();
}

void Game::revealPlatform() {
  int32_t c = Main::revealColor;
  // A random colour is resolved here so that the bar and the runner's platform get the same one,
  // instead of each drawing its own.
  if (c < 0) c = engine::KLib::randColor();
  root->timebar->colorise(c);
  if (const auto& p = root->player->myPlatform) p->colorise(c);
}

void Game::spawnPlatforms(bool first) {
  auto& list = root->plateformes;
  const int32_t count = static_cast<int32_t>(list.size());
  // The number of platforms shown is drawn between minPlatforms and the total; the rest are sent
  // back hidden.
  const int32_t n = engine::KLib::randInt(Main::minPlatforms, count);
  const auto& player = root->player;
  const double px = player->get_x();
  const double py = player->get_y();
  int32_t i = 0;
  if (first) {
    list[0]->spawnFirst(Main::startX);
    // The first wave starts the respawn loops at index 1, since platform 0 has just been placed.
    i = 1;
  }
  // With 20 platforms and n = 12: 1 to 11 respawn shown and 12 to 19 hidden, skipping the runner's
  // platform in both loops so it stays under him.
  for (; i < n && i < count; ++i)
    if (list[i] != player->myPlatform) list[i]->respawn(px, py, 1.0);
  for (i = std::max(i, n); i < count; ++i)
    if (list[i] != player->myPlatform) list[i]->respawn(px, py, 0);
  // Every wave, including the first, grants one double jump.
  updateDbJump(1);
}

void Game::showDbJump() { dbJump->start(root->player->doubleJump); }

void Game::hideDbJump() { dbJump->finish(); }

void Game::updateDbJump(int32_t n) {
  auto& player = *root->player;
  // Additions stop at maxNbJumps, and a negative n spends jumps; the display hides once the count
  // is 0.
  player.doubleJump = std::min(player.doubleJump + n, Main::maxNbJumps);
  if (player.doubleJump != 0)
    showDbJump();
  else
    hideDbJump();
}

void Game::alertDyingPlatform() {
  diePlatformTextfield->start();
  // The text warns even without a platform, but only an existing platform is marked.
  if (const auto& p = root->player->myPlatform) p->almostDead();
}

void Game::hideDyingPlatform() {
  // With no platform, the warning text is left as it is.
  if (const auto& p = root->player->myPlatform) {
    diePlatformTextfield->finish();
    p->notDead();
  }
}

void Game::UIstart() {
  root->add(hud);
  hud->start();
  root->add(dbJump);
  dbJump->start();
  root->add(diePlatformTextfield);
  // The high-score display starts only if it is not already shown.
  if (!root->global->hiscore->shown) root->global->hiscore->start();
}

void Game::UIfinish() {
  hud->finish();
  dbJump->finish();
  // Removal waits 1.5 s so the HUD and the double-jump display can finish leaving first.
  engine::KTimer::delay(
      [this] {
        root->remove(hud);
        root->remove(dbJump);
        root->remove(diePlatformTextfield);
      },
      1.5);
}

void Game::colorise() {
  hud->colorise();
  dbJump->colorise();
  diePlatformTextfield->colorise();
  root->player->colorise();
}

void Game::resize() {
  hud->resize();
  dbJump->resize();
}

}  // namespace layouts
