#pragma once
// The framework's list of delayed and repeating actions on one class-level
// clock of engine seconds. A timer entity in the running scene advances the
// clock and fires the due actions once per frame, so pausing the scene's
// updates pauses every pending action.
#include <memory>
#include <vector>

#include "corvel/Entity.hpp"
#include "engine/KTimerAction.hpp"

namespace engine {

class KTimer : public corvel::Entity {
  RT_CLASS
 public:
  using Action = std::shared_ptr<KTimerAction>;
  using ActionList = std::vector<Action>;

  // Resets the clock and drops every pending action.
  KTimer();

  static inline double elapsed = 0;
  static inline std::shared_ptr<ActionList> actionList;
  static void initStatics();

  // Advances the clock by the frame's engine seconds, then fires what is due.
  void update() override;
  // Due actions fire in list order, each loop at most once per call. A oneshot
  // leaves the list before its function runs; actions scheduled meanwhile are
  // examined later in the same pass.
  virtual void treatList();

  static Action delay(rt::Fn<void()> func, double t = 1);
  // First call t seconds from now, then every t seconds, anchored to the previous due time.
  static Action loop(rt::Fn<void()> func, double t = 1);
  // A loop of period t cleared d seconds from now.
  static Action loopFor(rt::Fn<void()> func, double t = 1, double d = 2.1);
  static void clear(const Action& action);
  static void clearAll();
  static Action setTimeout(rt::Fn<void()> func, double t = 1) { return delay(std::move(func), t); }
  static Action setInterval(rt::Fn<void()> func, double t = 1) { return loop(std::move(func), t); }
  static void clearTimeout(const Action& action) { clear(action); }
  static void clearInterval(const Action& action) { clear(action); }

 private:
  static Action append(rt::Fn<void()> func, double at, double delai, const char* genre);
};

}  // namespace engine
