#pragma once
// The engine's one input state, class-level only. Stage handlers record each
// keyboard, mouse, touch and controller event as it arrives; update(), run by
// the frame loop once per frame after the scene's update, ends the frame's
// presses and releases, so each is seen by exactly one update.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvel/utils/InputType.hpp"
#include "rt/Object.hpp"

namespace plinth::events {
class Event;
class KeyboardEvent;
class MouseEvent;
class TouchEvent;
class JoystickEvent;
}  // namespace plinth::events

namespace corvel::utils {

class Joystick;
class Touch;

class Input {
 public:
  Input() = delete;
  static const rt::ClassInfo& staticClassInfo();
  // Every field back to its initial value (class start-up, and tests).
  static void initStatics();

  using KeyList = std::shared_ptr<std::vector<int32_t>>;

  static constexpr int32_t kKeyStringMax = 100;

  // Typed letters, digits and spaces, at most kKeyStringMax + 1 characters.
  static inline std::string keyString;
  // The corrected code of the latest key-down that was not ignored.
  static inline int32_t lastKey = 0;
  static inline bool mouseDown = false;
  // False until the first button-up.
  static inline bool mouseUp = false;
  static inline bool mousePressed = false;
  static inline bool mouseReleased = false;
  static inline bool rightMouseDown = false;
  static inline bool rightMouseUp = false;
  static inline bool rightMousePressed = false;
  static inline bool rightMouseReleased = false;
  static inline bool middleMouseDown = false;
  static inline bool middleMouseUp = false;
  static inline bool middleMousePressed = false;
  static inline bool middleMouseReleased = false;
  // A wheel delta is waiting to be read.
  static inline bool mouseWheel = false;
  static inline bool multiTouchSupported = false;

  static inline bool _enabled = false;
  // True while held, false after release, absent if never pressed.
  static inline std::map<int32_t, bool> _key;
  static inline int32_t _keyNum = 0;
  // Only the first _pressNum / _releaseNum entries count; the rest hold -1.
  // The lists are reused from frame to frame and only grow.
  static inline std::vector<int32_t> _press;
  static inline int32_t _pressNum = 0;
  static inline std::vector<int32_t> _release;
  static inline int32_t _releaseNum = 0;
  static inline int32_t _mouseWheelDelta = 0;
  static inline std::map<int32_t, std::shared_ptr<Touch>> _touches;
  static inline std::vector<int32_t> _touchOrder;
  static inline std::map<int32_t, std::shared_ptr<Joystick>> _joysticks;
  static inline std::map<std::string, KeyList> _control;
  // "charCode_keyCode" of the platform's native key pairs → engine key code (-1: ignore).
  static inline std::map<std::string, int32_t> _nativeCorrection;

  // Registers the stage listeners and fills the correction table; once, and
  // only when CV::stage is set.
  static void enable();
  static bool enabled() { return _enabled; }
  static void update();

  // Stores the list itself: later changes by the caller take effect.
  static void define(const std::string& name, KeyList keys);
  static void define(const std::string& name, std::vector<int32_t> keys);
  // A negative key code means any key. A name walks its list; a name never
  // defined answers false.
  static bool check(const InputType& input);
  static bool pressed(const InputType& input);
  static bool released(const InputType& input);

  static int32_t get_mouseX();
  static int32_t get_mouseY();
  static int32_t get_mouseStageX();
  static int32_t get_mouseStageY();
  // The latest wheel delta, once; 0 until the next wheel event.
  static int32_t get_mouseWheelDelta();

  // The record of a device, made on first use (not connected until it reports).
  static std::shared_ptr<Joystick> joystick(int32_t id);
  // The number of connected controllers.
  static int32_t get_joysticks();
  static const std::map<int32_t, std::shared_ptr<Touch>>& get_touches() { return _touches; }
  static const std::vector<int32_t>& get_touchOrder() { return _touchOrder; }
  // Each touch, by id order.
  static void touchPoints(const std::function<void(Touch&)>& callback);

  static int32_t keyCode(const plinth::events::KeyboardEvent& event);
  static void onKeyDown(const plinth::events::KeyboardEvent& event);
  static void onKeyUp(const plinth::events::KeyboardEvent& event);
  static void onMouseDown(const plinth::events::MouseEvent& event);
  static void onMouseUp(const plinth::events::MouseEvent& event);
  static void onMouseWheel(const plinth::events::MouseEvent& event);
  static void onMiddleMouseDown(const plinth::events::MouseEvent& event);
  static void onMiddleMouseUp(const plinth::events::MouseEvent& event);
  static void onRightMouseDown(const plinth::events::MouseEvent& event);
  static void onRightMouseUp(const plinth::events::MouseEvent& event);
  static void onTouchBegin(const plinth::events::TouchEvent& event);
  static void onTouchMove(const plinth::events::TouchEvent& event);
  static void onTouchEnd(const plinth::events::TouchEvent& event);
  static void onJoyAxisMove(const plinth::events::JoystickEvent& event);
  static void onJoyBallMove(const plinth::events::JoystickEvent& event);
  static void onJoyButtonDown(const plinth::events::JoystickEvent& event);
  static void onJoyButtonUp(const plinth::events::JoystickEvent& event);
  static void onJoyHatMove(const plinth::events::JoystickEvent& event);

 private:
  static bool checkKey(int32_t key);
  static bool pressedKey(int32_t key);
  static bool releasedKey(int32_t key);
  static bool anyOf(const InputType& input, bool (*test)(int32_t));
  static void fillCorrection();
};

}  // namespace corvel::utils
