/*
 * Collects keyboard, mouse, touch and joystick events from the stage into static state that game
 * code polls. The handlers registered by enable() write the held state and record edges in the
 * _press and _release lists and in the mouse Pressed and Released flags. update() clears those
 * edges, steps the joysticks and touches, runs gesture recognition and then drops lifted touches.
 * Controls named with define() map to lists of key codes, which check, pressed and released test.
 * Key codes pass through the _nativeCorrection table first.
 */
#include "corvel/utils/Input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "corvel/utils/Gesture.hpp"
#include "corvel/utils/Joystick.hpp"
#include "corvel/utils/Touch.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/JoystickEvent.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/ui/Multitouch.hpp"
#include "rt/Int32.hpp"

namespace corvel::utils {

namespace {

using plinth::events::Event;
using plinth::events::JoystickEvent;
using plinth::events::KeyboardEvent;
using plinth::events::MouseEvent;
using plinth::events::TouchEvent;

// A stage listener for one concrete event class; an event of another class
// under the same type name is not this handler's business.
template <class E>
plinth::events::Listener handler(void (*handle)(const E&)) {
  return [handle](Event& e) {
    if (auto* event = dynamic_cast<E*>(&e)) handle(*event);
  };
}

// Writes into the first unused slot and grows the list only when every slot is taken, so the list
// keeps its largest size across frames.
void record(std::vector<int32_t>& list, int32_t& count, int32_t code) {
  if (static_cast<size_t>(count) < list.size())
    list[static_cast<size_t>(count)] = code;
  else
    list.push_back(code);
  ++count;
}

void clearEdges(std::vector<int32_t>& list, int32_t& count) {
  // Resets each used slot to -1. Every slot at or past the count then holds -1, so a search for a
  // real key code never matches a stale entry.
  for (int32_t i = count - 1; i >= 0; --i) list[static_cast<size_t>(i)] = -1;
  count = 0;
}

template <class T>
void valueStatic(rt::ClassInfo& c, const char* name, T& field) {
  c.addStatic(
      name, [&field] { return rt::Value(field); },
      [&field](const rt::Value& v) {
        // Chooses the conversion at compile time: int32 fields use toInt, bools use toBool, and
        // any other type (here the key string) takes the string value.
        if constexpr (std::is_same_v<T, int32_t>)
          field = v.toInt();
        else if constexpr (std::is_same_v<T, bool>)
          field = v.toBool();
        else
          field = v.str();
      });
}

// Without a screen the scale is 1, so touch coordinates pass through unscaled.
double fullScale(double Screen::*scale) { return CV::screen ? (*CV::screen).*scale : 1.0; }

}  // namespace

const rt::ClassInfo& Input::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Input", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.initStatics = &Input::initStatics;
        valueStatic(c, "keyString", keyString);
        valueStatic(c, "lastKey", lastKey);
        valueStatic(c, "mouseDown", mouseDown);
        valueStatic(c, "mouseUp", mouseUp);
        valueStatic(c, "mousePressed", mousePressed);
        valueStatic(c, "mouseReleased", mouseReleased);
        valueStatic(c, "rightMouseDown", rightMouseDown);
        valueStatic(c, "rightMouseUp", rightMouseUp);
        valueStatic(c, "rightMousePressed", rightMousePressed);
        valueStatic(c, "rightMouseReleased", rightMouseReleased);
        valueStatic(c, "middleMouseDown", middleMouseDown);
        valueStatic(c, "middleMouseUp", middleMouseUp);
        valueStatic(c, "middleMousePressed", middleMousePressed);
        valueStatic(c, "middleMouseReleased", middleMouseReleased);
        valueStatic(c, "mouseWheel", mouseWheel);
        valueStatic(c, "multiTouchSupported", multiTouchSupported);
        valueStatic(c, "_enabled", _enabled);
        valueStatic(c, "_keyNum", _keyNum);
        valueStatic(c, "_pressNum", _pressNum);
        valueStatic(c, "_releaseNum", _releaseNum);
        valueStatic(c, "_mouseWheelDelta", _mouseWheelDelta);
        // These computed values have no setter. Reading mouseWheelDelta through this getter
        // consumes the wheel event, just as a direct call does.
        c.addStatic("mouseX", [] { return rt::Value(get_mouseX()); });
        c.addStatic("mouseY", [] { return rt::Value(get_mouseY()); });
        c.addStatic("mouseStageX", [] { return rt::Value(get_mouseStageX()); });
        c.addStatic("mouseStageY", [] { return rt::Value(get_mouseStageY()); });
        c.addStatic("mouseWheelDelta", [] { return rt::Value(get_mouseWheelDelta()); });
        c.addStatic("joysticks", [] { return rt::Value(get_joysticks()); });
      });
  return info;
}

