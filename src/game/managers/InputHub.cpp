/*
 * Maps raw input onto the five action slots and the global commands. The constructor names the
 * keys and creates the shared swipe pad. update() polls the keyboard, the pad and controller 0 on
 * each unpaused frame. checkPaused() watches only the pause key, on every frame. Screens rebind
 * the slots after reset().
 */
#include "game/managers/InputHub.hpp"

#include "corvel/utils/Input.hpp"
#include "corvel/utils/Joystick.hpp"
#include "engine/KInput.hpp"
#include "engine/KLib.hpp"
#include "engine/KVirtualPad.hpp"
#include "game/Main.hpp"
#include "game/entities/SysConsole.hpp"
#include "game/managers/Playground.hpp"

namespace managers {

namespace {
// Default slot target, so firing an action before any screen has bound it does nothing.
void nothing() {}
}  // namespace

const rt::ClassInfo& InputHub::staticClassInfo() {
  static const rt::ClassInfo info("managers.InputHub", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("axeX", rt::fieldMember(&InputHub::axeX));
                                    c.initStatics = &InputHub::initStatics;
                                  });
  return info;
}

// The pad is a static shared by every instance; each constructor replaces it and this clears it.
void InputHub::initStatics() { vstick.reset(); }

InputHub::InputHub(Playground* root)
    : root(root), onAction(nothing), onUp(nothing), onDown(nothing), onLeft(nothing), onRight(nothing) {
  engine::KInput::define("left", {37});
  engine::KInput::define("right", {39});
  engine::KInput::define("up", {38});
  engine::KInput::define("down", {40});
  engine::KInput::define("space", {32});
  engine::KInput::define("pause", {80});
  // Both listed keys trigger "fullscreen"; each other command has one key.
  engine::KInput::define("fullscreen", {70, 27});
  engine::KInput::define("sys", {9});
  engine::KInput::define("swapcolor", {67});
  engine::KInput::define("back", {engine::KInput::androidBack});
  engine::KInput::define("menu", {engine::KInput::androidMenu});
  // The touch flag in Main comes from the pad that was just created.
  vstick = std::make_shared<engine::KVirtualPad>();
  Main::touchEnabled = vstick->touchable;
  // The pad calls whatever the slots hold when the swipe arrives.
  vstick->onUp = [this] { onUp(); };
  vstick->onDown = [this] { onDown(); };
}

void InputHub::update() {
  using engine::KInput;
  KInput::onKeyPressed("swapcolor", [this] { root->swapStyle(); });
  KInput::onKeyPressed("sys", [this] {
    if (root->sysConsole) root->sysConsole->toggle();
  });
  KInput::onKeyPressed("fullscreen", [this] {
    engine::KLib::toggleFullscreen();
    root->resize();
  });
  // onKeyPressed fires once on a press; check() in the lines below fires on every frame the key is
  // held. That makes left and right repeat each frame.
  KInput::onKeyPressed("space", [this] { onAction(); });
  KInput::onKeyPressed("up", [this] { onUp(); });
  KInput::onKeyPressed("down", [this] { onDown(); });
  if (KInput::check("left") || vstick->isLeft()) onLeft();
  if (KInput::check("right") || vstick->isRight()) onRight();
  if (KInput::check("down")) onDown();

  auto joy = corvel::utils::Input::joystick(0);
  // Buttons 0, 1 and 2 each trigger the action, so two pressed on the same frame call onAction
  // twice.
  for (int32_t button = 0; button <= 2; ++button)
    if (joy->pressed(button)) onAction();
  if (joy->check(14)) onRight();
  if (joy->check(13)) onLeft();
  axeX = joy->getAxis(0);
  // With axeLimit 0.4, an axis of 0.6 calls onRight, -0.5 calls onLeft and 0.3 calls neither.
  if (axeX > axeLimit) onRight();
  if (axeX < -axeLimit) onLeft();

  KInput::onKeyPressed("back", [this] { onBack(); });
  KInput::onKeyPressed("menu", [this] { onMenu(); });
}

// Kept apart from update(), which the scene skips while paused; otherwise the game could never be
// unpaused.
void InputHub::checkPaused() {
  engine::KInput::onKeyPressed("pause", [this] { root->togglePause(); });
}

void InputHub::onBack() {}

void InputHub::onMenu() { engine::KLib::quit(); }

void InputHub::reset() {
  onAction = nothing;
  onUp = nothing;
  onDown = nothing;
  onLeft = nothing;
  onRight = nothing;
}

void InputHub::resize() {}

}  // namespace managers
