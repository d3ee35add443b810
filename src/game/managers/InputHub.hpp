#pragma once
// The input map: turns the keyboard, the first game controller and the swipe
// pad into five rebindable actions (onAction, onUp, onDown, onLeft, onRight)
// and the global commands (pause, colour style, system console, full screen,
// quit). Each screen binds the five actions after reset(); a slot is read at
// the moment it is called, so a rebinding takes effect at the next call.
#include <memory>

#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace engine {
class KVirtualPad;
}

namespace managers {

class Playground;

class InputHub : public rt::Object {
  RT_CLASS
 public:
  explicit InputHub(Playground* root);

  // Target of the global commands.
  Playground* root;
  // Controller 0's first axis after the dead zone.
  double axeX = 0;
  rt::Fn<void()> onAction;
  rt::Fn<void()> onUp;
  rt::Fn<void()> onDown;
  rt::Fn<void()> onLeft;
  rt::Fn<void()> onRight;

  static inline std::shared_ptr<engine::KVirtualPad> vstick;
  static constexpr double axeLimit = 0.4;
  static void initStatics();

  // Once per unpaused frame, after the scene's entities.
  virtual void update();
  // Every frame, paused or not: "pause" going down toggles the pause.
  virtual void checkPaused();
  virtual void onBack();
  // Ends the application.
  virtual void onMenu();
  // Every slot back to a function that does nothing.
  virtual void reset();
  virtual void resize();
};

}  // namespace managers
