/*
 * A tween adds elapsed time (or one per update in fixed-step mode) to `_time` and maps it to an
 * eased progress `_t`, raising `_finish` once the time reaches `_target`. The owning Tweener's
 * walk then calls finish(), which acts by TweenType: Persist holds at the end, Looping carries the
 * overshoot into a new run, and OneShot leaves its owner and drops its completion listener. The
 * completion callback is simply a FINISH event listener. The reflection table exposes the fields,
 * with the list links readable only.
 */
#include "corvel/Tween.hpp"

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/tweens/TweenEvent.hpp"

namespace corvel {

const rt::ClassInfo& Tween::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Tween", &plinth::events::EventDispatcher::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("active", rt::fieldMember(&Tween::active));
        c.addMember("_t", rt::fieldMember(&Tween::_t));
        c.addMember("_time", rt::fieldMember(&Tween::_time));
        c.addMember("_target", rt::fieldMember(&Tween::_target));
        c.addMember("_finish", rt::fieldMember(&Tween::_finish));
        c.addMember("percent", rt::propertyMember<Tween>(
                                   [](Tween& t) { return t.get_percent(); },
                                   [](Tween& t, const rt::Value& v) { t.set_percent(v.toReal()); }));
        rt::Member scale;
        scale.get = [](rt::Object& o) { return rt::Value(static_cast<Tween&>(o).get_scale()); };
        c.addMember("scale", scale);
        rt::Member type;
        type.get = [](rt::Object& o) {
          return rt::Value(static_cast<int32_t>(static_cast<Tween&>(o)._type));
        };
        type.plainGet = type.get;
        c.addMember("_type", type);
        // The links are the owner's to change; by name they can only be read.
        auto link = [](auto read) {
          rt::Member m;
          m.get = [read](rt::Object& o) { return rt::Value(read(static_cast<Tween&>(o))); };
          m.plainGet = m.get;
          return m;
        };
        c.addMember("_parent", link([](Tween& t) {
                      return t._parent ? t._parent->weak_from_this().lock() : std::shared_ptr<rt::Object>();
                    }));
        c.addMember("_prev", link([](Tween& t) {
                      return t._prev ? t._prev->weak_from_this().lock() : std::shared_ptr<rt::Object>();
                    }));
        c.addMember("_next", link([](Tween& t) { return t._next; }));
      });
  return info;
}

// The completion callback is registered as a FINISH listener, and its id is kept so that a OneShot
// can remove it later.
Tween::Tween(double duration, TweenType type, Callback complete, Ease ease)
    : _type(type), _ease(std::move(ease)), _target(duration), _callback(std::move(complete)) {
  if (_callback) callbackId_ = addEventListener(tweens::TweenEvent::FINISH, _callback);
}

// The walk stops at the first successor that is still shared elsewhere, and that tween stays alive
// with its own chain.
Tween::~Tween() {
  // Unlink the older tweens iteratively rather than through nested destructors.
  std::shared_ptr<Tween> next = std::move(_next);
  while (next && next.use_count() == 1) next = std::move(next->_next);
}

void Tween::dispatchTweenEvent(const char* type) {
  tweens::TweenEvent event(type);
  dispatchEvent(event);
}

void Tween::update() {
  if (CV::fixed)
    _time += 1;
  else
    _time += CV::elapsed;
  // Example: a target of 2 with a time of 0.5 gives 0.25 before easing. Easing applies only
  // strictly between 0 and 1, so both ends stay exact.
  _t = _time / _target;
  if (_ease && _t > 0 && _t < 1) _t = _ease(_t);
  if (_time >= _target) {
    _t = 1;
    _finish = true;
  }
  dispatchTweenEvent(tweens::TweenEvent::UPDATE);
}

void Tween::start() {
  _time = 0;
  // A zero duration dispatches FINISH at once and stays inactive, so update() never runs for it.
  if (_target == 0) {
    active = false;
    dispatchTweenEvent(tweens::TweenEvent::FINISH);
    return;
  }
  active = true;
  dispatchTweenEvent(tweens::TweenEvent::START);
}

void Tween::finish() {
  // Listeners may drop every other reference to this tween.
  auto self = std::static_pointer_cast<Tween>(weak_from_this().lock());
  switch (_type) {
    case TweenType::Persist:
      _time = _target;
      active = false;
      break;
    case TweenType::Looping: {
      // Example: a target of 1 and a time of 1.25 give a rest of 0.25. start() then sets `_time`
      // to 0 and dispatches START before the FINISH below.
      double rest = std::fmod(_time, _target) / _target;
      if (_ease && rest > 0 && rest < 1) rest = _ease(rest);
      _t = rest;
      start();
      break;
    }
    case TweenType::OneShot:
      _time = _target;
      active = false;
      // Without an owner there is nothing to leave.
      if (_parent && self) _parent->removeTween(self);
      break;
  }
  _finish = false;
  dispatchTweenEvent(tweens::TweenEvent::FINISH);
  // The callback is removed after the first finish, so a OneShot added again does not fire it a
  // second time.
  if (_type == TweenType::OneShot && _callback && callbackId_ != 0) {
    removeEventListener(tweens::TweenEvent::FINISH, callbackId_);
    callbackId_ = 0;
  }
}

void Tween::cancel() {
  active = false;
  if (_parent) {
    auto self = std::static_pointer_cast<Tween>(weak_from_this().lock());
    if (self) _parent->removeTween(self);
  }
}

// Raw time ratio without easing, unlike get_scale().
double Tween::get_percent() const {
  if (_target == 0) return 1;
  return _time / _target;
}

// Only the time changes; `_t` follows on the next update().
double Tween::set_percent(double value) {
  _time = value * _target;
  return value;
}

}  // namespace corvel