void Input::initStatics() {
  keyString.clear();
  lastKey = 0;
  mouseDown = mouseUp = mousePressed = mouseReleased = false;
  rightMouseDown = rightMouseUp = rightMousePressed = rightMouseReleased = false;
  middleMouseDown = middleMouseUp = middleMousePressed = middleMouseReleased = false;
  mouseWheel = false;
  multiTouchSupported = false;
  _enabled = false;
  _key.clear();
  _keyNum = 0;
  _press.clear();
  _pressNum = 0;
  _release.clear();
  _releaseNum = 0;
  _mouseWheelDelta = 0;
  _touches.clear();
  _touchOrder.clear();
  _joysticks.clear();
  _control.clear();
  _nativeCorrection.clear();
}

void Input::enable() {
  // Returns without effect when already enabled or when there is no stage, so calling enable twice
  // does not add a second set of listeners.
  if (_enabled || !CV::stage) return;
  plinth::display::Stage& stage = *CV::stage;
  stage.addEventListener(KeyboardEvent::KEY_DOWN, handler(&onKeyDown), false, 2);
  stage.addEventListener(KeyboardEvent::KEY_UP, handler(&onKeyUp), false, 2);
  stage.addEventListener(MouseEvent::MOUSE_DOWN, handler(&onMouseDown), false, 2);
  stage.addEventListener(MouseEvent::MOUSE_UP, handler(&onMouseUp), false, 2);
  stage.addEventListener(MouseEvent::MOUSE_WHEEL, handler(&onMouseWheel), false, 2);
  stage.addEventListener(MouseEvent::MIDDLE_MOUSE_DOWN, handler(&onMiddleMouseDown), false, 2);
  stage.addEventListener(MouseEvent::MIDDLE_MOUSE_UP, handler(&onMiddleMouseUp), false, 2);
  stage.addEventListener(MouseEvent::RIGHT_MOUSE_DOWN, handler(&onRightMouseDown), false, 2);
  stage.addEventListener(MouseEvent::RIGHT_MOUSE_UP, handler(&onRightMouseUp), false, 2);

  multiTouchSupported = plinth::ui::Multitouch::supportsTouchEvents;
  if (multiTouchSupported) {
    plinth::ui::Multitouch::inputMode = plinth::ui::MultitouchInputMode::TOUCH_POINT;
    stage.addEventListener(TouchEvent::TOUCH_BEGIN, handler(&onTouchBegin));
    stage.addEventListener(TouchEvent::TOUCH_MOVE, handler(&onTouchMove));
    stage.addEventListener(TouchEvent::TOUCH_END, handler(&onTouchEnd));
  }

  stage.addEventListener(JoystickEvent::AXIS_MOVE, handler(&onJoyAxisMove));
  stage.addEventListener(JoystickEvent::BALL_MOVE, handler(&onJoyBallMove));
  stage.addEventListener(JoystickEvent::BUTTON_DOWN, handler(&onJoyButtonDown));
  stage.addEventListener(JoystickEvent::BUTTON_UP, handler(&onJoyButtonUp));
  stage.addEventListener(JoystickEvent::HAT_MOVE, handler(&onJoyHatMove));

  fillCorrection();
  _enabled = true;
}

