#pragma once
// The mouse cursor over the window: shown or hidden.
#include <functional>

namespace plinth::ui {

class Mouse {
 public:
  Mouse() = delete;

  static void hide();
  static void show();
  static bool isVisible() { return visible_; }

  // Backend side: told each change of visibility (the window applies it).
  static inline std::function<void(bool)> onVisibilityChange;

 private:
  static void set(bool visible);
  static inline bool visible_ = true;
};

}  // namespace plinth::ui
