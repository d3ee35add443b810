#pragma once
// The game's view of input: named inputs with edge detection, the mouse
// corrected for the engine's display offset, and the click and drag machinery
// behind zones, all class-level. An instance, rarely wanted, forwards the
// stage's touch and mouse events to replaceable functions.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvel/Entity.hpp"
#include "corvel/utils/Input.hpp"
#include "plinth/events/EventDispatcher.hpp"
#include "rt/Fn.hpp"

namespace plinth::events {
class MouseEvent;
class TouchEvent;
}  // namespace plinth::events

namespace engine {

class KInput : public corvel::Entity {
  RT_CLASS
 public:
  using Target = std::shared_ptr<rt::Object>;
  using Callback = rt::Fn<void()>;
  using DragCallback = rt::Fn<void(double, double)>;

  // The second flag has no effect.
  explicit KInput(bool touch = true, bool second = false, bool mouse = false);
  ~KInput() override;

  static void initStatics();

  static inline bool touchable = false;
  // The last state each name's edge questions saw; shared by pressed and released.
  static inline std::map<std::string, bool> pressedKeys;
  static inline int32_t androidBack = 27;
  static inline int32_t androidMenu = 16777234;
  static inline int32_t androidVolUp = 24;
  static inline int32_t androidVolDown = 25;
  static inline Target dragged;
  static inline Target dragHover;
  static inline double dragPrevX = 0;
  static inline double dragPrevY = 0;
  // Click targets under the pointer and those pressed, by identity. They keep
  // their targets alive, so a new object can never inherit a dead one's state.
  static inline std::vector<Target> hovered;
  static inline std::vector<Target> mdowned;

  static void define(const std::string& name, corvel::utils::Input::KeyList keys);
  static void define(const std::string& name, std::vector<int32_t> keys);
  static bool check(const std::string& name);
  static bool pressed(const std::string& name);
  static bool released(const std::string& name);
  // The callback runs when the input went from up to held since this name's
  // memory was last written; with track false the memory is left as it was.
  static void onKeyPressed(const std::string& name, Callback callback, bool track = true);
  static void onKeyReleased(const std::string& name, Callback callback, bool track = true);

  // The screen's mouse less the engine's offset over the screen scale.
  static int32_t get_mouseX();
  static int32_t get_mouseY();
  static bool get_mouseDown() { return corvel::utils::Input::mouseDown; }
  static bool get_mouseUp() { return corvel::utils::Input::mouseUp; }
  static bool get_mousePressed() { return corvel::utils::Input::mousePressed; }
  static bool get_mouseReleased() { return corvel::utils::Input::mouseReleased; }
  static bool get_rightMouseDown() { return corvel::utils::Input::rightMouseDown; }
  static bool get_rightMouseUp() { return corvel::utils::Input::rightMouseUp; }
  static bool get_rightMousePressed() { return corvel::utils::Input::rightMousePressed; }
  static bool get_rightMouseReleased() { return corvel::utils::Input::rightMouseReleased; }
  static bool get_middleMouseDown() { return corvel::utils::Input::middleMouseDown; }
  static bool get_middleMouseUp() { return corvel::utils::Input::middleMouseUp; }
  static bool get_middleMousePressed() { return corvel::utils::Input::middleMousePressed; }

  // One step of the click machinery for target. "rect": top-left (x, y), size
  // w × h; any other shape: a circle of centre (x, y) and diameter w. Null
  // callbacks are skipped. The callbacks are taken by value so that one may
  // clear or replace the zone fields they came from while it runs.
  static void cliquable(const Target& target, double x, double y, double w, double h,
                        Callback onClick = nullptr, Callback onHover = nullptr, Callback onOut = nullptr,
                        Callback onPress = nullptr, const std::string& shape = "rect");
  static void cliquableRect(const Target& target, double x, double y, double w, double h,
                            Callback onClick = nullptr, Callback onHover = nullptr, Callback onOut = nullptr,
                            Callback onPress = nullptr);
  static void cliquableCircle(const Target& target, double x, double y, double d, Callback onClick = nullptr,
                              Callback onHover = nullptr, Callback onOut = nullptr,
                              Callback onPress = nullptr);
  static bool isHovered(const Target& target);
  static bool isMdowned(const Target& target);
  static void resetCliquable();

  // One step of the drag machinery. Without onDrag the target's "moveBy" is
  // called by name with the movement.
  static void draggable(const Target& target, double x, double y, double w, double h,
                        DragCallback onDrag = nullptr, Callback onOver = nullptr, Callback onOut = nullptr,
                        const std::string& shape = "rect");
  static void draggableRect(const Target& target, double x, double y, double w, double h,
                            DragCallback onDrag = nullptr, Callback onOver = nullptr,
                            Callback onOut = nullptr);
  static void draggableCircle(const Target& target, double x, double y, double d,
                              DragCallback onDrag = nullptr, Callback onOver = nullptr,
                              Callback onOut = nullptr);
  static void resetDraggable();

  rt::Fn<void(double, double, int32_t)> onTouchStart = [](double, double, int32_t) {};
  rt::Fn<void(double, double, int32_t)> onTouchMove = [](double, double, int32_t) {};
  rt::Fn<void(double, double, int32_t)> onTouchEnd = [](double, double, int32_t) {};
  rt::Fn<void(double, double)> onMouseDown = [](double, double) {};
  rt::Fn<void(double, double)> onMouseMove = [](double, double) {};
  rt::Fn<void(double, double)> onMouseUp = [](double, double) {};
  rt::Fn<void(double, double, double)> onAccelero = [](double, double, double) {};

  // Takes the touch listeners off the stage; the mouse listeners stay.
  void removed() override;
  virtual void privateTouchStart(plinth::events::TouchEvent& event);
  virtual void privateTouchMove(plinth::events::TouchEvent& event);
  virtual void privateTouchEnd(plinth::events::TouchEvent& event);
  virtual void privateMouseDown(plinth::events::MouseEvent& event);
  virtual void privateMouseMove(plinth::events::MouseEvent& event);
  virtual void privateMouseUp(plinth::events::MouseEvent& event);

 private:
  struct StageListener {
    std::string type;
    plinth::events::ListenerId id;
  };
  template <class E>
  void listen(const std::string& type, void (KInput::*handler)(E&), bool useCapture, int priority,
              std::vector<StageListener>& into);

  // Listeners left on the stage outlive this instance; they check it is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<StageListener> touchListeners_;
  std::vector<StageListener> mouseListeners_;
};

}  // namespace engine
