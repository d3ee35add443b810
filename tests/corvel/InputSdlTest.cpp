// SDL events through the window's translation into the engine's input state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "corvel/CV.hpp"
#include "corvel/utils/Input.hpp"
#include "corvel/utils/Joystick.hpp"
#include "corvel/utils/Key.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"

using corvel::CV;
using corvel::utils::Input;
using corvel::utils::Key;
using plinth::Lib;

namespace {

struct InputSdlTest : ::testing::Test {
  // Frame n runs the scene side step(n), then the input update, as the engine does.
  static void run(int frames, std::function<void(int)> step) {
    // The frame limit makes Lib::create return after that many frames, so checks made after run
    // see what the steps recorded.
    Lib::setFrameLimit(frames);
    Lib::create(
        [step] {
          // The stage and Input are set up inside the start callback, once the window's stage
          // exists.
          CV::stage = Lib::stage();
          Input::enable();
          // The listener lambda is copied into the stage, so the count lives in a shared_ptr to
          // survive across frames.
          auto count = std::make_shared<int>(0);
          Lib::stage()->addEventListener(plinth::events::Event::ENTER_FRAME,
                                         [count, step](plinth::events::Event&) {
                                           // Step runs before update, so events pushed in step n
                                           // are handled before step n + 1, with their edges still
                                           // set when it looks.
                                           step(++*count);
                                           Input::update();
                                         });
        },
        400, 300);
  }

  static void pushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    // Zero-initialised, so every field the test does not set reads as zero.
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
};

// A key tapped between two updates is seen down in one update and up in the next.
TEST_F(InputSdlTest, PAndFStayThemselvesAndATapIsSeenDownForOneUpdate) {
  int seen = 0;
  run(4, [&](int n) {
    if (n == 1) {
      pushKey(SDL_KEYDOWN, SDLK_p, SDL_SCANCODE_P);
      // Left shift on F makes it type a capital F, as keyString shows.
      pushKey(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LSHIFT);
      pushKey(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
      pushKey(SDL_KEYUP, SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    } else if (n == 2) {
      ++seen;
      EXPECT_TRUE(Input::pressed(Key::P));
      EXPECT_TRUE(Input::check(Key::F));
      // F must not be read as the F1 key.
      EXPECT_FALSE(Input::check(Key::F1));
      // RIGHT's down and up were pushed in one batch, yet in this update it is held and not
      // released.
      EXPECT_TRUE(Input::pressed(Key::RIGHT) && Input::check(Key::RIGHT));
      EXPECT_FALSE(Input::released(Key::RIGHT));
      EXPECT_EQ(Input::keyString, "pF");
    } else if (n == 3) {
      ++seen;
      EXPECT_FALSE(Input::pressed(Key::P));
      EXPECT_TRUE(Input::check(Key::P));
      EXPECT_FALSE(Input::pressed(Key::RIGHT));
      EXPECT_TRUE(Input::released(Key::RIGHT));
      EXPECT_FALSE(Input::check(Key::RIGHT));
    }
  });
  // Proves both checking frames ran before the frame limit ended the run.
  EXPECT_EQ(seen, 2);
}

TEST_F(InputSdlTest, MouseButtonsReachTheFlags) {
  run(3, [](int n) {
    if (n == 1) {
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 30;
      e.button.y = 40;
      SDL_PushEvent(&e);
    } else if (n == 2) {
      EXPECT_TRUE(Input::mousePressed && Input::mouseDown);
      // The event's x of 30 is read back through get_mouseStageX.
      EXPECT_EQ(Input::get_mouseStageX(), 30);
    }
  });
}

TEST_F(InputSdlTest, ControllerZeroReportsItsButtonsAndAxis) {
  // Lets the virtual controller's events through even when the window lacks focus; the hint is
  // cleared after the run.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  int index = -1;
  SDL_Joystick* handle = nullptr;
  bool checked = false;
  run(5, [&](int n) {
    if (n == 1) {
      // A virtual game controller with every standard axis and button, attached in frame 1 and
      // opened in frame 2.
      index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    } else if (n == 2) {
      handle = SDL_JoystickOpen(index);
      SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_B, 1);
      SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
      // 16384 is half of the axis range, read back as about 0.5.
      SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    } else if (n == 3) {
      auto pad = Input::joystick(0);
      // Input numbers buttons as SDL's game controller does, so B is 1 and right on the pad is 14.
      EXPECT_TRUE(pad->pressed(1));
      EXPECT_TRUE(pad->check(14));
      EXPECT_NEAR(pad->getAxis(0), 0.5, 1e-4);
      EXPECT_EQ(Input::get_joysticks(), 1);
      checked = true;
      // Closing and detaching inside the run removes the device before the next test.
      SDL_JoystickClose(handle);
      SDL_JoystickDetachVirtual(index);
    }
  });
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
  // Fails if frame 3 never ran.
  EXPECT_TRUE(checked);
}

}  // namespace