void Input::fillCorrection() {
  auto& t = _nativeCorrection;
  // Each key is the event's charCode and keyCode joined by an underscore. The value replaces the
  // key code, and -1 makes the key handlers drop the event.
  t["0_64"] = 45;   // insert
  t["0_65"] = 35;   // end
  t["0_66"] = 40;   // down
  t["0_67"] = 34;   // page down
  t["0_68"] = 37;   // left
  t["0_69"] = -1;   // ignored
  t["0_70"] = 39;   // right
  t["0_71"] = 36;   // home
  t["0_72"] = 38;   // up
  t["0_73"] = 33;   // page up
  t["0_266"] = 46;  // delete
  t["123_222"] = 219;
  t["125_187"] = 221;
  t["126_233"] = 192;
  // For example, "0_80" maps to 112 and "0_90" to 122.
  for (int32_t code = 80; code <= 90; ++code) t["0_" + std::to_string(code)] = code + 32;  // F1 to F11
  t["48_224"] = 48;
  t["49_38"] = 49;
  t["50_233"] = 50;
  t["51_34"] = 51;
  t["52_222"] = 52;
  t["53_40"] = 53;
  t["54_189"] = 54;
  t["55_232"] = 55;
  t["56_95"] = 56;
  t["57_231"] = 57;
  for (int32_t c = 48; c <= 57; ++c)
    t[std::to_string(c) + "_" + std::to_string(c + 16)] = c + 48;  // numpad digits
  t["42_268"] = 106;
  t["43_270"] = 107;
  t["45_269"] = 109;
  t["46_266"] = 110;
  t["44_266"] = 110;
  t["47_267"] = 111;
}

int32_t Input::keyCode(const KeyboardEvent& event) {
  // Pairs not in the table keep the event's own key code.
  auto it = _nativeCorrection.find(std::to_string(event.charCode) + "_" + std::to_string(event.keyCode));
  return it != _nativeCorrection.end() ? it->second : event.keyCode;
}

void Input::onKeyDown(const KeyboardEvent& event) {
  int32_t code = keyCode(event);
  // An ignored key changes nothing, not even lastKey.
  if (code == -1) return;
  lastKey = code;

  // Code 8 removes the last character. Space, digits and capital letters are appended as the
  // character with that code, after dropping the oldest character once the string is longer than
  // kKeyStringMax.
  if (code == 8) {
    if (!keyString.empty()) keyString.pop_back();
  } else if (code == 32 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90)) {
    if (static_cast<int32_t>(keyString.size()) > kKeyStringMax) keyString.erase(0, 1);
    char ch = static_cast<char>(code);
    // Shift and caps lock cancel each other out.
    bool lower = event.shiftKey == check(20);
    keyString += lower ? static_cast<char>(std::tolower(static_cast<unsigned char>(ch))) : ch;
  }

  auto it = _key.find(code);
  // A key repeating while held edits the key string and lastKey again, but is not counted or
  // recorded as a second press.
  if (it == _key.end() || !it->second) {
    _key[code] = true;
    ++_keyNum;
    record(_press, _pressNum, code);
  }
}

void Input::onKeyUp(const KeyboardEvent& event) {
  int32_t code = keyCode(event);
  if (code == -1) return;
  auto it = _key.find(code);
  // A release with no recorded press is ignored, which keeps _keyNum from going below zero.
  if (it == _key.end() || !it->second) return;
  it->second = false;
  --_keyNum;
  record(_release, _releaseNum, code);
}

void Input::onMouseDown(const MouseEvent&) {
  // A repeated down while held is ignored, so mousePressed marks only the first one. The up
  // handler has no such guard and always raises mouseReleased; the other two buttons follow the
  // same pattern.
  if (mouseDown) return;
  mouseDown = true;
  mouseUp = false;
  mousePressed = true;
}

void Input::onMouseUp(const MouseEvent&) {
  mouseDown = false;
  mouseUp = true;
  mouseReleased = true;
}

