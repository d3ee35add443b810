#pragma once
// Debug drawing: its target is reset before each scene render.
namespace corvel::utils {

class Draw {
 public:
  static void init();
  static void resetTarget();
};

}  // namespace corvel::utils
