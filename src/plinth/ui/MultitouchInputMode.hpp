#pragma once
// How touch input reaches the stage: not at all, as touch points, or as gestures.
namespace plinth::ui {

enum class MultitouchInputMode { NONE, TOUCH_POINT, GESTURE };

}  // namespace plinth::ui
