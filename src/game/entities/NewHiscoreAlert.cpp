/*
 * Types a game-over message in a terminal panel: either a new-best line, or the run's distance and
 * the stored local best. For the second kind, once typing is done the action input is rebound and
 * a 5 s timer is armed, and either one finishes the game-over screen. finish cancels the timer
 * and, when the message is on stage, erases it line by line at speed 3.
 */
#include "game/entities/NewHiscoreAlert.hpp"

#include <string>

#include "corvel/CV.hpp"
#include "engine/KText.hpp"
#include "game/Main.hpp"
#include "game/entities/PanelText.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/ScoreHub.hpp"
#include "rt/Int32.hpp"

namespace entities {

const rt::ClassInfo& NewHiscoreAlert::staticClassInfo() {
  static const rt::ClassInfo info(
      "entities.NewHiscoreAlert", &prototypes::Terminal::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("onstage", rt::fieldMember(&NewHiscoreAlert::onstage)); });
  return info;
}

NewHiscoreAlert::NewHiscoreAlert(managers::Playground* root) : Terminal(0, 0, 24, 0xFFFFFF), root(root) {
  setUpPanel(*this);
}

void NewHiscoreAlert::start(bool isNew) {
  if (isNew)
    txt = "New highscore !!!";
  else
    txt = "Your score\n" + std::to_string(root->game->distance) + "\n\nHigh score\n" +
          rt::formatReal(managers::ScoreHub::getLocal());
  onstage = true;
  stopAll();
  // Measured on the whole message, as it will be typed, so that resize centres
  // it; emptied again before any frame draws it.
  setText(asTyped(txt));
  resize();
  colorise();
  clearAll();
  setSpeed(1);
  if (isNew) {
    typeText(txt);
    return;
  }
  typeText(txt, std::nullopt, [this] {
    auto gameover = root->gameover;
    root->ctrl->onAction = [gameover] { gameover->finish(); };
    // Cleared first so a repeated start cannot leave two waiters armed.
    engine::KTimer::clear(autoquitWaiter);
    // The screen owns this alert, which keeps the waiter: a strong link back would be a cycle.
    std::weak_ptr<layouts::GameOver> screen = gameover;
    autoquitWaiter = engine::KTimer::delay(
        [screen] {
          if (auto gameover = screen.lock()) gameover->finish();
        },
        5.0);
  });
}

void NewHiscoreAlert::finish() {
  engine::KTimer::clear(autoquitWaiter);
  if (!onstage) return;
  stopAll();
  setSpeed(3);
  clearAllByLine();
}

void NewHiscoreAlert::resize() {
  terminal->set_scale(Main::minedScale);
  // The drawn size is the text size times minedScale times density; for example, width 800, text
  // width 200 and factor 2 give x = 200 minus 25 × scale.
  double factor = Main::minedScale * Main::density;
  moveTo((corvel::CV::width - terminal->textWidth * factor) / 2 - 25 * Main::scale,
         (corvel::CV::height - terminal->textHeight * factor) / 2);
}

void NewHiscoreAlert::colorise() { terminal->set_color(Main::randColorIf(Main::bkgColor)); }

}  // namespace entities
