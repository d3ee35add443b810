/*
 * Translates SDL input events into stage events and keeps the state those events need between
 * calls: the open controllers with their engine numbers and last axis values, and the touch slots
 * that give each finger an id. handleEvent sorts each event to a handler, which looks up or
 * updates that state and dispatches the result to the stage through Lib::guard. open starts SDL's
 * controller subsystem, so controllers arrive only after it has run. close closes every device and
 * forgets all fingers.
 */
#include "plinth/sdl/SdlInput.hpp"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/JoystickEvent.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/ui/Mouse.hpp"
#include "plinth/ui/Multitouch.hpp"

namespace plinth::sdl {

namespace {

using events::JoystickEvent;
using events::KeyboardEvent;
using events::MouseEvent;
using events::TouchEvent;

// One open joystick or controller. instance is SDL's id, which is what event fields name; number
// is the engine's id, which was the lowest free one when the device arrived.
struct Device {
  SDL_JoystickID instance;
  int32_t number;
  SDL_GameController* pad;  // none for a joystick SDL has no mapping for
  SDL_Joystick* joystick;
  // The last value of each axis, from -1 to 1, kept so that each axis event can carry all of them.
  std::vector<double> axes;
};

struct Finger {
  SDL_TouchID touch;
  SDL_FingerID finger;
};

// Shared by every caller through state(); open records whether the controller subsystem started.
struct State {
  bool open = false;
  std::vector<Device> devices;
  // Index = touch point id; an empty slot is free for the next finger.
  std::vector<std::optional<Finger>> fingers;
};

State& state() {
  static State s;
  return s;
}

void dispatch(display::Stage& stage, events::Event& event) {
  Lib::guard([&] { stage.dispatchEvent(event); });
}

// Keys whose code does not follow from their character.
int32_t namedKeyCode(SDL_Keycode key) {
  // Keys missing from this table get 0, and key() drops any key whose code is 0.
  switch (key) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
      return 13;
    case SDLK_LGUI:
    case SDLK_RGUI:
      return 15;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 18;
    case SDLK_PAUSE:
      return 19;
    case SDLK_CAPSLOCK:
      return 20;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_SPACE:
      return 32;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    case SDLK_INSERT:
      return 45;
    case SDLK_DELETE:
      return 46;
    case SDLK_KP_MULTIPLY:
      return 106;
    case SDLK_KP_PLUS:
      return 107;
    case SDLK_KP_ENTER:
      return 108;
    case SDLK_KP_MINUS:
      return 109;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL:
      return 110;
    case SDLK_KP_DIVIDE:
      return 111;
    case SDLK_NUMLOCKCLEAR:
      return 144;
    case SDLK_SCROLLLOCK:
      return 145;
    case SDLK_SEMICOLON:
      return 186;
    case SDLK_EQUALS:
      return 187;
    case SDLK_COMMA:
      return 188;
    case SDLK_MINUS:
      return 189;
    case SDLK_PERIOD:
      return 190;
    case SDLK_SLASH:
      return 191;
    case SDLK_BACKQUOTE:
      return 192;
    case SDLK_LEFTBRACKET:
      return 219;
    case SDLK_BACKSLASH:
      return 220;
    case SDLK_RIGHTBRACKET:
      return 221;
    case SDLK_QUOTE:
      return 222;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return SdlInput::kMenuKey;
    default:
      return 0;
  }
}

// What the US layout types with shift on the keys that type punctuation or digits.
int32_t shifted(int32_t c) {
  // The two strings line up by index: '1' maps to '!' and '/' maps to '?'. Any other character
  // comes back unchanged.
  static constexpr const char* plain = "1234567890-=[]\\;',./`";
  static constexpr const char* shift = "!@#$%^&*()_+{}|:\"<>?~";
  for (int i = 0; plain[i]; ++i)
    if (plain[i] == c) return shift[i];
  return c;
}

// SDL's axis range is -32768 to 32767. Dividing by 32767 puts -32768 at about -1.00003, which max
// clamps to -1, and 16384 gives about 0.5.
double axisValue(Sint16 value) { return std::max(-1.0, value / 32767.0); }

Device* findDevice(SDL_JoystickID instance) {
  for (auto& d : state().devices)
    if (d.instance == instance) return &d;
  return nullptr;
}

// Returns the lowest number that no open device holds. With devices 0 and 2 open, a new device
// gets 1, so a number freed by unplugging is reused.
int32_t freeDeviceNumber() {
  int32_t n = 0;
  auto& devices = state().devices;
  while (std::any_of(devices.begin(), devices.end(), [n](const Device& d) { return d.number == n; })) ++n;
  return n;
}

// A device opened as a controller is closed as a controller, and a plain joystick is closed as a
// joystick.
void closeDevice(Device& d) {
  if (d.pad)
    SDL_GameControllerClose(d.pad);
  else
    SDL_JoystickClose(d.joystick);
}

void addDevice(int index, display::Stage& stage) {
  // Zero-initialised, so pad stays null for a plain joystick and closeDevice then closes the
  // joystick.
  Device d{};
  if (SDL_IsGameController(index)) {
    d.pad = SDL_GameControllerOpen(index);
    d.joystick = d.pad ? SDL_GameControllerGetJoystick(d.pad) : nullptr;
  } else {
    d.joystick = SDL_JoystickOpen(index);
  }
  if (!d.joystick) return;
  d.instance = SDL_JoystickInstanceID(d.joystick);
  // SDL announces a controller once as a joystick and once as a controller;
  // the second open only added a reference.
  if (findDevice(d.instance)) {
    closeDevice(d);
    return;
  }
  d.number = freeDeviceNumber();
  // A controller always gets SDL's fixed count of controller axes, while a plain joystick gets as
  // many axes as it reports. A negative count gives no axes.
  int axes = d.pad ? SDL_CONTROLLER_AXIS_MAX : SDL_JoystickNumAxes(d.joystick);
  d.axes.assign(static_cast<size_t>(std::max(axes, 0)), 0.0);
  state().devices.push_back(d);
  JoystickEvent e(JoystickEvent::DEVICE_ADDED, d.number);
  dispatch(stage, e);
}

void removeDevice(SDL_JoystickID instance, display::Stage& stage) {
  auto& devices = state().devices;
  auto it = std::find_if(devices.begin(), devices.end(),
                         [instance](const Device& d) { return d.instance == instance; });
  if (it == devices.end()) return;
  int32_t number = it->number;
  closeDevice(*it);
  devices.erase(it);
  JoystickEvent e(JoystickEvent::DEVICE_REMOVED, number);
  dispatch(stage, e);
}

void axisMoved(SDL_JoystickID instance, int axis, Sint16 value, bool fromController, display::Stage& stage) {
  Device* d = findDevice(instance);
  // Each device is heard only from its own kind of event: a controller's axes come from controller
  // events and a plain joystick's from joystick events. The raw joystick events SDL also sends for
  // a controller are therefore dropped instead of being reported twice.
  if (!d || (d->pad != nullptr) != fromController) return;
  // Axis indexes outside the cached list are ignored.
  if (axis < 0 || static_cast<size_t>(axis) >= d->axes.size()) return;
  d->axes[static_cast<size_t>(axis)] = axisValue(value);
  JoystickEvent e(JoystickEvent::AXIS_MOVE, d->number, axis);
  // The event carries every axis's last value, not only the one that moved.
  e.axis = d->axes;
  dispatch(stage, e);
}

void buttonChanged(SDL_JoystickID instance, int button, bool down, bool fromController,
                   display::Stage& stage) {
  Device* d = findDevice(instance);
  if (!d || (d->pad != nullptr) != fromController) return;
  JoystickEvent e(down ? JoystickEvent::BUTTON_DOWN : JoystickEvent::BUTTON_UP, d->number, button);
  dispatch(stage, e);
}

void hatMoved(const SDL_JoyHatEvent& hat, display::Stage& stage) {
  Device* d = findDevice(hat.which);
  if (!d) return;
  // Right wins over left and down over up, with down as +1 and up as -1. A hat pushed right and
  // down gives x 1 and y 1, and a centred hat gives 0 and 0.
  double x = (hat.value & SDL_HAT_RIGHT) ? 1 : (hat.value & SDL_HAT_LEFT) ? -1 : 0;
  double y = (hat.value & SDL_HAT_DOWN) ? 1 : (hat.value & SDL_HAT_UP) ? -1 : 0;
  JoystickEvent e(JoystickEvent::HAT_MOVE, d->number, hat.hat, x, y);
  dispatch(stage, e);
}

void ballMoved(const SDL_JoyBallEvent& ball, display::Stage& stage) {
  Device* d = findDevice(ball.which);
  if (!d) return;
  JoystickEvent e(JoystickEvent::BALL_MOVE, d->number, ball.ball, ball.xrel, ball.yrel);
  dispatch(stage, e);
}

void key(const SDL_KeyboardEvent& k, display::Stage& stage) {
  int32_t code = SdlInput::keyCodeOf(k.keysym.sym, k.keysym.scancode);
  // Keys with no engine code send no event at all.
  if (code == 0) return;
  int mod = k.keysym.mod;
  KeyboardEvent e(k.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, code,
                  SdlInput::charCodeOf(k.keysym.sym, mod), (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                  (mod & KMOD_ALT) != 0);
  e.repeat = k.repeat != 0;
  dispatch(stage, e);
}

void mouseButton(const SDL_MouseButtonEvent& b, display::Stage& stage) {
  bool down = b.type == SDL_MOUSEBUTTONDOWN;
  const char* type = nullptr;
  switch (b.button) {
    case SDL_BUTTON_LEFT:
      type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
      break;
    case SDL_BUTTON_MIDDLE:
      type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
      break;
    case SDL_BUTTON_RIGHT:
      type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
      break;
    // Buttons other than left, middle and right send no event.
    default:
      return;
  }
  // The stage's mouse position is set before dispatch, so listeners that read it see where this
  // click happened.
  stage.mouseStageX = b.x;
  stage.mouseStageY = b.y;
  MouseEvent e(type, b.x, b.y);
  // buttonDown is true only for a left press; a release or any other button leaves it false.
  e.buttonDown = down && b.button == SDL_BUTTON_LEFT;
  dispatch(stage, e);
}

void mouseMoved(const SDL_MouseMotionEvent& m, display::Stage& stage) {
  stage.mouseStageX = m.x;
  stage.mouseStageY = m.y;
  MouseEvent e(MouseEvent::MOUSE_MOVE, m.x, m.y);
  // True while the left button is held during the move.
  e.buttonDown = (m.state & SDL_BUTTON_LMASK) != 0;
  dispatch(stage, e);
}

void wheel(const SDL_MouseWheelEvent& w, display::Stage& stage) {
  // A flipped wheel is negated, so the sign of the delta means the same direction either way.
  int32_t delta = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
  // Sideways scrolling has no place in the engine's single wheel delta.
  if (delta == 0) return;
  // Wheel events carry no position of their own, so the last position the mouse events stored on
  // the stage is used.
  MouseEvent e(MouseEvent::MOUSE_WHEEL, stage.mouseStageX, stage.mouseStageY, delta);
  dispatch(stage, e);
}

std::optional<int32_t> findFinger(SDL_TouchID touch, SDL_FingerID finger) {
  auto& fingers = state().fingers;
  for (size_t i = 0; i < fingers.size(); ++i)
    if (fingers[i] && fingers[i]->touch == touch && fingers[i]->finger == finger)
      return static_cast<int32_t>(i);
  return std::nullopt;
}

// Takes the lowest empty slot, or grows the list if none is free. With fingers in slots 0 and 1
// and slot 0 then freed, the next finger gets id 0.
int32_t claimFinger(SDL_TouchID touch, SDL_FingerID finger) {
  auto& fingers = state().fingers;
  for (size_t i = 0; i < fingers.size(); ++i)
    if (!fingers[i]) {
      fingers[i] = Finger{touch, finger};
      return static_cast<int32_t>(i);
    }
  fingers.push_back(Finger{touch, finger});
  return static_cast<int32_t>(fingers.size() - 1);
}

void finger(const SDL_TouchFingerEvent& f, display::Stage& stage, SDL_Window* window) {
  std::optional<int32_t> id = findFinger(f.touchId, f.fingerId);
  // A motion event keeps this type, and so does a down event for a finger that is already down.
  const char* type = TouchEvent::TOUCH_MOVE;
  if (f.type == SDL_FINGERDOWN) {
    // A repeated down of a finger already down counts as a move.
    if (!id) {
      id = claimFinger(f.touchId, f.fingerId);
      type = TouchEvent::TOUCH_BEGIN;
    }
  } else if (f.type == SDL_FINGERUP) {
    type = TouchEvent::TOUCH_END;
  }
  if (!id) return;  // the platform lost the finger's begin
  int w = stage.stageWidth(), h = stage.stageHeight();
  // Positions arrive as fractions from 0 to 1 of the window's size, so a finger at x 0.5 on an
  // 800-wide window lands at 400. Without a window, the stage's size is used.
  if (window) SDL_GetWindowSize(window, &w, &h);
  TouchEvent e(type, *id, f.x * w, f.y * h);
  e.pressure = f.pressure;
  auto& fingers = state().fingers;
  // Counted before an up event frees its slot, so the only finger still down is primary, including
  // on its own release.
  e.isPrimaryTouchPoint =
      std::count_if(fingers.begin(), fingers.end(), [](auto& s) { return s.has_value(); }) == 1;
  // The slot is freed after the event is built, so that id can go to the next finger.
  if (f.type == SDL_FINGERUP) fingers[static_cast<size_t>(*id)].reset();
  dispatch(stage, e);
}

bool hasTouchScreen() {
  // Only direct touch devices count; indirect ones do not turn on touch events.
  for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i)
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
  return false;
}

}  // namespace

