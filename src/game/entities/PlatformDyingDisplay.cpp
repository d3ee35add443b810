/*
 * Types the warning ending in 5 at speed 2. When typing ends, displayLoop is called once a second
 * for 6.1 s, rewriting the number as 4, 3, 2, 1 and 0, and on the sixth call it kills the player's
 * current platform and erases the text at speed 1.
 */
#include "game/entities/PlatformDyingDisplay.hpp"

#include <string>

#include "engine/KText.hpp"
#include "game/Main.hpp"
#include "game/entities/PanelText.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/Player.hpp"
#include "game/managers/Playground.hpp"

namespace entities {

namespace {
const std::string kWarning = "LEAVE YOUR PLATFORM OR DIE ! ";
}

const rt::ClassInfo& PlatformDyingDisplay::staticClassInfo() {
  static const rt::ClassInfo info("entities.PlatformDyingDisplay", &prototypes::Terminal::staticClassInfo());
  return info;
}

PlatformDyingDisplay::PlatformDyingDisplay(managers::Playground* root)
    : Terminal(0, 0, 16, 0xFFFFFF), root(root) {
  setUpPanel(*this);
}

void PlatformDyingDisplay::colorise() { terminal->set_color(Main::randColorIf(Main::playerColor)); }

void PlatformDyingDisplay::resize() {
  terminal->set_scale(Main::minedScale);
  moveTo(25 * Main::scale, 55 * Main::scale);
}

void PlatformDyingDisplay::start() {
  colorise();
  decompte = 5;
  txt = kWarning + std::to_string(decompte);
  resize();
  stopAll();
  clearAll();
  setSpeed(2);
  typeText(txt, 0, [this] {
    engine::KTimer::clear(displayLooper);
    displayLooper = engine::KTimer::loopFor([this] { displayLoop(); }, 1.0, 6.1);
  });
}

void PlatformDyingDisplay::displayLoop() {
  // Only a tick that finds the count already at 0 falls through to the kill below.
  int32_t n = decompte;
  decompte = n - 1;
  if (n > 0) {
    setText(kWarning + std::to_string(decompte));
    return;
  }
  // Each link may be missing, as the runner may not stand on any platform.
  if (root && root->player && root->player->myPlatform) root->player->myPlatform->isDead();
  setText(kWarning + "0");
  finish();
}

void PlatformDyingDisplay::finish() {
  // Stops further ticks even when the countdown has not reached 0.
  engine::KTimer::clear(displayLooper);
  setSpeed(1);
  stopAll();
  untypeAll();
}

}  // namespace entities
