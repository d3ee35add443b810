/*
 * Implements the input entity. The constructor hooks stage touch and mouse listeners through
 * listen, whose handlers forward stage coordinates to the on* methods and do nothing once alive_
 * has expired. Named keys are defined through Input, with a pressed map that the edge callbacks
 * read and update. cliquable and draggable are polled each step for a target and keep their state
 * between steps in class-level lists and slots: hovered and mdowned for clicks, and dragHover,
 * dragged and the previous pointer position for drags. The pointer reads in screen units, less the
 * engine's offset.
 */
#include "engine/KInput.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Screen.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/ui/Multitouch.hpp"
#include "rt/Array.hpp"
#include "rt/Int32.hpp"

namespace engine {

namespace {

using corvel::utils::Input;
using Target = KInput::Target;

void callIfSet(const KInput::Callback& f) {
  if (f) f();
}

// The distance from the pointer to the shape, and how far counts as inside.
struct Reach {
  double mx;
  double my;
  double d;
  double t;
  bool inside() const { return d <= t; }
};

// For "rect", inside means a distance of 0, on or within the edges. Any other shape is a circle
// centred on x, y with w as its diameter. For example, d = 40 at (100, 100) with the pointer at
// (115, 100) gives a distance of 15 against 20, so the pointer is inside.
Reach reach(double x, double y, double w, double h, const std::string& shape) {
  Reach r{};
  r.mx = KInput::get_mouseX();
  r.my = KInput::get_mouseY();
  if (shape == "rect") {
    r.d = corvel::CV::distanceRectPoint(r.mx, r.my, x, y, w, h);
    r.t = 0;
  } else {
    r.d = std::sqrt((x - r.mx) * (x - r.mx) + (y - r.my) * (y - r.my));
    r.t = w * 0.5;
  }
  return r;
}

// A template, so any field that converts to and from a value fits. The getter and setter keep a
// reference to the static field.
template <class Field>
void boolStatic(rt::ClassInfo& c, const char* name, Field& field) {
  c.addStatic(
      name, [&field] { return rt::Value(field); }, [&field](const rt::Value& v) { field = v.toBool(); });
}

void intStatic(rt::ClassInfo& c, const char* name, int32_t& field) {
  c.addStatic(
      name, [&field] { return rt::Value(field); }, [&field](const rt::Value& v) { field = v.toInt(); });
}

// A getter only: these statics can't be set by name.
void readOnly(rt::ClassInfo& c, const char* name, bool (*get)()) {
  c.addStatic(name, [get] { return rt::Value(get()); });
}

}  // namespace

const rt::ClassInfo& KInput::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KInput", &corvel::Entity::staticClassInfo(),
      [](const std::vector<rt::Value>& a) {
        // A missing or null flag takes its default: touch on and mouse off. The second flag is not
        // used.
        auto flag = [&a](size_t i, bool dflt) {
          return i < a.size() && !a[i].isNull() ? a[i].toBool() : dflt;
        };
        return std::make_shared<KInput>(flag(0, true), flag(1, false), flag(2, false));
      },
      [](rt::ClassInfo& c) {
        boolStatic(c, "touchable", touchable);
        intStatic(c, "androidBack", androidBack);
        intStatic(c, "androidMenu", androidMenu);
        intStatic(c, "androidVolUp", androidVolUp);
        intStatic(c, "androidVolDown", androidVolDown);
        c.addStatic("mouseX", [] { return rt::Value(get_mouseX()); });
        c.addStatic("mouseY", [] { return rt::Value(get_mouseY()); });
        readOnly(c, "mouseDown", &get_mouseDown);
        readOnly(c, "mouseUp", &get_mouseUp);
        readOnly(c, "mousePressed", &get_mousePressed);
        readOnly(c, "mouseReleased", &get_mouseReleased);
        readOnly(c, "rightMouseDown", &get_rightMouseDown);
        readOnly(c, "rightMouseUp", &get_rightMouseUp);
        readOnly(c, "rightMousePressed", &get_rightMousePressed);
        readOnly(c, "rightMouseReleased", &get_rightMouseReleased);
        readOnly(c, "middleMouseDown", &get_middleMouseDown);
        readOnly(c, "middleMouseUp", &get_middleMouseUp);
        readOnly(c, "middleMousePressed", &get_middleMousePressed);
        c.initStatics = &KInput::initStatics;
      });
  return info;
}

void KInput::initStatics() {
  touchable = false;
  pressedKeys.clear();
  androidBack = 27;
  androidMenu = 16777234;
  androidVolUp = 24;
  androidVolDown = 25;
  dragged = nullptr;
  dragHover = nullptr;
  dragPrevX = 0;
  dragPrevY = 0;
  hovered.clear();
  mdowned.clear();
}

