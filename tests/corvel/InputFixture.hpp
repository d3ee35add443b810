/*
 * Gives input tests a headless 800 by 600 stage registered as the engine's stage, a fresh screen
 * and an enabled Input, with elapsed fixed at 0.1 seconds per update. Each helper builds one
 * platform event and dispatches it on that stage, so Input's own listeners handle it. frame() runs
 * Input::update, which ends the pressed and released edges. Touch support is set before enable so
 * that Input picks it up, and enable runs after the stage is set because it does nothing without
 * one.
 */
#pragma once
// A headless stage with the engine's screen and an enabled Input, and helpers
// that deliver stage events the way the platform does.
#include <gtest/gtest.h>

#include <memory>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "corvel/utils/Gesture.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/JoystickEvent.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/ui/Multitouch.hpp"

class InputFixture : public ::testing::Test {
 protected:
  using Input = corvel::utils::Input;

  void SetUp() override {
    plinth::ui::Multitouch::supportsTouchEvents = true;
    plinth::Lib::createHeadless([] {}, 800, 600);
    corvel::CV::stage = plinth::Lib::stage();
    corvel::CV::renderMode = corvel::RenderMode::HARDWARE;
    corvel::CV::screen = std::make_shared<corvel::Screen>();
    corvel::CV::elapsed = 0.1;
    Input::enable();
  }

  static void send(plinth::events::Event& e) { corvel::CV::stage->dispatchEvent(e); }
  // A letter or digit key: its code and the character it types.
  static void keyDown(int32_t code, int32_t charCode, bool shift = false) {
    plinth::events::KeyboardEvent e(plinth::events::KeyboardEvent::KEY_DOWN, code, charCode, shift);
    send(e);
  }
  static void keyUp(int32_t code, int32_t charCode) {
    plinth::events::KeyboardEvent e(plinth::events::KeyboardEvent::KEY_UP, code, charCode);
    send(e);
  }
  static void mouse(const char* type, int32_t delta = 0) {
    // The mouse position is always (0, 0); only the type and the wheel delta vary.
    plinth::events::MouseEvent e(type, 0, 0, delta);
    send(e);
  }
  static void touch(const char* type, int32_t id, double x, double y) {
    plinth::events::TouchEvent e(type, id, x, y);
    send(e);
  }
  static void joy(const char* type, int32_t device, int32_t id, double x = 0, double y = 0) {
    plinth::events::JoystickEvent e(type, device, id, x, y);
    send(e);
  }
  static void frame() { Input::update(); }
};
