/*
 * Classifies touches into gesture kinds with a state machine in update(), which Input::update runs
 * each frame after stepping the touches. The gestures map holds one GestureType record per kind. A
 * record is created on its first start or finish and is never removed. start leaves an active
 * record alone, so a gesture restarted every frame keeps its starting point and its accumulated
 * time. The tuning values and the recogniser state are statics, exposed through the reflection
 * record; initStatics restores their defaults.
 */
#include "corvel/utils/Gesture.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/utils/Input.hpp"
#include "corvel/utils/Touch.hpp"

namespace corvel::utils {

namespace {
double fromStart(const Touch& t) { return std::hypot(t.x - t.startX, t.y - t.startY); }
}  // namespace

const rt::ClassInfo& Gesture::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.utils.Gesture", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.initStatics = &Gesture::initStatics;
        auto real = [&c](const char* name, double& field) {
          c.addStatic(
              name, [&field] { return rt::Value(field); },
              [&field](const rt::Value& v) { field = v.toReal(); });
        };
        real("longPressTime", longPressTime);
        real("doubleTapTime", doubleTapTime);
        real("deadZone", deadZone);
        real("_lastTap", _lastTap);
        c.addStatic(
            "enabled", [] { return rt::Value(enabled); }, [](const rt::Value& v) { enabled = v.toBool(); });
        // An unset mode reads as a null value. A written integer is clamped to 0..5, the
        // GestureMode range, and a written null clears the mode.
        c.addStatic(
            "mode", [] { return mode ? rt::Value(static_cast<int32_t>(*mode)) : rt::Value(); },
            [](const rt::Value& v) {
              if (v.isNull())
                mode.reset();
              else
                mode = static_cast<GestureMode>(std::clamp(v.toInt(), 0, 5));
            });
      });
  return info;
}

void Gesture::initStatics() {
  longPressTime = 0.5;
  doubleTapTime = 0.5;
  deadZone = 5;
  enabled = false;
  mode.reset();
  gestures.clear();
  _lastTap = 0;
}

void Gesture::enable() {
  enabled = true;
  mode = GestureMode::READY;
}

bool Gesture::isActive(int32_t type) {
  auto it = gestures.find(type);
  return it != gestures.end() && it->second->active;
}

bool Gesture::check(int32_t type) { return isActive(type); }

bool Gesture::pressed(int32_t type) {
  auto it = gestures.find(type);
  return it != gestures.end() && it->second->pressed;
}

bool Gesture::released(int32_t type) {
  auto it = gestures.find(type);
  return it != gestures.end() && it->second->released;
}

std::shared_ptr<GestureType> Gesture::get(int32_t type) { return isActive(type) ? gestures[type] : nullptr; }

std::shared_ptr<GestureType> Gesture::record(int32_t type) {
  auto& g = gestures[type];
  // Creates the record on first use, so finish() on a kind that was never started adds a record
  // and marks it released.
  if (!g) g = std::make_shared<GestureType>();
  return g;
}

void Gesture::start(int32_t type, std::optional<double> x, std::optional<double> y) {
  auto g = record(type);
  if (g->active) return;
  g->start(x, y);
}

void Gesture::finish(int32_t type) { record(type)->release(); }

void Gesture::finishAll() {
  for (auto& [type, g] : gestures)
    if (g->active) g->release();
}

std::shared_ptr<Touch> Gesture::getTouch(const std::map<int32_t, std::shared_ptr<Touch>>& touches,
                                         const std::vector<int32_t>& touchOrder, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= touchOrder.size()) return nullptr;
  auto it = touches.find(touchOrder[static_cast<size_t>(index)]);
  return it == touches.end() ? nullptr : it->second;
}

