/*
 * Turns stage touch events into four latched swipe directions. With touch support, the constructor
 * puts three listeners on the stage. They forward to privateTouchStart, privateTouchMove and
 * privateTouchEnd, which call onStart, onMove and onEnd and set pressed. Those handlers are bound
 * to swipeStart, swipeMove and swipeEnd, which record the start point, measure the distance and
 * latch directions. Without touch support nothing is registered and the handlers only trace.
 * removed takes the listeners off the stage again.
 */
#include "engine/KVirtualPad.hpp"

#include "corvel/CV.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/TouchEvent.hpp"
#include "plinth/ui/Multitouch.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace engine {

namespace {

// Builds the trace text: the label, the formatted x, " / ", the formatted y, then " touchId : "
// and the id, e.g. " touchId : 1" for id 1.
std::string touchText(const char* what, double x, double y, int32_t id) {
  return std::string(what) + rt::formatReal(x) + " / " + rt::formatReal(y) +
         " touchId : " + std::to_string(id);
}

}  // namespace

const rt::ClassInfo& KVirtualPad::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KVirtualPad", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>& a) {
        // The factory used for creation by name: a missing or null first argument gives a
        // threshold of 50, otherwise the argument's integer value.
        return std::make_shared<KVirtualPad>(!a.empty() && !a[0].isNull() ? a[0].toInt() : 50);
      },
      [](rt::ClassInfo& c) {
        c.addMember("touchable", rt::fieldMember(&KVirtualPad::touchable));
        c.addMember("pressed", rt::fieldMember(&KVirtualPad::pressed));
        c.addMember("seuil", rt::fieldMember(&KVirtualPad::seuil));
        c.addMember("leftStatus", rt::fieldMember(&KVirtualPad::leftStatus));
        c.addMember("rightStatus", rt::fieldMember(&KVirtualPad::rightStatus));
        c.addMember("upStatus", rt::fieldMember(&KVirtualPad::upStatus));
        c.addMember("downStatus", rt::fieldMember(&KVirtualPad::downStatus));
        c.addMember("startx", rt::fieldMember(&KVirtualPad::startx));
        c.addMember("starty", rt::fieldMember(&KVirtualPad::starty));
        c.addMember("distx", rt::fieldMember(&KVirtualPad::distx));
        c.addMember("disty", rt::fieldMember(&KVirtualPad::disty));
      });
  return info;
}

// These defaults only trace; the touch branch below replaces all three.
KVirtualPad::KVirtualPad(int32_t seuil)
    : onStart([](double x, double y, int32_t id) {
        rt::trace("KVirtualPad", 136, touchText("Start at ", x, y, id));
      }),
      onMove([](double x, double y, int32_t id) {
        rt::trace("KVirtualPad", 139, touchText("Move at ", x, y, id));
      }),
      onEnd([](double x, double y, int32_t id) {
        rt::trace("KVirtualPad", 142, touchText("End at ", x, y, id));
      }) {
  using plinth::events::TouchEvent;
  if (!plinth::ui::Multitouch::supportsTouchEvents) {
    touchable = false;
    this->seuil = seuil;
    return;
  }
  touchable = true;
  plinth::ui::Multitouch::inputMode = plinth::ui::MultitouchInputMode::TOUCH_POINT;
  // The listeners go on the stage, not on the pad, so a touch anywhere on the stage drives the
  // pad.
  listen(TouchEvent::TOUCH_BEGIN, &KVirtualPad::privateTouchStart);
  listen(TouchEvent::TOUCH_MOVE, &KVirtualPad::privateTouchMove);
  listen(TouchEvent::TOUCH_END, &KVirtualPad::privateTouchEnd);
  this->seuil = seuil;
  // The touch id is ignored, so every touch point feeds the same swipe state.
  onStart = [this](double x, double y, int32_t) { swipeStart(x, y); };
  onMove = [this](double x, double y, int32_t) { swipeMove(x, y); };
  onEnd = [this](double, double, int32_t) { swipeEnd(); };
}

// Without a stage nothing is registered and no id is kept, so removed later has nothing to take
// off for this type.
void KVirtualPad::listen(const std::string& type, void (KVirtualPad::*handler)(plinth::events::TouchEvent&)) {
  auto* stage = corvel::CV::stage;
  if (!stage) return;
  // The listener keeps only a weak copy of alive_: once the pad is destroyed its shared_ptr goes,
  // and the listener returns before touching this.
  std::weak_ptr<bool> alive = alive_;
  auto id = stage->addEventListener(type, [this, alive, handler](plinth::events::Event& event) {
    if (alive.expired()) return;
    // An event that is not a TouchEvent, arriving under a touch type, ends the program through
    // rt::fail.
    auto* e = dynamic_cast<plinth::events::TouchEvent*>(&event);
    if (!e) rt::fail(rt::kInvalidCast);
    (this->*handler)(*e);
  });
  listeners_.push_back({type, id});
}

// Without touch support the constructor registered nothing. Clearing the list makes a second call
// do nothing.
void KVirtualPad::removed() {
  if (!plinth::ui::Multitouch::supportsTouchEvents) return;
  auto* stage = corvel::CV::stage;
  if (stage)
    for (const auto& l : listeners_) stage->removeEventListener(l.type, l.id);
  listeners_.clear();
}

// pressed changes after the handler runs, so onStart still sees the previous state.
void KVirtualPad::privateTouchStart(plinth::events::TouchEvent& e) {
  onStart(e.stageX, e.stageY, e.touchPointID);
  pressed = true;
}

void KVirtualPad::privateTouchMove(plinth::events::TouchEvent& e) {
  onMove(e.stageX, e.stageY, e.touchPointID);
  pressed = true;
}

void KVirtualPad::privateTouchEnd(plinth::events::TouchEvent& e) {
  onEnd(e.stageX, e.stageY, e.touchPointID);
  pressed = false;
}

// Only the distances are reset here; the latched statuses are cleared by swipeEnd, so a latch held
// from an earlier touch survives until that touch ends.
void KVirtualPad::swipeStart(double x, double y) {
  startx = x;
  starty = y;
  distx = 0;
  disty = 0;
}

// The status is set before the callback runs, so a callback reads the new direction.
void KVirtualPad::swipeMove(double x, double y) {
  // Distances are measured from the touch start, not from the last move. With seuil 50 and a start
  // at x 100, a move to 160 gives distx 60 and fires onRight once. Staying right fires nothing
  // more, and a later move to 40 gives -60 and fires onLeft. The two axes are checked
  // independently, so a diagonal can fire two callbacks in one move.
  distx = x - startx;
  disty = y - starty;
  if (distx > seuil && !rightStatus) {
    rightStatus = true;
    leftStatus = false;
    onRight();
  } else if (distx < -static_cast<double>(seuil) && !leftStatus) {
    leftStatus = true;
    rightStatus = false;
    onLeft();
  }
  if (disty > seuil && !downStatus) {
    downStatus = true;
    upStatus = false;
    onDown();
  } else if (disty < -static_cast<double>(seuil) && !upStatus) {
    upStatus = true;
    downStatus = false;
    onUp();
  }
}

// Clearing all four latches lets the next touch fire any direction again; the start point and the
// distances keep their last values.
void KVirtualPad::swipeEnd() {
  leftStatus = false;
  rightStatus = false;
  upStatus = false;
  downStatus = false;
}

}  // namespace engine
