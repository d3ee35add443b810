#pragma once
// A timed progress value from 0 to 1, advanced by its owner's walk
// (a Tweener) and reporting "start", "update" and "finish" events.
#include <functional>
#include <memory>

#include "corvel/TweenType.hpp"
#include "plinth/events/EventDispatcher.hpp"

namespace corvel {

class Tweener;

class Tween : public plinth::events::EventDispatcher {
  RT_CLASS
 public:
  using Ease = std::function<double(double)>;
  using Callback = plinth::events::Listener;

  // Time runs in engine seconds, or in updates when the engine has a fixed step.
  explicit Tween(double duration, TweenType type = TweenType::Persist, Callback complete = nullptr,
                 Ease ease = nullptr);
  ~Tween() override;

  bool active = false;

  // Advances one step; the owner's walk calls it while the tween is active.
  virtual void update();
  // Restarts the time and makes the tween active (a zero duration finishes at once).
  virtual void start();
  // Ends the current run by type; the owner's walk calls it once `_finish` is raised.
  virtual void finish();
  // Stops the tween and takes it off its owner, without an event.
  virtual void cancel();
  // `_time` / `_target`; a tween of no duration counts as complete (1).
  virtual double get_percent() const;
  virtual double set_percent(double value);
  virtual double get_scale() const { return _t; }

  TweenType _type;
  Ease _ease;
  double _t = 0;
  double _time = 0;
  double _target;
  Callback _callback;
  bool _finish = false;

  // List links, maintained by the owner. `_next` (toward older tweens) owns;
  // `_prev` and `_parent` are non-owning and cleared when the link ends.
  Tweener* _parent = nullptr;
  Tween* _prev = nullptr;
  std::shared_ptr<Tween> _next;

 private:
  friend class Tweener;
  plinth::events::ListenerId callbackId_ = 0;
  void dispatchTweenEvent(const char* type);
};

}  // namespace corvel
