/*
 * Shortcuts that put tweens on CV's engine-wide tweener or on another owner. alarm adds a callback
 * alarm to the given tweener, or to CV::tweener when none is given. tween either delays itself
 * through a one-shot alarm on CV::tweener, which later calls tween again with the same arguments,
 * or builds a MultiVarTween at once. The owner is options.tweener if set, else the object when it
 * is itself a Tweener, else CV::tweener.
 */
#include "corvel/CV.hpp"
#include "corvel/tweens/misc/Alarm.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"

namespace corvel {

std::shared_ptr<tweens::misc::Alarm> CV::alarm(double delay, plinth::events::Listener complete,
                                               TweenType type, std::shared_ptr<Tweener> owner) {
  auto a = std::make_shared<tweens::misc::Alarm>(delay, std::move(complete), type);
  (owner ? owner : tweener)->addTween(a, true);
  return a;
}

std::shared_ptr<tweens::misc::MultiVarTween> CV::tween(std::shared_ptr<rt::Object> object, rt::Value values,
                                                       double duration, TweenOptions options) {
  if (options.delay) {
    double delay = *options.delay;
    // Clearing the delay on this copy makes the alarm's later call start the tween instead of
    // scheduling yet another alarm.
    options.delay.reset();
    auto wait = std::make_shared<tweens::misc::Alarm>(
        delay,
        [object, values, duration, options](plinth::events::Event&) {
          tween(object, values, duration, options);
        },
        TweenType::OneShot);
    tweener->addTween(wait, true);
    return nullptr;
  }
  // An object that runs its own tweens keeps this tween, so it updates, and is cleared, with that
  // object.
  std::shared_ptr<Tweener> owner = std::dynamic_pointer_cast<Tweener>(object);
  if (!owner) owner = tweener;
  if (options.tweener) owner = options.tweener;
  auto t = std::make_shared<tweens::misc::MultiVarTween>(options.complete,
                                                         options.type.value_or(TweenType::OneShot));
  t->tween(object, values, duration, options.ease);
  owner->addTween(t);
  return t;
}

}  // namespace corvel
