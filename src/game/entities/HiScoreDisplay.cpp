#include "game/entities/HiScoreDisplay.hpp"

#include <string>

#include "corvel/CV.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/entities/PanelText.hpp"
#include "game/managers/ScoreHub.hpp"
#include "rt/Int32.hpp"

namespace entities {

const rt::ClassInfo& HiScoreDisplay::staticClassInfo() {
  static const rt::ClassInfo info(
      "entities.HiScoreDisplay", &prototypes::Terminal::staticClassInfo(), {},
      [](rt::ClassInfo& c) { c.addMember("shown", rt::fieldMember(&HiScoreDisplay::shown)); });
  return info;
}

HiScoreDisplay::HiScoreDisplay(managers::Playground* root) : Terminal(0, 0, 16, 0xFFFFFF), root(root) {
  setUpPanel(*this);
}

HiScoreDisplay& HiScoreDisplay::updateHiScore() {
  txt = "Hi-Score : " + rt::formatReal(managers::ScoreHub::getLocal());
  return *this;
}

void HiScoreDisplay::colorise() { terminal->set_color(Main::randColorIf(Main::revealColor)); }

void HiScoreDisplay::resize() {
  terminal->set_scale(Main::minedScale);
  moveTo(corvel::CV::width - 240 * Main::scale, 25 * Main::scale);
}

void HiScoreDisplay::start() {
  resize();
  updateHiScore();
  stopAll();
  clearAll();
  setSpeed(2);
  typeText(txt, 0);
  shown = true;
}

void HiScoreDisplay::finish() {
  shown = false;
  setSpeed(1);
  stopAll();
  untypeAll();
}

void HiScoreDisplay::clearOn() {
  // The negated comparison also sends a NaN score to the plain display.
  if (!(managers::ScoreHub::getLocal() > 0)) {
    start();
    return;
  }
  updateHiScore();
  // In arcade mode the second line is twelve spaces instead of the Reset label.
  txt += Main::arcadeCabMode ? "\n" + std::string(12, ' ') : "\n[  Reset  ]";
  stopAll();
  clearAll();
  setSpeed(2);
  auto onRelease = [this] {
    engine::KTimer::delay(
        [this] {
          managers::ScoreHub::initLocalScoreOnly();
          clearOff();
        },
        0.1);
  };
  typeText(txt, 0, [this, onRelease] { linkLine(1, onRelease, nullptr, nullptr, terminal->textWidth); });
  shown = true;
}

void HiScoreDisplay::clearOff() {
  // Links are removed first, so the retyped one-line text carries no reset link.
  removeLinks();
  start();
}

}  // namespace entities
