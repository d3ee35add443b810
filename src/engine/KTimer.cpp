/*
 * Registers the timer and action classes with the runtime, exposing the shared clock and each
 * action's fields, and runs the schedule. delay, loop and loopFor add actions through append,
 * clear and clearAll remove them, and treatList fires them as update advances the shared clock.
 */
#include "engine/KTimer.hpp"

#include <algorithm>
#include <cstddef>

#include "corvel/CV.hpp"

namespace engine {

const rt::ClassInfo& KTimerAction::staticClassInfo() {
  static const rt::ClassInfo info("engine.KTimerAction", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addMember("at", rt::fieldMember(&KTimerAction::at));
                                    c.addMember("delai", rt::fieldMember(&KTimerAction::delai));
                                    c.addMember("genre", rt::fieldMember(&KTimerAction::genre));
                                    c.addMethod("func", [](rt::Object& o, const std::vector<rt::Value>&) {
                                      static_cast<KTimerAction&>(o).func();
                                      return rt::Value();
                                    });
                                  });
  return info;
}

const rt::ClassInfo& KTimer::staticClassInfo() {
  static const rt::ClassInfo info(
      "engine.KTimer", &corvel::Entity::staticClassInfo(),
      [](const std::vector<rt::Value>&) { return std::make_shared<KTimer>(); },
      [](rt::ClassInfo& c) {
        c.addStatic(
            "elapsed", [] { return rt::Value(elapsed); }, [](const rt::Value& v) { elapsed = v.toReal(); });
        c.initStatics = &KTimer::initStatics;
      });
  return info;
}

void KTimer::initStatics() {
  elapsed = 0;
  // An empty list from the start, so scheduling before the first timer entity is harmless.
  actionList = std::make_shared<ActionList>();
}

KTimer::KTimer() : corvel::Entity(0, 0) {
  elapsed = 0;
  actionList = std::make_shared<ActionList>();
}

void KTimer::update() {
  elapsed += corvel::CV::elapsed;
  treatList();
}

void KTimer::treatList() {
  if (!actionList || actionList->empty()) return;
  // The list and its length are read anew at every step: an action may
  // schedule, clear, or replace the whole list (clearAll) while it runs.
  for (std::ptrdiff_t i = 0; actionList && i < static_cast<std::ptrdiff_t>(actionList->size()); ++i) {
    Action action = (*actionList)[static_cast<size_t>(i)];
    if (!(elapsed >= action->at)) continue;
    // The function is copied first so it survives the action's removal from the list.
    rt::Fn<void()> f = action->func;
    if (action->genre == "loop") {
      // Example: a loop made at clock 0 with t = 1 is due at 1; a frame ending at 1.05 fires it
      // and moves it to 2, not 2.05.
      action->at += action->delai;
    } else {
      actionList->erase(actionList->begin() + i);
      // Stepping back keeps the element that moved into slot i from being skipped.
      --i;
    }
    f();
  }
}

KTimer::Action KTimer::append(rt::Fn<void()> func, double at, double delai, const char* genre) {
  // The list is made when absent, so scheduling works before initStatics or any timer.
  if (!actionList) actionList = std::make_shared<ActionList>();
  auto action = std::make_shared<KTimerAction>(std::move(func), at, delai, genre);
  actionList->push_back(action);
  return action;
}

KTimer::Action KTimer::delay(rt::Fn<void()> func, double t) {
  return append(std::move(func), elapsed + t, 0, "oneshot");
}

KTimer::Action KTimer::loop(rt::Fn<void()> func, double t) {
  return append(std::move(func), elapsed + t, t, "loop");
}

KTimer::Action KTimer::loopFor(rt::Fn<void()> func, double t, double d) {
  Action a = loop(std::move(func), t);
  // Example: t = 1, d = 2.1 fires at 1 and 2 after creation, then the clearing oneshot at 2.1
  // removes the loop.
  delay([a] { clear(a); }, d);
  return a;
}

void KTimer::clear(const Action& action) {
  if (!actionList || actionList->empty() || !action) return;
  auto it = std::find(actionList->begin(), actionList->end(), action);
  // Only the first occurrence is removed; an action not in the list is ignored.
  if (it != actionList->end()) actionList->erase(it);
}

// A new list rather than clearing the old one, so a pass in treatList that reads actionList afresh
// continues over the empty new list.
void KTimer::clearAll() { actionList = std::make_shared<ActionList>(); }

}  // namespace engine
