#pragma once
// A headless stage with the engine's screen and an enabled input state, the
// game's statics at their start values, and helpers that deliver keys and
// controller events the way the platform does.
#include <gtest/gtest.h>

#include <memory>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "corvel/utils/Input.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/JoystickEvent.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "rt/Trace.hpp"

namespace game_testing {

class GameFixture : public ::testing::Test {
 protected:
  using Input = corvel::utils::Input;

  void SetUp() override {
    previousTrace = rt::setTraceHandler([](const std::string&, int, const std::string&) {});
    plinth::Lib::createHeadless([] {}, 1200, 700);
    corvel::CV::stage = plinth::Lib::stage();
    corvel::CV::screen = std::make_shared<corvel::Screen>();
    corvel::CV::elapsed = 0.1;
    Input::enable();
  }
  void TearDown() override { rt::setTraceHandler(previousTrace); }

  static void send(plinth::events::Event& e) { corvel::CV::stage->dispatchEvent(e); }
  // Letter keys carry their character code, as the platform delivers them.
  static int32_t charOf(int32_t code) { return code >= 65 && code <= 90 ? code + 32 : (code == 32 ? 32 : 0); }
  static void keyDown(int32_t code) {
    plinth::events::KeyboardEvent e(plinth::events::KeyboardEvent::KEY_DOWN, code, charOf(code));
    send(e);
  }
  static void keyUp(int32_t code) {
    plinth::events::KeyboardEvent e(plinth::events::KeyboardEvent::KEY_UP, code, charOf(code));
    send(e);
  }
  static void joy(const char* type, int32_t id, double x = 0) {
    plinth::events::JoystickEvent e(type, 0, id, x, 0);
    send(e);
  }
  // The end of a frame: the per-frame edges are cleared.
  static void endFrame() { Input::update(); }

  rt::TraceHandler previousTrace;
};

}  // namespace game_testing
