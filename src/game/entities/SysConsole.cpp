/*
 * Builds a hidden text panel that reports runs played, platform and version, display metrics,
 * volume and input flags, pinned to the camera at the bottom-left corner. The constructor makes
 * the text block hidden, adds a corner zone whose release calls clearSys, and fills the text once.
 * toggle rebuilds the text before showing it, so the figures are those at the moment it opens.
 * clearSys does nothing while the panel is hidden; otherwise it resets the local scores, rebuilds
 * the text and clears the play scene's high-score display. place must run after a display change
 * so that the position and the zone follow the new size.
 */
#include "game/entities/SysConsole.hpp"

#include <string>

#include "corvel/CV.hpp"
#include "corvel/Scene.hpp"
#include "engine/KLib.hpp"
#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "game/Main.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/layouts/Global.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/ScoreHub.hpp"
#include "rt/Int32.hpp"

namespace entities {

namespace {
std::string boolText(bool b) { return b ? "true" : "false"; }

// The play scene's screens, reached by class name so that a stand-in scene of another class is skipped.
managers::Playground* playScene(corvel::Scene* scene) {
  // No scene, for example before the entity has been added, gives no play scene.
  if (!scene) return nullptr;
  // The walk goes up through every base class, so a scene whose class derives from
  // managers.Playground also matches.
  for (const rt::ClassInfo* c = &scene->classInfo(); c; c = c->base())
    if (c->name() == "managers.Playground") return static_cast<managers::Playground*>(scene);
  return nullptr;
}
}  // namespace

const rt::ClassInfo& SysConsole::staticClassInfo() {
  static const rt::ClassInfo info("entities.SysConsole", &engine::KEntity::staticClassInfo());
  return info;
}

SysConsole::SysConsole() {
  set_layer(0);
  followCamera = true;
  bloc = engine::KText::create("", 30, -200, 16, 0xFFFFFF);
  bloc->set_visible(false);
  set_graphic(bloc);
  // The zone spans L by H scaled pixels from the entity's origin; a release reaches clearSys even
  // while the panel is hidden, and clearSys ignores it then.
  createZone(0, 0, L * Main::scale, H * Main::scale)->on("release", [this] { clearSys(); });
  // The text exists from the start, so textHeight and the colour are set before the first toggle.
  updateConsole();
}

// The corner follows the display scale; its top stays H unscaled pixels above the bottom edge.
void SysConsole::place() {
  moveTo(0, corvel::CV::height - H);
  // The only zone is the one the constructor made; the guard covers an entity whose zones were
  // cleared.
  if (!zones.empty()) zones.front()->redim(L * Main::scale, H * Main::scale);
}

void SysConsole::colorise() { bloc->set_color(Main::randColorIf(Main::revealColor)); }

void SysConsole::toggle() {
  if (bloc->get_visible()) {
    bloc->set_visible(false);
    return;
  }
  // Refreshed before showing, so the volume, resolution and flags reflect the current state rather
  // than the state at construction.
  updateConsole();
  bloc->set_visible(true);
}

void SysConsole::clearSys() {
  if (!bloc->get_visible()) return;
  // The reset is followed at once by a rebuild, so the runs line shows the store as it is after
  // initLocal.
  managers::ScoreHub::initLocal();
  updateConsole();
  // Only reachable through the corner zone, which runs while this entity is in the play scene.
  auto* scene = playScene(get_scene());
  if (scene && scene->global && scene->global->hiscore) scene->global->hiscore->clearOn();
}

void SysConsole::finish() { bloc->set_visible(false); }

void SysConsole::updateConsole() {
  auto runs = managers::ScoreHub::getContinues();
  std::string t;
  // An empty count prints the word "null" instead of a number.
  t += (runs ? std::to_string(*runs) : std::string("null")) + " rounds played so far !\n";
  t += engine::KLib::getPlatform() + " App version " + Main::version + "\n";
  t += "Screen density : " + rt::formatReal(Main::linearDensity) + "\n";
  t += "Display density : " + rt::formatReal(Main::density) + "\n";
  t += "Display scale : " + rt::formatReal(Main::scale) + "\n";
  t += "Screen resolution : " + std::to_string(corvel::CV::width) + " x " +
       std::to_string(corvel::CV::height) + "\n";
  t += "Sound volume : " + rt::formatReal(corvel::CV::get_volume()) + "\n";
  t += "Internet access : " + boolText(Main::connected) + "\n";
  t += "Touch input : " + boolText(Main::touchEnabled) + "\n";
  t += "Joystick input : " + boolText(Main::joystickEnabled) + "\n";
  bloc->set_text(t);
  // A negative y puts the text above the entity's origin, so the panel grows upward from the
  // corner by its own height.
  bloc->y = -bloc->textHeight;
  colorise();
}

}  // namespace entities
