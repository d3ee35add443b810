/*
 * Types a one-line hint on a cleared panel at speed 2, in the platform colour, and erases it at
 * speed 1. The hint names the full-screen key, or reads ARCADE MODE in arcade-cabinet mode.
 * `shown` records whether it is up. Unlike the other panels, resize takes its position from the
 * caller.
 */
#include "game/entities/FullscreenDisplay.hpp"

#include "engine/KText.hpp"
#include "game/Main.hpp"
#include "game/entities/PanelText.hpp"

namespace entities {

const rt::ClassInfo& FullscreenDisplay::staticClassInfo() {
  static const rt::ClassInfo info("entities.FullscreenDisplay", &prototypes::Terminal::staticClassInfo());
  return info;
}

FullscreenDisplay::FullscreenDisplay() : Terminal(0, 0, 16, 0xFFFFFF) { setUpPanel(*this); }

void FullscreenDisplay::colorise() { terminal->set_color(Main::randColorIf(Main::platformColor)); }

void FullscreenDisplay::resize(double x, double y) {
  terminal->set_scale(Main::minedScale);
  moveTo(x, y);
}

void FullscreenDisplay::start() {
  txt = Main::arcadeCabMode ? "ARCADE MODE" : "[ F ] FOR FULLSCREEN";
  stopAll();
  clearAll();
  setSpeed(2);
  typeText(txt, 0);
  shown = true;
}

void FullscreenDisplay::finish() {
  shown = false;
  setSpeed(1);
  stopAll();
  untypeAll();
}

}  // namespace entities