KInput::KInput(bool touch, bool, bool mouse) : corvel::Entity(0, 0) {
  using plinth::events::MouseEvent;
  using plinth::events::TouchEvent;
  // touchable follows the platform, whatever the touch flag; touch listeners need both.
  if (!plinth::ui::Multitouch::supportsTouchEvents) {
    touchable = false;
  } else {
    touchable = true;
    if (touch) {
      plinth::ui::Multitouch::inputMode = plinth::ui::MultitouchInputMode::TOUCH_POINT;
      listen(TouchEvent::TOUCH_BEGIN, &KInput::privateTouchStart, false, 0, touchListeners_);
      listen(TouchEvent::TOUCH_MOVE, &KInput::privateTouchMove, false, 0, touchListeners_);
      listen(TouchEvent::TOUCH_END, &KInput::privateTouchEnd, false, 0, touchListeners_);
    }
  }
  if (mouse) {
    // Mouse listeners go at priority 2 and touch listeners at 0.
    listen(MouseEvent::MOUSE_DOWN, &KInput::privateMouseDown, false, 2, mouseListeners_);
    listen(MouseEvent::MOUSE_MOVE, &KInput::privateMouseMove, false, 2, mouseListeners_);
    listen(MouseEvent::MOUSE_UP, &KInput::privateMouseUp, false, 2, mouseListeners_);
  }
}

KInput::~KInput() = default;

template <class E>
void KInput::listen(const std::string& type, void (KInput::*handler)(E&), bool useCapture, int priority,
                    std::vector<StageListener>& into) {
  auto* stage = corvel::CV::stage;
  // With no stage, nothing is added or recorded.
  if (!stage) return;
  std::weak_ptr<bool> alive = alive_;
  auto id = stage->addEventListener(
      type,
      [this, alive, handler](plinth::events::Event& event) {
        // Once alive_ has expired, the handler returns without touching this object.
        if (alive.expired()) return;
        auto* e = dynamic_cast<E*>(&event);
        // An event of the wrong class for the handler fails as an invalid cast.
        if (!e) rt::fail(rt::kInvalidCast);
        (this->*handler)(*e);
      },
      useCapture, priority);
  // Recorded with its id so the listener can be removed later.
  into.push_back({type, id});
}

void KInput::removed() {
  // Only touch listeners are removed, and only where touch is supported; mouse listeners stay on
  // the stage.
  if (!plinth::ui::Multitouch::supportsTouchEvents) return;
  auto* stage = corvel::CV::stage;
  if (stage)
    for (const auto& l : touchListeners_) stage->removeEventListener(l.type, l.id);
  touchListeners_.clear();
}

void KInput::privateTouchStart(plinth::events::TouchEvent& e) {
  onTouchStart(e.stageX, e.stageY, e.touchPointID);
}
void KInput::privateTouchMove(plinth::events::TouchEvent& e) {
  onTouchMove(e.stageX, e.stageY, e.touchPointID);
}
void KInput::privateTouchEnd(plinth::events::TouchEvent& e) {
  onTouchEnd(e.stageX, e.stageY, e.touchPointID);
}
void KInput::privateMouseDown(plinth::events::MouseEvent& e) { onMouseDown(e.stageX, e.stageY); }
void KInput::privateMouseMove(plinth::events::MouseEvent& e) { onMouseMove(e.stageX, e.stageY); }
void KInput::privateMouseUp(plinth::events::MouseEvent& e) { onMouseUp(e.stageX, e.stageY); }

void KInput::define(const std::string& name, Input::KeyList keys) {
  // Defining or redefining a name resets its tracked state to not pressed.
  pressedKeys[name] = false;
  Input::define(name, std::move(keys));
}

void KInput::define(const std::string& name, std::vector<int32_t> keys) {
  pressedKeys[name] = false;
  Input::define(name, std::move(keys));
}

bool KInput::check(const std::string& name) { return Input::check(name); }
bool KInput::pressed(const std::string& name) { return Input::pressed(name); }
bool KInput::released(const std::string& name) { return Input::released(name); }

void KInput::onKeyPressed(const std::string& name, Callback callback, bool track) {
  auto it = pressedKeys.find(name);
  // A name never tracked counts as not pressed.
  bool prev = it != pressedKeys.end() && it->second;
  bool now = Input::check(name);
  // Fires on the step from up to down. With track false the state is not stored, so a held key
  // fires on every call. Both edge checks share one map: if both have track on, the first call
  // records the new state and the second then sees no change.
  if (!prev && now) callback();
  if (track) pressedKeys[name] = now;
}

void KInput::onKeyReleased(const std::string& name, Callback callback, bool track) {
  auto it = pressedKeys.find(name);
  bool prev = it != pressedKeys.end() && it->second;
  bool now = Input::check(name);
  if (prev && !now) callback();
  if (track) pressedKeys[name] = now;
}

