/*
 * Handles the gap between the end of a run and the main menu. start resets the controls and
 * compares the run's distance with the stored local best. On a new record it saves the score,
 * opens the alert at 1 s, refreshes and shows the high score at 4 s and opens the menu at 5.5 s.
 * Otherwise it only opens the alert, and nothing here schedules the return to the menu. The alert
 * is created once, added on opening and removed 2 s after closing.
 */
#include "game/layouts/GameOver.hpp"

#include "corvel/CV.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/NewHiscoreAlert.hpp"
#include "game/entities/Platform.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/Global.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/ScoreHub.hpp"
#include "game/managers/SoundBank.hpp"

namespace layouts {

const rt::ClassInfo& GameOver::staticClassInfo() {
  static const rt::ClassInfo info("layouts.GameOver", &rt::Object::staticClassInfo());
  return info;
}

GameOver::GameOver(managers::Playground* root) : root(root) { GameOver::UIcreate(); }

void GameOver::UIcreate() { alert = std::make_shared<entities::NewHiscoreAlert>(root); }

void GameOver::start() {
  root->ctrl->reset();
  double distance = root->game->distance;
  double best = managers::ScoreHub::getLocal();
  auto* self = this;
  // Only a strictly greater distance counts as a record; equalling the best does not.
  if (distance > best) {
    managers::ScoreHub::checkNewScore(distance);
    engine::KTimer::delay([self] { self->openAlertNewHiscore(true); }, 1.0);
    engine::KTimer::delay(
        [self] {
          self->root->global->hiscore->updateHiScore();
          self->root->global->hiscore->start();
        },
        4.0);
    engine::KTimer::delay([self] { self->finish(); }, 5.5);
  } else {
    engine::KTimer::delay([self] { self->openAlertNewHiscore(false); }, 1.0);
  }
}

void GameOver::finish() {
  root->accueil->start();
  closeAlertNewHiscore();
}

void GameOver::openAlertNewHiscore(bool isNew) {
  root->add(alert);
  alert->resize();
  auto shown = alert;
  // The alert starts 1.5 s after joining the scene, giving the backdrop block its time to appear
  // behind it.
  engine::KTimer::delay([shown, isNew] { shown->start(isNew); }, 1.5);
  if (!root->plateformes.empty()) {
    // The last platform becomes the alert's backdrop, taking the reveal colour.
    auto block = root->plateformes.back();
    block->colorise(Main::revealColor);
    double s = Main::scale;
    // The block is centred on the camera's current x, since the camera may have scrolled during
    // the run. It measures 400·s by 300·s, 400×300 at s = 1.
    block->setStatic()->freeSpawn(1.5, corvel::CV::camera->x + corvel::CV::width / 2.0,
                                  corvel::CV::height / 2.0, 400 * s, 300 * s, corvel::CV::rand(10), 1.0);
  }
  if (isNew) {
    // A record also plays the revolution sound at 0.6 s and the high-score sound at 1.5 s.
    engine::KTimer::delay([] { Main::audio->onRevolution(); }, 0.6);
    engine::KTimer::delay([] { Main::audio->onHiscore(); }, 1.5);
  }
}

void GameOver::closeAlertNewHiscore() {
  alert->finish();
  auto* scene = root;
  auto shown = alert;
  // The alert leaves the scene after 2 s, held alive by the captured pointer until then.
  engine::KTimer::delay([scene, shown] { scene->remove(shown); }, 2.0);
}

}  // namespace layouts