void SdlInput::open() {
  State& s = state();
  // Repeated opens do nothing once the subsystem has started, but after a failed start each open
  // tries again.
  if (s.open) return;
  // Without the subsystem the game simply sees no controller.
  s.open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (hasTouchScreen()) ui::Multitouch::supportsTouchEvents = true;
  // From here on, showing or hiding the engine's mouse shows or hides SDL's cursor, and the next
  // line applies the current visibility at once.
  ui::Mouse::onVisibilityChange = [](bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); };
  ui::Mouse::onVisibilityChange(ui::Mouse::isVisible());
}

void SdlInput::close() {
  State& s = state();
  // Unhooks the cursor, so later visibility changes no longer reach SDL.
  ui::Mouse::onVisibilityChange = nullptr;
  for (auto& d : s.devices) closeDevice(d);
  s.devices.clear();
  s.fingers.clear();
  // The subsystem is quit only when open started it, which keeps each init paired with one quit.
  if (s.open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s.open = false;
}

int32_t SdlInput::keyCodeOf(int32_t sdlKey, int32_t scancode) {
  // SDL's letter keys are lower-case characters, so 'a' maps to 65 and 'z' to 90. Digit keys
  // already equal their codes, 48 to 57.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return sdlKey - SDLK_a + 65;
  if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return sdlKey;
  // Layouts whose digit row types symbols still give the digits.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 49 + (scancode - SDL_SCANCODE_1);
  // Going by scancode, key 1 gives 49, key 9 gives 57 and key 0 gives 48, whatever character the
  // layout puts on them.
  if (scancode == SDL_SCANCODE_0) return 48;
  // F1 to F12 give 112 to 123, and F13 to F15 continue at 124 to 126. Keypad 1 to 9 give 97 to
  // 105, and keypad 0 gives 96.
  if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) return 112 + (sdlKey - SDLK_F1);
  if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15) return 124 + (sdlKey - SDLK_F13);
  if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return 97 + (sdlKey - SDLK_KP_1);
  if (sdlKey == SDLK_KP_0) return 96;
  return namedKeyCode(sdlKey);
}