void Input::onMouseWheel(const MouseEvent& event) {
  mouseWheel = true;
  // Only the latest delta is kept, so several wheel events before a read leave just the last one.
  _mouseWheelDelta = event.delta;
}

void Input::onMiddleMouseDown(const MouseEvent&) {
  if (middleMouseDown) return;
  middleMouseDown = true;
  middleMouseUp = false;
  middleMousePressed = true;
}

void Input::onMiddleMouseUp(const MouseEvent&) {
  middleMouseDown = false;
  middleMouseUp = true;
  middleMouseReleased = true;
}

void Input::onRightMouseDown(const MouseEvent&) {
  if (rightMouseDown) return;
  rightMouseDown = true;
  rightMouseUp = false;
  rightMousePressed = true;
}

void Input::onRightMouseUp(const MouseEvent&) {
  rightMouseDown = false;
  rightMouseUp = true;
  rightMouseReleased = true;
}

void Input::onTouchBegin(const TouchEvent& event) {
  // Coordinates are divided by the screen's full scale. The id is appended to _touchOrder, whose
  // order decides which touches the gesture recogniser treats as the first and second finger.
  auto touch = std::make_shared<Touch>(event.stageX / fullScale(&Screen::fullScaleX),
                                       event.stageY / fullScale(&Screen::fullScaleY), event.touchPointID);
  _touches[event.touchPointID] = touch;
  _touchOrder.push_back(event.touchPointID);
}

void Input::onTouchMove(const TouchEvent& event) {
  auto it = _touches.find(event.touchPointID);
  if (it == _touches.end()) return;
  it->second->x = event.stageX / fullScale(&Screen::fullScaleX);
  it->second->y = event.stageY / fullScale(&Screen::fullScaleY);
}

void Input::onTouchEnd(const TouchEvent& event) {
  auto it = _touches.find(event.touchPointID);
  if (it == _touches.end()) return;
  // The touch stays in the map, marked released. update() removes it once its time is non-zero,
  // after the gesture recogniser has seen it lifted.
  it->second->released = true;
}

namespace {
std::shared_ptr<Joystick> reporting(const JoystickEvent& event) {
  // Any event from a device creates its record on demand and marks it connected.
  auto joy = Input::joystick(event.device);
  joy->set_connected(true);
  return joy;
}

// Values inside the dead zone become 0: with a dead zone of 0.1, 0.05 reads as 0 and -0.3 stays
// -0.3.
double outsideDeadZone(double v) { return std::abs(v) < Joystick::deadZone ? 0 : v; }
}  // namespace

// Axis values are stored as they come, without the dead-zone filter used for balls and hats.
void Input::onJoyAxisMove(const JoystickEvent& event) { reporting(event)->axis = event.axis; }

void Input::onJoyBallMove(const JoystickEvent& event) {
  auto joy = reporting(event);
  joy->ball->x = outsideDeadZone(event.x);
  joy->ball->y = outsideDeadZone(event.y);
}

void Input::onJoyHatMove(const JoystickEvent& event) {
  auto joy = reporting(event);
  joy->hat->x = outsideDeadZone(event.x);
  joy->hat->y = outsideDeadZone(event.y);
}

void Input::onJoyButtonDown(const JoystickEvent& event) {
  reporting(event)->buttons[event.id] = JoyButtonState::BUTTON_PRESSED;
}

void Input::onJoyButtonUp(const JoystickEvent& event) {
  reporting(event)->buttons[event.id] = JoyButtonState::BUTTON_RELEASED;
}