// Only the engine's offset is scaled: the screen's mouse is already in screen units.
int32_t KInput::get_mouseX() {
  const auto& screen = corvel::CV::screen;
  // With no screen the pointer reads 0, and with no engine the offset is 0.
  if (!screen) return 0;
  double offset = corvel::CV::engine ? corvel::CV::engine->x : 0;
  return rt::toInt32(screen->get_mouseX() - offset / screen->scaleX);
}

int32_t KInput::get_mouseY() {
  const auto& screen = corvel::CV::screen;
  if (!screen) return 0;
  double offset = corvel::CV::engine ? corvel::CV::engine->y : 0;
  return rt::toInt32(screen->get_mouseY() - offset / screen->scaleY);
}

void KInput::cliquable(const Target& target, double x, double y, double w, double h, Callback onClick,
                       Callback onHover, Callback onOut, Callback onPress, const std::string& shape) {
  Reach r = reach(x, y, w, h, shape);
  // Held state, not press edges: a target is pressed by the first step that
  // finds it already hovered with the button down.
  if (rt::contains(hovered, target)) {
    if (!r.inside()) {
      rt::removeFirst(hovered, target);
      callIfSet(onOut);
    } else if (Input::mouseDown && !rt::contains(mdowned, target)) {
      mdowned.push_back(target);
      callIfSet(onPress);
    }
  } else if (r.inside()) {
    hovered.push_back(target);
    callIfSet(onHover);
  }
  // While the button is down, nothing is released.
  if (Input::mouseDown) return;
  // A press is released wherever the pointer is when the button is found up.
  if (rt::contains(mdowned, target)) {
    rt::removeFirst(mdowned, target);
    callIfSet(onClick);
  }
}

void KInput::cliquableRect(const Target& target, double x, double y, double w, double h, Callback onClick,
                           Callback onHover, Callback onOut, Callback onPress) {
  cliquable(target, x, y, w, h, onClick, onHover, onOut, onPress, "rect");
}

void KInput::cliquableCircle(const Target& target, double x, double y, double d, Callback onClick,
                             Callback onHover, Callback onOut, Callback onPress) {
  cliquable(target, x, y, d, d, onClick, onHover, onOut, onPress, "circle");
}

bool KInput::isHovered(const Target& target) { return rt::contains(hovered, target); }
bool KInput::isMdowned(const Target& target) { return rt::contains(mdowned, target); }

void KInput::resetCliquable() {
  // Forgets every hover and press without calling any out or click callbacks.
  hovered = {};
  mdowned = {};
}

void KInput::draggable(const Target& target, double x, double y, double w, double h, DragCallback onDrag,
                       Callback onOver, Callback onOut, const std::string& shape) {
  // While another target is dragged, this one gets no hover, out or drag.
  if (dragged && dragged != target) return;
  Reach r = reach(x, y, w, h, shape);
  // One hover at a time: the first target polled that finds the pointer inside takes it.
  if (!dragHover && r.inside()) {
    dragHover = target;
    callIfSet(onOver);
  }
  if (dragHover == target && !r.inside()) {
    dragHover = nullptr;
    callIfSet(onOut);
  }
  if (dragHover == target) {
    if (!dragged && Input::mouseDown) {
      dragged = target;
      // The start point comes from reach, so the first step's delta is 0.
      dragPrevX = r.mx;
      dragPrevY = r.my;
    }
    // The button ends a drag only over the target: a pointer that got ahead keeps dragging.
    if (dragged == target && !Input::mouseDown) dragged = nullptr;
  }
  if (dragged != target) return;
  double mx = get_mouseX();
  double my = get_mouseY();
  double dx = mx - dragPrevX;
  double dy = my - dragPrevY;
  dragPrevX = mx;
  dragPrevY = my;
  if (onDrag) {
    onDrag(dx, dy);
  } else {
    // Without onDrag, the target's own moveBy is called by name with the delta.
    rt::callMethod(*target, "moveBy", {rt::Value(dx), rt::Value(dy)});
  }
}

void KInput::draggableRect(const Target& target, double x, double y, double w, double h, DragCallback onDrag,
                           Callback onOver, Callback onOut) {
  draggable(target, x, y, w, h, onDrag, onOver, onOut, "rect");
}

void KInput::draggableCircle(const Target& target, double x, double y, double d, DragCallback onDrag,
                             Callback onOver, Callback onOut) {
  draggable(target, x, y, d, d, onDrag, onOver, onOut, "circle");
}

void KInput::resetDraggable() {
  // Clears both slots without calling any out callback.
  dragged = nullptr;
  dragHover = nullptr;
}

}  // namespace engine
