/*
 * Types the double-jump count at the top left, 25 scaled pixels in from each edge, in the reveal
 * colour. start rebuilds the message from n and types it on a cleared panel at speed 2; finish
 * erases it at speed 1.
 */
#include "game/entities/DblJumpDisplay.hpp"

#include "engine/KText.hpp"
#include "game/Main.hpp"
#include "game/entities/PanelText.hpp"

namespace entities {

const rt::ClassInfo& DblJumpDisplay::staticClassInfo() {
  static const rt::ClassInfo info("entities.DblJumpDisplay", &prototypes::Terminal::staticClassInfo());
  return info;
}

DblJumpDisplay::DblJumpDisplay() : Terminal(0, 0, 16, 0xFFFFFF) { setUpPanel(*this); }

void DblJumpDisplay::colorise() { terminal->set_color(Main::randColorIf(Main::revealColor)); }

void DblJumpDisplay::resize() {
  terminal->set_scale(Main::minedScale);
  moveTo(25 * Main::scale, 25 * Main::scale);
}

void DblJumpDisplay::start(int32_t n) {
  // Example: n = 3 gives "3 double-jumps available !". Both 1 and 0 take the singular form.
  txt = std::to_string(n) + (n > 1 ? " double-jumps available !" : " double-jump available !");
  resize();
  stopAll();
  clearAll();
  setSpeed(2);
  typeText(txt, 0);
}

void DblJumpDisplay::finish() {
  setSpeed(1);
  stopAll();
  untypeAll();
}

}  // namespace entities