int32_t SdlInput::charCodeOf(int32_t sdlKey, int32_t modifiers) {
  bool shift = (modifiers & KMOD_SHIFT) != 0;
  bool caps = (modifiers & KMOD_CAPS) != 0;
  // For letters, shift and caps lock cancel each other: 'a' with shift gives 'A' (65), and with
  // both shift and caps it gives 'a' again.
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return shift != caps ? sdlKey - 32 : sdlKey;
  // Other printable ASCII keys take their shifted US character only under shift; caps lock does
  // not affect them.
  if (sdlKey >= 32 && sdlKey < 127) return shift ? shifted(sdlKey) : sdlKey;
  // Keypad digits type their digit whatever the modifiers are, since num lock is never checked.
  if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return '1' + (sdlKey - SDLK_KP_1);
  switch (sdlKey) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_DELETE:
      return 127;
    case SDLK_KP_0:
      return '0';
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL:
      return '.';
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_DIVIDE:
      return '/';
    default:
      return 0;
  }
}

int32_t SdlInput::deviceOf(int32_t instanceId) {
  Device* d = findDevice(instanceId);
  return d ? d->number : -1;
}

// Returns true for every input type it knows, even when the handler drops the event.
bool SdlInput::handleEvent(const SDL_Event& event, display::Stage& stage, SDL_Window* window) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key, stage);
      return true;
    case SDL_MOUSEMOTION:
      mouseMoved(event.motion, stage);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(event.button, stage);
      return true;
    case SDL_MOUSEWHEEL:
      wheel(event.wheel, stage);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(event.tfinger, stage, window);
      return true;
    case SDL_JOYDEVICEADDED:
      addDevice(event.jdevice.which, stage);
      return true;
    case SDL_JOYDEVICEREMOVED:
      removeDevice(event.jdevice.which, stage);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;  // the joystick events above cover them
    case SDL_CONTROLLERAXISMOTION:
      axisMoved(event.caxis.which, event.caxis.axis, event.caxis.value, true, stage);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      buttonChanged(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, true,
                    stage);
      return true;
    case SDL_JOYAXISMOTION:
      axisMoved(event.jaxis.which, event.jaxis.axis, event.jaxis.value, false, stage);
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      buttonChanged(event.jbutton.which, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN, false, stage);
      return true;
    case SDL_JOYHATMOTION:
      hatMoved(event.jhat, stage);
      return true;
    case SDL_JOYBALLMOTION:
      ballMoved(event.jball, stage);
      return true;
    default:
      return false;
  }
}

}  // namespace plinth::sdl
