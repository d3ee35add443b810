/*
 * Records cursor visibility and reports every hide or show, changed or not, to the backend
 * callback when one is set.
 */
#include "plinth/ui/Mouse.hpp"

namespace plinth::ui {

void Mouse::hide() { set(false); }

void Mouse::show() { set(true); }

void Mouse::set(bool visible) {
  visible_ = visible;
  if (onVisibilityChange) onVisibilityChange(visible);
}

}  // namespace plinth::ui