void Input::update() {
  // Edges recorded by handlers since the last update are cleared first, so each one stays visible
  // until the next update call.
  clearEdges(_press, _pressNum);
  clearEdges(_release, _releaseNum);
  mousePressed = mouseReleased = false;
  middleMousePressed = middleMouseReleased = false;
  rightMousePressed = rightMouseReleased = false;

  for (auto& [id, joy] : _joysticks) joy->update();

  // Without touch support, neither touches nor gestures are stepped.
  if (!multiTouchSupported) return;
  for (auto& [id, touch] : _touches) touch->update();
  if (Gesture::enabled) Gesture::update();
  // A copy: the walk removes from the map.
  auto touches = _touches;
  for (auto& [id, touch] : touches) {
    // Only touches that are released and have non-zero time are removed, from both the map and the
    // order list. A released touch with zero time stays for now.
    if (!touch->released || touch->time == 0) continue;
    _touches.erase(id);
    auto at = std::find(_touchOrder.begin(), _touchOrder.end(), id);
    if (at != _touchOrder.end()) _touchOrder.erase(at);
  }
}

// Replaces any list already defined under the same name.
void Input::define(const std::string& name, KeyList keys) { _control[name] = std::move(keys); }

void Input::define(const std::string& name, std::vector<int32_t> keys) {
  define(name, std::make_shared<std::vector<int32_t>>(std::move(keys)));
}

bool Input::checkKey(int32_t key) {
  // A negative key asks about any key. It means any key held here, and any key pressed or released
  // since the last update in the two tests below.
  if (key < 0) return _keyNum > 0;
  auto it = _key.find(key);
  return it != _key.end() && it->second;
}

bool Input::pressedKey(int32_t key) {
  if (key < 0) return _pressNum != 0;
  return std::find(_press.begin(), _press.end(), key) != _press.end();
}

bool Input::releasedKey(int32_t key) {
  if (key < 0) return _releaseNum != 0;
  return std::find(_release.begin(), _release.end(), key) != _release.end();
}

// A right-hand value is tested as a single key code. A left-hand value names a control from
// define(): the result is true if any of its keys passes, and false when the name is unknown or
// its list is null.
bool Input::anyOf(const InputType& input, bool (*test)(int32_t)) {
  const auto& v = input.get_type();
  if (v.isRight()) return test(v.right());
  auto it = _control.find(v.left());
  if (it == _control.end() || !it->second) return false;
  for (int32_t key : *it->second)
    if (test(key)) return true;
  return false;
}

bool Input::check(const InputType& input) { return anyOf(input, &checkKey); }

bool Input::pressed(const InputType& input) { return anyOf(input, &pressedKey); }

bool Input::released(const InputType& input) { return anyOf(input, &releasedKey); }

int32_t Input::get_mouseX() { return CV::screen ? CV::screen->get_mouseX() : 0; }

int32_t Input::get_mouseY() { return CV::screen ? CV::screen->get_mouseY() : 0; }

int32_t Input::get_mouseStageX() {
  if (!CV::stage) return 0;
  // The stage mouse position minus the screen's offset (no offset when there is no screen),
  // converted with rt::toInt32.
  return rt::toInt32(CV::stage->mouseX() - (CV::screen ? CV::screen->x : 0));
}

int32_t Input::get_mouseStageY() {
  if (!CV::stage) return 0;
  return rt::toInt32(CV::stage->mouseY() - (CV::screen ? CV::screen->y : 0));
}

int32_t Input::get_mouseWheelDelta() {
  // Reading consumes the event: the first call after a wheel event returns its delta, and later
  // calls return 0 until another event arrives.
  if (!mouseWheel) return 0;
  mouseWheel = false;
  return _mouseWheelDelta;
}

std::shared_ptr<Joystick> Input::joystick(int32_t id) {
  auto& joy = _joysticks[id];
  // Creates a record on demand. Unlike reporting(), this does not mark it connected.
  if (!joy) joy = std::make_shared<Joystick>();
  return joy;
}

int32_t Input::get_joysticks() {
  int32_t count = 0;
  for (auto& [id, joy] : _joysticks)
    if (joy->get_connected()) ++count;
  return count;
}

void Input::touchPoints(const std::function<void(Touch&)>& callback) {
  // A snapshot, so that the callback may end touches.
  auto touches = _touches;
  for (auto& [id, touch] : touches) callback(*touch);
}

}  // namespace corvel::utils
