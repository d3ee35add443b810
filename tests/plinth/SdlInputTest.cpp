/*
 * Checks the SDL input layer: SdlInput's static key helpers are tested directly, and the other
 * tests push synthetic SDL events into the queue while a real 400 by 300 window runs a set number
 * of frames through Lib. The fixture's run() puts stage listeners that turn each keyboard, mouse,
 * touch and joystick event into one text line in log, and an ENTER_FRAME listener that calls the
 * test's step with the frame number, counted from 1. A step pushes events during one frame, and
 * the expected log shows what the stage received and in which frame. Several tests check the hold:
 * a release queued in the same frame as its press is delivered one frame later.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/JoystickEvent.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/sdl/SdlInput.hpp"
#include "plinth/sdl/SdlWindow.hpp"
#include "plinth/ui/Mouse.hpp"

using plinth::Lib;
using plinth::events::Event;
using plinth::events::JoystickEvent;
using plinth::events::KeyboardEvent;
using plinth::events::MouseEvent;
using plinth::events::TouchEvent;
using plinth::sdl::SdlInput;

namespace {

// keyCodeOf gives the engine code; letters and digits get their uppercase ASCII value (SDLK_a
// gives 65, SDLK_0 gives 48), and a key with no engine code gets 0, as MUTE does.
TEST(SdlInputKeysTest, KeysGetTheEngineCodes) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    int32_t code;
  };
  // The ampersand case expects 49 from scancode 1, so the physical key's scancode, not the typed
  // symbol, decides the code on the digit row.
  for (Case c :
       {Case{SDLK_a, SDL_SCANCODE_A, 65}, Case{SDLK_p, SDL_SCANCODE_P, 80}, Case{SDLK_z, SDL_SCANCODE_Z, 90},
        Case{SDLK_0, SDL_SCANCODE_0, 48}, Case{SDLK_9, SDL_SCANCODE_9, 57},
        // a layout whose digit row types symbols
        Case{SDLK_AMPERSAND, SDL_SCANCODE_1, 49}, Case{SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        Case{SDLK_UP, SDL_SCANCODE_UP, 38}, Case{SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        Case{SDLK_DOWN, SDL_SCANCODE_DOWN, 40}, Case{SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, Case{SDLK_TAB, SDL_SCANCODE_TAB, 9},
        Case{SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, Case{SDLK_F1, SDL_SCANCODE_F1, 112},
        Case{SDLK_F12, SDL_SCANCODE_F12, 123}, Case{SDLK_F15, SDL_SCANCODE_F15, 126},
        Case{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16}, Case{SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        Case{SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 20}, Case{SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        Case{SDLK_KP_7, SDL_SCANCODE_KP_7, 103}, Case{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 108},
        Case{SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 16777234},
        Case{SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219}, Case{SDLK_MUTE, SDL_SCANCODE_MUTE, 0}})
    EXPECT_EQ(SdlInput::keyCodeOf(c.key, c.scancode), c.code) << SDL_GetKeyName(c.key);
}

// Shift and caps lock each flip a letter's case, so both together give lowercase 'f'; control does
// not suppress the character; shift on a digit gives its symbol; keypad digits type the digit;
// arrows and function keys type nothing (0).
TEST(SdlInputKeysTest, LettersAlwaysTypeACharacterInTheCaseOfTheModifiers) {
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_p, KMOD_NONE), 'p');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_p, KMOD_LSHIFT), 'P');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_f, KMOD_CAPS), 'F');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_f, KMOD_CAPS | KMOD_RSHIFT), 'f');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_c, KMOD_LCTRL), 'c');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_1, KMOD_SHIFT), '!');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_SPACE, KMOD_NONE), ' ');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_KP_5, KMOD_NONE), '5');
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_LEFT, KMOD_NONE), 0);
  EXPECT_EQ(SdlInput::charCodeOf(SDLK_F1, KMOD_NONE), 0);
}

// Each test gets a new fixture, so log starts empty for every test.
struct SdlInputTest : ::testing::Test {
  // Runs a window for `frames` frames, calling step(n) on frame n; every
  // input event the stage hears is written to the log.
  void run(int frames, std::function<void(int)> step) {
    // The frame limit makes Lib::create return once the window has run that many frames, so run
    // blocks and log is complete when it returns.
    Lib::setFrameLimit(frames);
    // The lambda runs once the stage exists; 400, 300 is the stage size, which the touch test
    // relies on when finger positions are scaled.
    Lib::create(
        [&] {
          auto* stage = Lib::stage();
          for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
            stage->addEventListener(type, [this](Event& e) {
              // The static_cast holds because this listener is added only for the keyboard event
              // types.
              auto& k = static_cast<KeyboardEvent&>(e);
              // Gives lines such as "keyDown 80 112" for an unshifted p, with " shift" and "
              // repeat" added when those flags are set.
              log.push_back(k.type + " " + std::to_string(k.keyCode) + " " + std::to_string(k.charCode) +
                            (k.shiftKey ? " shift" : "") + (k.repeat ? " repeat" : ""));
            });
          for (const char* type :
               {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::RIGHT_MOUSE_DOWN,
                MouseEvent::RIGHT_MOUSE_UP, MouseEvent::MIDDLE_MOUSE_UP, MouseEvent::MOUSE_WHEEL})
            stage->addEventListener(type, [this](Event& e) {
              auto& m = static_cast<MouseEvent&>(e);
              // Coordinates are cut to int; only wheel lines also carry the delta.
              log.push_back(m.type + " " + std::to_string(int(m.stageX)) + "," +
                            std::to_string(int(m.stageY)) +
                            (m.type == MouseEvent::MOUSE_WHEEL ? " " + std::to_string(m.delta) : ""));
            });
          for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END})
            stage->addEventListener(type, [this](Event& e) {
              auto& t = static_cast<TouchEvent&>(e);
              log.push_back(t.type + " " + std::to_string(t.touchPointID) + " " +
                            std::to_string(int(t.stageX)) + "," + std::to_string(int(t.stageY)));
            });
          for (const char* type :
               {JoystickEvent::DEVICE_ADDED, JoystickEvent::DEVICE_REMOVED, JoystickEvent::BUTTON_DOWN,
                JoystickEvent::BUTTON_UP, JoystickEvent::AXIS_MOVE, JoystickEvent::HAT_MOVE})
            stage->addEventListener(type, [this](Event& e) {
              auto& j = static_cast<JoystickEvent&>(e);
              std::string line = j.type + " " + std::to_string(j.device);
              // Arrival and removal lines carry only the device number; every other joystick line
              // also carries the id.
              if (j.type != JoystickEvent::DEVICE_ADDED && j.type != JoystickEvent::DEVICE_REMOVED)
                line += " " + std::to_string(j.id);
              if (j.type == JoystickEvent::AXIS_MOVE)
                line += " " + std::to_string(j.axis.size()) + " " + std::to_string(j.axis.at(j.id));
              if (j.type == JoystickEvent::HAT_MOVE)
                line += " " + std::to_string(int(j.x)) + "," + std::to_string(int(j.y));
              log.push_back(line);
            });
          // The counter sits in a shared_ptr because the listener is copied into the stage;
          // starting at 0, the first frame calls step(1).
          auto count = std::make_shared<int>(0);
          // count and step are captured by value, so the listener does not depend on run's locals.
          stage->addEventListener(Event::ENTER_FRAME, [count, step](Event&) { step(++*count); });
        },
        400, 300);
  }

  // Builds a keyboard event with the press state taken from its type; the modifiers and repeat
  // flag default to none.
  static void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                      Uint8 repeat = 0) {
    // Zero-initialized, so every field not set below, such as windowID, is 0.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  std::vector<std::string> log;
};

// All the events go in during frame 1: the repeat press passes at once, shift+F gives 70 70, the
// left arrow types 0, MUTE makes no line, and only p's release waits for the next frame.
TEST_F(SdlInputTest, KeyEventsCarryEngineCodesCharactersAndRepeats) {
  run(3, [](int n) {
    // Frames 2 and 3 push nothing; they give the held release a frame in which to arrive.
    if (n != 1) return;
    pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P);
    pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_NONE, 1);
    pushKey(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P);
    pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LSHIFT);
    pushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    pushKey(SDL_KEYDOWN, SDLK_MUTE, SDL_SCANCODE_MUTE);  // no engine code: dropped
  });
  // P's release, in its press's frame, comes a frame later.
  EXPECT_EQ(log, (std::vector<std::string>{"keyDown 80 112", "keyDown 80 112 repeat", "keyDown 70 70 shift",
                                           "keyDown 37 0", "keyUp 80 112"}));
}

// The left button maps to mouseDown/mouseUp, the right to the rightMouse events and the middle to
// middleMouseUp, each at the event's own position.
TEST_F(SdlInputTest, MouseButtonsAndTheWheelBecomeStageEvents) {
  run(3, [](int n) {
    if (n != 1) return;
    auto button = [](Uint32 type, Uint8 which, int x, int y) {
      SDL_Event e{};
      e.type = type;
      e.button.button = which;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    };
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 22);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 13, 23);
    // A wheel event carries no position, so its lines show 13,23, the last position a button event
    // gave.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    SDL_PushEvent(&wheel);
    wheel.wheel.y = 1;
    // With the flipped direction the sign is inverted: y = 1 is logged as -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&wheel);
    wheel.wheel.y = 0;  // sideways only
    wheel.wheel.x = 3;
    // No third wheel line is expected: an event with no vertical movement makes no stage event.
    SDL_PushEvent(&wheel);
  });
  // The left button's release, in its press's frame, comes a frame later.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown 10,20", "rightMouseDown 12,22", "middleMouseUp 13,23",
                                           "mouseWheel 13,23 -2", "mouseWheel 13,23 -1", "mouseUp 11,21"}));
}

// A press and its release that arrive between two frames would never be seen
// held by code reading the button once a frame: the release, and every later
// event of that button, waits for the next frame; so does a press after a
// release of the same button, or the button would seem held throughout.
// Events of other inputs pass at once.
TEST_F(SdlInputTest, AReleaseInThePressesFrameWaitsForTheNextFrame) {
  // y stays 0, so every line ends in ",0"; x tells the presses apart.
  auto button = [](Uint32 type, Uint8 which, int x) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    SDL_PushEvent(&e);
  };
  // Lines pushed in step(n) show up after "frame n" and before "frame n+1", or later when held.
  run(8, [&](int n) {
    // Logged before any push, so every event line falls between the markers of the frames in which
    // it was delivered.
    log.push_back("frame " + std::to_string(n));
    if (n == 1) {
      button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1);
      button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2);
      pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P);  // another input: at once
      button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3);
      button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 4);
    } else if (n == 6) {
      button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5);  // no press this frame: at once
      button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 6);
      button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7);  // another button: at once
    }
  });
  // The held left events come out one per frame, up 2 in frame 2, down 3 in 3 and up 4 in 4, so
  // the button alternates between held and free; in frame 6 nothing is pending, so all three pass
  // at once.
  EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "mouseDown 1,0", "keyDown 80 112", "frame 2",
                                           "mouseUp 2,0", "frame 3", "mouseDown 3,0", "frame 4",
                                           "mouseUp 4,0", "frame 5", "frame 6", "rightMouseUp 5,0",
                                           "mouseDown 6,0", "rightMouseUp 7,0", "frame 7", "frame 8"}));
}

// A key or controller button tapped between two frames is seen down for one
// frame and up in the next, tap after tap; later events keep their order.
TEST_F(SdlInputTest, AKeyOrControllerTapWithinOneFrameIsSeenForOneFrame) {
  // Turned on for this test only and reset after run, so other tests get SDL's default.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int index = -1;
  SDL_Joystick* handle = nullptr;
  auto pad = [&](Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = SDL_JoystickInstanceID(handle);
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  };
  run(11, [&](int n) {
    if (n == 1) {
      // Attached with no hats; its arrival is logged in frame 2 and cleared in frame 3, so the
      // expected list starts at frame 3.
      index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
      ASSERT_GE(index, 0) << SDL_GetError();
      handle = SDL_JoystickOpen(index);
      ASSERT_NE(handle, nullptr);
      return;
    }
    // Done before the marker is written, so only deviceAdded is dropped.
    if (n == 3) log.clear();  // the controller's arrival
    log.push_back("frame " + std::to_string(n));
    if (n == 3) {
      pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F);
      pushKey(SDL_KEYUP, SDLK_f, SDL_SCANCODE_F);
      pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F);  // a second tap: seen after a frame with F up
      pushKey(SDL_KEYUP, SDLK_f, SDL_SCANCODE_F);
    } else if (n == 8) {
      pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P);
      pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P, KMOD_NONE, 1);
      pushKey(SDL_KEYUP, SDLK_c, SDL_SCANCODE_C);  // another key: at once
      // Button A is logged as id 0 on device 0; its release in the same frame is held, just as the
      // key taps are.
      pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
      pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
      // Queued behind the pad's held release, so it comes in frame 9 after "buttonUp 0 0"; the
      // order of later events is kept.
      pushKey(SDL_KEYUP, SDLK_p, SDL_SCANCODE_P);
    }
  });
  // Called after run returns, so the controller stays attached while all frames run.
  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
  EXPECT_EQ(
      log, (std::vector<std::string>{
               "frame 3", "keyDown 70 102", "frame 4", "keyUp 70 102", "frame 5", "keyDown 70 102", "frame 6",
               "keyUp 70 102", "frame 7", "frame 8", "keyDown 80 112", "keyDown 80 112 repeat", "keyUp 67 99",
               "buttonDown 0 0", "frame 9", "buttonUp 0 0", "keyUp 80 112", "frame 10", "frame 11"}));
}

// Closing the window or quitting ends the loop in the turn it arrives, even
// behind a tap the hold keeps for the next frame.
TEST_F(SdlInputTest, ACloseBehindAHeldTapEndsTheLoopAtOnce) {
  // Both a window-close event and a quit are tried, each in a fresh run of up to 10 frames.
  for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_QUIT)}) {
    // Each failure is labelled with the event type being tried.
    SCOPED_TRACE(type);
    log.clear();
    int frames = 0;
    run(10, [&](int n) {
      frames = n;
      log.push_back("frame " + std::to_string(n));
      if (n != 2) return;
      pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F);
      pushKey(SDL_KEYUP, SDLK_f, SDL_SCANCODE_F);
      SDL_Event close{};
      close.type = type;
      // The window id is that of the engine's current window, so the close event is for the window
      // that is running.
      close.window.windowID = SDL_GetWindowID(plinth::sdl::SdlWindow::current()->window());
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&close);
    });
    // frames stops at 2: the loop ended while frame 2's events were handled, the key press was
    // logged, and the held release was never delivered.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "frame 2", "keyDown 70 102"}));
  }
}

// Finger positions are fractions of the window, so (0.5, 0.5) on 400 by 300 gives 200,150 and
// (0.25, 0) gives 100,0; finger ids 900 and 901 become touch points 0 and 1.
TEST_F(SdlInputTest, FingersArePlacedOnTheWindowAndNumberedFromZero) {
  run(3, [](int n) {
    if (n != 1) return;
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.touchId = 7;
      e.tfinger.fingerId = id;
      e.tfinger.x = x;
      e.tfinger.y = y;
      SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 901, 0.25f, 0.0f);
    finger(SDL_FINGERMOTION, 900, 1.0f, 1.0f);
    finger(SDL_FINGERUP, 900, 1.0f, 1.0f);
    finger(SDL_FINGERMOTION, 555, 0, 0);  // never began
    finger(SDL_FINGERDOWN, 902, 0, 0);    // takes the freed number
  });
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin 0 200,150", "touchBegin 1 100,0",
                                           "touchMove 0 400,300", "touchEnd 0 400,300", "touchBegin 0 0,0"}));
}

TEST_F(SdlInputTest, AVirtualControllerArrivesReportsAndLeaves) {
  // The dummy window never has the keyboard focus, and SDL keeps controller
  // events from windows without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int index = -1;
  SDL_Joystick* handle = nullptr;
  // Frame 1 attaches, with one hat; frame 2 opens and sets button, axis and hat; frame 3 checks
  // the device number and releases A; frame 4 closes and detaches; frames 5 and 6 let the removal
  // events arrive.
  run(6, [&](int n) {
    if (n == 1) {
      index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 1);
      ASSERT_GE(index, 0) << SDL_GetError();
    } else if (n == 2) {
      handle = SDL_JoystickOpen(index);
      ASSERT_NE(handle, nullptr);
      SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 1);
      // The axis minimum, -32768, is logged as -1.000000: axis values are scaled to the range -1
      // to 1.
      SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, -32768);
      // The left-up hat is logged as -1,-1: left gives negative x and up gives negative y.
      SDL_JoystickSetVirtualHat(handle, 0, SDL_HAT_LEFTUP);
    } else if (n == 3) {
      // deviceOf maps SDL's instance id to the engine's device number, here 0 for the only
      // controller.
      EXPECT_EQ(SdlInput::deviceOf(SDL_JoystickInstanceID(handle)), 0);
      SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 0);
    } else if (n == 4) {
      SDL_JoystickClose(handle);
      SDL_JoystickDetachVirtual(index);
    }
  });
  // SDL centres the axes and hats of a controller that leaves.
  std::vector<std::string> expected{"deviceAdded 0",     "buttonDown 0 0", "axisMove 0 0 6 -1.000000",
                                    "hatMove 0 0 -1,-1", "buttonUp 0 0",   "axisMove 0 0 6 0.000000",
                                    "hatMove 0 0 0,0",   "deviceRemoved 0"};
  // The order of events within one update is SDL's; compare as sets of lines.
  std::sort(log.begin(), log.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(log, expected);
  // Reset so later tests get SDL's default again.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

// Mouse::hide and Mouse::show act on SDL's cursor straight away, within the frame.
TEST_F(SdlInputTest, TheCursorFollowsTheMouseVisibility) {
  run(2, [](int n) {
    if (n != 1) return;
    plinth::ui::Mouse::hide();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    plinth::ui::Mouse::show();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  });
  // Once the window has gone, the mouse is shown again and no visibility hook remains set.
  EXPECT_TRUE(plinth::ui::Mouse::isVisible());
  EXPECT_FALSE(plinth::ui::Mouse::onVisibilityChange);
}

}  // namespace
