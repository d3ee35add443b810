#pragma once
// A headless engine whose input state is driven by stage events, as the
// platform delivers them, with the pointer placed on the stage directly.
#include <memory>

#include "EngineFixture.hpp"
#include "corvel/utils/Input.hpp"
#include "engine/KInput.hpp"
#include "plinth/events/KeyboardEvent.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/ui/Multitouch.hpp"

namespace engine::testing {

class InputFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    plinth::ui::Multitouch::supportsTouchEvents = touch_;
    start(800, 600);
  }

  static void send(plinth::events::Event& e) { corvel::CV::stage->dispatchEvent(e); }
  static void key(bool down, int32_t code) {
    plinth::events::KeyboardEvent e(
        down ? plinth::events::KeyboardEvent::KEY_DOWN : plinth::events::KeyboardEvent::KEY_UP, code, 0);
    send(e);
  }
  static void pointer(double x, double y) {
    corvel::CV::stage->mouseStageX = x;
    corvel::CV::stage->mouseStageY = y;
  }
  static void button(bool down) {
    plinth::events::MouseEvent e(
        down ? plinth::events::MouseEvent::MOUSE_DOWN : plinth::events::MouseEvent::MOUSE_UP,
        corvel::CV::stage->mouseStageX, corvel::CV::stage->mouseStageY);
    send(e);
  }
  static void touch(const char* type, double x, double y, int32_t id = 0) {
    plinth::events::TouchEvent e(type, id, x, y);
    send(e);
  }
  // Ends the frame's presses and releases, as the frame loop does.
  static void endFrame() { corvel::utils::Input::update(); }

  bool touch_ = false;
};

}  // namespace engine::testing
