#pragma once
// The root of the display tree: window size, frame rate, background colour,
// display state, and the frame and window events.
#include <cstdint>
#include <functional>

#include "plinth/display/DisplayObjectContainer.hpp"

namespace plinth::display {

enum class StageAlign { TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, CENTER };
enum class StageScaleMode { SHOW_ALL, NO_SCALE, NO_BORDER, EXACT_FIT };
enum class StageQuality { LOW, MEDIUM, HIGH, BEST };
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

class Stage : public DisplayObjectContainer {
  RT_CLASS
 public:
  Stage(int width, int height, double frameRate, uint32_t color);
  ~Stage() override;

  // The stage of the running application (none before Lib::create).
  static Stage* current();

  StageAlign align = StageAlign::CENTER;
  StageScaleMode scaleMode = StageScaleMode::SHOW_ALL;
  StageQuality quality = StageQuality::HIGH;
  uint32_t color;
  double mouseStageX = 0;
  double mouseStageY = 0;

  // Frames per second, between 1 and 60: a cap, never more than 60 updates a
  // second whatever the display. Values outside are clamped; NaN is ignored.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);
  StageDisplayState displayState() const { return displayState_; }
  void setDisplayState(StageDisplayState state);
  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }

  // The platform's rotation hook: answers whether the interface may turn to an orientation.
  static std::function<bool(int)> shouldRotateInterface;

  // Backend side. A new window size raises "resize" on the stage.
  void resizeTo(int width, int height);
  // Raises "enterFrame" on every object of the tree, deepest last.
  void enterFrame();
  // Raises "activate" or "deactivate" on the stage.
  void setFocused(bool focused);
  // Called when the display state changes (the backend switches full screen).
  std::function<void(StageDisplayState)> onDisplayStateChange;

 private:
  // "click" goes to the object under the pointer when the left button comes
  // up over the same object it went down on.
  void pointerDown(const events::Event& event);
  void pointerUp(const events::Event& event);

  std::weak_ptr<rt::Object> pressed_;
  int width_;
  int height_;
  double frameRate_ = 60;
  StageDisplayState displayState_ = StageDisplayState::NORMAL;
};

}  // namespace plinth::display
