#pragma once
// The engine's input state. The frame loop enables it once the engine is on
// the stage and calls update() once per frame, after the scene's update, to
// end the frame's presses and releases.
namespace corvel::utils {

class Input {
 public:
  static void enable();
  static void update();
  static bool enabled() { return _enabled; }

 private:
  static inline bool _enabled = false;
};

}  // namespace corvel::utils