void Gesture::update() {
  for (auto& [type, g] : gestures) g->update();

  auto& order = Input::_touchOrder;
  auto& touches = Input::_touches;
  int32_t n = 0;
  // Drops order ids whose touch is gone while counting the fingers. A touch counts unless it is
  // both released and already has time recorded.
  for (size_t i = 0; i < order.size();) {
    auto it = touches.find(order[i]);
    if (it == touches.end()) {
      order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!(it->second->released && it->second->time != 0)) ++n;
    ++i;
  }

  // The tap window shrinks by elapsed / doubleTapTime on each update. With doubleTapTime 0.5 and
  // elapsed 0.1 it goes 1, 0.8, 0.6 and so on, and is held at 0 after about five updates.
  if (_lastTap > 0) _lastTap = std::max(0.0, _lastTap - CV::elapsed / doubleTapTime);

  // Every id left in the order list has a touch.
  std::shared_ptr<Touch> first = getTouch(touches, order, 0);
  std::shared_ptr<Touch> second = getTouch(touches, order, 1);

  switch (mode.value_or(GestureMode::READY)) {
    case GestureMode::READY:
      if (n == 1) {
        mode = GestureMode::SINGLE_TOUCH;
        return;
      }
      if (n >= 2) mode = GestureMode::MULTI_TOUCH;
      break;
    case GestureMode::SINGLE_TOUCH:
      if (n == 1) {
        if (fromStart(*first) > deadZone)
          mode = GestureMode::SINGLE_MOVE;
        else if (first->time >= longPressTime)
          start(LONG_PRESS, first->x, first->y);
      } else if (n == 0) {
        mode = GestureMode::READY;
        // The lifted finger is dropped only after this update; without it
        // (its id reused by a new touch in between) there is nothing to place.
        if (!first) break;
        // A hold of at least longPressTime ends as the long press already started while holding. A
        // shorter touch is a double tap if the previous tap's window is still open. Example: a 0.2
        // touch with _lastTap at 0 starts TAP and opens the window, and because n is 0 the
        // finishAll below releases it in the same update.
        int32_t kind = LONG_PRESS;
        if (first->time < longPressTime) kind = _lastTap > 0 ? DOUBLE_TAP : TAP;
        if (!isActive(kind)) {
          start(kind, first->x, first->y);
          if (kind == TAP) _lastTap = 1;
        }
      } else {
        mode = GestureMode::MULTI_TOUCH;
        return;
      }
      break;
    case GestureMode::SINGLE_MOVE:
      if (n == 0) {
        mode = GestureMode::READY;
        break;
      }
      {
        // MOVE keeps the finger's starting point from its first start. Only the end point and the
        // magnitude follow the finger on each update.
        start(MOVE, first->startX, first->startY);
        auto move = gestures[MOVE];
        move->x2 = first->x;
        move->y2 = first->y;
        move->magnitude = fromStart(*first);
      }
      if (n >= 2) {
        // The mode stays SINGLE_MOVE while a second finger is down. The two-finger tap stays
        // active while that finger is down and is released once it lifts.
        start(TWO_FINGER_TAP, second->x, second->y);
        break;
      }
      if (isActive(TWO_FINGER_TAP)) finish(TWO_FINGER_TAP);
      break;
    case GestureMode::MULTI_TOUCH:
      if (n >= 2) {
        // A pinch needs both fingers past the dead zone. Its magnitude is the starting spread over
        // the current spread, so fingers 100 units apart at the start and 50 units apart now give
        // 2.
        if (first && second && fromStart(*first) > deadZone && fromStart(*second) > deadZone) {
          start(PINCH, (first->startX - second->startX) * 0.5, (first->startY - second->startY) * 0.5);
          double spreadAtStart = std::hypot(first->startX - second->startX, first->startY - second->startY);
          double spreadNow = std::hypot(first->x - second->x, first->y - second->y);
          gestures[PINCH]->magnitude = spreadAtStart / spreadNow;
        }
      } else {
        // With one finger still down, the mode waits in FINISHED until every finger is up, so the
        // remaining finger cannot begin a single-touch gesture. A two-finger tap is started only
        // when no pinch is active.
        mode = n == 1 ? GestureMode::FINISHED : GestureMode::READY;
        if (!isActive(PINCH) && first && second)
          start(TWO_FINGER_TAP, (first->startX - second->startX) * 0.5,
                (first->startY - second->startY) * 0.5);
        finishAll();
      }
      break;
    case GestureMode::MULTI_MOVE:
    case GestureMode::FINISHED:
      if (n != 0) return;
      mode = GestureMode::READY;
      break;
  }

  if (n == 0) finishAll();
}

}  // namespace corvel::utils
