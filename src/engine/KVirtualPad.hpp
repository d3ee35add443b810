#pragma once
// Touch swipes as four directions. A movement of more than `seuil` stage
// pixels from where the touch began fires that direction once and latches it
// until the opposite direction fires or the touch ends. Without touch support
// the pad registers nothing and stays at rest.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plinth/events/EventDispatcher.hpp"
#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace plinth::events {
class TouchEvent;
}

namespace engine {

class KVirtualPad : public rt::Object {
  RT_CLASS
 public:
  explicit KVirtualPad(int32_t seuil = 50);

  using TouchHandler = rt::Fn<void(double, double, int32_t)>;

  bool touchable = false;
  bool pressed = false;
  int32_t seuil = 50;
  bool leftStatus = false;
  bool rightStatus = false;
  bool upStatus = false;
  bool downStatus = false;
  double startx = 0;
  double starty = 0;
  double distx = 0;
  double disty = 0;
  // Called without a check: replace them, never clear them.
  rt::Fn<void()> onLeft = [] {};
  rt::Fn<void()> onRight = [] {};
  rt::Fn<void()> onUp = [] {};
  rt::Fn<void()> onDown = [] {};
  // With touch support the swipe handlers; otherwise handlers that only trace.
  TouchHandler onStart;
  TouchHandler onMove;
  TouchHandler onEnd;

  virtual bool isLeft() { return leftStatus; }
  virtual bool isRight() { return rightStatus; }
  virtual bool isUp() { return upStatus; }
  virtual bool isDown() { return downStatus; }
  virtual void privateTouchStart(plinth::events::TouchEvent& event);
  virtual void privateTouchMove(plinth::events::TouchEvent& event);
  virtual void privateTouchEnd(plinth::events::TouchEvent& event);
  virtual bool Pressed() { return pressed; }
  // Takes the stage listeners off; nothing else changes.
  virtual void removed();

 private:
  void swipeStart(double x, double y);
  void swipeMove(double x, double y);
  void swipeEnd();
  void listen(const std::string& type, void (KVirtualPad::*handler)(plinth::events::TouchEvent&));

  struct StageListener {
    std::string type;
    plinth::events::ListenerId id;
  };
  // The stage's listeners may outlive the pad; they check it is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<StageListener> listeners_;
};

}  // namespace engine
