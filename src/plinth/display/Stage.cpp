#include "plinth/display/Stage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plinth::display {

namespace {
Stage*& currentStage() {
  static Stage* stage = nullptr;
  return stage;
}

void collect(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(object);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(object.get()))
    for (auto& child : c->children()) collect(child, out);
}
}  // namespace

std::function<bool(int)> Stage::shouldRotateInterface;

const rt::ClassInfo& Stage::staticClassInfo() {
  static const rt::ClassInfo info("plinth.display.Stage", &DisplayObjectContainer::staticClassInfo());
  return info;
}

Stage::Stage(int width, int height, double frameRate, uint32_t color)
    : color(color), width_(width), height_(height) {
  setFrameRate(frameRate);
  currentStage() = this;
}

Stage::~Stage() {
  if (currentStage() == this) currentStage() = nullptr;
}

Stage* Stage::current() { return currentStage(); }

void Stage::setFrameRate(double fps) {
  if (std::isnan(fps)) return;
  frameRate_ = std::clamp(fps, 1.0, 60.0);
}

void Stage::setDisplayState(StageDisplayState state) {
  if (state == displayState_) return;
  displayState_ = state;
  if (onDisplayStateChange) onDisplayStateChange(state);
}

void Stage::resizeTo(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  events::Event e(events::Event::RESIZE);
  dispatchEvent(e);
}

void Stage::enterFrame() {
  // A snapshot: listeners may change the tree while the frame runs.
  std::vector<std::shared_ptr<DisplayObject>> objects;
  for (auto& child : children()) collect(child, objects);
  events::Event stageEvent(events::Event::ENTER_FRAME);
  stageEvent.target = this;
  invokeListeners(stageEvent, events::EventPhase::AtTarget);
  for (auto& object : objects) {
    events::Event e(events::Event::ENTER_FRAME);
    e.target = object.get();
    object->invokeListeners(e, events::EventPhase::AtTarget);
  }
}

void Stage::setFocused(bool focused) {
  events::Event e(focused ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
  dispatchEvent(e);
}

}  // namespace plinth::display
