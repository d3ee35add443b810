/*
 * Runs the root of the display tree. It tracks the most recently built stage as the current one,
 * turns a press and release over the same object into a "click", and drives frame, resize, focus
 * and display-state notifications. Mouse-down and mouse-up arrive as events on the stage itself
 * and are handled by listeners installed in the constructor.
 */
#include "plinth/display/Stage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plinth/display/HitTest.hpp"
#include "plinth/events/MouseEvent.hpp"

namespace plinth::display {

namespace {
Stage*& currentStage() {
  // One process-wide pointer: each new stage replaces it, and a destroyed stage clears it only
  // while it is still the current one.
  static Stage* stage = nullptr;
  return stage;
}

void collect(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
  // Pre-order: a parent precedes its children, and the shared pointers keep each object alive for
  // the frame.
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
  addEventListener(events::MouseEvent::MOUSE_DOWN, [this](events::Event& e) { pointerDown(e); });
  addEventListener(events::MouseEvent::MOUSE_UP, [this](events::Event& e) { pointerUp(e); });
}

void Stage::pointerDown(const events::Event& event) {
  const auto* mouse = dynamic_cast<const events::MouseEvent*>(&event);
  if (!mouse) return;
  DisplayObject* target = hitTest(*this, mouse->stageX, mouse->stageY);
  // Only a weak reference is kept, so a pressed object destroyed before release gives no click.
  pressed_ = target ? target->weak_from_this() : std::weak_ptr<rt::Object>();
}

void Stage::pointerUp(const events::Event& event) {
  const auto* mouse = dynamic_cast<const events::MouseEvent*>(&event);
  auto pressed = pressed_.lock();
  pressed_.reset();
  if (!mouse || !pressed) return;
  DisplayObject* target = hitTest(*this, mouse->stageX, mouse->stageY);
  // A click needs the same object under both press and release; pressed_ is already cleared either
  // way.
  if (target != pressed.get()) return;
  events::MouseEvent click(events::MouseEvent::CLICK, mouse->stageX, mouse->stageY);
  geom::Point local = target->globalToLocal(geom::Point(mouse->stageX, mouse->stageY));
  click.localX = local.x;
  click.localY = local.y;
  click.shiftKey = mouse->shiftKey;
  click.ctrlKey = mouse->ctrlKey;
  click.altKey = mouse->altKey;
  target->dispatchEvent(click);
}

Stage::~Stage() {
  if (currentStage() == this) currentStage() = nullptr;
}

Stage* Stage::current() { return currentStage(); }

void Stage::setFrameRate(double fps) {
  if (std::isnan(fps)) return;
  // Clamped, so 120 becomes 60 and 0.5 becomes 1; NaN keeps the old rate.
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
  // The stage hears ENTER_FRAME first, then each snapshotted object at target only, with no
  // capture or bubbling, even if it was removed meanwhile.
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
